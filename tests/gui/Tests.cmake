# The window tests of the window services and the print preview: one program, gui_tests.
set(GUI_TEST_SOURCES
  gui/WindowServicesTest.cpp
  gui/printpreview/PrintPreviewTest.cpp
)
set(GUI_TEST_LIBRARIES vantrywindowservices vantryprintpreview vantrylistprint
  vantrybrowsertestoptions vantryreporttestsupport vantrywindowtestsupport)
set(GUI_TEST_MAIN vantryqttestmain)
