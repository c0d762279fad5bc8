# The reports tests: one program, reports_tests.
set(REPORTS_TEST_SOURCES
  reports/DocumentPrintTest.cpp
  reports/ListPrintTest.cpp
  reports/PrintCheckFiles.cpp
)
set(REPORTS_TEST_LIBRARIES vantryprinting vantrylistprint)
# The two reports, their worker, prints and workbooks, on the report fixture database that
# the report centre's tests use too.
add_library(vantryreporttestsupport STATIC reports/ReportDatabase.cpp)
target_include_directories(vantryreporttestsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vantryreporttestsupport PUBLIC vantrytestsupport vantryreportbase)
list(APPEND REPORTS_TEST_SOURCES
  reports/ReportCollectTest.cpp
  reports/ReportDetailListTest.cpp
  reports/ReportThreadTest.cpp
  reports/ReportWorkbookTest.cpp
  reports/ShippedTemplatesTest.cpp
)
list(APPEND REPORTS_TEST_LIBRARIES vantryreporttestsupport)
# The tests that start report workers, run again in the ThreadSanitizer build.
set(REPORTS_THREAD_TESTS
  "ReportThreadTest.*:ReportCollectTest.*:ReportCollectOpeningsTest.*:ReportDetailListTest.*:ReportWorkbookTest.*")
set(REPORTS_THREAD_TEST_SOURCES
  reports/ReportCollectTest.cpp
  reports/ReportDetailListTest.cpp
  reports/ReportThreadTest.cpp
  reports/ReportWorkbookTest.cpp
)
