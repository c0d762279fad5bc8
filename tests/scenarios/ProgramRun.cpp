/*
 * Sets up and drives scenario runs of the program. ProgramFolder copies the build's program folder
 * into a private folder and seeds its database from a fixture script. RunProgram points the global
 * state `g` at such a folder through StartedFrom, answers the login as admin, and hands the main
 * window to a callback, with each window caught by a WhenShown poll timer. The hooks installed for
 * the run are reset once RunVantry returns. The remaining helpers drive the report centre, read
 * preview, PDF and workbook text through external tools, and read single cells from the database.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <stdexcept>

#include "TGlobal.h"
#include "gui/GuiErrorSink.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "printing/ExportNotice.h"
#include "printing/ExportProgress.h"
#include "printing/Texcel.h"
#include "shell/FmLogin.h"
#include "shell/Vantry.h"
#include "shell/mainwindow/frmMain.h"
#include "windows/reports/ReportCenter.h"

namespace vtest {

const char kRoleVariable[] = "VANTRY_SCENARIO_ROLE";
const char kFolderVariable[] = "VANTRY_SCENARIO_FOLDER";

namespace {

namespace fs = std::filesystem;

// Programs and libraries stay in the build; what runs leave in the folder is not copied.
bool CopiedToTheFolder(const fs::directory_entry& entry) {
  // Directories are always copied unless they carry one of these names; regular files only when
  // not owner-executable and without ".so" anywhere in the name, so "libx.so.1" is skipped.
  const std::string name = entry.path().filename().string();
  if (name == "DataBackup" || name == "Exports" || name == "USERINFO.ELIF") return false;
  if (!entry.is_regular_file()) return true;
  const bool executable = (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
  return !executable && name.find(".so") == std::string::npos;
}

// The file is opened read-write without a create flag, so a missing database fails here;
// sqlite3_exec runs the statements in order and stops at the first failure, leaving the earlier
// ones applied.
void RunScript(const std::string& database, const std::string& sql) {
  sqlite3* db = nullptr;
  char* error = nullptr;
  const bool ok =
      sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  // Prefers the exec error, then the handle's last error, and "cannot open" only when no handle
  // was made.
  const std::string message = error ? error : db ? sqlite3_errmsg(db) : "cannot open";
  // Freed and closed before throwing so neither the message nor the handle outlives the call.
  sqlite3_free(error);
  sqlite3_close(db);
  if (!ok) throw std::runtime_error(database + ": " + message);
}

// g as the program's start-up makes it in a program started from the folder, for the
// object's life.
class StartedFrom {
 public:
  // The initializer list saves the five globals before the body overwrites them; `folder` needs a
  // trailing "/" because file names are appended directly.
  explicit StartedFrom(const std::string& folder)
      : m_AppPath(g.m_AppPath),
        m_AppRoot(g.m_AppRoot),
        m_ConfigFile(g.m_ConfigFile),
        m_LoginInfoFile(g.m_LoginInfoFile),
        m_LanguageFile(g.m_LanguageFile) {
    g.m_AppPath = g.m_AppRoot = folder;
    g.m_ConfigFile = folder + "GlobalConfig.ini";
    g.m_LoginInfoFile = folder + "USERINFO.ELIF";
    // A bare name, not placed under the folder.
    g.m_LanguageFile = "QNLanguage_zhCN.ini";
    // The connection string and messages derive from the paths, so they are rebuilt after each
    // change; the destructor rebuilds them again from the restored values.
    g.GetDBConnString();
    g.ConstractMsgs();
  }
  ~StartedFrom() {
    g.m_AppPath = m_AppPath;
    g.m_AppRoot = m_AppRoot;
    g.m_ConfigFile = m_ConfigFile;
    g.m_LoginInfoFile = m_LoginInfoFile;
    g.m_LanguageFile = m_LanguageFile;
    g.GetDBConnString();
    g.ConstractMsgs();
  }
  // Copies are barred so the globals are restored exactly once.
  StartedFrom(const StartedFrom&) = delete;
  StartedFrom& operator=(const StartedFrom&) = delete;

 private:
  std::string m_AppPath, m_AppRoot, m_ConfigFile, m_LoginInfoFile, m_LanguageFile;
};

// Used as the `matches` predicate of WhenShown.
template <typename T>
bool Is(QWidget* widget) {
  return qobject_cast<T*>(widget) != nullptr;
}

}  // namespace

ProgramFolder::ProgramFolder(const std::string& fixture) {
  // fs::copy throws if a destination already exists, so this relies on the private folder starting
  // empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(VANTRY_PROGRAM_DIR))
    if (CopiedToTheFolder(entry))
      fs::copy(entry.path(), Path() + entry.path().filename().string(),
               fs::copy_options::recursive);
  // An empty fixture name leaves the copied database as it is.
  if (!fixture.empty()) RunScript(Path() + "Data/Vantry.db", ReadFile(SourcePath(fixture)));
}

std::vector<std::string> ProgramFolder::Exports() const {
  std::vector<std::string> names;
  // With the error code, a missing Exports folder gives an empty list instead of throwing.
  std::error_code missing;
  for (const fs::directory_entry& entry : fs::directory_iterator(Path() + "Exports", missing))
    names.push_back(entry.path().filename().string());
  // Sorted so results do not depend on directory order.
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<QTimer> WhenShown(std::function<bool(QWidget*)> matches,
                                  std::function<void(QWidget*)> act) {
  auto timer = std::make_unique<QTimer>();
  QTimer* raw = timer.get();
  // Polls the visible top-level windows every 20 ms.
  QObject::connect(raw, &QTimer::timeout, [raw, matches, act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && matches(widget)) {
        // Stopped before `act` so it runs at most once, even when `act` spins a nested event loop
        // in which the timer could fire again.
        raw->stop();
        act(widget);
        return;
      }
    }
  });
  raw->start(20);
  return timer;
}

ProgramRun RunProgram(const std::string& folder, const std::function<void(TMainForm&)>& use,
                      WorkbookOpener workbooks) {
  ProgramRun run;
  // Destroyed only when the function returns, after the results below are gathered.
  const StartedFrom started(folder);
  MessageBoxRecorder boxes;
  InstallGuiErrorSink();
  const auto record = [&run](const std::string& path) {
    run.opened.push_back(path);
    return true;
  };
  // Only the recorded mode replaces the opener; the opener SetOpener hands back is kept and put
  // back after the run.
  const TExcel::TOpener opener =
      workbooks == WorkbookOpener::kRecorded ? TExcel::SetOpener(record) : TExcel::TOpener();
  // Both watches must exist before RunVantry, whose event loop fires them; `use` is captured by
  // reference, which holds because the timers die with this function.
  const auto login = WhenShown(Is<TfrmLogin>, [](QWidget* window) {
    auto* dialog = static_cast<TfrmLogin*>(window);
    dialog->edtUserName->setText("admin");
    dialog->edtPassword->setText("");
    dialog->btnOK->click();
  });
  const auto main =
      WhenShown(Is<TMainForm>, [&use](QWidget* window) { use(*static_cast<TMainForm*>(window)); });
  run.exitCode = RunVantry();
  if (opener) TExcel::SetOpener(opener);
  // Clears the hooks used during the run so a later test starts without them.
  g.SetErrorSink(nullptr);
  TExportProgress::SetFactory(nullptr);
  TExportNotice::SetShower(nullptr);
  // Read while `boxes` is still alive.
  run.errors = boxes.Errors();
  run.messages = boxes.Shown();
  run.texts = boxes.Texts();
  return run;
}

void Click(QWidget& window, const char* button) {
  auto* tool = window.findChild<QToolButton*>(button);
  // A missing button throws with its name instead of clicking nothing.
  if (!tool) throw std::runtime_error(std::string("no button ") + button);
  QTest::mouseClick(tool, Qt::LeftButton);
}

TfmReportCenter& RunMarchSummary(TMainForm& main) {
  main.findChild<QAction*>("mmCollectReport")->trigger();
  TfmReportCenter& center = *fmReportCenter;
  auto* year = center.findChild<QComboBox*>("cbYearSel");
  auto* month = center.findChild<QComboBox*>("cbMonthSel");
  // findText gives -1 when the entry is absent, which leaves the combo box with no selection.
  year->setCurrentIndex(year->findText("2024"));
  month->setCurrentIndex(month->findText("3"));
  Click(center, "tbExecReport");
  // A timeout is only an expectation failure; the centre is still returned.
  EXPECT_TRUE(QTest::qWaitFor([&center] { return !center.Running(); }, 120000))
      << "the report run ends";
  return center;
}

namespace {

QString RenderedText(QWebEngineView& view) {
  QString text;
  bool done = false;
  // toPlainText answers asynchronously, so the wait below spins the event loop until the callback
  // has run.
  view.page()->toPlainText([&](const QString& rendered) {
    text = rendered;
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 30000)) << "the page gives its text";
  return text;
}

QString PdfText(const std::string& path) {
  QProcess process;
  // "-" sends the text to standard output; a failed run yields an empty string.
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

PreviewReading ReadReportPreview(TfmReportCenter& center, const std::string& pdf) {
  PreviewReading reading;
  // Set before the click that opens the preview, so it catches that window.
  const auto preview = WhenShown(Is<TfrmPrintPreview>, [&](QWidget* window) {
    auto* shown = static_cast<TfrmPrintPreview*>(window);
    shown->WaitForPage(60000);
    reading.rendered = RenderedText(*shown->findChild<QWebEngineView*>("cwbDocumentDetail"));
    // Makes the print button write this PDF file instead of printing to a device.
    shown->Printer()->setOutputFormat(QPrinter::PdfFormat);
    shown->Printer()->setOutputFileName(QString::fromStdString(pdf));
    // Must watch before the print button is clicked, since that click shows the dialog it accepts.
    const auto dialog = WhenShown(
        Is<QPrintDialog>, [](QWidget* asked) { static_cast<QPrintDialog*>(asked)->accept(); });
    Click(*shown, "printToolButton");
    reading.printed = PdfText(pdf);
    Click(*shown, "closeToolButton");
  });
  Click(center, "tbPrintPreview");
  return reading;
}

QString WorkbookText(const std::string& path) {
  QProcess process;
  // Prints every non-empty cell, sheet by sheet and row by row, one value per line.
  process.start(VANTRY_PYTHON3, {"-c",
                                 "import sys, openpyxl\n"
                                 "for sheet in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                                 "    for row in sheet.iter_rows():\n"
                                 "        for cell in row:\n"
                                 "            if cell.value is not None: print(cell.value)\n",
                                 QString::fromStdString(path)});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::string QueryCell(const std::string& database, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string cell;
  // Only the first row is stepped; a failed open or prepare, no row, or a NULL first cell all
  // leave `cell` empty.
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
    cell = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return cell;
}

}  // namespace vtest
