// The main window as a user meets it: the program started from its folder (language file,
// templates, database) through its start-up and login, with every window joined as the
// program joins them, and driven with clicks while its message loop runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEngineView>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "DBAccess.h"
#include "DateTime.h"
#include "EditorTestSupport.h"
#include "ErrorCapture.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "WindowTestSupport.h"
#include "domain/TDepotDoc.h"
#include "editors/GoodsInfo.h"
#include "editors/Supply.h"
#include "editors/systemSetup.h"
#include "gui/GuiErrorSink.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/FmLogin.h"
#include "shell/Vantry.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "windows/documents/Documents.h"

using vtest::Find;
using vtest::NodeIndex;
using vtest::Trigger;

namespace {

namespace fs = std::filesystem;

// The goods and documents of tests/fixtures/main-window.sql (see MainViewsTest): document
// RK0001 (1) holds both the screw (goods 1) and the nut (goods 2).
std::string MainWindowFixture() {
  return vtest::ReadFile(vtest::SourcePath("tests/fixtures/main-window.sql"));
}

class MainWindowPath : public ::testing::Test {
 protected:
  explicit MainWindowPath(const std::string& sql)
      : m_Database(sql), m_SavedType(g.m_DBType), m_SavedConfig(g.m_DBConfig) {
    // The program folder: the language file and the templates beside the database.
    const std::string folder = m_Database.Database().Folder();
    fs::copy_file(vtest::SourcePath("resources/QNLanguage_zhCN.ini"), folder + g.m_LanguageFile);
    fs::copy(fs::current_path() / "Templates", folder + "Templates", fs::copy_options::recursive);
  }
  ~MainWindowPath() override {
    g.m_DBType = m_SavedType;
    // The start-up reads the database's configuration (decimal places among it); later tests
    // start with what they had.
    g.m_DBConfig = m_SavedConfig;
  }

  // Starts the program, logs admin in and runs the script on the main window once it shows;
  // the program then ends as its exit command ends it.
  void Run(const std::function<void(TMainForm&)>& script) {
    vtest::WhenModal<TfrmLogin>([](TfrmLogin& login) {
      login.edtUserName->setText("admin");
      login.edtPassword->setText("");
      login.btnOK->click();
    });
    bool ran = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<TMainForm*>(widget);
        if (!main || !main->isVisible()) continue;
        watch.stop();
        ran = true;
        main->WaitForLists();
        script(*main);
        main->ExitExecute();
        return;
      }
    });
    watch.start(10);
    EXPECT_EQ(RunVantry(), kExitNormal);
    EXPECT_TRUE(ran);
  }

  static void Click(QTreeView* view, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid());
    view->scrollTo(index);
    const QRect place = view->visualRect(index);
    ASSERT_FALSE(place.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
  }
  // A right click as the user makes it: the press chooses the node, the context-menu event
  // asks for the menu.
  static void RightClick(TMainForm& main, QTreeView* view, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid());
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    main.WaitForLists();
  }
  static void ClickGoods(TMainForm& main, int id) {
    Click(Find<QTreeView>(main, "vtGoodsCategory"),
          NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", id, viGoodsCategory::kindGoods));
    main.WaitForLists();
  }
  static void ClickCategory(TMainForm& main, int id) {
    Click(Find<QTreeView>(main, "vtGoodsCategory"),
          NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", id, viGoodsCategory::kindCategory));
    main.WaitForLists();
  }
  static void ClickTimeListDocument(TMainForm& main, int id) {
    Click(Find<QTreeView>(main, "vtTimeList"),
          NodeIndex<TTimeListModel>(main, "TimeListModel", id, false));
    main.WaitForLists();
  }
  static void ClickTab(TMainForm& main, int tab) {
    QTest::mouseClick(Find<QTabBar>(main, "tsFuncListSet"), Qt::LeftButton, {},
                      Find<QTabBar>(main, "tsFuncListSet")->tabRect(tab).center());
    main.WaitForLists();
  }
  static void ClickRefresh(TMainForm& main) {
    Find<QToolButton>(main, "tbRefresh")->click();
    main.WaitForLists();
  }
  // The texts of a tree's nodes, depth first.
  static QStringList Texts(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex node = model.index(row, 0, parent);
      texts << node.data().toString() << Texts(model, node);
    }
    return texts;
  }
  // The ids of a tree's document nodes (idOf: a node's document id, 0 for other nodes).
  static std::set<int> DocumentIds(const QAbstractItemModel& model,
                                   const std::function<int(int)>& idOf,
                                   const QModelIndex& parent = {}) {
    std::set<int> ids;
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex node = model.index(row, 0, parent);
      if (const int id = idOf(TTreeNodeModel::NodeOf(node)); id > 0) ids.insert(id);
      ids.merge(DocumentIds(model, idOf, node));
    }
    return ids;
  }
  // Whether the document pane comes to show a page with the text.
  static bool PaneShows(TMainForm& main, const QString& text) {
    return QTest::qWaitFor(
        [&] {
          // The answer may come after the wait: it writes into what it keeps.
          auto page = std::make_shared<std::optional<QString>>();
          Find<QWebEngineView>(main, "cwbDocumentDetail")
              ->page()
              ->toPlainText([page](const QString& t) { *page = t; });
          (void)QTest::qWaitFor([&] { return page->has_value(); }, 2000);
          return page->has_value() && (*page)->contains(text);
        },
        20000);
  }
  static void ClickNode(TMainForm& main, const char* tree, const QModelIndex& node) {
    Click(Find<QTreeView>(main, tree), node);
    main.WaitForLists();
  }
  static void Search(TMainForm& main, const QString& keyword) {
    Find<QLineEdit>(main, "keywordsEdit")->setText(keyword);
    Find<QToolButton>(main, "searchToolButton")->click();
    main.WaitForLists();
  }
  // Every text the visible labels and lists of the area show, all columns of every row.
  static QStringList ShownTexts(QWidget& area) {
    QStringList texts;
    for (QLabel* label : area.findChildren<QLabel*>())
      if (label->isVisible()) texts << label->text();
    for (QTreeView* view : area.findChildren<QTreeView*>())
      if (view->isVisible()) texts << AllTexts(*view->model());
    return texts;
  }
  static QStringList AllTexts(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
      for (int column = 0; column < model.columnCount(parent); ++column)
        texts << model.index(row, column, parent).data().toString();
      texts << AllTexts(model, model.index(row, 0, parent));
    }
    return texts;
  }
  // Asks delete of the selected item, answers No, and gives the question asked.
  QString DeleteQuestion(TMainForm& main) {
    m_Boxes.Clear();
    m_Boxes.Answer(IDNO);
    Find<QToolButton>(main, "tbDelete")->click();
    return m_Boxes.Texts().empty() ? QString() : m_Boxes.Texts().back();
  }

  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  unsigned char m_SavedType;
  decltype(g.m_DBConfig) m_SavedConfig;
};

class MainWindowPathTest : public MainWindowPath {
 protected:
  MainWindowPathTest() : MainWindowPath(MainWindowFixture()) {}
};

// The fixture's goods and their opening stock, without any document or company: the
// first documents are booked in the run.
class FirstDocumentsPathTest : public MainWindowPath {
 protected:
  FirstDocumentsPathTest()
      : MainWindowPath(MainWindowFixture() +
                       "DELETE FROM T_DocumentList; DELETE FROM T_DepotDoc; "
                       "DELETE FROM T_Company;") {}

  // Books a document of the direction with the screw, typed by its mnemonic, for a company
  // that is not stored yet (the save makes it).
  static void BookScrew(TMainForm& main, unsigned char direction, const QString& count,
                        const QString& company) {
    (direction == 0 ? Find<QToolButton>(main, "tbEnterDepot")
                    : Find<QToolButton>(main, "tbDepartDepot"))
        ->click();
    ASSERT_NE(FmDocument, nullptr);
    TFmDocument& window = *FmDocument;
    vtest::ShowActive(window);
    QAbstractItemModel* lines = window.vtDepotList->model();
    // From a goods view the goods comes in already; elsewhere it is typed.
    if (window.Document()->GetItemCount() == 0) {
      window.vtDepotList->setCurrentIndex(lines->index(0, 0));
      vtest::TypeInto(window.itemEditor, "LS");
      QTest::keyClick(window.itemEditor, Qt::Key_Return);
    }
    ASSERT_EQ(window.Document()->GetItemCount(), 1);
    lines->setData(lines->index(0, 3), count, Qt::EditRole);
    vtest::TypeInto(window.edtcompany, company);
    window.btnSave->click();
    ASSERT_TRUE(window.IsReadOnly());
    window.close();
    main.WaitForLists();
  }
};

TEST_F(MainWindowPathTest, TheDocumentClickedOnItsGoodsPageIsWhatDeleteAsksAbout) {
  Run([this](TMainForm& main) {
    // Screw, its document RK0001, the nut (RK0001 holds it too), the screw again, RK0001.
    ClickGoods(main, 1);
    ClickTimeListDocument(main, 1);
    ClickGoods(main, 2);
    ClickGoods(main, 1);
    ClickTimeListDocument(main, 1);
    EXPECT_TRUE(Find<QWidget>(main, "plDocumentDisplay")->isVisible());
    EXPECT_TRUE(PaneShows(main, "RK0001"));
    EXPECT_EQ(main.View(), 2);
    EXPECT_EQ(main.Selected().kind, ikDocument);
    EXPECT_EQ(main.Selected().id, 1);
    const QString question = DeleteQuestion(main);
    EXPECT_TRUE(question.contains(QString::fromUtf8("单据"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QString::fromUtf8("螺丝"))) << question.toStdString();
  });
}

TEST_F(MainWindowPathTest, SwitchingPagesMakesTheVisiblePagesSelectionTheTarget) {
  Run([this](TMainForm& main) {
    // A document of the screw leaves the time list filled; then the category 五金.
    ClickGoods(main, 1);
    ClickTimeListDocument(main, 1);
    ClickCategory(main, 1);
    ClickTab(main, 1);
    EXPECT_EQ(main.Selected().kind, ikPeriod);
    ClickTab(main, 0);
    EXPECT_TRUE(Find<QWidget>(main, "plGoodsList")->isVisible());
    EXPECT_EQ(main.View(), 1);
    EXPECT_EQ(main.Selected().kind, ikCategory);
    const QString question = DeleteQuestion(main);
    EXPECT_TRUE(question.contains(QString::fromUtf8("类别“五金”"))) << question.toStdString();
    // The company page opens on the suppliers' group: nothing to act on, the company page
    // without a company.
    ClickTab(main, 2);
    EXPECT_EQ(main.Selected().kind, ikNone);
    EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
    for (QWidget* page : {Find<QWidget>(main, "plGoodsList"), Find<QWidget>(main, "plDepotList"),
                          Find<QWidget>(main, "plDocumentList")})
      EXPECT_FALSE(page->isVisible()) << page->objectName().toStdString();
    EXPECT_TRUE(Find<QWidget>(main, "plCompanyView")->isVisible());
    bool previewed = false;
    main.SetPreviewShower(
        [&](const std::string&, QWidget*, const TPrintAlternatives&) { previewed = true; });
    Trigger(main, "mmPrint");
    EXPECT_FALSE(previewed) << "no page of another tree is printed";
  });
}

// The company page on a group shows its own panes without a company, never those of the
// company chosen before, and a list refresh of the document page leaves that page alone.
TEST_F(MainWindowPathTest, TheCompanyPageOnAGroupAndAListRefreshOfTheDocumentPage) {
  Run([this](TMainForm& main) {
    ClickTab(main, 2);
    const auto& companies = *Find<TCompanyTreeModel>(main, "CompanyTreeModel");
    ClickNode(main, "vtCompanys", companies.IndexOfNode(companies.FindNode(2, true)));
    ASSERT_EQ(main.View(), 32);
    // The clients' group, the company's parent.
    ClickNode(main, "vtCompanys", companies.IndexOfNode(companies.FindNode(2, true)).parent());
    EXPECT_TRUE(Find<QWidget>(main, "plCompanyView")->isVisible());
    EXPECT_TRUE(Find<QWidget>(main, "vtCompanyDocumentList")->isVisible());
    EXPECT_EQ(Find<TDocumentListModel>(main, "CompanyListModel")->rowCount(), 0);
    EXPECT_EQ(Find<QLabel>(main, "lblTotalCompanyMoney")->text(), QString::fromUtf8(" 往来单据"));
    EXPECT_FALSE(ShownTexts(*Find<QWidget>(main, "plRightView"))
                     .join("|")
                     .contains(QString::fromUtf8("城西商店")));
    EXPECT_EQ(main.Selected().kind, ikNone);
    EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
    // The document page, a keyword search in its first period, and its list refreshed.
    ClickTab(main, 1);
    Search(main, "CK");
    ASSERT_EQ(main.View(), 2048);
    ASSERT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 2);
    Trigger(main, "mmRefreshDocumentLists");
    main.WaitForLists();
    EXPECT_EQ(main.View(), 8);
    EXPECT_TRUE(Find<QWidget>(main, "plDocumentList")->isVisible());
    EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 3);
    EXPECT_EQ(main.Selected().kind, ikPeriod);
  });
}

// The clients' group stays chosen through a refresh; the two groups have no id of their own.
TEST_F(MainWindowPathTest, ARefreshKeepsTheClientsGroupChosen) {
  Run([](TMainForm& main) {
    ClickTab(main, 2);
    const auto& companies = *Find<TCompanyTreeModel>(main, "CompanyTreeModel");
    const auto clients = [&] {
      return companies.IndexOfNode(companies.FindNode(2, true)).parent();
    };
    ClickNode(main, "vtCompanys", clients());
    ClickRefresh(main);
    const QModelIndex chosen = Find<QTreeView>(main, "vtCompanys")->currentIndex();
    EXPECT_EQ(chosen, clients());
    EXPECT_EQ(chosen.data().toString(), QString::fromUtf8("客户"));
    EXPECT_EQ(main.Selected().kind, ikNone);
  });
}

// The company tree's menu on a group, right after a document's: edit document and delete are
// there but disabled, as the tool bar's delete is; the entries that need no target are not.
TEST_F(MainWindowPathTest, TheMenuOfAGroupEnablesOnlyWhatTheToolBarEnables) {
  Run([](TMainForm& main) {
    ClickTab(main, 2);
    auto* tree = Find<QTreeView>(main, "vtCompanys");
    tree->expandAll();
    const auto& companies = *Find<TCompanyTreeModel>(main, "CompanyTreeModel");
    auto* menu = Find<QMenu>(main, "pabCompanyTree");
    auto* edit = Find<QAction>(main, "acEditDocument");
    auto* remove = Find<QAction>(main, "pmDeleteItem");
    RightClick(main, tree, companies.IndexOfNode(companies.FindNode(3, false)));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(main.Selected().kind, ikDocument);
    EXPECT_TRUE(edit->isVisible() && edit->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    menu->close();
    RightClick(main, tree, companies.IndexOfNode(companies.FindNode(2, true)).parent());
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(main.Selected().kind, ikNone);
    EXPECT_FALSE(Find<QToolButton>(main, "tbDelete")->isEnabled());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    for (const char* entry : {"acNewCompany", "pmRefreshCompanyTree"})
      EXPECT_TRUE(Find<QAction>(main, entry)->isEnabled()) << entry;
    menu->close();
  });
}

// Another program changes the documents while the goods page is shown: the refresh there
// reads the other pages' trees too, so the document and company pages, chosen next, list in
// their trees the documents their lists show. The goods page keeps its document meanwhile,
// although the document page's period is gone.
TEST_F(MainWindowPathTest, APageChosenAfterARefreshElsewhereListsInItsTreeWhatItsListShows) {
  // The ids of the documents under a tree node (idOf: a node's document id), and of a list's
  // rows.
  const auto childIds = [](const QModelIndex& node, const std::function<int(int)>& idOf) {
    std::set<int> ids;
    for (int row = 0; row < node.model()->rowCount(node); ++row)
      ids.insert(idOf(TTreeNodeModel::NodeOf(node.model()->index(row, 0, node))));
    return ids;
  };
  const auto listIds = [](TMainForm& main, const char* model) {
    std::set<int> ids;
    for (const DOCUMENT_LIST_ITEM& row : Find<TDocumentListModel>(main, model)->Records())
      ids.insert(row.id);
    return ids;
  };
  Run([&](TMainForm& main) {
    const auto* periods = Find<TTimeListModel>(main, "DocumentTreeModel");
    const auto* companies = Find<TCompanyTreeModel>(main, "CompanyTreeModel");
    ClickTab(main, 1);
    ClickNode(main, "vtDocumentList",
              NodeIndex<TTimeListModel>(main, "DocumentTreeModel", 1, false).parent());
    ClickTab(main, 2);
    ClickNode(main, "vtCompanys", companies->IndexOfNode(companies->FindNode(1, true)));
    ClickTab(main, 0);
    ClickGoods(main, 3);
    ClickTimeListDocument(main, 3);
    // December 2025 (documents 1 and 2) goes, and a document of January 2026 comes.
    using QUOR::DateTime::EncodeDate;
    ASSERT_TRUE(TDepotDoc::DeletePeriod(EncodeDate(2025, 12, 5), false));
    TDepotDoc document;
    document.SetCode("RK0009");
    document.SetIOType(0);
    document.SetInvType(11);
    document.SetCompanyId(1);
    document.SetUserId(1);
    document.SetCreateDate(EncodeDate(2026, 1, 20) + 0.375);
    DOCUMENT_ITEM line;
    line.idGoods = 3;
    line.idShelf = 1;
    line.IOCount = 1;
    line.IOPrice = 35;
    document.AddItem(line);
    ASSERT_TRUE(document.Save());
    const int added = document.GetId();
    ClickRefresh(main);
    EXPECT_TRUE(Find<QWidget>(main, "plDocumentDisplay")->isVisible());
    EXPECT_EQ(main.Selected().id, 3);
    ClickTab(main, 1);
    const std::set<int> period = listIds(main, "PeriodListModel");
    EXPECT_EQ(period, (std::set<int>{3, 4, 5, added}));
    EXPECT_EQ(childIds(Find<QTreeView>(main, "vtDocumentList")->currentIndex(),
                       [periods](int node) { return periods->Record(node).id; }),
              period);
    ClickTab(main, 2);
    const std::set<int> company = listIds(main, "CompanyListModel");
    EXPECT_EQ(company, (std::set<int>{3, added}));
    EXPECT_EQ(childIds(Find<QTreeView>(main, "vtCompanys")->currentIndex(),
                       [companies](int node) { return companies->Record(node).DocumentID; }),
              company);
  });
}

// A change made elsewhere (here straight in the database, as another program makes it): the
// refresh of each page reads the stock value again, as the goods list sums it.
TEST_F(MainWindowPathTest, TheStockValueFollowsARefreshOfEveryPage) {
  Run([](TMainForm& main) {
    const QString stockValue = QString::fromUtf8("库存总金额：");
    ASSERT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), stockValue + "1170.00");
    // Each step adds 15 screws at 2.00 to the opening stock.
    const struct {
      int tab;
      const char* value;
    } steps[] = {{1, "1200.00"}, {2, "1230.00"}};
    for (const auto& step : steps) {
      ClickTab(main, step.tab);
      QUOR::DBAccess().Exec(
          "UPDATE T_GoodsStorage SET StartCount = StartCount + 15 WHERE idGoods = 1");
      ClickRefresh(main);
      EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), stockValue + step.value) << step.tab;
    }
    ClickTab(main, 0);
    double listed = 0;
    for (const viGoodsInfo& goods : Find<TGoodsListModel>(main, "GoodsListModel")->Records())
      listed += goods.Storage * goods.GoodsPrice;
    EXPECT_DOUBLE_EQ(listed, 1230.0);
  });
}

// After a delete nothing on screen shows or targets the deleted record: neither the page it
// was deleted on, nor the delete command. One delete after the other, in one run.
TEST_F(MainWindowPathTest, ADeletedRecordLeavesTheScreen) {
  struct Case {
    const char* name;
    std::function<void(TMainForm&)> choose;
    int kind;
    int id;
    const char* text;
  };
  const Case cases[] = {
      {"goods in the goods tree", [](TMainForm& main) { ClickGoods(main, 4); }, ikGoods, 4,
       "签字笔"},
      {"document in the document tree",
       [](TMainForm& main) {
         ClickTab(main, 1);
         ClickNode(main, "vtDocumentList",
                   NodeIndex<TTimeListModel>(main, "DocumentTreeModel", 5, false));
       },
       ikDocument, 5, "CK0003"},
      {"document found by a keyword search",
       [](TMainForm& main) {
         ClickNode(main, "vtDocumentList",
                   NodeIndex<TTimeListModel>(main, "DocumentTreeModel", 4, false).parent());
         Search(main, "CK");
         ClickNode(main, "vtDetailDocumentList",
                   Find<TDocumentListModel>(main, "PeriodListModel")->index(0, 0));
       },
       ikDocument, 4, "CK0002"},
      {"company",
       [](TMainForm& main) {
         ClickTab(main, 2);
         const auto& companies = *Find<TCompanyTreeModel>(main, "CompanyTreeModel");
         ClickNode(main, "vtCompanys", companies.IndexOfNode(companies.FindNode(2, true)));
       },
       ikCompany, 2, "城西商店"},
      {"category", [](TMainForm& main) { ClickCategory(main, 3); }, ikCategory, 3, "办公用品"},
  };
  Run([&](TMainForm& main) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      c.choose(main);
      ASSERT_EQ(main.Selected().kind, c.kind);
      ASSERT_EQ(main.Selected().id, c.id);
      m_Boxes.Clear();
      m_Boxes.Answer(IDYES);
      Find<QToolButton>(main, "tbDelete")->click();
      main.WaitForLists();
      ASSERT_EQ(m_Boxes.Shown(), std::vector<int>{13});
      const QString deleted = QString::fromUtf8(c.text);
      EXPECT_FALSE(main.Selected().kind == c.kind && main.Selected().id == c.id);
      for (const QString& text : ShownTexts(main))
        EXPECT_FALSE(text.contains(deleted)) << text.toStdString();
      if (Find<QToolButton>(main, "tbDelete")->isEnabled()) {
        EXPECT_FALSE(DeleteQuestion(main).contains(deleted));
      }
    }
  });
}

// A period whose delete fails part-way: the trees show what the file holds afterwards.
TEST_F(MainWindowPathTest, TheTreesShowTheFileAfterAPeriodDeleteThatFailed) {
  // January 2026 holds documents 3, 4 and 5 in this order; the second one's delete meets an
  // error after which SQLite has ended the transaction.
  vtest::RunOnFile(m_Database.Database().DatabaseFile(),
                   "CREATE TRIGGER FailDelete BEFORE UPDATE OF Deleted ON T_DepotDoc "
                   "WHEN NEW.id = 4 BEGIN SELECT RAISE(ROLLBACK, 'injected fault'); END");
  // The program's error box, as the program installs it.
  InstallGuiErrorSink();
  Run([&](TMainForm& main) {
    const auto* periods = Find<TTimeListModel>(main, "DocumentTreeModel");
    const auto* companies = Find<TCompanyTreeModel>(main, "CompanyTreeModel");
    ClickTab(main, 1);
    ClickNode(main, "vtDocumentList",
              NodeIndex<TTimeListModel>(main, "DocumentTreeModel", 3, false).parent());
    ASSERT_EQ(main.Selected().kind, ikPeriod);
    m_Boxes.Clear();
    m_Boxes.Answer(IDYES);
    Find<QToolButton>(main, "tbDelete")->click();
    main.WaitForLists();
    ASSERT_FALSE(m_Boxes.Errors().empty());
    EXPECT_TRUE(m_Boxes.Errors()[0].contains("injected fault"))
        << m_Boxes.Errors()[0].toStdString();

    std::set<int> live;
    const QUOR::DataTable rows =
        QUOR::DBAccess().Query("select id from T_DepotDoc where Deleted=0");
    for (int r = 0; r < rows.RowCount(); ++r) live.insert(rows.GetCell(r, 0).AsInt32());
    EXPECT_EQ(DocumentIds(*periods,
                          [periods](int node) {
                            const viDepotTimeList& record = periods->Record(node);
                            return record.GroupNode ? 0 : record.id;
                          }),
              live);
    EXPECT_EQ(DocumentIds(*companies,
                          [companies](int node) {
                            const ViCompanyTree& record = companies->Record(node);
                            return record.CompanyNode ? 0 : record.DocumentID;
                          }),
              live);
  });
  g.SetErrorSink(nullptr);
}

TEST_F(FirstDocumentsPathTest, DocumentsAndCompaniesBookedFromTheGoodsViewFillTheirTrees) {
  Run([this](TMainForm& main) {
    const QString stockValue = QString::fromUtf8("库存总金额：");
    // 100 x 2 + 50 x 3 + 4 x 35.
    EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), stockValue + "490.00");
    ClickGoods(main, 1);
    BookScrew(main, 0, "5", QString::fromUtf8("新华书店"));
    EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), stockValue + "500.00");
    ClickTab(main, 1);
    ASSERT_EQ(Find<TTimeListModel>(main, "DocumentTreeModel")->rowCount(), 1)
        << "the period of the new document";
    EXPECT_EQ(main.View(), 8);
    EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 1);
    ClickRefresh(main);
    EXPECT_EQ(Find<TTimeListModel>(main, "DocumentTreeModel")->rowCount(), 1);
    // Booked from the document page: the stock value follows.
    BookScrew(main, 1, "2", QString::fromUtf8("城东超市"));
    EXPECT_EQ(Find<QLabel>(main, "sbStockPanel")->text(), stockValue + "496.00");
    EXPECT_EQ(Find<TDocumentListModel>(main, "PeriodListModel")->rowCount(), 2);
    ClickTab(main, 2);
    ClickRefresh(main);
    const QStringList companies = Texts(*Find<TCompanyTreeModel>(main, "CompanyTreeModel"));
    EXPECT_TRUE(companies.contains(QString::fromUtf8("新华书店")))
        << companies.join(",").toStdString();
    EXPECT_TRUE(companies.contains(QString::fromUtf8("城东超市")))
        << companies.join(",").toStdString();
  });
}

TEST_F(FirstDocumentsPathTest, ACompanyAddedInTheSettingsShowsInTheCompanyTree) {
  Run([](TMainForm& main) {
    ClickTab(main, 2);
    vtest::WhenModal<TfmResources>([](TfmResources& settings) {
      vtest::WhenModal<TFmSupply>([](TFmSupply& editor) {
        vtest::TypeInto(editor.edtName, QString::fromUtf8("远方供应商"));
        editor.btnSave->click();
      });
      settings.SupplyAddButton->click();
      settings.okButton->click();
    });
    Trigger(main, "mmProvider");
    main.WaitForLists();
    const QStringList companies = Texts(*Find<TCompanyTreeModel>(main, "CompanyTreeModel"));
    EXPECT_TRUE(companies.contains(QString::fromUtf8("远方供应商")))
        << companies.join(",").toStdString();
  });
}

TEST_F(FirstDocumentsPathTest, AGoodsMadeInTheDocumentWindowShowsInTheGoodsTree) {
  Run([](TMainForm& main) {
    Find<QToolButton>(main, "tbEnterDepot")->click();
    ASSERT_NE(FmDocument, nullptr);
    vtest::WhenModal<TfmGoodsInfo>([](TfmGoodsInfo& editor) {
      vtest::TypeInto(editor.edtName, QString::fromUtf8("订书机"));
      editor.tbSaveAndExit->click();
    });
    FmDocument->tbNewGoods->click();
    FmDocument->close();
    main.WaitForLists();
    const QStringList goods = Texts(*Find<TCategoryTreeModel>(main, "GoodsTreeModel"));
    EXPECT_TRUE(goods.contains(QString::fromUtf8("订书机"))) << goods.join(",").toStdString();
  });
}

// The goods editor opened from the document's goods picker, saved: the picker shows every
// goods, the new one with them, and what the user types goes on into the name cell.
TEST_F(FirstDocumentsPathTest, TypingGoesOnInTheNameCellAfterANewGoods) {
  Run([](TMainForm& main) {
    Find<QToolButton>(main, "tbEnterDepot")->click();
    ASSERT_NE(FmDocument, nullptr);
    TFmDocument& window = *FmDocument;
    vtest::ShowActive(window);
    window.vtDepotList->setCurrentIndex(window.vtDepotList->model()->index(0, 0));
    ASSERT_TRUE(window.itemEditor->hasFocus());
    vtest::WhenModal<TfmGoodsInfo>([](TfmGoodsInfo& editor) {
      vtest::TypeInto(editor.edtName, QString::fromUtf8("订书机"));
      editor.tbSaveAndExit->click();
    });
    QTest::mouseClick(window.tbNewGoods, Qt::LeftButton);
    main.WaitForLists();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    ASSERT_EQ(QApplication::focusWidget(), window.itemEditor)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "none");
    QTest::keyClicks(QApplication::focusWidget(), "LS");
    EXPECT_EQ(window.itemEditor->text(), "LS");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window.Document()->GetItemCount(), 1);
    window.close();
  });
}

TEST_F(MainWindowPathTest, DialogsInChineseTitlesWithoutASecondName) {
  Run([](TMainForm& main) {
    // Qt's own buttons come from its translations.
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(&main, "", "", MB_YESNOCANCEL);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QString::fromUtf8("是(&Y)"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QString::fromUtf8("否(&N)"));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));
    // The desktop puts a display name, once one is set, after every window title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(main.windowTitle(), QString::fromUtf8("Vantry 库存管理 - Vantry 开发组"));
  });
}

TEST_F(MainWindowPathTest, TheDocumentPaneShowsAPageOfItsOwnWithoutADocument) {
  Run([](TMainForm& main) {
    QWebEngineView* pane = Find<QWebEngineView>(main, "cwbDocumentDetail");
    // Loaded at start, before any document was chosen.
    if (pane->page()->isLoading()) {
      QSignalSpy loaded(pane, &QWebEngineView::loadFinished);
      ASSERT_TRUE(loaded.wait(10000));
    }
    auto text = std::make_shared<std::optional<QString>>();
    pane->page()->toPlainText([text](const QString& t) { *text = t; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->has_value(); }, 5000));
    EXPECT_TRUE((*text)->trimmed().isEmpty()) << (*text)->toStdString();
    EXPECT_NE(pane->url().scheme(), "file") << pane->url().toString().toStdString();
  });
}

// A refresh reads a tree again only when the file changed since the tree was read: with
// nothing written no tree is read, and a document that another program writes, or a
// category that the program itself writes, is in the trees after the next refresh.
TEST_F(MainWindowPathTest, ARefreshReadsATreeAgainOnlyWhenTheFileChanged) {
  Run([](TMainForm& main) {
    const char* const trees[] = {"GoodsTreeModel", "DocumentTreeModel", "CompanyTreeModel"};
    std::vector<std::unique_ptr<QSignalSpy>> reads;
    for (const char* tree : trees)
      reads.push_back(std::make_unique<QSignalSpy>(Find<QAbstractItemModel>(main, tree),
                                                   &QAbstractItemModel::modelReset));
    const auto readCounts = [&reads] {
      std::vector<int> counts;
      for (const auto& spy : reads) counts.push_back(static_cast<int>(spy->count()));
      return counts;
    };
    ClickRefresh(main);
    ClickRefresh(main);
    EXPECT_EQ(readCounts(), (std::vector<int>{0, 0, 0}));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(g.m_DBFile.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO T_DepotDoc (T_Code, idCompany, iduser, CreateDate, IOType, "
                           "InvType, DocStatus, Deleted) VALUES ('RK0077', 1, 1, "
                           "'2026-01-10 09:00:00', 0, 11, 0, 0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const int document = static_cast<int>(sqlite3_last_insert_rowid(other));
    sqlite3_close(other);
    ClickRefresh(main);
    const std::vector<int> afterOther = readCounts();
    EXPECT_EQ(afterOther, (std::vector<int>{1, 1, 1}));
    EXPECT_NE(Find<TTimeListModel>(main, "DocumentTreeModel")->FindNode(document, false), 0);
    EXPECT_NE(Find<TCompanyTreeModel>(main, "CompanyTreeModel")->FindNode(document, false), 0);

    QUOR::DBAccess().Exec(
        "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
        "(77, 'Washers', -1, 1, 0)");
    ClickRefresh(main);
    EXPECT_EQ(readCounts(), (std::vector<int>{2, 2, 2}));
    EXPECT_NE(Find<TCategoryTreeModel>(main, "GoodsTreeModel")
                  ->FindNode(77, viGoodsCategory::kindCategory),
              0);
  });
}

// Refuses, on the threads that read behind the window, to read the table named while a test
// asks so: a statement error in the middle of a refresh, with nothing written to the file.
// The refusal goes on each connection that opens while the object lives.
class ReadRefusal {
 public:
  ReadRefusal() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
  ~ReadRefusal() {
    Refuse(nullptr);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install));
  }
  ReadRefusal(const ReadRefusal&) = delete;
  ReadRefusal& operator=(const ReadRefusal&) = delete;
  static void Refuse(const char* table) { s_Table = table; }

 private:
  static int Install(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_set_authorizer(db, &Authorize, nullptr);
    return SQLITE_OK;
  }
  static int Authorize(void*, int action, const char* table, const char*, const char*,
                       const char*) {
    const char* refused = s_Table;
    const bool worker = QThread::currentThread() != QCoreApplication::instance()->thread();
    if (action == SQLITE_READ && worker && refused && table && std::strcmp(table, refused) == 0)
      return SQLITE_DENY;
    return SQLITE_OK;
  }
  static inline std::atomic<const char*> s_Table = nullptr;
};

// A tree whose read failed is not taken as read: the next refresh reads it again, and what
// was written before the failure shows then.
TEST_F(MainWindowPathTest, ATreeWhoseReadFailedIsReadAgainAtTheNextRefresh) {
  struct Case {
    const char* refusedTable;
    const char* model;
    const char* written;
    // The node of the row written in the tree's model.
    std::function<int(TMainForm&, int rowId)> node;
  };
  const Case cases[] = {
      {"T_Category", "GoodsTreeModel",
       "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
       "(78, 'Hinges', -1, 1, 0)",
       [](TMainForm& main, int id) {
         return Find<TCategoryTreeModel>(main, "GoodsTreeModel")
             ->FindNode(id, viGoodsCategory::kindCategory);
       }},
      {"T_DepotDoc", "DocumentTreeModel",
       "INSERT INTO T_DepotDoc (T_Code, idCompany, iduser, CreateDate, IOType, InvType, "
       "DocStatus, Deleted) VALUES ('RK0078', 1, 1, '2026-02-10 09:00:00', 0, 11, 0, 0)",
       [](TMainForm& main, int id) {
         return Find<TTimeListModel>(main, "DocumentTreeModel")->FindNode(id, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const ReadRefusal refusal;
    Run([&c](TMainForm& main) {
      vtest::ErrorCapture errors;
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open_v2(g.m_DBFile.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
      const int written = sqlite3_exec(other, c.written, nullptr, nullptr, nullptr);
      const int rowId = static_cast<int>(sqlite3_last_insert_rowid(other));
      sqlite3_close(other);
      ASSERT_EQ(written, SQLITE_OK);
      QSignalSpy reads(Find<QAbstractItemModel>(main, c.model), &QAbstractItemModel::modelReset);
      ReadRefusal::Refuse(c.refusedTable);
      ClickRefresh(main);
      ReadRefusal::Refuse(nullptr);
      EXPECT_GT(errors.Count(), 0);
      EXPECT_EQ(c.node(main, rowId), 0);
      ClickRefresh(main);
      EXPECT_NE(c.node(main, rowId), 0);
      // The failed read left the tree as it was; only the second refresh swapped it.
      EXPECT_EQ(reads.count(), 1);
    });
  }
}

}  // namespace
