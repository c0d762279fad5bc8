// The main window's data commands, run by their actions' object names on
// tests/fixtures/main-window.sql: goods 1 螺丝 and 2 螺母 under 紧固件 (2) under 五金 (1),
// goods 3 扳手 under 五金, goods 4 签字笔 under 办公用品 (3); documents 1 RK0001 and 2
// CK0001 (paid) in December 2025, 3 RK0002 and 4 CK0002 on 2026-01-08, 5 CK0003 on
// 2026-01-15; company 1 华东五金厂 (supplier), 2 城西商店 (client).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <functional>
#include <memory>

#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XlsxWorkbook.h"
#include "domain/TCategory.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "editors/GoodsInfo.h"
#include "editors/Supply.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "printing/Texcel.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "windows/documents/Documents.h"

using vtest::Find;
using vtest::NodeIndex;

namespace {

using Kind = viGoodsCategory;

class MainCommandsTest : public ::testing::Test {
 protected:
  MainCommandsTest()
      : m_Database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/main-window.sql"))) {
    m_Database.LogIn();
    std::filesystem::create_directory_symlink(QUOR::ExecutableFolder() + "Templates",
                                              g.m_AppPath + "Templates");
    std::filesystem::create_directories(g.m_TempFolder);
    m_SavedDigits = g.m_DBConfig.FloatDigital;
    g.m_DBConfig.FloatDigital = 2;
    m_SavedOpener = TExcel::SetOpener([this](const std::string& path) {
      m_Exported.push_back(path);
      return true;
    });
    m_Main = std::make_unique<TMainForm>();
    m_Main->SetPreviewShower(
        [this](const std::string& path, QWidget*, const TPrintAlternatives& alternatives) {
          m_Previewed.push_back(path);
          m_Offered.push_back(FromQ(alternatives.exportButton) + "|" + alternatives.narrowerKey);
        });
    m_Main->show();
    m_Main->WaitForLists();
  }

  ~MainCommandsTest() override {
    m_Main.reset();
    fmGoodsInfo = nullptr;
    FmDocument = nullptr;
    TExcel::SetOpener(m_SavedOpener);
    g.m_DBConfig.FloatDigital = m_SavedDigits;
  }

  TMainForm& Main() { return *m_Main; }
  void Run(const char* action) {
    auto* found = m_Main->findChild<QAction*>(action);
    ASSERT_TRUE(found) << action;
    found->trigger();
    m_Main->WaitForLists();
  }
  void SelectGoodsNode(int id, unsigned char kind) {
    const int node = Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->FindNode(id, kind);
    ASSERT_GT(node, 0);
    Find<QTreeView>(Main(), "vtGoodsCategory")
        ->setCurrentIndex(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->IndexOfNode(node));
    m_Main->WaitForLists();
  }
  void SelectCompanyNode(int id, bool company) {
    Find<QTabBar>(Main(), "tsFuncListSet")->setCurrentIndex(2);
    Find<QTreeView>(Main(), "vtCompanys")
        ->setCurrentIndex(
            Find<TCompanyTreeModel>(Main(), "CompanyTreeModel")
                ->IndexOfNode(
                    Find<TCompanyTreeModel>(Main(), "CompanyTreeModel")->FindNode(id, company)));
    m_Main->WaitForLists();
  }
  void SelectPeriod(int row, bool byDay) {
    Find<QTabBar>(Main(), "tsFuncListSet")->setCurrentIndex(1);
    (byDay ? Find<QToolButton>(Main(), "tbViewByDay") : Find<QToolButton>(Main(), "tbViewByMonth"))
        ->click();
    Find<QTreeView>(Main(), "vtDocumentList")
        ->setCurrentIndex(Find<TTimeListModel>(Main(), "DocumentTreeModel")->index(row, 0));
    m_Main->WaitForLists();
  }
  // The text of the page last given to the preview.
  std::string PreviewedPage() const {
    return m_Previewed.empty() ? std::string() : vtest::ReadFile(m_Previewed.back());
  }
  // Every cell text of the workbook last exported, one line each.
  std::string ExportedCells() const {
    Platform::XlsxWorkbook book;
    if (m_Exported.empty() || !book.Open(m_Exported.back())) return {};
    std::string cells;
    book.VisitCells([&](int, int, const std::string& text) { cells += text + "\n"; });
    return cells;
  }
  // The in-place editor of the goods tree, while one is open.
  QLineEdit* NameEditor() {
    return Find<QTreeView>(Main(), "vtGoodsCategory")->findChild<QLineEdit*>();
  }
  void TypeName(const char* name) {
    QLineEdit* editor = NameEditor();
    ASSERT_TRUE(editor);
    editor->setText(QString::fromUtf8(name));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits, then the name is stored, then the tree reloads: each step is
    // queued behind the one before, and the tree is read on the list loader's thread.
    for (int step = 0; step < 5; ++step) QTest::qWait(10);
    ASSERT_TRUE(Main().WaitForLists());
  }
  static bool DocumentLive(int id) {
    std::vector<viDepotTimeList> documents;
    int count = 0;
    TDepotDoc::GetTimeList(documents, count);
    for (const viDepotTimeList& document : documents)
      if (document.id == id) return true;
    return false;
  }

  vtest::WindowDatabase m_Database;
  std::unique_ptr<TMainForm> m_Main;
  MessageBoxRecorder m_Boxes;
  std::vector<std::string> m_Previewed;
  // What each print offers in its place should it be too large to show: the export button's
  // caption and the key of the narrower print's text, joined by "|".
  std::vector<std::string> m_Offered;
  std::vector<std::string> m_Exported;
  TExcel::TOpener m_SavedOpener;
  int m_SavedDigits = 0;
};

TEST_F(MainCommandsTest, DeleteAsksFirstAndNoKeepsTheItem) {
  // The root is selected at start: nothing to delete, no question.
  Run("pmDeleteItem");
  EXPECT_TRUE(m_Boxes.Shown().empty());
  SelectGoodsNode(3, Kind::kindGoods);
  m_Boxes.Answer(IDNO);
  Run("acDeleteCategory");
  ASSERT_EQ(m_Boxes.Shown(), std::vector<int>{13});
  EXPECT_TRUE(m_Boxes.Texts()[0].contains(QString::fromUtf8("扳手")));
  EXPECT_GT(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->FindNode(3, Kind::kindGoods), 0);
}

TEST_F(MainCommandsTest, DeleteGoodsAndCategory) {
  SelectGoodsNode(3, Kind::kindGoods);
  m_Boxes.Answer(IDYES);
  Run("acDeleteCategory");
  EXPECT_EQ(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->FindNode(3, Kind::kindGoods), 0);
  // 办公用品 goes with its goods; the node above it takes the selection.
  SelectGoodsNode(3, Kind::kindCategory);
  m_Boxes.Answer(IDYES);
  Run("pmDeleteItem");
  EXPECT_EQ(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->FindNode(3, Kind::kindCategory), 0);
  EXPECT_EQ(TCategory::GetCategoryCount(), 2);
  EXPECT_TRUE(Find<QTreeView>(Main(), "vtGoodsCategory")->currentIndex().isValid());
  EXPECT_NE(Main().Selected().id, 3);
  std::vector<viGoodsInfo> goods;
  TGoods::GetGoodsList(-1, goods);
  EXPECT_EQ(goods.size(), 2u);
}

TEST_F(MainCommandsTest, DeleteDocumentAndADayOfDocuments) {
  SelectPeriod(1, true);
  // 2026-01-08 holds documents 3 and 4.
  ASSERT_EQ(Main().Selected().kind, ikPeriod);
  m_Boxes.Answer(IDYES);
  Run("pmDeleteItem");
  EXPECT_FALSE(DocumentLive(3));
  EXPECT_FALSE(DocumentLive(4));
  EXPECT_TRUE(DocumentLive(5));
  EXPECT_EQ(Find<TTimeListModel>(Main(), "DocumentTreeModel")->rowCount(), 3);
  EXPECT_EQ(Find<TTimeListModel>(Main(), "DocumentTreeModel")->FindNode(4, false), 0);
  Find<QTreeView>(Main(), "vtDocumentList")
      ->setCurrentIndex(NodeIndex<TTimeListModel>(Main(), "DocumentTreeModel", 5, false));
  m_Boxes.Answer(IDYES);
  Run("acDeleteCategory");
  EXPECT_FALSE(DocumentLive(5));
  EXPECT_EQ(Find<TTimeListModel>(Main(), "DocumentTreeModel")->rowCount(), 2);
}

TEST_F(MainCommandsTest, DeleteCompanyKeepsItsDocuments) {
  SelectCompanyNode(1, true);
  m_Boxes.Answer(IDYES);
  Run("pmDeleteItem");
  EXPECT_EQ(Find<TCompanyTreeModel>(Main(), "CompanyTreeModel")->FindNode(1, true), 0);
  EXPECT_TRUE(DocumentLive(1));
  EXPECT_GT(Find<TCompanyTreeModel>(Main(), "CompanyTreeModel")->FindNode(2, true), 0);
}

TEST_F(MainCommandsTest, NewCategoryUnderTheRootIsNamedInPlace) {
  Run("acCreateFolder");
  ASSERT_TRUE(NameEditor());
  EXPECT_EQ(NameEditor()->text(), QString::fromUtf8("新建类别"));
  // While the name is typed the tree is not reloaded and the keyboard agent stays away.
  EXPECT_FALSE(Find<QTimer>(Main(), "refreshControlTimer")->isActive());
  EXPECT_EQ(g.m_KeyAgentEnabled, 0);
  TypeName("工具");
  EXPECT_TRUE(Find<QTimer>(Main(), "refreshControlTimer")->isActive());
  EXPECT_EQ(g.m_KeyAgentEnabled, 1);
  viGoodsCategory* tree = nullptr;
  TCategory categories;
  categories.GetGoodsTree(tree);
  int found = 0;
  for (const viGoodsCategory* node = tree->firstChild; node; node = node->nextSibling)
    if (node->name == "工具") found = node->id;
  ASSERT_GT(found, 0) << "a category of level 1 under the root";
  const int node =
      Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->FindNode(found, Kind::kindCategory);
  ASSERT_GT(node, 0);
  EXPECT_EQ(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->IndexOfNode(node).data().toString(),
            QString::fromUtf8("工具"));
  EXPECT_EQ(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->Depth(node), 1);
}

TEST_F(MainCommandsTest, RenameAGoodsToAnotherGoodsName) {
  SelectGoodsNode(1, Kind::kindGoods);
  Run("acRenameCategory");
  m_Boxes.Answer(IDNO);
  TypeName("螺母");
  ASSERT_EQ(m_Boxes.Shown(), std::vector<int>{39});
  EXPECT_EQ(TGoods(1).GetName(), "螺丝");
  Run("acRenameCategory");
  m_Boxes.Answer(IDYES);
  TypeName("螺母");
  EXPECT_EQ(TGoods(1).GetName(), "螺母");
  const int node = Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->FindNode(1, Kind::kindGoods);
  EXPECT_EQ(Find<TCategoryTreeModel>(Main(), "GoodsTreeModel")->IndexOfNode(node).data().toString(),
            QString::fromUtf8("螺母"));
}

TEST_F(MainCommandsTest, NewCategoryOnAGoodsAndNewGoodsWithoutCategories) {
  SelectGoodsNode(1, Kind::kindGoods);
  Run("acCreateFolder");
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{0});
  for (int id : {3, 1}) {
    SelectGoodsNode(id, Kind::kindCategory);
    m_Boxes.Answer(IDYES);
    Run("acDeleteCategory");
  }
  ASSERT_EQ(TCategory::GetCategoryCount(), 0);
  m_Boxes.Clear();
  Run("acCreateGoods");
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{27});
}

TEST_F(MainCommandsTest, NewAndEditGoodsOpenTheGoodsEditor) {
  TfmGoodsInfo editor;
  fmGoodsInfo = &editor;
  SelectGoodsNode(2, Kind::kindCategory);
  Run("acCreateGoods");
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(editor.edtName->text().isEmpty());
  EXPECT_EQ(editor.cbCategory->currentText().trimmed(), QString::fromUtf8("紧固件"));
  SelectGoodsNode(3, Kind::kindGoods);
  Run("acEditGoodsInfo");
  EXPECT_EQ(editor.edtName->text(), QString::fromUtf8("扳手"));
}

TEST_F(MainCommandsTest, PrintPreviewByView) {
  // View 1 at the root: every goods.
  Run("mmPrint");
  ASSERT_EQ(m_Previewed.size(), 1u);
  for (const char* name : {"螺丝", "螺母", "扳手", "签字笔"})
    EXPECT_NE(PreviewedPage().find(name), std::string::npos) << name;
  EXPECT_EQ(m_Offered.back(), "导出|Print_NarrowGoodsList");
  // View 256: what the keyword found, after the keyword box has shown its hint again.
  Find<QLineEdit>(Main(), "keywordsEdit")->setText(QString::fromUtf8("螺"));
  Find<QToolButton>(Main(), "searchToolButton")->click();
  Find<QLineEdit>(Main(), "keywordsEdit")->setText(QString::fromUtf8("请输入关键字"));
  Run("mmPrint");
  EXPECT_NE(PreviewedPage().find("螺母"), std::string::npos);
  EXPECT_EQ(PreviewedPage().find("扳手"), std::string::npos);
  EXPECT_EQ(m_Offered.back(), "导出|");
  // View 4 prints nothing; view 2 the document on show.
  SelectGoodsNode(1, Kind::kindGoods);
  ASSERT_EQ(Main().View(), 4);
  Run("mmPrint");
  EXPECT_EQ(m_Previewed.size(), 2u);
  const QUrl before = Find<QWebEngineView>(Main(), "cwbDocumentDetail")->url();
  Find<QTreeView>(Main(), "vtTimeList")
      ->setCurrentIndex(NodeIndex<TTimeListModel>(Main(), "TimeListModel", 5, false));
  // The browser takes the new address once its first page has started.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Find<QWebEngineView>(Main(), "cwbDocumentDetail")->url() != before; }, 20000));
  Run("mmPrint");
  EXPECT_NE(PreviewedPage().find("CK0003"), std::string::npos);
  EXPECT_EQ(m_Offered.back(), "导出|");
  // View 8 grouped by day: the documents of that day only. With the period chosen the export
  // puts out nothing, so the print names no export button.
  SelectPeriod(1, true);
  Run("mmPrint");
  EXPECT_NE(PreviewedPage().find("RK0002"), std::string::npos);
  EXPECT_EQ(PreviewedPage().find("CK0003"), std::string::npos);
  EXPECT_EQ(m_Offered.back(), "|");
  Find<QTreeView>(Main(), "vtDetailDocumentList")
      ->setCurrentIndex(Find<TDocumentListModel>(Main(), "PeriodListModel")->index(0, 0));
  Run("mmPrint");
  EXPECT_EQ(m_Offered.back(), "导出|");
  // View 32: the company with its documents.
  SelectCompanyNode(2, true);
  Run("mmPrint");
  EXPECT_NE(PreviewedPage().find("城西商店"), std::string::npos);
  EXPECT_NE(PreviewedPage().find("CK0002"), std::string::npos);
  EXPECT_EQ(m_Offered.back(), "导出|");
}

TEST_F(MainCommandsTest, ExcelExportByView) {
  Run("acExportExcel");
  ASSERT_EQ(m_Exported.size(), 1u);
  EXPECT_NE(ExportedCells().find("签字笔"), std::string::npos);
  // Right after a period is selected the item is the period: nothing is exported.
  SelectPeriod(0, false);
  Run("acExportExcel");
  EXPECT_EQ(m_Exported.size(), 1u);
  Find<QTreeView>(Main(), "vtDetailDocumentList")
      ->setCurrentIndex(Find<TDocumentListModel>(Main(), "PeriodListModel")->index(0, 0));
  Run("acExportExcel");
  ASSERT_EQ(m_Exported.size(), 2u);
  EXPECT_NE(ExportedCells().find("CK0003"), std::string::npos);
  EXPECT_NE(ExportedCells().find("RK0002"), std::string::npos);
  // A document on its own.
  Find<QTreeView>(Main(), "vtDocumentList")
      ->setCurrentIndex(NodeIndex<TTimeListModel>(Main(), "DocumentTreeModel", 4, false));
  ASSERT_EQ(Main().View(), 16);
  Run("acExportExcel");
  ASSERT_EQ(m_Exported.size(), 3u);
  EXPECT_NE(ExportedCells().find("CK0002"), std::string::npos);
  // The company's documents under the company.
  SelectCompanyNode(1, true);
  Run("acExportExcel");
  ASSERT_EQ(m_Exported.size(), 4u);
  EXPECT_NE(ExportedCells().find("华东五金厂"), std::string::npos);
  EXPECT_NE(ExportedCells().find("RK0001"), std::string::npos);
  // Exported at once after another company is chosen, before its list has come: the export
  // waits for it and holds that company's documents only.
  Find<QTreeView>(Main(), "vtCompanys")
      ->setCurrentIndex(
          Find<TCompanyTreeModel>(Main(), "CompanyTreeModel")
              ->IndexOfNode(
                  Find<TCompanyTreeModel>(Main(), "CompanyTreeModel")->FindNode(2, true)));
  Run("acExportExcel");
  ASSERT_EQ(m_Exported.size(), 5u);
  EXPECT_NE(ExportedCells().find("CK0001"), std::string::npos);
  EXPECT_EQ(ExportedCells().find("RK0001"), std::string::npos);
}

TEST_F(MainCommandsTest, NewAndEditDocument) {
  TFmDocument document;
  FmDocument = &document;
  // In view 4 the goods of the goods tree comes with the new document.
  SelectGoodsNode(1, Kind::kindGoods);
  Run("acInDepot");
  EXPECT_TRUE(document.isVisible());
  EXPECT_EQ(document.Direction(), 0);
  ASSERT_EQ(document.Document()->GetItemCount(), 1);
  EXPECT_EQ(document.Document()->GetItem(0)->idGoods, 1);
  // In view 1 it starts empty.
  SelectGoodsNode(2, Kind::kindCategory);
  Run("acOutDepot");
  EXPECT_EQ(document.Direction(), 1);
  EXPECT_EQ(document.Document()->GetItemCount(), 0);
  SelectPeriod(0, false);
  Find<QTreeView>(Main(), "vtDetailDocumentList")
      ->setCurrentIndex(Find<TDocumentListModel>(Main(), "PeriodListModel")->index(0, 0));
  const int id = Main().Selected().id;
  Run("acEditDocument");
  EXPECT_EQ(document.Document()->GetCode(), TDepotDoc(id).GetCode());
  EXPECT_FALSE(document.IsReadOnly());
}

TEST_F(MainCommandsTest, NewAndEditCompanyThroughTheModalEditor) {
  // Answers the editor once it is shown: a name and its OK button, or Cancel.
  const auto answer = [](const char* name) {
    QTimer::singleShot(0, [name] {
      auto* editor = qobject_cast<TFmSupply*>(QApplication::activeModalWidget());
      ASSERT_TRUE(editor);
      if (!name) return editor->reject();
      editor->edtName->setText(QString::fromUtf8(name));
      editor->btnSave->click();
    });
  };
  SelectCompanyNode(2, true);
  answer("城东商店");
  Run("acEditCompany");
  EXPECT_EQ(TCompany(2).GetName(), "城东商店");
  // The refresh shows the new name at once.
  EXPECT_EQ(Find<QLabel>(Main(), "companyNameLabel")->text(),
            QString::fromUtf8("公司名称：城东商店"));
  answer(nullptr);
  Run("acNewCompany");
  std::vector<ViCompanyTree> rows;
  TCompany::GetCompanyTree(rows);
  answer("城南批发");
  Run("acNewCompany");
  std::vector<ViCompanyTree> after;
  TCompany::GetCompanyTree(after);
  EXPECT_GT(after.size(), rows.size());
}

TEST_F(MainCommandsTest, CheckOutTogglesPaid) {
  const auto paid = [](int id) { return TDepotDoc(id).GetCheckOut(); };
  const auto selectRow = [&](QTreeView* list, TDocumentListModel* model, int id) {
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->RecordAt(row).id == id) list->setCurrentIndex(model->index(row, 0));
  };
  SelectPeriod(1, false);
  selectRow(Find<QTreeView>(Main(), "vtDetailDocumentList"),
            Find<TDocumentListModel>(Main(), "PeriodListModel"), 2);
  Run("mmCheckOutConfirm");
  EXPECT_FALSE(paid(2));
  // The refreshed list, with the row's new state, comes from the loader.
  Main().WaitForLists();
  selectRow(Find<QTreeView>(Main(), "vtDetailDocumentList"),
            Find<TDocumentListModel>(Main(), "PeriodListModel"), 2);
  Run("mmCheckOutConfirm");
  EXPECT_TRUE(paid(2));
  SelectCompanyNode(2, true);
  selectRow(Find<QTreeView>(Main(), "vtCompanyDocumentList"),
            Find<TDocumentListModel>(Main(), "CompanyListModel"), 5);
  Run("mmCheckOutConfirm");
  EXPECT_TRUE(paid(5));
}

TEST_F(MainCommandsTest, PopupMenusChooseAndHideEntries) {
  const auto rightClick = [&](QTreeView* view, const QModelIndex& node) {
    const QPoint at = node.isValid() ? view->visualRect(node).center()
                                     : QPoint(5, view->viewport()->height() - 5);
    emit view->customContextMenuRequested(at);
  };
  TMainForm& main = Main();
  rightClick(Find<QTreeView>(main, "vtGoodsCategory"), {});
  EXPECT_TRUE(Find<QMenu>(main, "pabGCPopMenuNoItem")->isVisible());
  Find<QMenu>(main, "pabGCPopMenuNoItem")->close();
  SelectCompanyNode(1, true);
  Find<QTreeView>(main, "vtCompanys")->expandAll();
  const QModelIndex document = NodeIndex<TCompanyTreeModel>(main, "CompanyTreeModel", 3, false);
  rightClick(Find<QTreeView>(main, "vtCompanys"), document);
  EXPECT_TRUE(Find<QMenu>(main, "pabCompanyTree")->isVisible());
  EXPECT_EQ(main.View(), 64) << "the clicked node is selected";
  EXPECT_FALSE(Find<QAction>(main, "acEditCompany")->isVisible());
  EXPECT_TRUE(Find<QAction>(main, "acEditDocument")->isVisible());
  Find<QMenu>(main, "pabCompanyTree")->close();
  SelectPeriod(1, false);
  const QModelIndex row = Find<TDocumentListModel>(main, "PeriodListModel")->index(0, 0);
  ASSERT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->RecordAt(0).id, 2);
  rightClick(Find<QTreeView>(main, "vtDetailDocumentList"), row);
  EXPECT_TRUE(Find<QMenu>(main, "pabDocumentsList")->isVisible());
  EXPECT_TRUE(Find<QAction>(main, "mmCheckOutConfirm")->isChecked()) << "document 2 is paid";
  Find<QMenu>(main, "pabDocumentsList")->close();
}

// Each tree tells its menu what the node under the mouse is: a document or a group, a company
// or one of its documents.
TEST_F(MainCommandsTest, PopupMenusKnowTheNodeOfEachTree) {
  TMainForm& main = Main();
  SelectPeriod(1, false);
  auto* times = Find<TTimeListModel>(main, "TimeListModel");
  auto* periods = Find<TTimeListModel>(main, "DocumentTreeModel");
  auto* companies = Find<TCompanyTreeModel>(main, "CompanyTreeModel");
  // The time list shows goods 1: RK0001 under December 2025 among others.
  const auto month = [&] { return times->index(0, 0); };
  const auto timeDocument = [&] { return times->index(0, 0, month()); };
  const auto period = [&] { return periods->index(1, 0); };
  const auto periodDocument = [&] { return periods->IndexOfNode(periods->FindNode(5, false)); };
  const auto company = [&] { return companies->IndexOfNode(companies->FindNode(1, true)); };
  struct Case {
    int page;
    const char* view;
    std::function<QModelIndex()> node;
    const char* menu;  // none: no menu shows
    bool editDocument;
    bool editCompany;
  };
  const Case cases[] = {
      {0, "vtTimeList", timeDocument, "pabTimeListMenu", true, false},
      {0, "vtTimeList", month, nullptr, false, false},
      {1, "vtDocumentList", period, "pabDocumentList", false, false},
      {1, "vtDocumentList", periodDocument, "pabDocumentList", true, false},
      {2, "vtCompanys", company, "pabCompanyTree", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view + std::string(c.menu ? c.menu : " without menu"));
    Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(c.page);
    if (c.page == 0) SelectGoodsNode(1, Kind::kindGoods);
    auto* view = Find<QTreeView>(main, c.view);
    view->expandAll();
    const QModelIndex node = c.node();
    ASSERT_TRUE(node.isValid());
    emit view->customContextMenuRequested(view->visualRect(node).center());
    QMenu* shown = nullptr;
    for (QMenu* menu : main.findChildren<QMenu*>())
      if (menu->objectName().startsWith("pab") && menu->isVisible()) shown = menu;
    EXPECT_EQ(shown ? shown->objectName().toStdString() : "", c.menu ? c.menu : "");
    if (!shown) continue;
    EXPECT_EQ(Find<QAction>(main, "acEditDocument")->isVisible(), c.editDocument);
    EXPECT_EQ(Find<QAction>(main, "acEditCompany")->isVisible(), c.editCompany);
    shown->close();
  }
}

}  // namespace
