# The window tests of the print preview and the report centre: one program, reportsui_tests.
set(REPORTSUI_TEST_SOURCES
  reportsui/PrintPreviewTest.cpp
  reportsui/ReportCenterTest.cpp
)
set(REPORTSUI_TEST_LIBRARIES vantryreportsui vantrylistprint vantrybrowsertestoptions
  vantryreportcenter vantryreporttestsupport vantrywindowtestsupport)
set(REPORTSUI_TEST_MAIN vantryqttestmain)
