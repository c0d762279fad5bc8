# The window tests of the program Vantry: one program, shell_tests.
set(SHELL_TEST_SOURCES
  shell/WindowServicesTest.cpp
)
set(SHELL_TEST_LIBRARIES vantryshell)
set(SHELL_TEST_MAIN vantryqttestmain)
