# The window tests of the print preview: one program, reportsui_tests.
set(REPORTSUI_TEST_SOURCES
  reportsui/PrintPreviewTest.cpp
)
set(REPORTSUI_TEST_LIBRARIES vantryreportsui vantrylistprint vantrybrowsertestoptions)
set(REPORTSUI_TEST_MAIN vantryqttestmain)
