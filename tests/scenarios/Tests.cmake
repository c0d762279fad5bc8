# The paths a user takes through the real windows, each from a copy of the laid-out program
# folder of the build: one program, scenarios_tests, which also runs as the second program
# of a scenario.
set(SCENARIOS_TEST_SOURCES
  scenarios/ProgramRun.cpp
  scenarios/ExportPathTest.cpp
  scenarios/PreviewRefusalPathTest.cpp
  scenarios/QuitPathTest.cpp
  scenarios/ReadOnlyPathTest.cpp
  scenarios/ReportPathTest.cpp
  scenarios/ScenarioMain.cpp
)
set(SCENARIOS_TEST_LIBRARIES vantryshell vantrywindowtestsupport vantrybrowsertestoptions
  PkgConfig::SQLITE3)
set(SCENARIOS_TEST_MAIN GTest::gtest)
