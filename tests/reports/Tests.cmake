# The reports tests: one program, reports_tests.
set(REPORTS_TEST_SOURCES
  reports/DocumentPrintTest.cpp
  reports/ListPrintTest.cpp
  reports/PrintCheckFiles.cpp
  reports/TExcelTest.cpp
  reports/THtmlTest.cpp
)
set(REPORTS_TEST_LIBRARIES vantryreports vantrylistprint)
