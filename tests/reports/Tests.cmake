# The reports tests: one program, reports_tests.
set(REPORTS_TEST_SOURCES
  reports/TExcelTest.cpp
  reports/THtmlTest.cpp
)
set(REPORTS_TEST_LIBRARIES vantryreports)
