# The screenshot program: one PNG per window into build/<preset>/pictures/. Each window group
# adds its own source file of pictures (registered with VANTRY_SCREENSHOT) in a block of its
# own below, and its window library to SCREENSHOTS_TEST_LIBRARIES.
# The screenshot programs' main and registry, compiled once for both of them.
add_library(vantryscreenshotmain STATIC screenshots/Screenshots.cpp)
target_include_directories(vantryscreenshotmain PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vantryscreenshotmain PUBLIC vantrywindowtestsupport Qt6::Test GTest::gtest
  PRIVATE Qt6::WebEngineWidgets)
target_compile_definitions(vantryscreenshotmain PRIVATE
  VANTRY_PICTURES_DIR="${CMAKE_BINARY_DIR}/pictures")
set(SCREENSHOTS_TEST_SOURCES)
set(SCREENSHOTS_TEST_LIBRARIES vantrywindowtestsupport)
set(SCREENSHOTS_TEST_MAIN vantryscreenshotmain)
# Sources whose file-local names clash with another source's: compiled by themselves.
set(SCREENSHOTS_TEST_SOURCES_ALONE
  screenshots/DocumentShots.cpp
  screenshots/EditorShots.cpp
  screenshots/MainMenuShots.cpp
  screenshots/MainViewShots.cpp
)

# The program's start-up windows and main window.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/ShellShots.cpp)
list(APPEND SCREENSHOTS_TEST_LIBRARIES vantryshell)

# The backup tool's window.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/ToolShots.cpp)
list(APPEND SCREENSHOTS_TEST_LIBRARIES vantrytoolui)

# The print preview, and every filled print template as a PDF.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/PrintPreviewShots.cpp)
list(APPEND SCREENSHOTS_TEST_LIBRARIES vantryprintpreview vantrylistprint vantrybrowsertestoptions)

# The editors, pickers and the settings window.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/EditorShots.cpp)
list(APPEND SCREENSHOTS_TEST_LIBRARIES vantryeditors)

# The main window in each of its views.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/MainViewShots.cpp)

# The main window with the keyboard agent open.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/KeyAgentShots.cpp)

# The document window and the advanced search window.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/DocumentShots.cpp)
list(APPEND SCREENSHOTS_TEST_LIBRARIES vantrydocumentui)

# The wait for a browser page that the pictures above rest on.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/BrowserPageWaitTest.cpp)

# The main window with a pop-up menu open.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/MainCommandShots.cpp)
# The main window with each of its menus open.
list(APPEND SCREENSHOTS_TEST_SOURCES screenshots/MainMenuShots.cpp)
# Shards of this program that ctest runs in parallel (window tests start the browser engine once per shard).
set(SCREENSHOTS_TEST_SHARDS 3)
