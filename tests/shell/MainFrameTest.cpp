/*
 * Builds the main window after a login and checks its texts, timers, navigation pages and cleanup
 * on close.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowServices.h"
#include "WindowTestSupport.h"
#include "frmMain.h"

class MainFrameTest : public ::testing::Test {
 protected:
  // Logging in first is what lets the status bar show a user and role.
  MainFrameTest() { m_Database.LogIn(); }
  vtest::WindowDatabase m_Database;
};

TEST_F(MainFrameTest, MenusToolBarAndStatusInChinese) {
  TMainForm main;
  QStringList menus;
  for (QAction* menu : main.ammMainMenu->actions()) menus << menu->text();
  EXPECT_EQ(menus,
            QStringList({"文件(&F)", "资料(&I)", "查询(&S)", "报表(&R)", "工具(&T)", "帮助(&H)"}));
  for (QAction* action : main.findChildren<QAction*>()) {
    // Separators, submenu holders and unnamed actions are skipped; every other action must carry
    // text.
    if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
    EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
  }
  for (QToolButton* button : main.ToolBar1->findChildren<QToolButton*>()) {
    // Only buttons named with these prefixes are the form's own; other tool buttons in the bar are
    // skipped.
    if (!button->objectName().startsWith("tb") && !button->objectName().startsWith("ToolB"))
      continue;
    EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
  }
  EXPECT_EQ(main.mmLogout->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_FALSE(main.tbDelete->isEnabled());
  EXPECT_TRUE(main.tbSearch->isChecked());
  EXPECT_EQ(main.windowTitle(), QString::fromUtf8("Vantry 库存管理 - Vantry 开发组"));
  EXPECT_EQ(main.sbUserPanel->text(), QString::fromUtf8("当前用户：admin, 系统管理员"));
  EXPECT_TRUE(main.sbStockPanel->text().startsWith(QString::fromUtf8("库存总金额：")));
  EXPECT_EQ(main.sbDatabasePanel->text(), ToQ(g.m_DBFile));
}

TEST_F(MainFrameTest, TimersPagesAndTabs) {
  TMainForm main;
  main.show();
  // 180000 ms is three minutes; the ticker runs every 600000 ms, or ten minutes.
  EXPECT_EQ(main.refreshControlTimer->interval(), 180000);
  EXPECT_TRUE(main.refreshControlTimer->isActive());
  EXPECT_EQ(main.tmrADTicker->interval(), 600000);
  // View 1 is the goods list, so only that panel is visible at start.
  EXPECT_EQ(main.View(), 1);
  EXPECT_TRUE(main.plGoodsList->isVisible());
  EXPECT_FALSE(main.plDepotList->isVisible());
  EXPECT_FALSE(main.plDocumentList->isVisible());
  EXPECT_FALSE(main.plCompanyView->isVisible());
  EXPECT_EQ(main.funcListLabel->text(), QString::fromUtf8(" 货品"));
  // Changing the tab set switches the left page and its heading together.
  main.tsFuncListSet->setCurrentIndex(2);
  EXPECT_EQ(main.pcLeftNav->currentIndex(), 2);
  EXPECT_EQ(main.funcListLabel->text(), QString::fromUtf8(" 往来单位"));
  // The search button starts checked, and one click hides the simple search panel.
  main.tbSearch->click();
  EXPECT_FALSE(main.plSimpleSearch->isVisible());
}

TEST_F(MainFrameTest, ClosingRemovesOnlyItsTemporaryFolder) {
  namespace fs = std::filesystem;
  // Appending "print" straight onto the folder name relies on m_TempFolder ending in a separator.
  fs::create_directories(g.m_TempFolder + "print");
  vtest::WriteFile(g.m_TempFolder + "print/page.html", "x");
  vtest::WriteFile(g.m_TempPath + "kept.txt", "x");
  { TMainForm main; }
  EXPECT_FALSE(fs::exists(g.m_TempFolder));
  EXPECT_TRUE(fs::exists(g.m_TempPath + "kept.txt"));
}
