# The filled workbook read back by an independent reader: the Excel engine test
# (printing_tests) writes it into the test program folder, then Debian's python3-openpyxl
# checks it.
find_program(VANTRY_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VANTRY_SYSTEM_PYTHON3 python3)
add_test(NAME printing_write_workbook_for_openpyxl
  COMMAND printing_tests --gtest_filter=TExcelTest.RecordRowsCarryValuesAndTheTemplateRowFormats
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(printing_write_workbook_for_openpyxl PROPERTIES FIXTURES_SETUP openpyxl_workbook)
add_test(NAME printing_openpyxl_reads_filled_workbook
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_workbook.py
          ${VANTRY_TEST_DIR}/texcel-three-records.xlsx)
set_tests_properties(printing_openpyxl_reads_filled_workbook PROPERTIES
  FIXTURES_REQUIRED openpyxl_workbook)
# Texts mended on their way into the workbook: the file must parse, the texts read as written.
add_test(NAME printing_write_mended_texts_for_openpyxl
  COMMAND printing_tests --gtest_filter=TExcelTest.TextsTheFormatCannotCarryAreMendedForReaders
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(printing_write_mended_texts_for_openpyxl PROPERTIES
  FIXTURES_SETUP openpyxl_mended_texts)
add_test(NAME printing_openpyxl_reads_mended_texts
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_workbook.py
          ${VANTRY_TEST_DIR}/texcel-mended-texts.xlsx mended-texts)
set_tests_properties(printing_openpyxl_reads_mended_texts PROPERTIES
  FIXTURES_REQUIRED openpyxl_mended_texts)

# Every print and export filled from the real templates and read back: the pages by
# Python's HTML parser, the workbooks by openpyxl.
add_test(NAME reports_write_prints_for_check
  COMMAND reports_tests --gtest_filter=PrintCheckFiles.WriteEveryPrintAndExport
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(reports_write_prints_for_check PROPERTIES FIXTURES_SETUP print_check_files)
add_test(NAME reports_independent_readers_check_prints
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_prints.py
          ${VANTRY_TEST_DIR}/print-check)
set_tests_properties(reports_independent_readers_check_prints PROPERTIES
  FIXTURES_REQUIRED print_check_files)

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

# Values that hold every placeholder and marker text of the templates, printed and exported,
# read back the same way: each comes out whole, filled in once.
add_test(NAME reports_write_marker_values_for_check
  COMMAND reports_tests --gtest_filter=PrintCheckFiles.WriteValuesHoldingEveryMarker
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(reports_write_marker_values_for_check PROPERTIES
  FIXTURES_SETUP marker_value_files)
add_test(NAME reports_independent_readers_check_marker_values
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_marker_values.py
          ${VANTRY_TEST_DIR}/print-check ${VANTRY_TEST_DIR}/Templates)
set_tests_properties(reports_independent_readers_check_marker_values PROPERTIES
  FIXTURES_REQUIRED marker_value_files)

# Every shipped template filled by its print or export: no placeholder text in any page or in
# any cell of any sheet.
add_test(NAME reports_fill_every_shipped_template
  COMMAND reports_tests --gtest_filter=ShippedTemplatesTest.EveryShippedTemplateIsFilledWithoutPlaceholderText
  WORKING_DIRECTORY ${VANTRY_TEST_DIR})
set_tests_properties(reports_fill_every_shipped_template PROPERTIES
  FIXTURES_SETUP shipped_template_outputs
  ENVIRONMENT "VANTRY_TEMPLATE_CHECK_DIR=${VANTRY_TEST_DIR}/template-check")
add_test(NAME reports_openpyxl_reads_every_shipped_template
  COMMAND ${VANTRY_SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_templates.py
          ${VANTRY_TEST_DIR}/template-check)
set_tests_properties(reports_openpyxl_reads_every_shipped_template PROPERTIES
  FIXTURES_REQUIRED shipped_template_outputs)
