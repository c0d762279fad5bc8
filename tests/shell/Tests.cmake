# The window tests of the program Vantry, its start-up windows and its main window: one
# program, shell_tests.
set(SHELL_TEST_SOURCES
  shell/AboutBoxTest.cpp
  shell/AutoBackupTest.cpp
  shell/LoginDialogTest.cpp
  shell/LoginInfoFileTest.cpp
  shell/OwnMessagesTest.cpp
  shell/StartupTest.cpp
  shell/UpgradeWindowTest.cpp
  # The main window's frame, views, models and the loader that reads its lists and trees
  # off the GUI thread.
  shell/mainwindow/ListLoaderTest.cpp
  shell/mainwindow/MainFrameTest.cpp
  shell/mainwindow/MainModelsTest.cpp
  shell/mainwindow/MainViewsTest.cpp
  shell/mainwindow/PageViewsTest.cpp
  # Keyboard agent and promotion strip.
  shell/mainwindow/AdvisePanelTest.cpp
  shell/mainwindow/KeyboardAgentPanelTest.cpp
  # The main window's data commands and pop-up menus, and its shell commands: settings
  # pages, search, reports, launches, logout, help.
  shell/mainwindow/MainCommandsTest.cpp
  shell/mainwindow/MainShellCommandsTest.cpp
  # The main window joined to the document window and the advanced search, and along the
  # paths a user takes, from the program's start-up on.
  shell/mainwindow/MainDocumentWindowTest.cpp
  shell/mainwindow/MainWindowPathTest.cpp
  # The main window's Qt-free rules.
  shell/mainwindow/rules/ListFillersTest.cpp
  shell/mainwindow/rules/MainCommandRulesTest.cpp
  shell/mainwindow/rules/MainViewRulesTest.cpp
)
set(SHELL_TEST_LIBRARIES vantryshell vantrydbbuilder vantrybrowsertestoptions vantrytoollaunch)
set(SHELL_TEST_MAIN vantryqttestmain)
# The loader's workers, run again in the ThreadSanitizer build.
set(SHELL_THREAD_TESTS "ListLoaderTest.*")
set(SHELL_THREAD_TEST_SOURCES shell/mainwindow/ListLoaderTest.cpp)
# Derives its tests from a fixture in an anonymous namespace: compiled by itself.
set(SHELL_TEST_SOURCES_ALONE shell/mainwindow/ListLoaderTest.cpp)
# Shards of this program that ctest runs in parallel (window tests start the browser engine once per shard).
set(SHELL_TEST_SHARDS 5)
