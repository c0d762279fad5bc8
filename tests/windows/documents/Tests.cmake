# The window tests of the document window and the advanced search: one program,
# documentui_tests.
set(DOCUMENTUI_TEST_SOURCES
  documentui/AdvanceSearchWindowTest.cpp
  documentui/DocumentWindowTest.cpp
)
set(DOCUMENTUI_TEST_LIBRARIES vantrydocumentui vantrydbbuilder vantrybrowsertestoptions)
set(DOCUMENTUI_TEST_MAIN vantryqttestmain)
