#include "Screenshots.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/frmMain.h"

using vtest::Find;

// The main window with the keyboard agent open on a typed "p".
VANTRY_SCREENSHOT_WITH_DATA(MainFormKeyAgent, "tests/fixtures/domain-goods.sql") {
  auto main = std::make_unique<TMainForm>();
  main->WaitForLists();
  Find<TKeyAgentPanel>(*main, "keyboardAgentPanel")->Open(QChar('p'));
  return main;
}
