// The main of the scenario tests. With the role variable set, the program is instead one of
// the second programs that a scenario starts on its program folder (kFolderVariable), and
// its exit code says whether the role went as planned.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "TGlobal.h"
#include "WindowTestSupport.h"
#include "domain/TCategory.h"
#include "gui/MessageBoxRecorder.h"
#include "shell/Vantry.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "windows/documents/Documents.h"
#include "windows/reports/ReportCenter.h"

namespace {

// Exports the monthly summary twice, one right after the other, and ends.
int ExportTwice(const std::string& folder) {
  const vtest::ProgramRun run = vtest::RunProgram(folder, [](TMainForm& main) {
    TfmReportCenter& center = vtest::RunMarchSummary(main);
    vtest::Click(center, "tbExportExcel");
    vtest::Click(center, "tbExportExcel");
    center.close();
    main.close();
  });
  for (const QString& error : run.errors) std::cerr << "error box: " << error.toStdString() << "\n";
  for (const std::string& path : run.opened) std::cout << "opened " << path << "\n";
  if (run.exitCode != 0) return run.exitCode;
  return run.errors.empty() && run.opened.size() == 2 ? 0 : 10;
}

// Runs until the scenario asks it to end: "first.ready" (holding its temporary folder) says
// that its main window shows, "first.quit" ends it.
int RunUntilAskedToQuit(const std::string& folder) {
  const vtest::ProgramRun run = vtest::RunProgram(folder, [&folder](TMainForm& main) {
    // Written whole before it shows under its name.
    vtest::WriteFile(folder + "first.ready.part", g.m_TempPath);
    std::filesystem::rename(folder + "first.ready.part", folder + "first.ready");
    if (!QTest::qWaitFor([&folder] { return std::filesystem::exists(folder + "first.quit"); },
                         600000))
      std::cerr << "never asked to quit\n";
    main.close();
  });
  for (const QString& error : run.errors) std::cerr << "error box: " << error.toStdString() << "\n";
  return run.exitCode != 0 ? run.exitCode : run.errors.empty() ? 0 : 10;
}

// Stores a category, then keeps a read behind the main window busy with work that is no
// statement and that looks at nothing, says so by "stall.ready" (holding its temporary
// path) and ends as asked: by its exit command, or by SIGTERM from the scenario.
int QuitDuringALongRead(QApplication& app, const std::string& folder, bool bySignal) {
  if (bySignal) WatchTermination(app);
  const vtest::ProgramRun run = vtest::RunProgram(folder, [&](TMainForm& main) {
    TCategory categories;
    viGoodsCategory* root = nullptr;
    categories.GetCategoryTree(root);
    viGoodsCategory stored;
    stored.name = "Saved before the end";
    stored.parentId = -1;
    if (categories.AddCategory(stored, 1) <= 0) std::cerr << "the category was not stored\n";
    static std::atomic<bool> running = false;
    main.findChild<TListLoader*>()->Request(
        99,
        []() -> std::shared_ptr<void> {
          running = true;
          std::this_thread::sleep_for(std::chrono::minutes(2));
          return nullptr;
        },
        [](const std::shared_ptr<void>&) {});
    if (!QTest::qWaitFor([] { return running.load(); }, 60000)) std::cerr << "the read never ran\n";
    // Written whole before it shows under its name: the program's temporary path, which
    // holds its temporary folder and the print pages' script.
    vtest::WriteFile(folder + "stall.ready.part", g.m_TempPath);
    std::filesystem::rename(folder + "stall.ready.part", folder + "stall.ready");
    if (!bySignal) main.ExitExecute();
  });
  // Reached only when the read ended by itself.
  std::cerr << "the program waited for the read\n";
  return run.exitCode == 0 ? 10 : run.exitCode;
}

// One line per box, its line breaks written as "\n".
std::string OneLine(const QString& text) {
  return QString(text).replace("\n", "\\n").toStdString();
}

// A command that would store something: `choose` picks what it acts on as a user would
// first, `give` gives it.
struct WriteCommand {
  const char* name;
  std::function<void(TMainForm&)> choose;
  std::function<void(TMainForm&)> give;
};

void ChooseGoods(TMainForm& main) {
  vtest::Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(0);
  vtest::Find<QTreeView>(main, "vtGoodsCategory")
      ->setCurrentIndex(vtest::NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", 1,
                                                             viGoodsCategory::kindGoods));
  main.WaitForLists();
}

void ChooseCompany(TMainForm& main) {
  vtest::Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(2);
  vtest::Find<QTreeView>(main, "vtCompanys")
      ->setCurrentIndex(vtest::NodeIndex<TCompanyTreeModel>(main, "CompanyTreeModel", 1, true));
  main.WaitForLists();
}

// The first document of the newest period, in the list beside the document tree.
void ChooseDocument(TMainForm& main) {
  vtest::Find<QTabBar>(main, "tsFuncListSet")->setCurrentIndex(1);
  vtest::Find<QTreeView>(main, "vtDocumentList")
      ->setCurrentIndex(vtest::Find<TTimeListModel>(main, "DocumentTreeModel")->index(0, 0));
  main.WaitForLists();
  vtest::Find<QTreeView>(main, "vtDetailDocumentList")
      ->setCurrentIndex(vtest::Find<TDocumentListModel>(main, "PeriodListModel")->index(0, 0));
}

// The document window shows document 1 to be read, as a double click opens it.
void ShowDocumentToRead(TMainForm&) {
  FmDocument->OpenDocument(1, true);
  FmDocument->show();
}

std::function<void(TMainForm&)> Triggering(const char* action) {
  return [action](TMainForm& main) { vtest::Trigger(main, action); };
}

const std::function<void(TMainForm&)> kNothing = [](TMainForm&) {};

// Every command of the main window and the document window that stores something.
const WriteCommand kWriteCommands[] = {
    {"acInDepot", kNothing, Triggering("acInDepot")},
    {"acOutDepot", kNothing, Triggering("acOutDepot")},
    {"acCreateGoods", kNothing, Triggering("acCreateGoods")},
    {"acEditGoodsInfo", ChooseGoods, Triggering("acEditGoodsInfo")},
    {"acCreateFolder", ChooseGoods, Triggering("acCreateFolder")},
    {"acRenameCategory", ChooseGoods, Triggering("acRenameCategory")},
    {"tbDelete", ChooseGoods, [](TMainForm& main) { vtest::Click(main, "tbDelete"); }},
    {"acNewCompany", kNothing, Triggering("acNewCompany")},
    {"acEditCompany", ChooseCompany, Triggering("acEditCompany")},
    {"acEditDocument", ChooseDocument, Triggering("acEditDocument")},
    {"mmCheckOutConfirm", ChooseDocument, Triggering("mmCheckOutConfirm")},
    {"tbEditDocument", ShowDocumentToRead,
     [](TMainForm&) { vtest::Click(*FmDocument, "tbEditDocument"); }},
    {"mmChangepassword", kNothing, Triggering("mmChangepassword")},
};

// The windows and dialogs that show now.
QWidgetList OpenWindows() {
  QWidgetList open;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() &&
        (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
      open.push_back(widget);
  return open;
}

// Gives the command and writes what it led to, an "after" line each: the boxes it showed,
// the windows it opened (closed again at once, also a modal one), a name put in place for
// typing (cancelled) and a document made editable. Every window but the main window is
// closed after it.
void GiveAndTell(TMainForm& main, const WriteCommand& command) {
  command.choose(main);
  const QWidgetList before = OpenWindows();
  const size_t shown = MessageBoxRecorder::Active()->Texts().size();
  std::vector<std::string> outcomes;
  const auto closeNewWindows = [&] {
    for (QWidget* window : OpenWindows()) {
      if (before.contains(window)) continue;
      outcomes.push_back("window " + window->objectName().toStdString());
      window->close();
    }
  };
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, closeNewWindows);
  watch.start(20);
  command.give(main);
  auto* goodsTree = vtest::Find<QTreeView>(main, "vtGoodsCategory");
  if (QWidget* editor = goodsTree->indexWidget(goodsTree->currentIndex())) {
    outcomes.push_back("name to type");
    QTest::keyClick(editor, Qt::Key_Escape);
  }
  if (FmDocument->isVisible() && !FmDocument->IsReadOnly()) outcomes.push_back("editable document");
  const std::vector<QString>& texts = MessageBoxRecorder::Active()->Texts();
  for (size_t i = shown; i < texts.size(); ++i) outcomes.push_back("box " + OneLine(texts[i]));
  closeNewWindows();
  for (QWidget* window : OpenWindows())
    if (window != &main) window->close();
  for (const std::string& outcome : outcomes)
    std::cout << "after " << command.name << " " << outcome << "\n";
}

// Starts the program on a database file in the state the scenario left it, gives every
// command that would store something when the file is read-only, and tells on standard
// output what it met: whether the file and its folder were writable, whether the main
// window came, what each command led to, every box and error box in order, and the exit
// code.
int StartOnReadOnlyFile(const std::string& folder) {
  const bool writable = ::access((folder + "Data/Vantry.db").c_str(), W_OK) == 0;
  std::cout << "writable " << writable << "\n";
  std::cout << "folder-writable " << (::access((folder + "Data").c_str(), W_OK) == 0) << "\n";
  const vtest::ProgramRun run = vtest::RunProgram(folder, [writable](TMainForm& main) {
    std::cout << "main window\n";
    if (!writable)
      for (const WriteCommand& command : kWriteCommands) GiveAndTell(main, command);
    main.close();
  });
  for (const QString& text : run.texts) std::cout << "box " << OneLine(text) << "\n";
  for (const QString& error : run.errors) std::cout << "error " << OneLine(error) << "\n";
  std::cout << "exit " << run.exitCode << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vtest::PrepareWindowTestEnvironment();
  QApplication app(argc, argv);
  vtest::UseTestFont();
  const char* role = std::getenv(vtest::kRoleVariable);
  const char* folder = std::getenv(vtest::kFolderVariable);
  if (role && folder) {
    if (std::string(role) == "export-twice") return ExportTwice(folder);
    if (std::string(role) == "wait-to-quit") return RunUntilAskedToQuit(folder);
    if (std::string(role) == "quit-in-long-read") return QuitDuringALongRead(app, folder, false);
    if (std::string(role) == "term-in-long-read") return QuitDuringALongRead(app, folder, true);
    if (std::string(role) == "read-only") return StartOnReadOnlyFile(folder);
    std::cerr << "unknown role " << role << "\n";
    return 20;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
