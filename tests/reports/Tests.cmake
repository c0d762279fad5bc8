# The reports tests: one program, reports_tests.
set(REPORTS_TEST_SOURCES
  reports/TExcelTest.cpp
  reports/THtmlTest.cpp
)
set(REPORTS_TEST_LIBRARIES vantryreports)
# The two reports, their worker, prints and workbooks.
list(APPEND REPORTS_TEST_SOURCES
  reports/ReportCollectTest.cpp
  reports/ReportDatabase.cpp
  reports/ReportDetailListTest.cpp
  reports/ReportThreadTest.cpp
  reports/ReportWorkbookTest.cpp
)
list(APPEND REPORTS_TEST_LIBRARIES vantryreportbase)
