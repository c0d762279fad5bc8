# The report centre window: one program, reportsui_tests.
set(REPORTSUI_TEST_SOURCES
  reportsui/ReportCenterTest.cpp
)
set(REPORTSUI_TEST_LIBRARIES vantryreportcenter vantryreporttestsupport vantrywindowtestsupport)
set(REPORTSUI_TEST_MAIN vantryqttestmain)
