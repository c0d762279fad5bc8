#include "shell/dlgDBProgressBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

#include "DBAdditionsWorker.h"
#include "TGlobal.h"
#include "gui/WindowServices.h"

namespace {}  // namespace

TfmDBProgressDialog::TfmDBProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMinMaxButtonsHint),
      currentStatusLabel(
          new QLabel(QString::fromUtf8("正在将数据库升级到最新版本，请稍候..."), this)),
      ProgressBar1(new QProgressBar(this)),
      btnCancel(new QPushButton(QString::fromUtf8("取消"), this)) {
  setObjectName("fmDBProgressDialog");
  currentStatusLabel->setObjectName("currentStatusLabel");
  currentStatusLabel->setWordWrap(true);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  btnCancel->hide();
  connect(btnCancel, &QPushButton::clicked, this, &TfmDBProgressDialog::CancelBuild);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(currentStatusLabel);
  layout->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  resize(420, 110);
  ApplyLanguage(this);
  if (g.m_Language) setWindowTitle(ResourceText("App_SoftwareName"));
}

TfmDBProgressDialog::~TfmDBProgressDialog() {
  // A build that still runs is cancelled and waited for.
  m_Additions.reset();
  // The worker sends its last report and then lets go of the receiver.
  while (m_WorkerToken.use_count() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TfmDBProgressDialog::BuildAdditions() {
  m_Additions = std::make_unique<QUOR::DBAdditionsWorker>();
  m_Starter = [worker = m_Additions.get()](QUOR::TDBMainTain::Receiver receiver) {
    return worker->Start(std::move(receiver));
  };
  currentStatusLabel->setText(ResourceText("DBBuild_Status"));
  // The build reports no steps: the bar shows that it is busy.
  ProgressBar1->setRange(0, 0);
  btnCancel->show();
  resize(420, 130);
}

void TfmDBProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_Started) FormShow();
}

void TfmDBProgressDialog::FormShow() {
  m_Started = true;
  // The worker reports from its own thread: its reports are posted to this window, and the
  // window stays until the last one (done) has come.
  m_Running = m_Starter([this, token = m_WorkerToken](unsigned int message, int step, int count) {
    QMetaObject::invokeMethod(
        this,
        [this, message, step, count] {
          if (message == QUOR::WM_DBUPDATE_DONE)
            OnDBUpdateDone();
          else
            OnDBUpdateProgress(step, count);
        },
        Qt::QueuedConnection);
  });
  if (!m_Running && g.m_Language) currentStatusLabel->setText(ResourceText("X00011"));
  btnCancel->setEnabled(m_Running);
}

void TfmDBProgressDialog::OnDBUpdateProgress(int step, int count) {
  ProgressBar1->setMaximum(count);
  ProgressBar1->setValue(step);
}

void TfmDBProgressDialog::OnDBUpdateDone() {
  m_Running = false;
  if (Finish())
    accept();
  else
    QDialog::reject();
}

bool TfmDBProgressDialog::Finish() {
  // Done is the worker's last report: it is ending, so waiting for it is short, and the
  // database is read only once it no longer writes.
  if (m_Additions) {
    m_Additions->Wait();
    return m_Additions->Completed();
  }
  QUOR::TDBMainTain::WaitForUpdate();
  // The worker reports done after a failed step too; only a database that reached the
  // program's version counts as upgraded.
  return !QUOR::TDBMainTain::NeedUpdate();
}

// Only the build can be cancelled: its one transaction is rolled back. The window stays
// until the worker has ended.
void TfmDBProgressDialog::CancelBuild() {
  if (!m_Running || !m_Additions || m_Cancelled) return;
  m_Cancelled = true;
  m_Additions->Cancel();
  btnCancel->setEnabled(false);
  currentStatusLabel->setText(ResourceText("DBBuild_Cancelling"));
}

void TfmDBProgressDialog::reject() {
  if (m_Running)
    CancelBuild();
  else
    QDialog::reject();
}

void TfmDBProgressDialog::closeEvent(QCloseEvent* event) {
  if (m_Running) {
    event->ignore();
    CancelBuild();
  } else {
    QDialog::closeEvent(event);
  }
}
