# The window tests of the program Vantry: one program, shell_tests.
set(SHELL_TEST_SOURCES
  shell/AboutBoxTest.cpp
  shell/AutoBackupTest.cpp
  shell/ListFillersTest.cpp
  shell/LoginDialogTest.cpp
  shell/LoginInfoFileTest.cpp
  shell/MainFrameTest.cpp
  shell/StartupTest.cpp
  shell/UpgradeWindowTest.cpp
  shell/WindowServicesTest.cpp
  # Keyboard agent and promotion strip.
  shell/AdvisePanelTest.cpp
  shell/KeyboardAgentPanelTest.cpp
)
set(SHELL_TEST_LIBRARIES vantryshell)
# The promotion strip runs its own browser profile.
list(APPEND SHELL_TEST_LIBRARIES vantrybrowsertestoptions)
set(SHELL_TEST_MAIN vantryqttestmain)
