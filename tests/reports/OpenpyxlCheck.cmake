# The filled workbook read back by an independent reader: the Excel engine test writes it
# into the test program folder, then Debian's python3-openpyxl checks it.
find_program(VANTRY_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VANTRY_SYSTEM_PYTHON3 python3)
add_test(NAME reports_write_workbook_for_openpyxl
  COMMAND reports_tests --gtest_filter=TExcelTest.RecordRowsCarryValuesAndTheTemplateRowFormats
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(reports_write_workbook_for_openpyxl PROPERTIES FIXTURES_SETUP openpyxl_workbook)
add_test(NAME reports_openpyxl_reads_filled_workbook
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_workbook.py
          ${VANTRY_TEST_DIR}/texcel-three-records.xlsx)
set_tests_properties(reports_openpyxl_reads_filled_workbook PROPERTIES
  FIXTURES_REQUIRED openpyxl_workbook)
# The report workbooks read back the same way.
add_test(NAME reports_write_report_workbooks_for_openpyxl
  COMMAND reports_tests --gtest_filter=ReportWorkbookTest.*
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(reports_write_report_workbooks_for_openpyxl PROPERTIES
  FIXTURES_SETUP openpyxl_report_workbooks)
add_test(NAME reports_openpyxl_reads_report_workbooks
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_report_workbooks.py
          ${VANTRY_TEST_DIR}/report-summary.xlsx ${VANTRY_TEST_DIR}/report-detail.xlsx)
set_tests_properties(reports_openpyxl_reads_report_workbooks PROPERTIES
  FIXTURES_REQUIRED openpyxl_report_workbooks)
