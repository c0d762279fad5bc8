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

# The main window's data commands and pop-up menus.
list(APPEND SHELL_TEST_SOURCES
  shell/MainCommandRulesTest.cpp
  shell/MainCommandsTest.cpp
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

# The main window's shell commands: settings pages, search, reports, launches, logout, help.
list(APPEND SHELL_TEST_SOURCES shell/MainShellCommandsTest.cpp)
list(APPEND SHELL_TEST_LIBRARIES vantrytoollaunch)
# The main window joined to the document window and the advanced search.
list(APPEND SHELL_TEST_SOURCES shell/MainDocumentWindowTest.cpp)
# The main window along the paths a user takes, from the program's start-up on.
list(APPEND SHELL_TEST_SOURCES shell/MainWindowPathTest.cpp)
# Shards of this program that ctest runs in parallel (window tests start the browser engine once per shard).
set(SHELL_TEST_SHARDS 6)
