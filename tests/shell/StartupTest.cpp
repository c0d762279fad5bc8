/*
 * Drives the program's whole start through RunVantry against a test database: each test puts a
 * state of the files or tables in place, arranges in advance how the windows that appear are
 * answered, then checks the exit code, the recorded message boxes and the files left behind.
 * RunVantry blocks in its own event loops, so every action on a window is set up beforehand with
 * WhenShown, whose polling timers fire from inside those loops. The fixture puts back the globals
 * the start changes, so later tests begin as before. Expected texts come from the copied language
 * file through Text, never from literals.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>

#include "BackupArchive.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "DatabaseLock.h"
#include "DateTime.h"
#include "TDBMainTain.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TableSysConfig.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "gui/GuiErrorSink.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "printing/ExportProgress.h"
#include "shell/FmLogin.h"
#include "shell/Vantry.h"
#include "shell/dlgDBProgressBar.h"
#include "shell/dlgProgressBar.h"
#include "shell/mainwindow/frmMain.h"

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : m_SavedType(g.m_DBType), m_SavedConfig(g.m_DBConfig) {
    // The program folder of the run holds the language file, as the real one does.
    fs::copy_file(vtest::SourcePath("resources/QNLanguage_zhCN.ini"),
                  m_Database.Database().Folder() + g.m_LanguageFile);
    // The start sets this again; the first test checks that a successful start leaves it at 1.
    g.m_DBType = 0;
  }
  ~StartupTest() override {
    g.m_DBType = m_SavedType;
    // The start-up reads the database's configuration (decimal places among it); later tests
    // start with what they had.
    g.m_DBConfig = m_SavedConfig;
    // The program sets the exports' progress window; later tests start without it.
    TExportProgress::SetFactory(nullptr);
  }

  // Acts on the first window of type T that shows, from within whatever loop runs then.
  template <typename T>
  void WhenShown(std::function<void(T*)> act) {
    // The QTimer lives on the heap, and moving the unique_ptr into m_Timers leaves it where it is,
    // so the raw pointer the lambda captures stays valid until the fixture ends.
    auto timer = std::make_unique<QTimer>();
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, act] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        T* window = qobject_cast<T*>(widget);
        if (window && window->isVisible()) {
          // The timer stops before act runs, so the action happens once even if act opens a nested
          // loop, such as a modal dialog, in which the timer would fire again while the window is
          // still visible.
          raw->stop();
          act(window);
          return;
        }
      }
    });
    // The timer polls every 10 ms; it starts here but fires only once RunVantry enters an event
    // loop.
    raw->start(10);
    m_Timers.push_back(std::move(timer));
  }

  // The login window is answered with user admin and an empty password, then confirmed.
  void LogInAsAdmin() {
    WhenShown<TfrmLogin>([](TfrmLogin* login) {
      login->edtUserName->setText("admin");
      login->edtPassword->setText("");
      login->btnOK->click();
    });
  }

  // The file is read again on each call, from the program folder where the constructor copied it.
  static QString Text(const char* key) {
    return ToQ(QUOR::TLanguageIni(g.m_AppPath + g.m_LanguageFile).GetValue(key));
  }

  void Exec(const std::string& sql) {
    QUOR::DBAccess db;
    db.Exec(sql);
  }

  std::vector<std::unique_ptr<QTimer>> m_Timers;
  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  unsigned char m_SavedType;
  decltype(g.m_DBConfig) m_SavedConfig;
};

TEST_F(StartupTest, ALoginReachesTheMainWindowAfterTheDailyBackup) {
  // This folder lies in the temporary path but outside the program's own temporary folder, so it
  // must outlive the main window.
  const std::string templates = g.m_TempPath + "Templates/";
  // The program folder's script, and an older copy in the temporary path that it replaces.
  fs::create_directories(g.m_AppPath + "Templates");
  fs::copy_file(vtest::SourcePath("resources/templates/PageControl.js"),
                g.m_AppPath + "Templates/PageControl.js", fs::copy_options::overwrite_existing);
  fs::create_directories(templates);
  // After the start, this copy must hold the program folder's script; the test's last check
  // compares the two.
  vtest::WriteFile(templates + "PageControl.js", "an older script");
  LogInAsAdmin();
  bool mainShown = false;
  WhenShown<TMainForm>([&](TMainForm* main) {
    mainShown = true;
    EXPECT_TRUE(fs::exists(g.m_TempFolder));
    // The main window's menu bar has six top menus.
    EXPECT_EQ(main->menuBar()->actions().size(), 6);
    // An export started from the program's windows shows its progress window.
    {
      const auto progress = TExportProgress::Create("title", "description", "status");
      progress->SetMax(4);
      progress->SetPosition(2);
      TfmProgressDialog* dialog = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (!dialog && widget->isVisible()) dialog = qobject_cast<TfmProgressDialog*>(widget);
      ASSERT_NE(dialog, nullptr);
      EXPECT_FALSE(dialog->isModal());
      EXPECT_EQ(dialog->titleLabel->text(), "title");
      EXPECT_EQ(dialog->currentStatusLabel->text(), "status");
      EXPECT_EQ(dialog->ProgressBar1->maximum(), 4);
      EXPECT_EQ(dialog->ProgressBar1->value(), 2);
    }
    // Closing the main window is what lets RunVantry return kExitNormal.
    main->close();
  });
  EXPECT_EQ(RunVantry(), kExitNormal);
  EXPECT_TRUE(mainShown);
  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_TRUE(m_Boxes.Errors().empty());
  EXPECT_EQ(g.m_DBType, 1);
  // After the run, the logged-in user is cleared.
  EXPECT_EQ(g.m_CurrentUser, nullptr) << "the user goes at the end";
  const std::string today = QUOR::DateTime::FormatDateTime("yyyymmdd", QUOR::DateTime::Now());
  // The daily archive is named AutoBackup_ followed by the date as yyyymmdd, with the .VSBK
  // extension, in DataBackup.
  EXPECT_TRUE(fs::exists(g.m_AppPath + "DataBackup/AutoBackup_" + today + ".VSBK"));
  QUOR::TableSysConfig config;
  EXPECT_EQ(config.GetValueString("LastStartup"),
            QUOR::DateTime::FormatDateTime("yyyy-mm-dd", QUOR::DateTime::Now()));
  EXPECT_FALSE(fs::exists(g.m_TempFolder)) << "the main window takes its folder along";
  EXPECT_TRUE(fs::exists(templates)) << "nothing outside it goes";
  EXPECT_EQ(vtest::ReadFile(templates + "PageControl.js"),
            vtest::ReadFile(vtest::SourcePath("resources/templates/PageControl.js")));
}

// Records each text that the splash's status line paints.
class StatusPaints : public QObject {
 public:
  // The filter is installed on the application, so it sees the paint event of every widget, the
  // splash's label among them.
  StatusPaints() { qApp->installEventFilter(this); }
  ~StatusPaints() override { qApp->removeEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* label = qobject_cast<QLabel*>(object);
    // A text is recorded only when it differs from the last one recorded, so repeated paints of
    // the same status give one entry.
    if (event->type() == QEvent::Paint && label && label->objectName() == "lblStatus" &&
        (texts.isEmpty() || texts.back() != label->text()))
      texts.push_back(label->text());
    // Returning false lets each paint go through; the filter only watches.
    return false;
  }
};

TEST_F(StartupTest, TheSplashShowsTheDailyBackupsProgress) {
  StatusPaints paints;
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->btnCancel->click(); });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  QStringList progress;
  for (const QString& text : paints.texts)
    if (text.startsWith(Text("X00004")) && text.endsWith("%")) progress.push_back(text);
  // At least two progress steps must have been painted; on failure, every painted text is printed.
  ASSERT_GE(progress.size(), 2) << paints.texts.join(" | ").toStdString();
  EXPECT_EQ(progress.back(), Text("X00004") + " 100%");
  int last = -1;
  for (const QString& text : progress) {
    // For "... 25%", section(' ', -1) gives "25%", chopped(1) gives "25", and toInt gives 25; each
    // step must be larger than the one before.
    const int percent = text.section(' ', -1).chopped(1).toInt();
    EXPECT_GT(percent, last) << text.toStdString();
    last = percent;
  }
}

TEST_F(StartupTest, ATemporaryFolderThatCannotBeMadeIsShownWithItsReason) {
  // A file holds the folder's name.
  fs::remove_all(g.m_TempFolder);
  std::string blocked = g.m_TempFolder;
  // The folder's path ends in '/'; without it, the path names a file that blocks the folder from
  // being made.
  blocked.pop_back();
  vtest::WriteFile(blocked, "in the way");
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->btnCancel->click(); });
  // The program's error box, as the program installs it.
  InstallGuiErrorSink();
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  // Clearing the sink keeps later tests from reporting into this test's error box.
  g.SetErrorSink(nullptr);
  // The blocking file is removed so that the folder can be made again.
  fs::remove(blocked);
  ASSERT_FALSE(m_Boxes.Errors().empty());
  // The program's first error box must name the folder it could not make.
  EXPECT_TRUE(m_Boxes.Errors()[0].contains(ToQ(g.m_TempFolder)))
      << m_Boxes.Errors()[0].toStdString();
}

TEST_F(StartupTest, AFailedDailyBackupIsShownOnceAndTheStartGoesOn) {
  vtest::LimitedFolder readOnly(g.m_AppPath + "DataBackup", vtest::LimitedFolder::kReadOnly);
  // The test is skipped when the folder's write access cannot be taken away in this environment.
  if (!readOnly.Usable()) GTEST_SKIP() << "no read-only folder can be made here";
  bool loginShown = false;
  WhenShown<TfrmLogin>([&loginShown](TfrmLogin* login) {
    loginShown = true;
    login->btnCancel->click();
  });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  EXPECT_TRUE(loginShown);
  // Exactly one message box: the backup failure is reported once, and the start still reaches the
  // login.
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  EXPECT_TRUE(m_Boxes.Texts()[0].startsWith(Text("AutoBackup_Failed")));
  EXPECT_TRUE(m_Boxes.Texts()[0].contains(ToQ(g.m_AppPath + "DataBackup/")))
      << m_Boxes.Texts()[0].toStdString();
}

TEST_F(StartupTest, ALanguageFileThatIsNoFileIsShownByName) {
  const std::string language = g.m_AppPath + g.m_LanguageFile;
  vtest::MakeNotAFile(language, vtest::NotAFile::kFolder);
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->btnCancel->click(); });
  InstallGuiErrorSink();
  // The login is still reached and cancelled, so the run ends with kExitNoLogin, after one error
  // box that names the path.
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  g.SetErrorSink(nullptr);
  ASSERT_EQ(m_Boxes.Errors().size(), 1u);
  EXPECT_TRUE(m_Boxes.Errors()[0].contains(ToQ(language))) << m_Boxes.Errors()[0].toStdString();
}

TEST_F(StartupTest, CancellingTheLoginEndsWithoutAMessage) {
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->btnCancel->click(); });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  // No box and no error at all: cancelling the login is an ordinary end.
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

// A restore holds the database's lock alone from before it extracts until the new file is in
// place; a program started meanwhile must neither read nor write the file being replaced.
TEST_F(StartupTest, AProgramStartedDuringARestoreSaysSoAndEnds) {
  QUOR::DatabaseLock restore(g.m_DBFile);
  // kHeld means this lock now holds the database alone; the program started next finds it taken.
  ASSERT_EQ(restore.TakeAlone(), QUOR::DatabaseLock::kHeld);
  const std::string before = vtest::ReadFile(g.m_DBFile);
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->btnCancel->click(); });

  EXPECT_EQ(RunVantry(), kExitRestoreRunning);
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  EXPECT_EQ(m_Boxes.Texts()[0], Text("App_RestoreRunning"));
  // Without this check, an empty text would make the equality above trivially true for an empty
  // box.
  EXPECT_FALSE(Text("App_RestoreRunning").isEmpty());
  // No daily backup, no upgrade, nothing read into the caches.
  EXPECT_FALSE(fs::exists(g.m_AppPath + "DataBackup"));
  // The database's bytes are compared before and after, so any write to the file fails the test.
  EXPECT_EQ(vtest::ReadFile(g.m_DBFile), before);
}

TEST_F(StartupTest, TheRunningProgramKeepsARestoreOutUntilItEnds) {
  QUOR::DatabaseLock::State whileRunning = QUOR::DatabaseLock::kHeld;
  WhenShown<TfrmLogin>([&whileRunning](TfrmLogin* login) {
    // This lock is a temporary, destroyed at the end of the statement, so it gives back anything
    // it took before the cancel.
    whileRunning = QUOR::DatabaseLock(g.m_DBFile).TakeAlone();
    login->btnCancel->click();
  });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  // kTaken: while the login shows, the running program holds the lock and a restore cannot have it
  // alone.
  EXPECT_EQ(whileRunning, QUOR::DatabaseLock::kTaken);
  // Once the program has ended, the lock is free again.
  EXPECT_EQ(QUOR::DatabaseLock(g.m_DBFile).TakeAlone(), QUOR::DatabaseLock::kHeld);
}

// Temporary files of backups and restores whose process has ended are removed at the start;
// those of a running process stay.
TEST_F(StartupTest, LeftoversOfInterruptedRunsAreRemovedAtTheStart) {
  // The child ends at once and is reaped, so its pid names a process that has ended.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string stale = "~vantry-" + std::to_string(ended) + "-work.tmp";
  // The parent of the test process runs for as long as the test does, so its pid names a running
  // process.
  const std::string running = "~vantry-" + std::to_string(::getppid()) + "-work.tmp";
  const std::vector<std::string> folders = {QUOR::BackupArchive::FolderOf(g.m_DBFile),
                                            g.m_AppPath + "DataBackup/"};
  for (const std::string& folder : folders) {
    fs::create_directories(folder);
    // The stale file has content, so its removal is not a matter of an empty file.
    vtest::WriteFile(folder + stale, std::string(4096, 'x'));
    vtest::WriteFile(folder + running, "in use");
  }
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->btnCancel->click(); });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  for (const std::string& folder : folders) {
    EXPECT_FALSE(fs::exists(folder + stale)) << folder;
    EXPECT_TRUE(fs::exists(folder + running)) << folder;
  }
}

TEST_F(StartupTest, AnEmptyDictionaryEndsWithItsMessage) {
  // Every dictionary row is marked deleted, so the start ends before the login and no window needs
  // an answer.
  Exec("update T_Dict set Deleted = 1");
  EXPECT_EQ(RunVantry(), kExitDictionaryFailed);
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  EXPECT_EQ(m_Boxes.Texts()[0], Text("X00012"));
}

TEST_F(StartupTest, AnEmptyUserTableEndsWithItsMessage) {
  // Every user row is marked deleted, so here too the start ends before the login.
  Exec("update T_User set Deleted = 1");
  EXPECT_EQ(RunVantry(), kExitUsersFailed);
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  EXPECT_EQ(m_Boxes.Texts()[0], Text("X00013"));
}

class StartupUpgradeTest : public StartupTest {
 protected:
  void UseVersion100() { m_Database.UseVersion100(); }
  // The archive name is the daily backup's, with today's date as yyyymmdd.
  bool DailyArchiveThere() {
    const std::string today = QUOR::DateTime::FormatDateTime("yyyymmdd", QUOR::DateTime::Now());
    return fs::exists(g.m_AppPath + "DataBackup/AutoBackup_" + today + ".VSBK");
  }
};

TEST_F(StartupUpgradeTest, RefusingTheUpgradeEndsAfterTheDailyBackup) {
  UseVersion100();
  // The cancel answer goes to the upgrade question, the only box this run shows.
  m_Boxes.Answer(IDCANCEL);
  EXPECT_EQ(RunVantry(), kExitUpgradeRefused);
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  EXPECT_EQ(m_Boxes.Texts()[0], Text("X00010"));
  // The daily archive exists even though the upgrade was refused, so it is made before the
  // question.
  EXPECT_TRUE(DailyArchiveThere());
  EXPECT_TRUE(QUOR::TDBMainTain::NeedUpdate());
}

TEST_F(StartupUpgradeTest, AnUpgradeThatDoesNotReachTheVersionEnds) {
  // Version 99 still needs the upgrade, but per this test's name and checks, the upgrade does not
  // bring it to the current version.
  Exec("update T_SysConfig set T_KeyValue = '99' where T_KeyName = 'DBVersion'");
  m_Boxes.Answer(IDOK);
  EXPECT_EQ(RunVantry(), kExitUpgradeFailed);
  ASSERT_EQ(m_Boxes.Texts().size(), 2u);
  EXPECT_EQ(m_Boxes.Texts()[1], Text("X00011"));
  bool archived = false;
  for (const auto& entry : fs::directory_iterator(g.m_AppPath + "DataBackup"))
    archived = archived || entry.path().filename().string().starts_with("BKUpdate_");
  EXPECT_TRUE(archived);
}

TEST_F(StartupUpgradeTest, NoUpgradeWithoutItsArchive) {
  UseVersion100();
  // DataBackup is a file: neither archive can be written.
  vtest::WriteFile(g.m_AppPath + "DataBackup", "in the way");
  m_Boxes.Answer(IDOK);
  m_Boxes.Answer(IDOK);
  EXPECT_EQ(RunVantry(), kExitUpgradeFailed);
  // The failed daily backup, the upgrade question, the end.
  ASSERT_EQ(m_Boxes.Texts().size(), 3u);
  EXPECT_TRUE(m_Boxes.Texts()[0].startsWith(Text("AutoBackup_Failed")));
  EXPECT_EQ(m_Boxes.Texts()[1], Text("X00010"));
  EXPECT_EQ(m_Boxes.Texts()[2], Text("X00011"));
  // The database still needs the upgrade, so nothing of it ran.
  EXPECT_TRUE(QUOR::TDBMainTain::NeedUpdate()) << "the upgrade did not start";
}

TEST_F(StartupUpgradeTest, AnAgreedUpgradeGoesOnToTheLogin) {
  UseVersion100();
  m_Boxes.Answer(IDOK);
  // The login is closed with reject() rather than its cancel button; the run still ends as an
  // unlogged start.
  WhenShown<TfrmLogin>([](TfrmLogin* login) { login->reject(); });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  // After the agreed upgrade, the database no longer needs one.
  EXPECT_FALSE(QUOR::TDBMainTain::NeedUpdate());
  EXPECT_TRUE(m_Boxes.Errors().empty());
}

// A file of the current version made before the structure's additions.
class StartupAdditionsTest : public StartupTest {
 protected:
  StartupAdditionsTest() {
    // CreateDatabaseWithoutAdditions returns the file's path, which AdditionsDue later opens
    // directly.
    m_Path = m_Database.Database().CreateDatabaseWithoutAdditions("bare.db", 20000);
    m_Database.Database().UseDatabase("bare.db");
  }

  // Read on a connection of its own, which builds nothing as it opens.
  bool AdditionsDue() const {
    sqlite3* db = nullptr;
    // The file is opened read-only on its own connection, so the check itself cannot build or
    // change anything.
    sqlite3_open_v2(m_Path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const bool due = QUOR::DBAdditions::Due(db);
    sqlite3_close(db);
    return due;
  }

  std::string m_Path;
};

TEST_F(StartupAdditionsTest, AFirstOpenBuildsThemBehindTheProgressWindowBeforeTheLogin) {
  bool buildShown = false;
  WhenShown<TfmDBProgressDialog>([&](TfmDBProgressDialog* build) {
    buildShown = true;
    // The build offers a cancel button.
    EXPECT_TRUE(build->btnCancel->isVisible());
  });
  WhenShown<TfrmLogin>([this](TfrmLogin* login) {
    // The additions are already built by the time the login shows.
    EXPECT_FALSE(AdditionsDue());
    login->btnCancel->click();
  });
  EXPECT_EQ(RunVantry(), kExitNoLogin);
  EXPECT_TRUE(buildShown);
  EXPECT_FALSE(AdditionsDue());
  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_TRUE(m_Boxes.Errors().empty());
}

// The user cancels the build; another program that takes the file's write lock meanwhile
// (unless the build holds it already) keeps the build from ending before the cancel.
TEST_F(StartupAdditionsTest, ACancelledBuildEndsTheProgramWithTheFileAsItWas) {
  sqlite3* other = nullptr;
  sqlite3_open_v2(m_Path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
  WhenShown<TfmDBProgressDialog>([other](TfmDBProgressDialog* build) {
    // BEGIN IMMEDIATE takes the file's write lock from this other connection, so the build cannot
    // finish before the cancel reaches it. Its result is not checked, since it fails when the
    // build already holds the lock.
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    build->btnCancel->click();
  });
  bool loginShown = false;
  WhenShown<TfrmLogin>([&loginShown](TfrmLogin* login) {
    loginShown = true;
    login->btnCancel->click();
  });
  // A cancelled build ends the program with the same code as a refused upgrade.
  EXPECT_EQ(RunVantry(), kExitUpgradeRefused);
  // The other connection's write lock is released only after the program has ended.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(loginShown);
  // The additions are still due: the cancelled build left the file as it was.
  EXPECT_TRUE(AdditionsDue());
  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_TRUE(m_Boxes.Errors().empty());
}

TEST_F(StartupAdditionsTest, AFailedBuildEndsTheProgramWithItsReason) {
  // With this table dropped, the build of the additions fails.
  vtest::RunOnFile(m_Path, "DROP TABLE T_DepotDoc");
  // The program's error box, as the program installs it: the worker's error reaches it.
  InstallGuiErrorSink();
  EXPECT_EQ(RunVantry(), kExitUpgradeFailed);
  g.SetErrorSink(nullptr);
  ASSERT_EQ(m_Boxes.Errors().size(), 1u);
  // The worker's error names the missing table.
  EXPECT_TRUE(m_Boxes.Errors()[0].contains("T_DepotDoc")) << m_Boxes.Errors()[0].toStdString();
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  // Besides the error, exactly one box shows the build's own failure text.
  EXPECT_EQ(m_Boxes.Texts()[0], Text("DBBuild_Failed"));
  EXPECT_TRUE(AdditionsDue());
}
