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
  # The main window's views, models and rules.
  shell/MainModelsTest.cpp
  shell/MainViewRulesTest.cpp
  shell/MainViewsTest.cpp
  # Keyboard agent and promotion strip.
  shell/AdvisePanelTest.cpp
  shell/KeyboardAgentPanelTest.cpp
)
# The loader that reads the main window's lists and trees off the GUI thread.
list(APPEND SHELL_TEST_SOURCES shell/ListLoaderTest.cpp)
set(SHELL_TEST_LIBRARIES vantryshell vantrydbbuilder vantrybrowsertestoptions)
set(SHELL_TEST_MAIN vantryqttestmain)

# The editors, pickers and the settings window.
list(APPEND SHELL_TEST_SOURCES
  shell/CategorySelectTest.cpp
  shell/CompanySelectTest.cpp
  shell/DictEditTest.cpp
  shell/EditorRulesTest.cpp
  shell/GoodsInfoTest.cpp
  shell/PasswordChangeTest.cpp
  shell/SupplyTest.cpp
  shell/SystemSetupTest.cpp
  shell/UserItemsTest.cpp
)
