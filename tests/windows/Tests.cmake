# The window tests of the document window, the advanced search and the report centre: one
# program, windows_tests.
set(WINDOWS_TEST_SOURCES
  windows/documents/AdvanceSearchWindowTest.cpp
  windows/documents/DocumentWindowTest.cpp
  windows/reports/ReportCenterTest.cpp
)
set(WINDOWS_TEST_LIBRARIES vantrydocumentui vantryreportcenter vantrydbbuilder
  vantrybrowsertestoptions vantryreporttestsupport vantrywindowtestsupport)
set(WINDOWS_TEST_MAIN vantryqttestmain)
