# The template engines' tests: one program, printing_tests.
set(PRINTING_TEST_SOURCES
  printing/TExcelTest.cpp
  printing/THtmlTest.cpp
)
set(PRINTING_TEST_LIBRARIES vantryprinting)
