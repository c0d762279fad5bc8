#include "shell/Vantry.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "BackupArchive.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBAdditionsWorker.h"
#include "DBConnection.h"
#include "DatabaseLock.h"
#include "Dict.h"
#include "LanguageText.h"
#include "ScopedErrorFilter.h"
#include "TDBMainTain.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TableSysConfig.h"
#include "User.h"
#include "editors/GoodsInfo.h"
#include "gui/GuiErrorSink.h"
#include "gui/WindowServices.h"
#include "shell/AutoAccessBackup.h"
#include "shell/FmLogin.h"
#include "shell/dlgDBProgressBar.h"
#include "shell/dlgProgressBar.h"
#include "shell/fmSplash.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/rules/MainViewRules.h"
#include "windows/documents/Documents.h"
#include "windows/documents/advanceSearch.h"
#include "windows/reports/ReportCenter.h"

namespace {

// How long the reads behind the main window may take to stop once it has closed.
constexpr int kListsStopTime = 500;

// Ends the program without waiting for its threads: its own temporary folders go first,
// as no destructor runs.
[[noreturn]] void EndAtOnce() {
  g.RemoveOwnTempPath();
  std::fflush(nullptr);
  std::_Exit(kExitNormal);
}

// Set when the program was asked to end (SIGTERM, SIGINT) before its main window was there.
bool terminationRequested = false;

int StopWith(const char* key, unsigned flags, int exitCode) {
  ShowMessageText(nullptr, ResourceText(key), ResourceText("App_SoftwareName"), flags);
  return exitCode;
}

int StopWith(const QString& text, int exitCode) {
  ShowMessageText(nullptr, text, ResourceText("App_SoftwareName"), MB_ICONERROR);
  return exitCode;
}

// The folders of this run in its private temporary path, and the script of the print pages
// (the pages written into m_TempFolder load it from "../Templates/"), after the folders that
// runs which have ended left behind are gone. A folder that cannot be made is shown with
// its reason; the start-up goes on without it.
void PrepareTemporaryFolders() {
  QUOR::RemoveStaleTempFolders();
  g.EnsureTempFolder();
  g.CopyPageScript(true);
}

// The additions of a file of the current version that lacks them, built on a worker behind
// the progress window; cancelling it leaves the file as it was and ends the program.
int BuildAdditions() {
  if (!QUOR::DBAdditionsWorker::Due()) return kExitNormal;
  TfmDBProgressDialog build;
  build.BuildAdditions();
  if (build.exec() == QDialog::Accepted) return kExitNormal;
  if (build.Cancelled()) return kExitUpgradeRefused;
  return StopWith("DBBuild_Failed", MB_ICONERROR, kExitUpgradeFailed);
}

// No connection of the run builds the additions as it opens: BuildAdditions does, where
// the GUI stays live.
struct AdditionsBehindWindow {
  AdditionsBehindWindow() { QUOR::DBAdditions::SetCompleteOnOpen(false); }
  ~AdditionsBehindWindow() { QUOR::DBAdditions::SetCompleteOnOpen(true); }
};

// Whether the configured file is one that we may not write. A file that does not open at
// all is shown by the first step that needs it, as it always was.
bool OpenedForReadingOnly(QUOR::DBAccess& door) {
  const QUOR::ScopedErrorFilter quiet([](const std::exception&) { return true; });
  return door.ReadOnly();
}

// A file that we may only read: the run stores nothing in it, so a file that still needs
// its upgrade or its additions cannot be used, and one box says why before the end.
// Otherwise one box says that nothing can be saved; no daily archive is made, since the
// file cannot change while it is read only.
int StartReadingOnly() {
  const QString file = ToQ(g.m_DBFile);
  if (QUOR::TDBMainTain::NeedUpdate() || QUOR::DBAdditionsWorker::Due())
    return StopWith(ResourceText("DB_ReadOnlyNotPrepared").arg(file), kExitUpgradeFailed);
  ShowMessageText(nullptr, ResourceText("DB_ReadOnly").arg(file), ResourceText("App_SoftwareName"),
                  MB_ICONWARNING);
  return kExitNormal;
}

// A file in a folder where SQLite cannot keep its log beside it can be neither read nor
// stored: one box says why, before anything has touched the file, and the run ends.
int StopOnFolderWithoutLog() {
  const QString folder = ToQ(std::filesystem::path(g.m_DBFile).parent_path().string());
  return StopWith(ResourceText("DB_FolderNotWritable").arg(ToQ(g.m_DBFile), folder),
                  kExitUpgradeFailed);
}

// The upgrade when one is due, the dictionary and user caches and the configuration; an
// exit code when one of them fails.
int PrepareDatabase(TfrmSplash& splash) {
  if (QUOR::TDBMainTain::NeedUpdate()) {
    const int answer =
        ShowMessageText(nullptr, ResourceText("X00010"), ResourceText("App_SoftwareName"),
                        MB_OKCANCEL | MB_ICONWARNING);
    if (answer != IDOK) return kExitUpgradeRefused;
    // No upgrade without a sound archive of the database as it is now.
    if (!TAutoAccessBackup::BackupBeforeUpdate())
      return StopWith("X00011", MB_ICONERROR, kExitUpgradeFailed);
    TfmDBProgressDialog upgrade;
    if (upgrade.exec() != QDialog::Accepted)
      return StopWith("X00011", MB_ICONERROR, kExitUpgradeFailed);
  }
  if (const int stop = BuildAdditions(); stop != kExitNormal) return stop;
  splash.SetStatus(ResourceText("X00007"));
  if (!QUOR::Dict::LoadDictToMemory())
    return StopWith("X00012", MB_ICONERROR, kExitDictionaryFailed);
  splash.SetStatus(ResourceText("X00008"));
  if (!QUOR::User::LoadUserTable()) return StopWith("X00013", MB_ICONERROR, kExitUsersFailed);
  splash.SetStatus(ResourceText("X00009"));
  QUOR::TableSysConfig::InitDbConfigValue();
  return kExitNormal;
}

int RunSteps(std::unique_ptr<QUOR::TLanguageIni>& language) {
  language = std::make_unique<QUOR::TLanguageIni>(g.m_AppPath + g.m_LanguageFile);
  g.m_Language = language.get();
  g.m_AppTitle = LanguageText("App_SoftwareName") + LanguageText("X00006");
  // Set before the upgrade check, which reads it.
  g.m_DBType = 1;
  // The title stays the program's own (message captions): as the application's display name
  // the desktop would put it after every window title, which carries the program's name
  // already.

  // Held shared for the whole run: a restore takes it alone before it replaces the database.
  QUOR::DatabaseLock databaseLock(g.m_DBFile);
  if (databaseLock.Share() == QUOR::DatabaseLock::kTaken)
    return StopWith("App_RestoreRunning", MB_ICONERROR, kExitRestoreRunning);
  QUOR::BackupArchive::RemoveLeftovers();
  // A settings file that is there but not taken would otherwise go unnoticed: the program
  // runs on without texts or without a database.
  g.ReportUnreadableSettings();
  InstallExportProgress();
  const AdditionsBehindWindow additions;
  // The GUI thread's connection stays open for the whole run: it closes with the thread's
  // last database object, and opening it again costs many queries' time.
  QUOR::DBAccess keepOpen;
  {
    TfrmSplash splash;
    splash.show();
    splash.SetStatus(ResourceText("X00004"));
    PrepareTemporaryFolders();
    if (QUOR::DBConnection::FolderRefusesLog(g.m_DBFile)) return StopOnFolderWithoutLog();
    if (OpenedForReadingOnly(keepOpen)) {
      if (const int stop = StartReadingOnly(); stop != kExitNormal) return stop;
    } else {
      TAutoAccessBackup::BackupAtStartup([&splash](int percent) {
        splash.SetStatus(ResourceText("X00004") + QString(" %1%").arg(percent));
      });
    }
    const int stop = PrepareDatabase(splash);
    if (stop != kExitNormal) return stop;
  }
  if (terminationRequested) return kExitNoLogin;
  {
    TfrmLogin login;
    login.exec();
  }
  if (!g.m_CurrentUser || terminationRequested) return kExitNoLogin;
  // The document window, advanced search and report centre are made here too, after the
  // goods editor, by their own units.
  TMainForm main;
  TfmGoodsInfo goodsInfo;
  fmGoodsInfo = &goodsInfo;
  const auto goodsStored = [&main] { main.RefreshAfterStore(kStoredGoods); };
  QObject::connect(&goodsInfo, &TfmGoodsInfo::GoodsSaved, &main, goodsStored);
  TFmDocument document;
  QObject::connect(&document, &TFmDocument::DocumentSaved, &main,
                   [&main] { main.RefreshAfterStore(kStoredDocuments); });
  QObject::connect(&document, &TFmDocument::GoodsSaved, &main, goodsStored);
  FmDocument = &document;
  TfmAdvanceSearch search;
  QObject::connect(&search, &TfmAdvanceSearch::LocateItem, &main, &TMainForm::OnLocateItem);
  fmAdvanceSearch = &search;
  TfmReportCenter reportCenter;
  fmReportCenter = &reportCenter;
  main.show();
  QApplication::exec();
  // The windows are closed. A read behind them that does not stop in time would keep the
  // process running, unseen, with the database open: the program ends at once instead.
  // Those reads write nothing, and what was saved is in the file.
  if (!main.StopLists(kListsStopTime)) EndAtOnce();
  fmReportCenter = nullptr;
  fmAdvanceSearch = nullptr;
  FmDocument = nullptr;
  fmGoodsInfo = nullptr;
  return kExitNormal;
}

// SIGTERM and SIGINT close the program as its exit command does: the signal handler only
// writes a byte, the GUI thread reads it and closes the windows.
int termination[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(termination[0], &byte, 1);
}

}  // namespace

void WatchTermination(QApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, termination) != 0) return;
  auto* notifier = new QSocketNotifier(termination[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(termination[1], &byte, 1);
    // Closing, not quitting: a window that must not go yet (the upgrade while it writes)
    // refuses, and the program ends when its main window has closed or, before there is
    // one, at the next step of the start-up.
    terminationRequested = true;
    QApplication::closeAllWindows();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int RunVantry() {
  const std::unique_ptr<QTranslator> qtTexts = LoadQtTranslations();
  std::unique_ptr<QUOR::TLanguageIni> language;
  int exitCode = kExitNormal;
  try {
    exitCode = RunSteps(language);
  } catch (const std::exception& e) {
    g.ShowException(e);
    exitCode = kExitFailed;
  } catch (...) {
    g.ShowException(std::runtime_error(""));
    exitCode = kExitFailed;
  }
  delete g.m_CurrentUser;
  g.m_CurrentUser = nullptr;
  g.m_Language = nullptr;
  return exitCode;
}

int RunProgram(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  InstallGuiErrorSink();
  WatchTermination(app);
  return RunVantry();
}
