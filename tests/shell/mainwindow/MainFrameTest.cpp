/*
 * Checks the main window's frame on a logged-in test database: menu and tool bar texts, the logout
 * shortcut, the status panels, the timers, the left navigation pages, and how the window removes
 * its temporary folder when destroyed. MainStartTest starts the window on the fixture database.
 * Its trees and goods list are filled by a loader after construction, and the test checks that
 * they end in the same state whether a page was chosen before or after they arrived. Each window
 * waits for its lists through WaitForLists before its contents are compared.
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
#include <QTreeView>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"

using vtest::Find;

// Logs in on the database that vtest::WindowDatabase gives by default, without the fixture data;
// each test builds its own TMainForm.
class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() { m_Database.LogIn(); }
  vtest::WindowDatabase m_Database;
};

TEST_F(MainFrameTest, MenusToolBarAndStatusInChinese) {
  TMainForm main;
  QStringList menus;
  // Top-level menu titles in menu bar order; comparing whole lists also fails on an extra or
  // missing menu.
  for (QAction* menu : Find<QMenuBar>(main, "ammMainMenu")->actions()) menus << menu->text();
  EXPECT_EQ(menus,
            QStringList({"文件(&F)", "资料(&I)", "查询(&S)", "报表(&R)", "工具(&T)", "帮助(&H)"}));
  // Every named action that is neither a separator nor a submenu holder must have text; unnamed
  // actions are skipped.
  for (QAction* action : main.findChildren<QAction*>()) {
    if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
    EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
  }
  // Only buttons named with the tb or ToolB prefix are checked; any other tool button of the tool
  // bar is left out.
  for (QToolButton* button : Find<QToolBar>(main, "ToolBar1")->findChildren<QToolButton*>()) {
    if (!button->objectName().startsWith("tb") && !button->objectName().startsWith("ToolB"))
      continue;
    EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
  }
  EXPECT_EQ(Find<QAction>(main, "mmLogout")->shortcut(), QKeySequence("Ctrl+L"));
  // With nothing selected yet the delete command has no target, so its button starts disabled.
  EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
  EXPECT_TRUE(Find<QToolButton>(main, "tbSearch")->isChecked());
  EXPECT_EQ(main.windowTitle(), QString::fromUtf8("Vantry 库存管理 - Vantry 开发组"));
  EXPECT_EQ(Find<QLabel>(main, "sbUserPanel")->text(),
            QString::fromUtf8("当前用户：admin, 系统管理员"));
  EXPECT_TRUE(
      Find<QLabel>(main, "sbStockPanel")->text().startsWith(QString::fromUtf8("库存总金额：")));
  EXPECT_EQ(Find<QLabel>(main, "sbDatabasePanel")->text(), ToQ(g.m_DBFile));
}

TEST_F(MainFrameTest, TimersPagesAndTabs) {
  TMainForm main;
  main.show();
  // QTimer intervals are in milliseconds, so 180000 is three minutes; only this timer must already
  // run once the window is shown, the other is checked for its ten-minute interval alone.
  EXPECT_EQ(Find<QTimer>(main, "refreshControlTimer")->interval(), 180000);
  EXPECT_TRUE(Find<QTimer>(main, "refreshControlTimer")->isActive());
  EXPECT_EQ(Find<QTimer>(main, "tmrADTicker")->interval(), 600000);
  EXPECT_EQ(main.View(), 1);
  EXPECT_TRUE(Find<QWidget>(main, "plGoodsList")->isVisible());
  EXPECT_FALSE(Find<QWidget>(main, "plDepotList")->isVisible());
  EXPECT_FALSE(Find<QWidget>(main, "plDocumentList")->isVisible());
  EXPECT_FALSE(Find<QWidget>(main, "plCompanyView")->isVisible());
  EXPECT_EQ(Find<QLabel>(main, "funcListLabel")->text(), QString::fromUtf8(" 货品"));
  // Choosing tab 2 switches the stacked left navigation to page 2 and retitles the list label.
  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(2);
  EXPECT_EQ(Find<QStackedWidget>(main, "pcLeftNav")->currentIndex(), 2);
  EXPECT_EQ(Find<QLabel>(main, "funcListLabel")->text(), QString::fromUtf8(" 往来单位"));
  // The search button starts checked, so this click unchecks it and hides the simple search panel.
  Find<QToolButton>(main, "tbSearch")->click();
  EXPECT_FALSE(Find<QWidget>(main, "plSimpleSearch")->isVisible());
}

TEST_F(MainFrameTest, ClosingRemovesOnlyItsTemporaryFolder) {
  namespace fs = std::filesystem;
  // A nested folder and file inside the window's temporary folder, and one file directly in the
  // temporary path.
  fs::create_directories(g.m_TempFolder + "print");
  vtest::WriteFile(g.m_TempFolder + "print/page.html", "x");
  vtest::WriteFile(g.m_TempPath + "kept.txt", "x");
  { TMainForm main; }
  EXPECT_FALSE(fs::exists(g.m_TempFolder));
  EXPECT_TRUE(fs::exists(g.m_TempPath + "kept.txt"));
}

// The window's start on a database with goods, documents and companies
// (tests/fixtures/main-window.sql).
class MainStartTest : public ::testing::Test {
 protected:
  MainStartTest()
      : m_Database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/main-window.sql"))) {
    m_Database.LogIn();
  }

  // The four views the loader fills after construction; each starts empty and marked as loading.
  static std::vector<QTreeView*> LoadedViews(const TMainForm& main) {
    return {Find<QTreeView>(main, "vtGoodsCategory"), Find<QTreeView>(main, "vtDocumentList"),
            Find<QTreeView>(main, "vtCompanys"), Find<QTreeView>(main, "vtGoodsList")};
  }

  // What the window shows and acts on: view, page, the page tree's current node, the
  // commands' target, the lists and their titles.
  static std::string Shown(const TMainForm& main) {
    // The page index also picks the matching tree below, so it must be 0, 1 or 2.
    const int page = Find<QStackedWidget>(main, "pcLeftNav")->currentIndex();
    QTreeView* const trees[] = {Find<QTreeView>(main, "vtGoodsCategory"),
                                Find<QTreeView>(main, "vtDocumentList"),
                                Find<QTreeView>(main, "vtCompanys")};
    // Everything goes into one line, so a single string comparison covers the whole state and
    // prints both versions on a mismatch.
    std::ostringstream text;
    text << "view " << main.View() << ", page " << page << ", current '"
         << trees[page]->currentIndex().data().toString().toStdString() << "', target "
         << main.Selected().id << " " << static_cast<int>(main.Selected().kind) << " "
         << main.Selected().name << ", goods "
         << Find<TGoodsListModel>(main, "GoodsListModel")->rowCount() << " '"
         << Find<QLabel>(main, "categoryNameLabel")->text().toStdString() << "', period "
         << Find<TDocumentListModel>(main, "PeriodListModel")->rowCount() << " '"
         << Find<QLabel>(main, "lblTotalDocumentListMoney")->text().toStdString() << "', company "
         << Find<TDocumentListModel>(main, "CompanyListModel")->rowCount() << " '"
         << Find<QLabel>(main, "companyNameLabel")->text().toStdString() << "', stock '"
         << Find<QLabel>(main, "sbStockPanel")->text().toStdString() << "', delete "
         << Find<QToolButton>(main, "tbDelete")->isEnabled();
    return text.str();
  }

  vtest::WindowDatabase m_Database;
};

// The frame and the goods page come up at once, every tree and the goods list marked as
// loading; they arrive from the loader, and then the window shows what its start showed
// when it read them itself: the goods tree's root, current and focused, with every goods.
TEST_F(MainStartTest, TheWindowComesUpAtOnceAndItsTreesArriveFromTheLoader) {
  TMainForm main;
  // Right after construction and before show, no list has rows and each viewport shows its loading
  // label.
  for (QTreeView* view : LoadedViews(main)) {
    SCOPED_TRACE(view->objectName().toStdString());
    EXPECT_TRUE(view->property("loading").toBool());
    EXPECT_EQ(view->model()->rowCount(), 0);
    auto* label = view->viewport()->findChild<QLabel*>("loadingLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QString::fromUtf8("正在读取..."));
  }
  EXPECT_EQ(main.View(), 1);
  EXPECT_FALSE(Find<QWidget>(main, "plGoodsList")->isHidden());
  EXPECT_EQ(Find<QLabel>(main, "funcListLabel")->text(), QString::fromUtf8(" 货品"));
  main.show();
  // WaitForLists returns false if the lists never arrive, which stops the test here.
  ASSERT_TRUE(main.WaitForLists());
  for (QTreeView* view : LoadedViews(main)) {
    SCOPED_TRACE(view->objectName().toStdString());
    EXPECT_FALSE(view->property("loading").toBool());
    EXPECT_TRUE(view->viewport()->findChild<QLabel*>("loadingLabel")->isHidden());
    EXPECT_GT(view->model()->rowCount(), 0);
  }
  const QModelIndex root = Find<QTreeView>(main, "vtGoodsCategory")->currentIndex();
  ASSERT_TRUE(root.isValid());
  EXPECT_TRUE(Find<TCategoryTreeModel>(main, "GoodsTreeModel")
                  ->Record(TTreeNodeModel::NodeOf(root))
                  .rootFlag);
  EXPECT_EQ(main.focusWidget(), Find<QTreeView>(main, "vtGoodsCategory"));
  EXPECT_EQ(main.View(), 1);
  EXPECT_EQ(main.Selected().kind, ikNone);
  EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
  // With the root current, the goods list holds all four goods of the fixture, and the category
  // label repeats the root's text after a leading space.
  EXPECT_EQ(Find<TGoodsListModel>(main, "GoodsListModel")->rowCount(), 4) << "every goods";
  EXPECT_EQ(Find<QLabel>(main, "categoryNameLabel")->text(), " " + root.data().toString());
  EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), QString::fromUtf8("库存总金额：1170"));
}

// A page chosen before its tree is in shows, once the tree arrives, what the same page
// chosen after the start shows.
TEST_F(MainStartTest, APageChosenWhileItsTreeLoadsShowsWhatItShowsAfterwards) {
  // Page 0 is the goods page the window starts on, so only pages 1 and 2 can be chosen before
  // their trees arrive.
  for (const int page : {1, 2}) {
    SCOPED_TRACE(page);
    std::string afterwards;
    {
      TMainForm main;
      main.show();
      ASSERT_TRUE(main.WaitForLists());
      Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(page);
      ASSERT_TRUE(main.WaitForLists());
      afterwards = Shown(main);
    }
    TMainForm main;
    // Here the tab is switched before show, while no tree is loaded yet; the state after loading
    // must equal the reference string.
    Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(page);
    main.show();
    ASSERT_TRUE(main.WaitForLists());
    EXPECT_EQ(Shown(main), afterwards);
  }
}
