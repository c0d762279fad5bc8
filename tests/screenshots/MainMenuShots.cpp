// Pictures of the main window with each of its menus open. A menu is a window of its own,
// so the picture is the main window with the open menu (and submenu) painted over it where
// they stand on the screen.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <memory>

#include "Screenshots.h"
#include "shell/mainwindow/frmMain.h"

namespace {

const char kFixture[] = "tests/fixtures/main-window.sql";

// Opens the menu under its entry of the menu bar, or beside its entry in the parent menu.
void Open(QMenu* menu, QWidget* bar, const QRect& entry, bool beside) {
  menu->popup(bar->mapToGlobal(beside ? entry.topRight() : entry.bottomLeft()));
  (void)QTest::qWaitForWindowExposed(menu);
  QTest::qWait(50);
}

std::unique_ptr<QWidget> WithMenuOpen(QMenu* TMainForm::*menuOf, QMenu* TMainForm::*submenuOf) {
  auto main = std::make_unique<TMainForm>();
  main->resize(1100, 720);
  main->show();
  (void)QTest::qWaitForWindowExposed(main.get());
  main->WaitForLists();
  QMenu* menu = (*main).*menuOf;
  Open(menu, main->ammMainMenu, main->ammMainMenu->actionGeometry(menu->menuAction()), false);
  QMenu* submenu = submenuOf ? (*main).*submenuOf : nullptr;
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

VANTRY_SCREENSHOT_WITH_DATA(MainMenuFile, kFixture) {
  return WithMenuOpen(&TMainForm::mmFile, &TMainForm::mmNewMenu);
}

VANTRY_SCREENSHOT_WITH_DATA(MainMenuInfo, kFixture) {
  return WithMenuOpen(&TMainForm::mmInfo, nullptr);
}

VANTRY_SCREENSHOT_WITH_DATA(MainMenuSearch, kFixture) {
  return WithMenuOpen(&TMainForm::mmSearch, nullptr);
}

VANTRY_SCREENSHOT_WITH_DATA(MainMenuReport, kFixture) {
  return WithMenuOpen(&TMainForm::mmReport, nullptr);
}

VANTRY_SCREENSHOT_WITH_DATA(MainMenuTools, kFixture) {
  return WithMenuOpen(&TMainForm::mmTools, nullptr);
}

VANTRY_SCREENSHOT_WITH_DATA(MainMenuHelp, kFixture) {
  return WithMenuOpen(&TMainForm::mmHelp, nullptr);
}
