// The main window with the document window and the advanced search, as the program joins
// them: double clicks on documents open them in the document window, the search locates its
// results in the main window. On tests/fixtures/main-window.sql (see MainViewsTest).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <memory>

#include "Convert.h"
#include "EditorTestSupport.h"
#include "TGlobal.h"
#include "TableDepotDoc.h"
#include "WindowTestSupport.h"
#include "domain/TGoods.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "windows/documents/Documents.h"
#include "windows/documents/advanceSearch.h"

using vtest::Find;
using vtest::NodeIndex;

namespace {

class MainDocumentWindowTest : public ::testing::Test {
 protected:
  MainDocumentWindowTest()
      : m_Database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/main-window.sql"))) {
    m_Database.LogIn();
    // The document detail page prints through the templates of the program folder.
    std::filesystem::copy(std::filesystem::current_path() / "Templates", g.m_AppPath + "Templates",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(g.m_TempFolder);
    m_Main = std::make_unique<TMainForm>();
    m_Document = std::make_unique<TFmDocument>();
    QObject::connect(m_Document.get(), &TFmDocument::DocumentSaved, m_Main.get(),
                     [this] { m_Main->tbRefreshClick(); });
    FmDocument = m_Document.get();
    m_Main->show();
    m_Main->WaitForLists();
  }
  ~MainDocumentWindowTest() override {
    FmDocument = nullptr;
    m_Document.reset();
    m_Main.reset();
  }

  // A double click in the middle of the row, as the user makes it.
  void DoubleClick(QTreeView* view, const QModelIndex& row) {
    view->scrollTo(row);
    const QPoint middle = view->visualRect(row).center();
    ASSERT_FALSE(view->visualRect(row).isEmpty());
    // The first click of the pair presses the row; the second press is the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, middle);
  }
  // Searches on the tab by the keyword and locates the one result in the main window.
  void SearchAndLocate(TfmAdvanceSearch& search, int tab, QLineEdit* keywords,
                       const QString& text) {
    search.tsFuncListSet->setCurrentIndex(tab);
    keywords->setText(text);
    search.btnSearchClick();
    ASSERT_EQ(search.ResultCount(), 1);
    search.vtSearchResult->setCurrentIndex(search.vtSearchResult->model()->index(0, 0));
    search.vtSearchResultDblClick();
    m_Main->WaitForLists();
  }
  QAbstractItemModel* Lines() { return m_Document->vtDepotList->model(); }
  static double Stock(int goods) { return TGoods(goods).GetCurrentStock(); }

  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  std::unique_ptr<TMainForm> m_Main;
  std::unique_ptr<TFmDocument> m_Document;
};

TEST_F(MainDocumentWindowTest, TypedSavedReopenedByDoubleClickEditedAndSavedAgain) {
  TFmDocument& window = *m_Document;
  TMainForm& main = *m_Main;
  const double stockBefore = Stock(1);
  window.SetDocumentKind(0);
  window.NewDocument();
  vtest::ShowActive(window);
  // The goods by its mnemonic in the name editor, the count typed, the company picked.
  window.vtDepotList->setCurrentIndex(Lines()->index(0, 0));
  vtest::TypeInto(window.itemEditor, "LS");
  QTest::keyClick(window.itemEditor, Qt::Key_Return);
  ASSERT_EQ(window.Document()->GetItemCount(), 1);
  Lines()->setData(Lines()->index(0, 3), "10", Qt::EditRole);
  vtest::TypeInto(window.edtcompany, QString::fromUtf8("华东"));
  QTest::keyClick(window.edtcompany, Qt::Key_Down);
  QTest::keyClick(window.edtcompany, Qt::Key_Return);
  EXPECT_EQ(window.edtcompany->text(), QString::fromUtf8("华东五金厂"));
  window.btnSave->click();
  ASSERT_TRUE(window.IsReadOnly());
  const int id = window.Document()->GetId();
  const QString number = window.edtInnerCode->text();
  EXPECT_DOUBLE_EQ(Stock(1), stockBefore + 10);
  window.close();

  // The screw's time list lists it; a double click opens it read-only.
  Find<QTreeView>(main, "vtGoodsCategory")
      ->setCurrentIndex(
          NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", 1, viGoodsCategory::kindGoods));
  main.WaitForLists();
  const int node = Find<TTimeListModel>(main, "TimeListModel")->FindNode(id, false);
  ASSERT_GT(node, 0);
  DoubleClick(Find<QTreeView>(main, "vtTimeList"),
              Find<TTimeListModel>(main, "TimeListModel")->IndexOfNode(node));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.IsReadOnly());
  EXPECT_EQ(window.Document()->GetId(), id);
  EXPECT_EQ(window.edtInnerCode->text(), number);

  window.tbEditDocument->click();
  Lines()->setData(Lines()->index(0, 3), "12", Qt::EditRole);
  window.btnSave->click();
  EXPECT_TRUE(window.IsReadOnly());
  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_EQ(window.edtInnerCode->text(), number);
  // The stored document is replaced by its new version under the same number.
  QUOR::TableDepotDoc door;
  EXPECT_EQ(QUOR::Convert::ToString(door.ExecuteScalar(
                "select group_concat(T_Code) from T_DepotDoc where Deleted=0 and id>5")),
            FromQ(number));
  EXPECT_DOUBLE_EQ(Stock(1), stockBefore + 12);
}

TEST_F(MainDocumentWindowTest, SearchLocatesAndTheListsOpenTheirDocuments) {
  TMainForm& main = *m_Main;
  TfmAdvanceSearch search;
  QObject::connect(&search, &TfmAdvanceSearch::LocateItem, &main, &TMainForm::OnLocateItem);
  search.PrepareSearch();
  // A company found by the search is shown in the main window with its documents.
  SearchAndLocate(search, 2, search.companyKeyWordsEdit, QString::fromUtf8("城西"));
  EXPECT_EQ(main.Selected().kind, 5);
  EXPECT_EQ(main.Selected().id, 2);
  ASSERT_EQ(Find<TDocumentListModel>(main, "CompanyListModel")->rowCount(), 3);
  // Dates in the program's own form.
  const QString date =
      Find<TDocumentListModel>(main, "CompanyListModel")->index(0, 1).data().toString();
  EXPECT_TRUE(QRegularExpression("^20\\d\\d-\\d\\d-\\d\\d$").match(date).hasMatch()) << FromQ(date);
  DoubleClick(Find<QTreeView>(main, "vtCompanyDocumentList"),
              Find<TDocumentListModel>(main, "CompanyListModel")->index(0, 0));
  ASSERT_TRUE(m_Document->isVisible());
  EXPECT_EQ(m_Document->Document()->GetId(),
            Find<TDocumentListModel>(main, "CompanyListModel")->RecordAt(0).id);
  EXPECT_TRUE(m_Document->IsReadOnly());
  m_Document->close();

  // A document found by the search: its period's list opens the others.
  SearchAndLocate(search, 1, search.documentKeyWordsEdit, "RK0002");
  EXPECT_EQ(main.Selected().id, 3);
  EXPECT_EQ(main.Selected().kind, 3);
  Find<QTreeView>(main, "vtDocumentList")
      ->setCurrentIndex(Find<QTreeView>(main, "vtDocumentList")->currentIndex().parent());
  main.WaitForLists();
  ASSERT_GT(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 0);
  DoubleClick(Find<QTreeView>(main, "vtDetailDocumentList"),
              Find<TDocumentListModel>(main, "PeriodListModel")->index(0, 2));
  ASSERT_TRUE(m_Document->isVisible());
  EXPECT_EQ(m_Document->Document()->GetId(),
            Find<TDocumentListModel>(main, "PeriodListModel")->RecordAt(0).id);
}

}  // namespace
