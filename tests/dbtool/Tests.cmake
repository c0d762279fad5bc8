# The backup tool's tests: one program, dbtool_tests, with a QApplication for the window.
set(DBTOOL_TEST_SOURCES
  dbtool/BackupTest.cpp
  dbtool/FmRestoreMainTest.cpp
  dbtool/LaunchTest.cpp
  dbtool/MainProgramTest.cpp
  dbtool/RestoreTest.cpp
)
set(DBTOOL_TEST_LIBRARIES vantrytoolui vantrywindowtestsupport)
set(DBTOOL_TEST_MAIN vantryqttestmain)

# The stand-in main program that the tests copy into a program folder as "Vantry".
add_executable(vantry_fake_main dbtool/FakeMainProgram.cpp)
target_link_libraries(vantry_fake_main PRIVATE PkgConfig::SQLITE3)
set_target_properties(vantry_fake_main PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
