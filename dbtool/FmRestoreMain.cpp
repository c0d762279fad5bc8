/*
 * Builds and drives the database backup and restore window. Two tabs switch the mode, Browse fills
 * the file name from an open or save dialog, and Start runs a TBackup on a worker thread behind a
 * progress window. A restore first asks for confirmation and ends the main program, then starts it
 * again afterwards whatever the outcome. Every user message goes through kMessages, which ties
 * each Message number to a language-file key and to message box flags.
 */
#include "FmRestoreMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <atomic>
#include <chrono>
#include <thread>

#include "TGlobal.h"
#include "gui/WindowServices.h"

TfmDBRestore* fmDBRestore = nullptr;

// One row of kMessages: the message's number, the language-file key of its text, and the flags
// passed to ShowMessageText.
struct TfmDBRestore::ToolMessage {
  Message number;
  const char* key;
  unsigned flags;
};

namespace {

using namespace std::chrono_literals;

// How long the main program gets to close after it was asked to, before it is ended.
constexpr auto kMainProgramGrace = 10000ms;

// The filter names both spellings of the extension, so file names in either case match.
const QString kFilter = QStringLiteral("Quor仓库管理单机备份文件 (*.VSBK *.vsbk)");

// The messages' texts are the language file's.
constexpr TfmDBRestore::ToolMessage kMessages[] = {
    {TfmDBRestore::kBackupDone, "Tool_BackupDone", MB_ICONINFORMATION},
    {TfmDBRestore::kConfirmRestore, "Tool_ConfirmRestore", MB_YESNO | MB_ICONWARNING},
    {TfmDBRestore::kRestoreDone, "Tool_RestoreDone", MB_ICONINFORMATION},
    {TfmDBRestore::kBackupFailed, "Tool_BackupFailed", MB_ICONERROR},
    {TfmDBRestore::kRestoreFailed, "Tool_RestoreFailed", MB_ICONERROR},
    {TfmDBRestore::kMainProgramNotEnded, "Tool_MainProgramNotEnded", MB_ICONERROR},
};

// The caption of the tool's messages and progress windows.
QString Caption() { return ResourceText("Tool_Caption"); }

// Qt's parent ownership frees the label along with the window; the geometry is absolute, in
// pixels.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(place);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QRect& place) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  return button;
}

// Open dialogs accept only an existing file and save dialogs accept any name; both use the backup
// file filter.
QFileDialog* MakeDialog(QWidget* parent, const char* name, const QString& title,
                        QFileDialog::AcceptMode accept) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setObjectName(name);
  dialog->setNameFilter(kFilter);
  dialog->setAcceptMode(accept);
  dialog->setFileMode(accept == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
  return dialog;
}

}  // namespace

// Every child sits at a fixed pixel position on a fixed-size window. FormCreate runs last because
// SetMode shows and hides the info labels created above.
TfmDBRestore::TfmDBRestore(const QString& commandLine, QWidget* parent) : QWidget(parent) {
  setObjectName("fmDBRestore");
  setWindowTitle(QStringLiteral("Quor免费仓库管理 - 数据库备份/还原工具"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(424, 219);

  tsActionSelect = new QTabBar(this);
  tsActionSelect->setObjectName("tsActionSelect");
  tsActionSelect->addTab(QStringLiteral("备份数据库"));
  tsActionSelect->addTab(QStringLiteral("恢复数据库"));
  tsActionSelect->setGeometry(0, 0, 424, 28);

  Label1 = MakeLabel(this, "Label1", QStringLiteral("文件名: "), QRect(16, 50, 60, 22));
  edtFileName = new QLineEdit(this);
  edtFileName->setObjectName("edtFileName");
  edtFileName->setGeometry(76, 50, 232, 24);
  btnBrowser =
      MakeButton(this, "btnBrowser", QStringLiteral("浏览(&S)..."), QRect(316, 49, 92, 26));
  backupInfoLabel = MakeLabel(this, "backupInfoLabel",
                              QStringLiteral("注意: 备份时选择或设定的文件存在于数据库所在的计算机"
                                             "上，而非本地\n      计算机。"),
                              QRect(16, 88, 400, 80));
  restoreInfoLabel = MakeLabel(
      this, "restoreInfoLabel",
      QStringLiteral("注意: 请保存好您的工作，执行恢复时，Quor仓库管理会被关闭。\n\n警告: "
                     "恢复数据库前，请停止所有的客户端程序，以防止意外的数据丢失"),
      QRect(16, 88, 400, 80));
  for (QLabel* label : {backupInfoLabel, restoreInfoLabel}) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
  }
  btnStart = MakeButton(this, "btnStart", QStringLiteral("执行(&R)"), QRect(232, 180, 84, 28));
  btnStart->setDefault(true);
  btnStart->setAutoDefault(true);
  btnCancel = MakeButton(this, "btnCancel", QStringLiteral("取消(&C)"), QRect(324, 180, 84, 28));

  dlgOpenDatabase =
      MakeDialog(this, "dlgOpenDatabase", QStringLiteral("选择Quor仓库管理单机备份文件"),
                 QFileDialog::AcceptOpen);
  opDlgDatabaseBackup = MakeDialog(this, "opDlgDatabaseBackup", QStringLiteral("保存数据库备份到"),
                                   QFileDialog::AcceptSave);
  opDlgDatabaseBackup->setDefaultSuffix("VSBK");

  connect(tsActionSelect, &QTabBar::currentChanged, this, &TfmDBRestore::tsActionSelectChange);
  connect(btnBrowser, &QPushButton::clicked, this, &TfmDBRestore::btnBrowserClick);
  connect(btnStart, &QPushButton::clicked, this, &TfmDBRestore::btnStartClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfmDBRestore::btnCancelClick);

  // The default starter runs the program detached, so it keeps running after this tool closes;
  // StartMainProgram always goes through this member.
  m_StartProgram = [](const QString& program, const QString& folder) {
    return QProcess::startDetached(program, {}, folder);
  };
  FormCreate(commandLine);
}

void TfmDBRestore::FormCreate(const QString& commandLine) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // A command line ending in 'B' opens the window in backup mode; any other command line,
  // including an empty one, opens it in restore mode.
  const bool backup = commandLine.endsWith(QLatin1Char('B'));
  SetMode(backup ? 0 : 1);
  // Selecting the tab that is already current sends no change, so the mode is set above too.
  tsActionSelect->setCurrentIndex(backup ? 0 : 1);
}

// Tab 0 is backup, and any other index is restore.
void TfmDBRestore::tsActionSelectChange(int index) { SetMode(index != 0 ? 1 : 0); }

// Mode 0 is backup and mode 1 is restore; only these two values are passed here, and each shows
// exactly one of the two notes.
void TfmDBRestore::SetMode(unsigned char m) {
  backupInfoLabel->setVisible(m == 0);
  restoreInfoLabel->setVisible(m == 1);
  mode = m;
}

void TfmDBRestore::btnBrowserClick() {
  // Restore mode browses with the open dialog, and backup mode with the save dialog, which adds
  // the VSBK suffix.
  QFileDialog* dialog = mode == 1 ? dlgOpenDatabase : opDlgDatabaseBackup;
  // The folder is reset before every showing, so each browse starts in the DataBackup folder under
  // the application root.
  dialog->setDirectory(QString::fromStdString(g.m_AppRoot + "DataBackup/"));
  // A cancelled dialog, or one with no selection, leaves the typed name unchanged.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  edtFileName->setText(dialog->selectedFiles().constFirst());
}

void TfmDBRestore::btnCancelClick() { close(); }

void TfmDBRestore::btnStartClick() {
  const QString path = edtFileName->text();
  // With no file name, Start does nothing.
  if (path.isEmpty()) return;
  if (mode == 0) {
    RunBackup(path);
  } else {
    RunRestore(path);
  }
}

QString TfmDBRestore::StageText(TBackup::Stage stage) {
  return ResourceText(stage == TBackup::kExtracting ? "Tool_Extracting" : "Tool_Checking");
}

// A stoppable window has a Cancel button and a range of 0 to 100. Otherwise the maximum of 0 makes
// QProgressDialog show a busy bar, and the cancel button is removed. Auto close and auto reset are
// off, so reaching 100 percent neither hides nor rewinds the window before the work ends.
std::unique_ptr<QProgressDialog> TfmDBRestore::MakeProgressWindow(QWidget* owner,
                                                                  const QString& title,
                                                                  bool stoppable) {
  auto progress = std::make_unique<QProgressDialog>(
      title, stoppable ? ResourceText("Tool_Cancel") : QString(), 0, stoppable ? 100 : 0, owner);
  progress->setObjectName("dlgProgress");
  progress->setWindowTitle(Caption());
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumWidth(360);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  if (!stoppable) progress->setCancelButton(nullptr);
  return progress;
}

bool TfmDBRestore::RunWithProgress(TBackup& backup, const QString& title, bool stoppable,
                                   const std::function<bool()>& work) {
  const std::unique_ptr<QProgressDialog> window = MakeProgressWindow(this, title, stoppable);
  QProgressDialog& progress = *window;
  std::atomic<bool> stopped{false};
  // Cancel only raises the flag; the work sees it through the progress callback's return value.
  connect(&progress, &QProgressDialog::canceled, [&stopped] { stopped = true; });
  // The work calls this callback from the worker thread, so it touches no widget directly. The
  // label and value are posted to the GUI thread, and the returned flag tells the backup whether
  // to go on.
  backup.SetProgress([&progress, &stopped](TBackup::Stage stage, int percent) {
    QMetaObject::invokeMethod(
        &progress,
        [&progress, stage, percent] {
          progress.setLabelText(StageText(stage));
          progress.setValue(percent);
        },
        Qt::QueuedConnection);
    return !stopped;
  });
  progress.show();
  // Closing or cancelling the window does not end the wait: only the work's end does.
  QEventLoop wait;
  bool result = false;
  // The work captures the locals by reference; the join below keeps them alive for the thread's
  // whole run.
  std::thread worker([&] {
    result = work();
    // The quit is queued, so it still takes effect when the work ends before wait.exec() starts
    // running.
    QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
  });
  wait.exec();
  worker.join();
  // The callback refers to this function's progress window and flag, so it is cleared before they
  // are destroyed.
  backup.SetProgress(nullptr);
  return result;
}

void TfmDBRestore::RunBackup(const QString& path) {
  TBackup backup(FromQ(path));
  const bool done = RunWithProgress(backup, ResourceText("Tool_BackingUp"), false,
                                    [&backup] { return backup.Backup() == 1; });
  if (!done) {
    // The backup's LastError text is shown below the message.
    ShowMessage(kBackupFailed, ToQ(backup.LastError()));
    return;
  }
  // After a successful backup, the current folder is set back to the tool's folder.
  QDir::setCurrent(ToolFolder());
  ShowMessage(kBackupDone);
}

void TfmDBRestore::RunRestore(const QString& path) {
  // Any answer but Yes to the confirmation leaves everything as it is.
  if (ShowMessage(kConfirmRestore) != IDYES) return;
  // The main program must be gone before its database file is replaced.
  if (!TBackup::EndMainProgram(FromQ(ToolFolder()), kMainProgramGrace)) {
    ShowMessage(kMainProgramNotEnded);
    return;
  }
  TBackup backup(FromQ(path));
  // The restore runs in a stoppable window titled with the extracting stage's text; the callback's
  // labels then follow the stages.
  if (RunWithProgress(backup, StageText(TBackup::kExtracting), true,
                      [&backup] { return backup.Restore(); })) {
    ShowMessage(kRestoreDone);
  } else {
    ShowMessage(kRestoreFailed, ToQ(backup.LastError()));
  }
  // Started again either way: after a failed restore the old database is still in place.
  QDir::setCurrent(ToolFolder());
  StartMainProgram();
}

QString TfmDBRestore::ToolFolder() { return ToQ(QUOR::ExecutableFolder()); }

void TfmDBRestore::StartMainProgram() {
  const QString folder = ToolFolder();
  // The main program's path is the tool folder joined with TBackup::kMainProgram, and the program
  // starts in that folder.
  m_StartProgram(folder + TBackup::kMainProgram, folder);
}

const TfmDBRestore::ToolMessage& TfmDBRestore::MessageOf(Message number) {
  for (const ToolMessage& message : kMessages)
    if (message.number == number) return message;
  // A number with no row falls back to the first row, the backup-done message.
  return kMessages[0];
}

QString TfmDBRestore::MessageText(Message number) { return ResourceText(MessageOf(number).key); }

int TfmDBRestore::ShowMessage(Message number, const QString& detail) {
  QString text = MessageText(number);
  // A non-empty detail follows the message text after a blank line.
  if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
  // The message box's result is returned, so RunRestore can compare it with IDYES.
  return ShowMessageText(this, text, Caption(), MessageOf(number).flags);
}
