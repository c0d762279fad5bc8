// Pictures of the main window with each of its menus open. A menu is a window of its own,
// so the picture is the main window with the open menu (and submenu) painted over it where
// they stand on the screen.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWebEngineView>
#include <memory>

#include "Screenshots.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/frmMain.h"

using vtest::Find;

namespace {

const char kFixture[] = "tests/fixtures/main-window.sql";

// Opens the menu under its entry of the menu bar, or beside its entry in the parent menu.
void Open(QMenu* menu, QWidget* bar, const QRect& entry, bool beside) {
  menu->popup(bar->mapToGlobal(beside ? entry.topRight() : entry.bottomLeft()));
  (void)QTest::qWaitForWindowExposed(menu);
}

std::unique_ptr<QWidget> WithMenuOpen(const char* menuName, const char* submenuName) {
  auto main = std::make_unique<TMainForm>();
  main->resize(1100, 720);
  main->show();
  (void)QTest::qWaitForWindowExposed(main.get());
  main->WaitForLists();
  vshot::WaitForBrowserPage(*Find<QWebEngineView>(*main, "cwbAdvise"));
  QMenu* menu = Find<QMenu>(*main, menuName);
  Open(menu, Find<QMenuBar>(*main, "ammMainMenu"),
       Find<QMenuBar>(*main, "ammMainMenu")->actionGeometry(menu->menuAction()), false);
  QMenu* submenu = submenuName ? Find<QMenu>(*main, submenuName) : nullptr;
  if (submenu) Open(submenu, menu, menu->actionGeometry(submenu->menuAction()), true);
  QPixmap picture = main->grab();
  QPainter painter(&picture);
  for (QMenu* open : {menu, submenu})
    if (open) painter.drawPixmap(main->mapFromGlobal(open->pos()), open->grab());
  painter.end();
  auto label = std::make_unique<QLabel>();
  label->setPixmap(picture);
  label->resize(picture.size());
  return label;
}

}  // namespace

VANTRY_SCREENSHOT_WITH_DATA(MainMenuFile, kFixture) { return WithMenuOpen("mmFile", "mmNewMenu"); }

VANTRY_SCREENSHOT_WITH_DATA(MainMenuInfo, kFixture) { return WithMenuOpen("mmInfo", nullptr); }

VANTRY_SCREENSHOT_WITH_DATA(MainMenuSearch, kFixture) { return WithMenuOpen("mmSearch", nullptr); }

VANTRY_SCREENSHOT_WITH_DATA(MainMenuReport, kFixture) { return WithMenuOpen("mmReport", nullptr); }

VANTRY_SCREENSHOT_WITH_DATA(MainMenuTools, kFixture) { return WithMenuOpen("mmTools", nullptr); }

VANTRY_SCREENSHOT_WITH_DATA(MainMenuHelp, kFixture) { return WithMenuOpen("mmHelp", nullptr); }
