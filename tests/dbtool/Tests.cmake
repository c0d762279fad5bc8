# The backup tool's tests: one program, dbtool_tests, with a QApplication for the window.
set(DBTOOL_TEST_SOURCES
  dbtool/BackupTest.cpp
  dbtool/FmRestoreMainTest.cpp
  dbtool/LaunchTest.cpp
  dbtool/MainProgramTest.cpp
  dbtool/RestoreFaultTest.cpp
  dbtool/RestoreTest.cpp
  dbtool/ToolMessagesTest.cpp
)
set(DBTOOL_TEST_LIBRARIES vantrytoolui vantrywindowtestsupport)
set(DBTOOL_TEST_MAIN vantryqttestmain)

# The stand-in main program that the tests copy into a program folder as "Vantry".
add_executable(vantry_fake_main dbtool/FakeMainProgram.cpp)
target_link_libraries(vantry_fake_main PRIVATE PkgConfig::SQLITE3)
set_target_properties(vantry_fake_main PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# Runs one backup or restore in a process of its own that the tests end at each change of a
# file name (or whose lock they look at there).
add_executable(vantry_fault_runner dbtool/FaultRunner.cpp)
target_link_libraries(vantry_fault_runner PRIVATE vantrytoolbackup ${CMAKE_DL_LIBS})
set_target_properties(vantry_fault_runner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
