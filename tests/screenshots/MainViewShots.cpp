// Pictures of the main window in each of its views on the main window's fixture.
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <memory>

#include "Screenshots.h"
#include "TGlobal.h"
#include "TableDepotDoc.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"
#include "windows/documents/Documents.h"

using vtest::Find;
using vtest::NodeIndex;
using vtest::Trigger;

namespace {

const char kFixture[] = "tests/fixtures/main-window.sql";

// The program folder's print templates for the document pages, and two decimals.
std::unique_ptr<TMainForm> MainWindow() {
  std::error_code error;
  std::filesystem::create_directory_symlink(QUOR::ExecutableFolder() + "Templates",
                                            g.m_AppPath + "Templates", error);
  std::filesystem::create_directories(g.m_TempFolder);
  g.m_DBConfig.FloatDigital = 2;
  auto main = std::make_unique<TMainForm>();
  main->resize(1100, 720);
  main->show();
  main->WaitForLists();
  // The promotion strip is drawn by the embedded browser, as the user sees it.
  vshot::WaitForBrowserPage(*Find<QWebEngineView>(*main, "cwbAdvise"));
  return main;
}

void SelectNode(QTreeView* tree, const QModelIndex& node) {
  tree->setCurrentIndex(node);
  tree->expandAll();
}

// The document page and the promotion strip, drawn by the embedded browser.
void WaitForPages(const TMainForm& main) {
  for (const char* browser : {"cwbDocumentDetail", "cwbAdvise"})
    vshot::WaitForBrowserPage(*Find<QWebEngineView>(main, browser));
}

// The main window on the screw's history with its inbound document RK0001 in the pane.
std::unique_ptr<TMainForm> ScrewsInboundDocument() {
  auto main = MainWindow();
  Find<QTreeView>(*main, "vtGoodsCategory")->expandAll();
  SelectNode(Find<QTreeView>(*main, "vtGoodsCategory"),
             NodeIndex<TCategoryTreeModel>(*main, "GoodsTreeModel", 1, 1));
  SelectNode(Find<QTreeView>(*main, "vtTimeList"),
             NodeIndex<TTimeListModel>(*main, "TimeListModel", 1, false));
  WaitForPages(*main);
  return main;
}

}  // namespace

VANTRY_SCREENSHOT_WITH_DATA(MainGoodsList, kFixture) { return MainWindow(); }

VANTRY_SCREENSHOT_WITH_DATA(MainGoodsDocument, kFixture) { return ScrewsInboundDocument(); }

// The document pane on a document whose page is larger than the pane draws: why it is not
// shown, in its place. The screw's inbound document gets 5,000 more lines.
VANTRY_SCREENSHOT_WITH_DATA(MainGoodsDocumentTooLarge, kFixture) {
  QUOR::TableDepotDoc door;
  door.Execute(
      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 5000) "
      "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, InsertTime, "
      "UpdateTime, Deleted) SELECT 1, 2, 1, 1, 3, '2025-12-05 09:00:00', '2025-12-05 09:00:00', 0 "
      "FROM n");
  return ScrewsInboundDocument();
}

VANTRY_SCREENSHOT_WITH_DATA(MainPeriodList, kFixture) {
  auto main = MainWindow();
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(1);
  // The period's list comes from the loader: the picture waits for it.
  main->WaitForLists();
  Find<QTreeView>(*main, "vtDocumentList")->expandAll();
  return main;
}

// The document tree right after a document was booked from the goods view, with the
// document window joined to the main window as the program joins it.
VANTRY_SCREENSHOT_WITH_DATA(MainDocumentTreeAfterSave, kFixture) {
  auto main = MainWindow();
  SelectNode(Find<QTreeView>(*main, "vtGoodsCategory"),
             NodeIndex<TCategoryTreeModel>(*main, "GoodsTreeModel", 1, 1));
  {
    TFmDocument document;
    QObject::connect(&document, &TFmDocument::DocumentSaved,
                     [&main] { main->RefreshAfterStore(kStoredDocuments); });
    FmDocument = &document;
    Trigger(*main, "acInDepot");
    document.edtcompany->setText(QString::fromUtf8("新华书店"));
    document.btnSave->click();
    FmDocument = nullptr;
  }
  main->WaitForLists();
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(1);
  main->WaitForLists();
  Find<QTreeView>(*main, "vtDocumentList")->expandAll();
  return main;
}

VANTRY_SCREENSHOT_WITH_DATA(MainPeriodsByDay, kFixture) {
  auto main = MainWindow();
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(1);
  Find<QToolButton>(*main, "tbViewByDay")->click();
  SelectNode(Find<QTreeView>(*main, "vtDocumentList"),
             NodeIndex<TTimeListModel>(*main, "DocumentTreeModel", 4, false));
  WaitForPages(*main);
  return main;
}

// The company page on the suppliers' group, its first node: the page without a company.
VANTRY_SCREENSHOT_WITH_DATA(MainCompanyGroup, kFixture) {
  auto main = MainWindow();
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(2);
  Find<QTreeView>(*main, "vtCompanys")->expandAll();
  main->WaitForLists();
  return main;
}

VANTRY_SCREENSHOT_WITH_DATA(MainCompany, kFixture) {
  auto main = MainWindow();
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(2);
  SelectNode(Find<QTreeView>(*main, "vtCompanys"),
             NodeIndex<TCompanyTreeModel>(*main, "CompanyTreeModel", 2, true));
  // The company's documents come from the loader.
  main->WaitForLists();
  return main;
}
