/*
 * Drives the TfmDBRestore window through Qt Test clicks on its named child widgets.
 * MessageBoxRecorder answers and records the message boxes, and program starts are captured
 * instead of run. The tests check tabs, captions, the messages shown in order, the progress dialog
 * and the restored database. A last test spawns the built tool with wrong arguments and expects a
 * clean exit before any window is made.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <map>

#include "BackupFixture.h"
#include "FmRestoreMain.h"
#include "ToolLaunch.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

using vtest::BackupFixture;

// Uses the view's data and size, since a string_view need not end in a null.
QString Launch(std::string_view argument) {
  return QString::fromUtf8(argument.data(), argument.size());
}

class FmRestoreMainTest : public BackupFixture {
 protected:
  // Each call replaces the earlier window. The starter records the program and reports success, so
  // the main-program start after a restore is observed without running anything.
  void Open(std::string_view argument) {
    window = std::make_unique<TfmDBRestore>(Launch(argument));
    window->SetProgramStarter([this](const QString& program, const QString&) {
      started.push_back(program);
      return true;
    });
    window->show();
  }
  template <typename T>
  T* Find(const char* name) {
    // A missing child fails the test but still returns null to the caller.
    T* widget = window->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Types the path and clicks start, just as a user would.
  void Run(const std::string& path) {
    Find<QLineEdit>("edtFileName")->setText(QString::fromStdString(path));
    QTest::mouseClick(Find<QPushButton>("btnStart"), Qt::LeftButton);
  }

  // Which of the tool's messages the boxes showed, in order.
  std::vector<TfmDBRestore::Message> Said() const {
    std::vector<TfmDBRestore::Message> said;
    for (const QString& text : boxes.Texts()) {
      // Every message from kBackupDone to kMainProgramNotEnded is tried as a prefix, so boxes that
      // append a path or reason still count. Results keep the order of the boxes.
      for (int n = TfmDBRestore::kBackupDone; n <= TfmDBRestore::kMainProgramNotEnded; ++n) {
        const auto message = static_cast<TfmDBRestore::Message>(n);
        if (text.startsWith(TfmDBRestore::MessageText(message))) said.push_back(message);
      }
    }
    return said;
  }

  MessageBoxRecorder boxes;
  std::unique_ptr<TfmDBRestore> window;
  std::vector<QString> started;
};

TEST_F(FmRestoreMainTest, LaunchStringChoosesTheTabAndTheNote) {
  for (const bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "backup" : "restore");
    Open(backup ? ToolLaunch::kBackup : ToolLaunch::kRestore);
    auto* tabs = Find<QTabBar>("tsActionSelect");
    // Tab 0 is backup and tab 1 is restore, and Mode() follows the same numbering.
    EXPECT_EQ(tabs->currentIndex(), backup ? 0 : 1);
    EXPECT_EQ(window->Mode(), backup ? 0 : 1);
    EXPECT_EQ(Find<QLabel>("backupInfoLabel")->isVisible(), backup);
    EXPECT_EQ(Find<QLabel>("restoreInfoLabel")->isVisible(), !backup);

    // Another tab switches the mode and the note with it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(backup ? 1 : 0).center());
    EXPECT_EQ(window->Mode(), backup ? 1 : 0);
    EXPECT_EQ(Find<QLabel>("backupInfoLabel")->isVisible(), !backup);
  }
}

TEST_F(FmRestoreMainTest, CaptionsAndControls) {
  Open(ToolLaunch::kBackup);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Quor免费仓库管理 - 数据库备份/还原工具"));
  // The window has this fixed size.
  EXPECT_EQ(window->size(), QSize(424, 219));
  auto* tabs = Find<QTabBar>("tsActionSelect");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("备份数据库"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("恢复数据库"));
  EXPECT_EQ(Find<QLabel>("Label1")->text(), QStringLiteral("文件名: "));
  EXPECT_EQ(Find<QPushButton>("btnBrowser")->text(), QStringLiteral("浏览(&S)..."));
  EXPECT_EQ(Find<QPushButton>("btnStart")->text(), QStringLiteral("执行(&R)"));
  // Start is the default button, so Enter runs the operation.
  EXPECT_TRUE(Find<QPushButton>("btnStart")->isDefault());
  EXPECT_EQ(Find<QPushButton>("btnCancel")->text(), QStringLiteral("取消(&C)"));
  EXPECT_TRUE(
      Find<QLabel>("restoreInfoLabel")->text().startsWith(QStringLiteral("注意: 请保存好")));

  // Cancel hides the window.
  QTest::mouseClick(Find<QPushButton>("btnCancel"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(FmRestoreMainTest, BackupTellsSuccessOnlyWithAnArchive) {
  Open(ToolLaunch::kBackup);
  // An empty file name does nothing and shows no box.
  Run("");
  EXPECT_TRUE(boxes.Texts().empty());

  const std::string archive = database.Folder() + "tool.VSBK";
  Run(archive);
  EXPECT_TRUE(std::filesystem::exists(archive));
  // Backing up onto the database file itself fails, and the second box must name that file.
  Run(database.DatabaseFile());
  EXPECT_EQ(Said(), (std::vector<TfmDBRestore::Message>{TfmDBRestore::kBackupDone,
                                                        TfmDBRestore::kBackupFailed}));
  EXPECT_TRUE(boxes.Texts()[1].contains(QString::fromStdString(database.DatabaseFile())));
}

TEST_F(FmRestoreMainTest, RestoreAsksFirstAndStartsTheMainProgramEitherWay) {
  const std::string archive = database.Folder() + "r.VSBK";
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), archive);
  Open(ToolLaunch::kRestore);

  // Refusing the confirmation leaves the database untouched and starts nothing.
  boxes.Answer(IDNO);
  Run(archive);
  EXPECT_EQ(Marker(database.DatabaseFile()), "old");
  EXPECT_TRUE(started.empty());

  boxes.Answer(IDYES);
  // A missing archive after consent fails, yet still counts as a start of the main program below.
  Run(database.Folder() + "missing.VSBK");
  EXPECT_EQ(Marker(database.DatabaseFile()), "old");
  boxes.Answer(IDYES);
  Run(archive);
  EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), restored);

  EXPECT_EQ(Said(), (std::vector<TfmDBRestore::Message>{
                        TfmDBRestore::kConfirmRestore, TfmDBRestore::kConfirmRestore,
                        TfmDBRestore::kRestoreFailed, TfmDBRestore::kConfirmRestore,
                        TfmDBRestore::kRestoreDone}));
  // Two starts follow the failed and the successful restore, and none follows the refused one. The
  // first is the main program beside the tool.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(started[0].endsWith("/Vantry"));
}

// Records what the progress window of the tool shows while an operation runs.
class ProgressWatch : public QObject {
 public:
  // An application-wide filter sees the progress dialog's Show event even though the dialog is
  // created inside the operation.
  ProgressWatch() { qApp->installEventFilter(this); }
  ~ProgressWatch() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(object);
    // Only the dialog named dlgProgress is counted.
    if (event->type() == QEvent::Show && dialog && dialog->objectName() == "dlgProgress") {
      ++shown;
      modal = dialog->windowModality() == Qt::WindowModal;
      auto* bar = dialog->findChild<QProgressBar*>();
      auto* label = dialog->findChild<QLabel*>();
      // Each bar change stores the value under the label text of that moment, so the map keeps the
      // last value each stage reached.
      connect(bar, &QProgressBar::valueChanged, this,
              [this, label](int value) { stages[label->text()] = value; });
    }
    // Returning false lets every event go on to its target.
    return false;
  }

  int shown = 0;
  bool modal = false;
  std::map<QString, int> stages;
};

TEST_F(FmRestoreMainTest, LongOperationsShowTheirProgress) {
  const std::string archive = database.Folder() + "r.VSBK";
  ArchiveNewDatabase(MarkerSql("new"), archive);
  Open(ToolLaunch::kRestore);
  {
    ProgressWatch watch;
    boxes.Answer(IDYES);
    Run(archive);
    // One window-modal dialog serves the whole restore, not one per stage.
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(watch.modal);
    // Extraction, then the check of the whole database, each to its end.
    EXPECT_EQ(watch.stages[QStringLiteral("正在解压备份文件...")], 100);
    EXPECT_EQ(watch.stages[QStringLiteral("正在检查备份的数据库...")], 100);
  }
  EXPECT_EQ(Marker(database.DatabaseFile()), "new");

  // Clicking the centre of tab 0 switches to backup mode.
  QTest::mouseClick(Find<QTabBar>("tsActionSelect"), Qt::LeftButton, {},
                    Find<QTabBar>("tsActionSelect")->tabRect(0).center());
  ProgressWatch watch;
  Run(database.Folder() + "b.VSBK");
  EXPECT_EQ(watch.shown, 1);
  EXPECT_EQ(Said().back(), TfmDBRestore::kBackupDone);
}

// Without a display the program could not make a window at all: it must end before trying.
TEST(VantrytoolProgram, WrongOrMissingArgumentEndsAtOnceWithoutAWindow) {
  // Cases are no argument, an unknown one, a look-alike of a launch argument, and the right one
  // followed by an extra.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"x"}, {"-vantrytoollaunch_b"}, {std::string(ToolLaunch::kBackup), "more"}};
  for (const auto& arguments : cases) {
    std::vector<char*> argv{const_cast<char*>(TOOL_PROGRAM)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The environment holds only the platform choice and no display, so exit status 0 shows the
    // program stopped before needing one.
    char* env[] = {const_cast<char*>("QT_QPA_PLATFORM=xcb"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, TOOL_PROGRAM, nullptr, nullptr, argv.data(), env), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments.size();
  }
}

}  // namespace
