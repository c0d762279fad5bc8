#include "Screenshots.h"
#include "TGlobal.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/frmMain.h"

using vtest::Find;

// The main window with the keyboard agent open on a typed "p", with two decimals as the
// other main window pictures have, whichever picture ran before it in the same process.
VANTRY_SCREENSHOT_WITH_DATA(MainFormKeyAgent, "tests/fixtures/domain-goods.sql") {
  g.m_DBConfig.FloatDigital = 2;
  auto main = std::make_unique<TMainForm>();
  main->WaitForLists();
  Find<TKeyAgentPanel>(*main, "keyboardAgentPanel")->Open(QChar('p'));
  return main;
}
