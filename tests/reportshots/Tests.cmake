# Pictures of the report centre with each report's result and the printed reports as PDF: a
# screenshot program of their own, reportshots_tests, writing into the same pictures folder.
set(REPORTSHOTS_TEST_SOURCES reportshots/ReportShots.cpp)
set(REPORTSHOTS_TEST_LIBRARIES vantrywindowtestsupport vantryreportcenter Qt6::WebEngineWidgets)
set(REPORTSHOTS_TEST_MAIN vantryscreenshotmain)
