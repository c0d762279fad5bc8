#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "TDBMainTain.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace QUOR {
class DBAdditionsWorker;
}

// The modal window that runs the database structure upgrade when it is shown and closes
// itself when the upgrade is done: accepted when the database reached the program's version,
// rejected otherwise. While the worker writes, the window cannot be closed.
// It also builds the additions of a file that lacks them (BuildAdditions): accepted when
// the file holds them all. That build may be cancelled (the cancel button, Escape, closing):
// the worker rolls it back, and the window closes once it has ended, rejected.
class TfmDBProgressDialog : public QDialog {
  Q_OBJECT
 public:
  // Starts the upgrade worker with the receiver of its reports; false when it cannot start.
  using Starter = std::function<bool(QUOR::TDBMainTain::Receiver)>;

  explicit TfmDBProgressDialog(QWidget* owner = nullptr);
  // Waits until the worker has let go of its receiver, so no report outlives the window.
  ~TfmDBProgressDialog() override;

  // Puts another starter in the place of the worker's (tests and pictures).
  void SetUpdateStarter(Starter starter) { m_Starter = std::move(starter); }
  // The window builds the configured database's additions instead of upgrading it.
  void BuildAdditions();

  bool Running() const { return m_Running; }
  // Whether the user cancelled the build of the additions.
  bool Cancelled() const { return m_Cancelled; }
  void reject() override;

  QLabel* currentStatusLabel;
  QProgressBar* ProgressBar1;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void OnDBUpdateProgress(int step, int count);
  void OnDBUpdateDone();
  // Waits for the worker, which has reported done; true when the database is current.
  bool Finish();
  void CancelBuild();

  Starter m_Starter = &QUOR::TDBMainTain::AutoUpdate;
  std::unique_ptr<QUOR::DBAdditionsWorker> m_Additions;
  // Held by the worker's receiver: while the worker holds it, the window must not go.
  std::shared_ptr<int> m_WorkerToken = std::make_shared<int>(0);
  bool m_Started = false;
  bool m_Running = false;
  bool m_Cancelled = false;
};
