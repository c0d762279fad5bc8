#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "TBackup.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTabBar;

// The backup tool's one window: a tab for backup and one for restore, the archive's file
// name, and the button that runs the chosen operation.
class TfmDBRestore : public QWidget {
  Q_OBJECT

 public:
  // The command line decides the first tab: backup when it ends in "B", else restore.
  explicit TfmDBRestore(const QString& commandLine, QWidget* parent = nullptr);

  void SetMode(unsigned char m);
  unsigned char Mode() const { return mode; }

  // Starts the main program; tests put their own in place of the desktop's.
  using ProgramStarter = std::function<bool(const QString& program, const QString& folder)>;
  void SetProgramStarter(ProgramStarter starter) { m_StartProgram = std::move(starter); }

  // The messages of the tool, by number.
  enum Message {
    kBackupDone = 1,
    kConfirmRestore = 2,
    kRestoreDone = 3,
    kBackupFailed = 4,
    kRestoreFailed = 5,
    kMainProgramNotEnded = 6,
  };
  // The text of a message, before any detail is added to it.
  static QString MessageText(Message number);
  // The progress window of a long operation: window-modal over `owner`, with a bar that goes
  // to 100 and a cancel button when the operation can be stopped, else a busy bar.
  static std::unique_ptr<QProgressDialog> MakeProgressWindow(QWidget* owner, const QString& title,
                                                             bool stoppable);
  // What the progress window says during a stage of a restore.
  static QString StageText(TBackup::Stage stage);
  struct ToolMessage;

 public slots:
  void tsActionSelectChange(int index);
  void btnBrowserClick();
  void btnStartClick();
  void btnCancelClick();

 private:
  void FormCreate(const QString& commandLine);
  void RunBackup(const QString& path);
  void RunRestore(const QString& path);
  // Runs the work on a thread of its own while a progress window (window-modal, so nothing
  // else of the tool can be touched) shows how far it is; the restore can be stopped there
  // until the database is touched. The work's result.
  bool RunWithProgress(TBackup& backup, const QString& title, bool stoppable,
                       const std::function<bool()>& work);
  // The tool's folder, with a trailing "/": the main program lies beside it.
  static QString ToolFolder();
  void StartMainProgram();
  static const ToolMessage& MessageOf(Message number);
  int ShowMessage(Message number, const QString& detail = {});

  QTabBar* tsActionSelect;
  QLabel* Label1;
  QLineEdit* edtFileName;
  QPushButton* btnBrowser;
  QLabel* backupInfoLabel;
  QLabel* restoreInfoLabel;
  QPushButton* btnStart;
  QPushButton* btnCancel;
  QFileDialog* dlgOpenDatabase;
  QFileDialog* opDlgDatabaseBackup;

  unsigned char mode = 0;
  ProgramStarter m_StartProgram;
};

// The window of the running tool.
extern TfmDBRestore* fmDBRestore;
