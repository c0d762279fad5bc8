/*
 * Exercises the main window against a fixture database: the goods, document and company tabs, the
 * view codes that View() reports, keyword search, clipboard copy and paste, drag and drop, and
 * trees reloaded off the GUI thread. The fixture logs in, sets two decimal places, creates and
 * shows the window, and waits for its first lists. Each helper ends with WaitForLists. This makes
 * every check see finished loads rather than a half-filled model. The destructor destroys the
 * window before it restores the digit setting, and it does so while the database member is still
 * alive.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <memory>

#include "DBAccess.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "domain/TDepotDoc.h"
#include "shell/mainwindow/GoodsClipboard.h"
#include "shell/mainwindow/TStockChart.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"

using vtest::Find;
using vtest::NodeIndex;

// The main window on tests/fixtures/main-window.sql: goods 1 and 2 under 紧固件 (2) under
// 五金 (1), goods 3 under 五金, goods 4 under 办公用品 (3); documents 1 and 2 in December
// 2025, 3 and 4 on 2026-01-08, 5 on 2026-01-15.
class MainViewsTest : public ::testing::Test {
 protected:
  // The digit count is set before the window exists, so the first load already formats with two
  // decimals. For example, the stock total reads 1170.00 rather than 1170.
  MainViewsTest()
      : m_Database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/main-window.sql"))) {
    m_Database.LogIn();
    m_SavedDigits = g.m_DBConfig.FloatDigital;
    g.m_DBConfig.FloatDigital = 2;
    m_Main = std::make_unique<TMainForm>();
    m_Main->show();
    m_Main->WaitForLists();
  }

  // The window goes first, before the digits are restored. Since m_Database is declared before
  // m_Main, the database is also destroyed only after the window.
  ~MainViewsTest() override {
    m_Main.reset();
    g.m_DBConfig.FloatDigital = m_SavedDigits;
  }

  // FindNode returns 0 when the node is absent. ASSERT_GT then leaves only this helper, so the
  // calling test carries on and its later checks fail instead.
  void SelectGoodsNode(int id, unsigned char kind) {
    TMainForm& main = *m_Main;
    const int node = Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(id, kind);
    ASSERT_GT(node, 0);
    Find<QTreeView>(main, "vtGoodsCategory")
        ->setCurrentIndex(Find<TCategoryTreeModel>(main, "GoodsTreeModel")->IndexOfNode(node));
    main.WaitForLists();
  }
  // The kinds used with this in the tests are 2 for goods, 3 for a document, 4 for a period and 5
  // for a company, as LocateEachKind shows.
  void Locate(long long id, long long kind) {
    m_Main->OnLocateItem(id, kind);
    m_Main->WaitForLists();
  }
  void Search(const QString& keyword) {
    Find<QLineEdit>(*m_Main, "keywordsEdit")->setText(keyword);
    Find<QToolButton>(*m_Main, "searchToolButton")->click();
    m_Main->WaitForLists();
  }
  // Sorting the names makes the comparison independent of the order in which the list model holds
  // its records.
  QStringList GoodsNames() const {
    QStringList names;
    for (const viGoodsInfo& goods : Find<TGoodsListModel>(*m_Main, "GoodsListModel")->Records())
      names << QString::fromStdString(goods.GoodsName);
    names.sort();
    return names;
  }
  // The index follows the tab bar: 0 is the goods tree, 1 the document tree and 2 the company
  // tree.
  QTreeView* Tree(int tab) const {
    QTreeView* trees[] = {Find<QTreeView>(*m_Main, "vtGoodsCategory"),
                          Find<QTreeView>(*m_Main, "vtDocumentList"),
                          Find<QTreeView>(*m_Main, "vtCompanys")};
    return trees[tab];
  }

  vtest::WindowDatabase m_Database;
  std::unique_ptr<TMainForm> m_Main;
  // The value saved from the global setting in the constructor, written back in the destructor so
  // later tests see the original.
  int m_SavedDigits = 0;
};

// View 1 is the list of all goods. With nothing selected, Selected().kind is 0 and the delete
// button is off.
TEST_F(MainViewsTest, StartsWithAllGoodsAndTheStockValue) {
  TMainForm& main = *m_Main;
  EXPECT_EQ(main.View(), 1);
  EXPECT_TRUE(Find<QWidget>(main, "plGoodsList")->isVisible());
  EXPECT_EQ(GoodsNames(), QStringList({"扳手", "签字笔", "螺丝", "螺母"}));
  // 220 x 2 + 150 x 3 + 8 x 35 + 0 x 1.5.
  EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), QString::fromUtf8("库存总金额：1170.00"));
  EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
  EXPECT_EQ(main.Selected().kind, 0);
}

// Selecting goods 1 switches to view 4, which has the depot list and the thumbnail panel but no
// document display.
TEST_F(MainViewsTest, GoodsPanelTimeListAndDocument) {
  TMainForm& main = *m_Main;
  SelectGoodsNode(1, viGoodsCategory::kindGoods);
  EXPECT_EQ(main.View(), 4);
  EXPECT_TRUE(Find<QWidget>(main, "plDepotList")->isVisible());
  EXPECT_TRUE(Find<QWidget>(main, "goodsThumailPanel")->isVisible());
  EXPECT_FALSE(Find<QWidget>(main, "plDocumentDisplay")->isVisible());
  EXPECT_EQ(Find<QLabel>(main, "goodsNameLabel")->text(), QString::fromUtf8("螺丝"));
  EXPECT_EQ(Find<QLabel>(main, "currentStorageLabel")->text(), QString::fromUtf8("库存：220.00"));
  // Warning level 20, stock 220.
  EXPECT_EQ(Find<TStockChart>(main, "storagePicChart")->StockValue(), 200);
  EXPECT_EQ(main.Selected().kind, 2);
  EXPECT_TRUE(Find<QToolButton>(main, "tbDelete")->isEnabled());
  // Two months, newest first: January with document 5, December with 2 and 1.
  ASSERT_EQ(Find<TTimeListModel>(main, "TimeListModel")->rowCount(), 2);
  // Passing false asks for a document node rather than a month group. Selecting document 5
  // switches to view 2, where Selected() reports id 5 and kind 3.
  const int node = Find<TTimeListModel>(main, "TimeListModel")->FindNode(5, false);
  Find<QTreeView>(main, "vtTimeList")
      ->setCurrentIndex(Find<TTimeListModel>(main, "TimeListModel")->IndexOfNode(node));
  EXPECT_EQ(main.View(), 2);
  EXPECT_TRUE(Find<QWidget>(main, "plDocumentDisplay")->isVisible());
  EXPECT_EQ(Find<QLabel>(main, "documentViewSNLabel")->text(), QString::fromUtf8("单据号：CK0003"));
  EXPECT_EQ(main.Selected().id, 5);
  EXPECT_EQ(main.Selected().kind, 3);
  // Another goods shows its own chart only.
  SelectGoodsNode(3, viGoodsCategory::kindGoods);
  EXPECT_EQ(Find<TStockChart>(main, "storagePicChart")->WarnValue(), 0.5);
  EXPECT_EQ(Find<TStockChart>(main, "storagePicChart")->StockValue(), 7.5);
}

// Switching to the document tab selects the first period at once and enters view 8. January 2026
// holds documents 3, 4 and 5, which together make 375.00, and the selection has kind 4 with the
// month as its text.
TEST_F(MainViewsTest, DocumentTreeByMonthAndByDay) {
  TMainForm& main = *m_Main;
  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(1);
  // The first period (January 2026) is selected at once; its list comes from the loader.
  EXPECT_EQ(main.View(), 8);
  main.WaitForLists();
  EXPECT_TRUE(Find<QWidget>(main, "plDocumentList")->isVisible());
  EXPECT_EQ(Find<TTimeListModel>(main, "DocumentTreeModel")->rowCount(), 2);
  EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 3);
  EXPECT_EQ(Find<QLabel>(main, "lblTotalDocumentListMoney")->text(),
            QString::fromUtf8("合计金额：375.00 "));
  EXPECT_EQ(main.Selected().kind, 4);
  EXPECT_EQ(main.Selected().kindText, "2026年01月");
  // By day there are four groups, newest first. Row 1 is 2026-01-08, so its period list holds
  // documents 3 and 4.
  Find<QToolButton>(main, "tbViewByDay")->click();
  ASSERT_EQ(Find<TTimeListModel>(main, "DocumentTreeModel")->rowCount(), 4);
  // The year change starts a group of its own.
  QStringList periods;
  for (int row = 0; row < 4; ++row)
    periods << Find<TTimeListModel>(main, "DocumentTreeModel")->index(row, 0).data().toString();
  EXPECT_EQ(periods,
            QStringList({"2026年01月15日", "2026年01月08日", "2025年12月20日", "2025年12月05日"}));
  Find<QTreeView>(main, "vtDocumentList")
      ->setCurrentIndex(Find<TTimeListModel>(main, "DocumentTreeModel")->index(1, 0));
  main.WaitForLists();
  EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 2);
  // Selecting document 4 itself changes to view 16, which hides the goods thumbnail and shows the
  // document.
  Find<QTreeView>(main, "vtDocumentList")
      ->setCurrentIndex(NodeIndex<TTimeListModel>(main, "DocumentTreeModel", 4, false));
  EXPECT_EQ(main.View(), 16);
  EXPECT_FALSE(Find<QWidget>(main, "goodsThumailPanel")->isVisible());
  EXPECT_TRUE(Find<QWidget>(main, "plDocumentDisplay")->isVisible());
}

TEST_F(MainViewsTest, CompanyTreeShowsTheCompanyAndItsDocuments) {
  TMainForm& main = *m_Main;
  // Switching tabs selects the first node, the suppliers' group. It sets no view: the selection is
  // kind 0 and delete stays off.
  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(2);
  // The first node is the suppliers' group: nothing but the selection changes.
  EXPECT_EQ(main.Selected().kind, 0);
  EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
  // Passing true asks for company 2 itself rather than one of its documents. That gives view 32,
  // with the customer's details, its three documents, and kind 5.
  const int node = Find<TCompanyTreeModel>(main, "CompanyTreeModel")->FindNode(2, true);
  Find<QTreeView>(main, "vtCompanys")
      ->setCurrentIndex(Find<TCompanyTreeModel>(main, "CompanyTreeModel")->IndexOfNode(node));
  main.WaitForLists();
  EXPECT_EQ(main.View(), 32);
  EXPECT_TRUE(Find<QWidget>(main, "plCompanyView")->isVisible());
  EXPECT_EQ(Find<QLabel>(main, "companyNameLabel")->text(),
            QString::fromUtf8("公司名称：城西商店"));
  EXPECT_EQ(Find<QLabel>(main, "companyTypeLabel")->text(), QString::fromUtf8("类型：客户"));
  EXPECT_EQ(Find<TDocumentListModel>(main, "CompanyListModel")->rowCount(), 3);
  EXPECT_EQ(main.Selected().kind, 5);
}

// At the window's size at start the time list's documents, and a company's e-mail address of
// the usual length, show whole.
TEST_F(MainViewsTest, UsualTextsShowWhole) {
  // The address is written straight to the database before Locate. The company view therefore
  // reads the longer text when it loads.
  TMainForm& main = *m_Main;
  QUOR::DBAccess().Exec("UPDATE T_Company SET Email = 'sales@chengxi-store.com.cn' WHERE id = 2");
  SelectGoodsNode(1, viGoodsCategory::kindGoods);
  int documents = 0;
  // The loop walks every month group of the time list and checks both columns of each document
  // row. It counts the rows, and goods 1 has documents 5, 2 and 1.
  for (int period = 0; period < Find<TTimeListModel>(main, "TimeListModel")->rowCount(); ++period) {
    const QModelIndex group = Find<TTimeListModel>(main, "TimeListModel")->index(period, 0);
    for (int row = 0; row < Find<TTimeListModel>(main, "TimeListModel")->rowCount(group);
         ++row, ++documents)
      for (int column : {0, 1}) {
        const QModelIndex cell =
            Find<TTimeListModel>(main, "TimeListModel")->index(row, column, group);
        EXPECT_TRUE(vtest::ShowsWhole(*Find<QTreeView>(main, "vtTimeList"), cell))
            << cell.data().toString().toStdString();
      }
  }
  EXPECT_EQ(documents, 3);
  Locate(2, 5);
  EXPECT_TRUE(vtest::ShowsWhole(*Find<QLabel>(main, "emailLabel")))
      << Find<QLabel>(main, "emailLabel")->text().toStdString();
}

// Locating by kind picks the tab: a document (3) opens tab 1 and view 16, a company (5) tab 2 and
// view 32, a goods (2) tab 0.
TEST_F(MainViewsTest, LocateEachKind) {
  TMainForm& main = *m_Main;
  Locate(4, 3);
  EXPECT_EQ(Find<QTabBar>(main, "tsFuncListSet")->currentIndex(), 1);
  EXPECT_EQ(main.View(), 16);
  EXPECT_EQ(main.Selected().id, 4);
  Locate(1, 5);
  EXPECT_EQ(Find<QTabBar>(main, "tsFuncListSet")->currentIndex(), 2);
  EXPECT_EQ(main.View(), 32);
  EXPECT_EQ(main.Selected().kind, 5);
  Locate(3, 2);
  EXPECT_EQ(Find<QTabBar>(main, "tsFuncListSet")->currentIndex(), 0);
  EXPECT_EQ(main.Selected().id, 3);
  EXPECT_TRUE(Find<QWidget>(main, "plDepotList")->isVisible());
  // An unknown goods id leaves the tree without a current index and the view at 2. A period kind
  // (4) then leaves the view as it was.
  Locate(99, 2);
  EXPECT_EQ(main.View(), 2);
  EXPECT_FALSE(Find<QTreeView>(main, "vtGoodsCategory")->currentIndex().isValid());
  const int view = main.View();
  Locate(1, 4);
  EXPECT_EQ(main.View(), view);
}

// Each place has its own search view. Goods searches in 256, the time list in 512, a period's
// documents in 2048 and a company's documents in 4096. Clearing the search returns to view 1 or 8,
// with the full lists.
TEST_F(MainViewsTest, KeywordSearchPerViewAndClear) {
  TMainForm& main = *m_Main;
  Search(QString::fromUtf8("螺"));
  EXPECT_EQ(main.View(), 256);
  EXPECT_EQ(GoodsNames(), QStringList({"螺丝", "螺母"}));
  // The refresh command does nothing in a search view.
  Find<QToolButton>(main, "tbRefresh")->click();
  main.WaitForLists();
  EXPECT_EQ(Find<TGoodsListModel>(main, "GoodsListModel")->rowCount(), 2);
  Find<QToolButton>(main, "clearSearchToolButton")->click();
  main.WaitForLists();
  EXPECT_EQ(main.View(), 1);
  EXPECT_EQ(Find<TGoodsListModel>(main, "GoodsListModel")->rowCount(), 4);
  // An empty keyword or the placeholder searches nothing.
  Search("");
  Search(QString::fromUtf8("请输入关键字"));
  EXPECT_EQ(main.View(), 1);

  // Searching the time list of goods 1 for "CK" keeps both month groups, so the row count stays 2.
  SelectGoodsNode(1, viGoodsCategory::kindGoods);
  Search("CK");
  EXPECT_EQ(main.View(), 512);
  EXPECT_EQ(Find<TTimeListModel>(main, "TimeListModel")->rowCount(), 2);

  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(1);
  Search(QString::fromUtf8("扳手"));
  EXPECT_EQ(main.View(), 2048);
  EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 1);
  // A search result's total also splits into unsettled and settled sums. Here 90.00 is all
  // unsettled, while in the company search below 125.00 is all settled.
  EXPECT_EQ(Find<QLabel>(main, "lblTotalDocumentListMoney")->text(),
            QString::fromUtf8("合计金额：90.00, 未结算：90.00, 已结算：0 "));
  Find<QToolButton>(main, "clearSearchToolButton")->click();
  main.WaitForLists();
  EXPECT_EQ(main.View(), 8);
  EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 3);

  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(2);
  Find<QTreeView>(main, "vtCompanys")
      ->setCurrentIndex(NodeIndex<TCompanyTreeModel>(main, "CompanyTreeModel", 2, true));
  Search("CK0001");
  EXPECT_EQ(main.View(), 4096);
  EXPECT_EQ(Find<QLabel>(main, "lblTotalCompanyMoney")->text(),
            QString::fromUtf8("合计金额：125.00, 未结算：0, 已结算：125.00 "));
  // In a document view the search does nothing.
  Find<QTreeView>(main, "vtCompanys")
      ->setCurrentIndex(NodeIndex<TCompanyTreeModel>(main, "CompanyTreeModel", 2, false));
  EXPECT_EQ(main.View(), 64);
  Search("CK");
  EXPECT_EQ(main.View(), 64);
}

TEST_F(MainViewsTest, SortingTheGoodsListByMoney) {
  TMainForm& main = *m_Main;
  // Column 6 is the stock money, stock times price, sorted descending. That gives 螺母 150 x 3 =
  // 450, 螺丝 220 x 2 = 440, 扳手 8 x 35 = 280, and 签字笔 0 x 1.5 = 0.
  Find<QTreeView>(main, "vtGoodsList")->header()->setSortIndicator(6, Qt::DescendingOrder);
  QStringList names;
  for (int row = 0; row < 4; ++row)
    names << Find<TGoodsListModel>(main, "GoodsListModel")->index(row, 1).data().toString();
  EXPECT_EQ(names, QStringList({"螺母", "螺丝", "扳手", "签字笔"}));
}

TEST_F(MainViewsTest, CopyAndPasteAGoodsBetweenCategories) {
  TMainForm& main = *m_Main;
  // Copying a category, kind 0, puts no goods record on the clipboard, so the program's MIME
  // format is absent.
  SelectGoodsNode(3, 0);
  QTest::keyClick(Find<QTreeView>(main, "vtGoodsCategory"), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  EXPECT_FALSE(data && data->hasFormat(kGoodsClipMimeType));
  SelectGoodsNode(1, viGoodsCategory::kindGoods);
  QTest::keyClick(Find<QTreeView>(main, "vtGoodsCategory"), Qt::Key_C, Qt::ControlModifier);
  // Pasting goods 1 into category 3 adds a copy whose name has the 复件 prefix beside the category's
  // own 签字笔.
  SelectGoodsNode(3, 0);
  QTest::keyClick(Find<QTreeView>(main, "vtGoodsCategory"), Qt::Key_V, Qt::ControlModifier);
  main.WaitForLists();
  EXPECT_EQ(GoodsNames(), QStringList({"复件 螺丝", "签字笔"}));
  // Pasting onto a goods copies into that goods' category.
  SelectGoodsNode(4, viGoodsCategory::kindGoods);
  QTest::keyClick(Find<QTreeView>(main, "vtGoodsCategory"), Qt::Key_V, Qt::ControlModifier);
  SelectGoodsNode(3, 0);
  EXPECT_EQ(Find<TGoodsListModel>(main, "GoodsListModel")->rowCount(), 3);
  // Text that is not the program's record pastes nothing.
  QApplication::clipboard()->setText("~[$QuorCBData]$~ and more text");
  QTest::keyClick(Find<QTreeView>(main, "vtGoodsCategory"), Qt::Key_V, Qt::ControlModifier);
  main.WaitForLists();
  EXPECT_EQ(Find<TGoodsListModel>(main, "GoodsListModel")->rowCount(), 3);
}

// Period row 1 is December 2025 with documents 1 and 2. Deleting both in the database and then
// refreshing leaves only January in the tree.
TEST_F(MainViewsTest, ReloadAfterThePeriodsLastDocumentWasDeleted) {
  TMainForm& main = *m_Main;
  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(1);
  Find<QTreeView>(main, "vtDocumentList")
      ->setCurrentIndex(Find<TTimeListModel>(main, "DocumentTreeModel")->index(1, 0));
  main.WaitForLists();
  EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 2);
  for (int id : {1, 2}) {
    TDepotDoc document(id);
    ASSERT_TRUE(document.Delete());
  }
  Find<QToolButton>(main, "tbRefresh")->click();
  main.WaitForLists();
  EXPECT_EQ(Find<TTimeListModel>(main, "DocumentTreeModel")->rowCount(), 1);
  // The period gone, the page shows its first period, as it does when it comes up: none of
  // the deleted documents is listed or targeted.
  EXPECT_EQ(main.View(), 8);
  EXPECT_EQ(main.Selected().kind, 4);
  EXPECT_EQ(main.Selected().kindText, "2026年01月");
  ASSERT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 3);
  for (const DOCUMENT_LIST_ITEM& document :
       Find<TDocumentListModel>(main, "PeriodListModel")->Records())
    EXPECT_GT(document.id, 2);
}

// After the window is refreshed for the keeper login, every goods price and the stock total show
// as 0, and the status bar names the new user.
TEST_F(MainViewsTest, ALoginOfAnotherUserRefreshesPricesAndStockValue) {
  TMainForm& main = *m_Main;
  ASSERT_NE(Find<TGoodsListModel>(main, "GoodsListModel")->RecordAt(0).GoodsPrice, 0);
  m_Database.LogIn("keeper");
  main.RefreshAfterLogin();
  main.WaitForLists();
  EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), QString::fromUtf8("库存总金额：0"));
  for (const viGoodsInfo& goods : Find<TGoodsListModel>(main, "GoodsListModel")->Records())
    EXPECT_EQ(goods.GoodsPrice, 0);
  EXPECT_TRUE(Find<QLabel>(main, "sbUserPanel")->text().contains("keeper"));
}

// The helpers turn an id and a kind into the model's MIME data or index. FindNode and IndexOfNode
// do the lookup, and kind 0 is a category, 1 a goods.
TEST_F(MainViewsTest, DragAndDropInTheGoodsTree) {
  TMainForm& main = *m_Main;
  TCategoryTreeModel& model = *Find<TCategoryTreeModel>(main, "GoodsTreeModel");
  const auto drag = [&](int id, unsigned char kind) {
    return std::unique_ptr<QMimeData>(
        model.mimeData({model.IndexOfNode(model.FindNode(id, kind))}));
  };
  const auto target = [&](int id, unsigned char kind) {
    return model.IndexOfNode(model.FindNode(id, kind));
  };
  // 五金 (1) onto its own subcategory 紧固件 (2), or onto a goods: refused.
  EXPECT_FALSE(model.canDropMimeData(drag(1, 0).get(), Qt::MoveAction, -1, -1, target(2, 0)));
  EXPECT_FALSE(model.canDropMimeData(drag(2, 0).get(), Qt::MoveAction, -1, -1, target(1, 0)));
  EXPECT_FALSE(model.canDropMimeData(drag(2, 0).get(), Qt::MoveAction, -1, -1, target(3, 1)));
  // 扳手 (3) into 办公用品 (3): accepted and moved once the drag is over.
  auto data = drag(3, 1);
  ASSERT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, target(3, 0)));
  // dropMimeData returns false even for an accepted drop. The move happens later, so the check
  // polls for up to 30 seconds until goods 3's parent node is category 3.
  EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, target(3, 0)));
  const auto movedUnder3 = [&model] {
    const int moved = model.FindNode(3, viGoodsCategory::kindGoods);
    return moved > 0 && model.Record(model.ParentNode(moved)).id == 3;
  };
  EXPECT_TRUE(QTest::qWaitFor(movedUnder3, 30000));
  SelectGoodsNode(3, 0);
  EXPECT_EQ(GoodsNames(), QStringList({"扳手", "签字笔"}));
}

// --- Trees loaded off the GUI thread by a refresh

TEST_F(MainViewsTest, ARefreshTreeOutdatedByANewerReloadIsDropped) {
  TMainForm& main = *m_Main;
  Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(1);
  // The refresh's tree (by month) is still on its way when the switch to days reloads.
  Find<QToolButton>(main, "tbRefresh")->click();
  Find<QToolButton>(main, "tbViewByDay")->click();
  main.WaitForLists();
  // Four rows is the by-day tree, so the month tree from the earlier refresh, arriving after it,
  // was not applied.
  EXPECT_EQ(Find<TTimeListModel>(main, "DocumentTreeModel")->rowCount(), 4);
}

// The rename is made directly in the database, so only a reload can show it. After the refresh,
// category 2 must still be current and expanded, and the new name must appear in both the list and
// the tree.
TEST_F(MainViewsTest, ARefreshReloadsTheGoodsTreeKeepingItsState) {
  TMainForm& main = *m_Main;
  SelectGoodsNode(2, 0);
  Find<QTreeView>(main, "vtGoodsCategory")
      ->expand(NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", 2, 0));
  QUOR::DBAccess().Exec("UPDATE T_GoodsInfo SET T_Name = '六角螺丝' WHERE id = 1");
  Find<QToolButton>(main, "tbRefresh")->click();
  // WaitForLists returns whether the loads finished. Here it must succeed before the renamed data
  // is checked.
  EXPECT_TRUE(main.WaitForLists());
  EXPECT_EQ(GoodsNames(), QStringList({"六角螺丝", "螺母"}));
  EXPECT_EQ(Find<TCategoryTreeModel>(main, "GoodsTreeModel")
                ->Record(Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(1, 1))
                .name,
            "六角螺丝");
  const int node = Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(2, 0);
  EXPECT_EQ(Find<QTreeView>(main, "vtGoodsCategory")->currentIndex(),
            Find<TCategoryTreeModel>(main, "GoodsTreeModel")->IndexOfNode(node));
  EXPECT_TRUE(
      Find<QTreeView>(main, "vtGoodsCategory")
          ->isExpanded(Find<TCategoryTreeModel>(main, "GoodsTreeModel")->IndexOfNode(node)));
}

// There are no checks: the test passes when destroying the window while the refresh's company tree
// is still loading finishes without crashing.
TEST_F(MainViewsTest, ClosingWhileARefreshLoadsItsTrees) {
  Find<QTabBar>(*m_Main, "tsFuncListSet")->setCurrentIndex(2);
  Find<QToolButton>(*m_Main, "tbRefresh")->click();
  m_Main.reset();
}
