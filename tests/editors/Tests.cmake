# The editors, pickers and the settings window, and their Qt-free rules: one program,
# editors_tests.
set(EDITORS_TEST_SOURCES
  editors/CategorySelectTest.cpp
  editors/CompanySelectTest.cpp
  editors/DictEditTest.cpp
  editors/GoodsInfoTest.cpp
  editors/PasswordChangeTest.cpp
  editors/SupplyTest.cpp
  editors/SystemSetupTest.cpp
  editors/UserItemsTest.cpp
  editors/rules/EditorRulesTest.cpp
)
# The goods editor is also opened the way the program opens it, from its start-up on.
set(EDITORS_TEST_LIBRARIES vantryeditors vantryshell vantrydbbuilder vantrybrowsertestoptions)
set(EDITORS_TEST_MAIN vantryqttestmain)
