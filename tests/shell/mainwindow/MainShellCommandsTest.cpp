// The main window's shell commands, run by their actions: settings pages, advanced search,
// reports, backup tool and import launches, desktop programs, help pages, logout, password
// change and about.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "EditorTestSupport.h"
#include "TGlobal.h"
#include "ToolLaunch.h"
#include "User.h"
#include "WindowTestSupport.h"
#include "editors/PasswordChange.h"
#include "editors/systemSetup.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/FmAbout.h"
#include "shell/FmLogin.h"
#include "shell/mainwindow/TShellCommands.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "windows/documents/advanceSearch.h"
#include "windows/reports/ReportCenter.h"

using vtest::Find;
using vtest::Trigger;

namespace {

// Notes that the window was closed.
class CloseWatcher : public QObject {
 public:
  // The flag belongs to the caller and has to outlive the filter. Returning false lets the window
  // still handle the Close event itself.
  explicit CloseWatcher(bool* closed) : m_Closed(closed) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) *m_Closed = true;
    return false;
  }

 private:
  bool* m_Closed;
};

// One recorded call of the process starter, holding the program and arguments exactly as passed
// and stored in call order.
struct Started {
  QString program;
  QStringList arguments;
};

class MainShellCommandsTest : public ::testing::Test {
 protected:
  // Logs in and redirects the login info file to a temp file, so logins in these tests write
  // there. It then replaces the process starter and URL opener with recorders, so no program or
  // page is really opened.
  MainShellCommandsTest()
      : m_Db(vtest::EditorsFixture()),
        m_SavedLoginFile(g.m_LoginInfoFile),
        m_SavedPath(qgetenv("PATH")) {
    m_Db.LogIn();
    g.m_LoginInfoFile = m_Db.Temp().File("USERINFO.ELIF");
    QUOR::User::LoadUserTable();
    // The recorder returns m_StartResult at call time. A test can set it to false to make every
    // later start report failure.
    TShellCommands::SetProcessStarter([this](const QString& program, const QStringList& arguments) {
      m_Started.push_back({program, arguments});
      return m_StartResult;
    });
    SetUrlOpener([this](const QUrl& url) { m_Opened.push_back(url); });
  }
  // The starter, opener, PATH and login file are process-wide. They are restored here so they do
  // not carry over into the next test.
  ~MainShellCommandsTest() override {
    TShellCommands::SetProcessStarter(nullptr);
    SetUrlOpener(nullptr);
    qputenv("PATH", m_SavedPath);
    g.m_LoginInfoFile = m_SavedLoginFile;
  }

  // A file in the program folder; executable when asked.
  static std::string PutProgramFile(const std::string& name, bool executable = true) {
    // The path is a plain concatenation, so the program folder string has to end with its
    // separator.
    const std::string path = g.m_AppPath + name;
    vtest::WriteFile(path, "#!/bin/sh\n");
    // The owner execute bit is added to the existing permissions. With executable false, the file
    // exists but cannot be run.
    if (executable)
      std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                                   std::filesystem::perm_options::add);
    return path;
  }

  // Members are built in declaration order, so the fixture database exists before the login file
  // path is saved from the global.
  vtest::WindowDatabase m_Db;
  // Collects message boxes during the test, read back through Shown and Texts.
  MessageBoxRecorder m_Boxes;
  std::vector<Started> m_Started;
  bool m_StartResult = true;
  std::vector<QUrl> m_Opened;
  std::string m_SavedLoginFile;
  QByteArray m_SavedPath;
};

// WhenModal registers the handler before the action fires. Rejecting inside it ends the modal
// loop; otherwise trigger would not return.
TEST_F(MainShellCommandsTest, SettingsCommandsOpenTheirPageOwnedByTheMainWindow) {
  TMainForm main;
  const std::pair<QAction*, int> commands[] = {
      {Find<QAction>(main, "mmUsermanage"), 1}, {Find<QAction>(main, "mmToolsSystemSetup"), 2},
      {Find<QAction>(main, "mmProvider"), 3},   {Find<QAction>(main, "mmClient"), 4},
      {Find<QAction>(main, "mmDict"), 5},
  };
  for (const auto& [action, page] : commands) {
    // Reset each round, so a command that opens nothing fails instead of passing with the previous
    // page number.
    int shownPage = 0;
    QWidget* owner = nullptr;
    vtest::WhenModal<TfmResources>([&](TfmResources& window) {
      shownPage = window.CurrentPage();
      owner = window.parentWidget();
      window.reject();
    });
    action->trigger();
    EXPECT_EQ(shownPage, page) << action->objectName().toStdString();
    EXPECT_EQ(owner, &main);
  }
}

TEST_F(MainShellCommandsTest, SearchAndReportsShowTheirLongLivedWindows) {
  TMainForm main;
  TfmAdvanceSearch search;
  TfmReportCenter reports;
  // The main window reaches these windows through the globals. They point at locals here and are
  // cleared at the end so they never outlive them.
  fmAdvanceSearch = &search;
  fmReportCenter = &reports;
  // Company is checked first, so SearchType() being 1 proves the command resets the search to
  // goods.
  search.rbSearchCompany->setChecked(true);
  Trigger(main, "mmSearchDepotDetail");
  EXPECT_TRUE(search.isVisible());
  EXPECT_EQ(search.SearchType(), 1) << "the search starts over with goods";
  const auto* type = reports.findChild<QComboBox*>("cbReportType");
  // isVisibleTo judges the panel relative to the report window alone, whatever the window's own
  // visibility.
  const auto shown = [&reports](const char* panel) {
    return reports.findChild<QWidget*>(panel)->isVisibleTo(&reports);
  };
  Trigger(main, "acIODetailReport");
  EXPECT_TRUE(reports.isVisible());
  EXPECT_EQ(type->currentIndex(), 1);
  EXPECT_TRUE(shown("plDetailReport"));
  Trigger(main, "mmCollectReport");
  EXPECT_EQ(type->currentIndex(), 0);
  EXPECT_TRUE(shown("plCollectReport"));
  fmAdvanceSearch = nullptr;
  fmReportCenter = nullptr;
}

TEST_F(MainShellCommandsTest, LaunchesStartTheProgramOfTheProgramFolderWithItsArgument) {
  TMainForm main;
  const std::tuple<QAction*, const char*, std::string_view> launches[] = {
      {Find<QAction>(main, "acDBBackup"), "Vantrytool", ToolLaunch::kBackup},
      {Find<QAction>(main, "acDBRestore"), "Vantrytool", ToolLaunch::kRestore},
      {Find<QAction>(main, "acImportData"), "QuorDataImport", TShellCommands::kImportLaunch},
  };
  // Pins the import argument's length at 19 characters.
  EXPECT_EQ(TShellCommands::kImportLaunch.size(), 19u);
  for (const auto& [action, file, argument] : launches) {
    // A missing program file is passed over without a word.
    std::filesystem::remove(g.m_AppPath + file);
    action->trigger();
    EXPECT_TRUE(m_Started.empty()) << file;
    const std::string path = PutProgramFile(file);
    action->trigger();
    ASSERT_EQ(m_Started.size(), 1u) << file;
    EXPECT_EQ(m_Started[0].program, ToQ(path));
    EXPECT_EQ(m_Started[0].arguments, QStringList{ToQ(std::string(argument))});
    m_Started.clear();
  }
  // No box was shown in the whole loop, including the rounds where the program file was missing.
  EXPECT_TRUE(m_Boxes.Shown().empty());
  // The import program is in no menu and on no tool bar.
  EXPECT_TRUE(Find<QAction>(main, "acImportData")->associatedObjects().isEmpty());
  // A program that is there but does not start is reported.
  m_StartResult = false;
  Trigger(main, "acDBBackup");
  ASSERT_EQ(m_Boxes.Texts().size(), 1u);
  EXPECT_TRUE(m_Boxes.Texts()[0].contains("Vantrytool"));
}

TEST_F(MainShellCommandsTest, CalculatorAndNotepadAreTheFirstCommandsFoundOnThePath) {
  TMainForm main;
  vtest::TempDir bin;
  // PATH becomes a single empty folder, so at first neither command finds a program.
  qputenv("PATH", QByteArray::fromStdString(bin.Path()));
  Trigger(main, "acCallCalc");
  Trigger(main, "acCallNotepad");
  EXPECT_TRUE(m_Started.empty());
  EXPECT_TRUE(m_Boxes.Shown().empty()) << "none found is passed over in silence";
  // xcalc is present as well, yet gnome-calculator is started, so gnome-calculator is tried before
  // xcalc.
  for (const char* name : {"xcalc", "gnome-calculator", "mousepad"}) {
    vtest::WriteFile(bin.File(name), "#!/bin/sh\n");
    std::filesystem::permissions(bin.File(name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  Trigger(main, "acCallCalc");
  Trigger(main, "acCallNotepad");
  ASSERT_EQ(m_Started.size(), 2u);
  EXPECT_EQ(m_Started[0].program, ToQ(bin.File("gnome-calculator")));
  EXPECT_EQ(m_Started[1].program, ToQ(bin.File("mousepad")));
  EXPECT_TRUE(m_Started[0].arguments.isEmpty());
}

TEST_F(MainShellCommandsTest, HelpPageAndAddressesOpenWithTheDesktop) {
  TMainForm main;
  // Without the help file, the only result is one message naming it, and nothing is opened.
  Trigger(main, "mmHelpContent");
  ASSERT_EQ(m_Boxes.Texts().size(), 1u) << "a missing help page is reported";
  EXPECT_TRUE(m_Boxes.Texts()[0].contains(TShellCommands::kHelpFile));
  EXPECT_TRUE(m_Opened.empty());
  vtest::WriteFile(g.m_AppPath + TShellCommands::kHelpFile, "<html></html>");
  Trigger(main, "mmHelpContent");
  Trigger(main, "mmHelpHomePage");
  Trigger(main, "mmHelpSendMail");
  Trigger(main, "mmHelpReport");
  // The four commands open, in order: the local help file, the home page, a mailto address, and
  // the feedback page under the home page.
  const std::vector<QUrl> expected = {
      QUrl::fromLocalFile(ToQ(g.m_AppPath) + TShellCommands::kHelpFile),
      QUrl(TfrmAbout::kHomePage),
      QUrl(QString("mailto:") + TfrmAbout::kSupportMail),
      QUrl(QString(TfrmAbout::kHomePage) + "feedback/"),
  };
  EXPECT_EQ(m_Opened, expected);
  EXPECT_EQ(m_Boxes.Texts().size(), 1u);
}

// The program's own help page lies in the program folder the build lays out.
TEST_F(MainShellCommandsTest, TheBuiltProgramFolderHoldsTheHelpPage) {
  // Reads from the real executable folder, not the test's program folder, so it checks the folder
  // the build produced.
  const std::string page = vtest::ReadFile(QUOR::ExecutableFolder() + TShellCommands::kHelpFile);
  EXPECT_NE(page.find("<title>Vantry"), std::string::npos);
}

TEST_F(MainShellCommandsTest, LogoutCancelledEndsTheProgram) {
  TMainForm main;
  main.show();
  bool hiddenMeanwhile = false;
  bool timersRested = false;
  // While the login dialog is modal, the window must be hidden and both timers stopped. Cancelling
  // then has to close the window.
  vtest::WhenModal<TfrmLogin>([&](TfrmLogin& login) {
    hiddenMeanwhile = !main.isVisible();
    timersRested = !Find<QTimer>(main, "refreshControlTimer")->isActive() &&
                   !Find<QTimer>(main, "tmrADTicker")->isActive();
    login.btnCancel->click();
  });
  bool closed = false;
  // The watcher is installed before the trigger, since the close happens inside it.
  CloseWatcher watcher(&closed);
  main.installEventFilter(&watcher);
  Trigger(main, "mmLogout");
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_TRUE(timersRested);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(main.isVisible());
}

TEST_F(MainShellCommandsTest, LogoutKeepsTheUserOnAWrongPasswordAndRefreshesOnANewLogin) {
  TMainForm main;
  main.show();
  main.WaitForLists();
  // The category is inserted behind the window's back. A FindNode result of 0 shows the loaded
  // tree does not have it yet.
  QUOR::User* before = g.m_CurrentUser;
  // A category that only a fresh read of the tree shows.
  vtest::RunSql(m_Db.Database(),
                "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
                "(77, '新类别', -1, 1, 0);");
  ASSERT_EQ(
      Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(77, viGoodsCategory::kindCategory),
      0);
  bool userKept = false;
  // A wrong password leaves the old user in place and the dialog open. Clearing the password then
  // logs in clerk.
  vtest::WhenModal<TfrmLogin>([&](TfrmLogin& login) {
    login.edtUserName->setText("clerk");
    login.edtPassword->setText("wrong");
    login.btnOK->click();
    userKept = g.m_CurrentUser == before && login.isVisible();
    login.edtPassword->clear();
    login.btnOK->click();
  });
  Trigger(main, "mmLogout");
  EXPECT_TRUE(userKept);
  ASSERT_NE(g.m_CurrentUser, nullptr);
  EXPECT_EQ(g.m_CurrentUser->GetCode(), "clerk");
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(Find<QLabel>(main, "sbUserPanel")->text().contains("clerk"));
  // The new login rereads the tree, so category 77 now has a node, and both timers run again.
  EXPECT_NE(
      Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(77, viGoodsCategory::kindCategory),
      0);
  EXPECT_TRUE(Find<QTimer>(main, "refreshControlTimer")->isActive());
  EXPECT_TRUE(Find<QTimer>(main, "tmrADTicker")->isActive());
  // Lets any load started by the login finish before the window is destroyed.
  main.WaitForLists();
}

TEST_F(MainShellCommandsTest, TheRefreshTimerWaitsForAUser) {
  TMainForm main;
  main.WaitForLists();
  vtest::RunSql(m_Db.Database(),
                "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
                "(77, '新类别', -1, 1, 0);");
  // invokeMethod with DirectConnection emits the timer's timeout at once on this thread.
  // WaitForLists then lets any reload it starts finish.
  const auto tick = [&main] {
    QMetaObject::invokeMethod(Find<QTimer>(main, "refreshControlTimer"), "timeout",
                              Qt::DirectConnection);
    main.WaitForLists();
  };
  QUOR::User* user = g.m_CurrentUser;
  // Without a current user the tick reloads nothing. The saved pointer is put back so the
  // fixture's user remains.
  g.m_CurrentUser = nullptr;
  tick();
  EXPECT_EQ(
      Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(77, viGoodsCategory::kindCategory),
      0);
  g.m_CurrentUser = user;
  tick();
  EXPECT_NE(
      Find<TCategoryTreeModel>(main, "GoodsTreeModel")->FindNode(77, viGoodsCategory::kindCategory),
      0);
}

TEST_F(MainShellCommandsTest, PasswordChangeAndAboutAreModal) {
  TMainForm main;
  // The old password is typed as empty, matching the logged-in user. Success sets the new password
  // and shows one confirmation box.
  vtest::WhenModal<TfrmPasswordChange>([](TfrmPasswordChange& dialog) {
    vtest::TypeInto(dialog.edtOldPassword, "");
    vtest::TypeInto(dialog.edtNewPassword, "n3w");
    vtest::TypeInto(dialog.edtNewPasswordCompare, "n3w");
    dialog.btnOK->click();
  });
  Trigger(main, "mmChangepassword");
  EXPECT_EQ(g.m_CurrentUser->GetPassword(), "n3w");
  EXPECT_EQ(m_Boxes.Texts(), std::vector<QString>{QString::fromUtf8("密码已修改。")});
  QWidget* owner = nullptr;
  // The About dialog is modal and parented to the main window.
  vtest::WhenModal<TfrmAbout>([&](TfrmAbout& about) {
    owner = about.parentWidget();
    about.btnOK->click();
  });
  Trigger(main, "mmHelpAboutus");
  EXPECT_EQ(owner, &main);
}

}  // namespace
