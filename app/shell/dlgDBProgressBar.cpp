#include "dlgDBProgressBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

#include "TGlobal.h"
#include "TLanguageIni.h"
#include "WindowServices.h"

TfmDBProgressDialog::TfmDBProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMinMaxButtonsHint),
      currentStatusLabel(
          new QLabel(QString::fromUtf8("正在将数据库升级到最新版本，请稍候..."), this)),
      ProgressBar1(new QProgressBar(this)) {
  setObjectName("fmDBProgressDialog");
  currentStatusLabel->setObjectName("currentStatusLabel");
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(currentStatusLabel);
  layout->addWidget(ProgressBar1);
  resize(420, 110);
  ApplyLanguage(this);
  if (g.m_Language) setWindowTitle(ToQ(g.m_Language->GetValue("App_SoftwareName")));
}

TfmDBProgressDialog::~TfmDBProgressDialog() {
  // The worker sends its last report and then lets go of the receiver.
  while (m_WorkerToken.use_count() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TfmDBProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_Started) FormShow();
}

void TfmDBProgressDialog::FormShow() {
  m_Started = true;
  // The worker reports from its own thread: its reports are posted to this window, and the
  // window stays until the last one (done) has come.
  m_Running =
      m_Starter([this, token = m_WorkerToken](unsigned int message, int wParam, int lParam) {
        const QEvent::Type type =
            message == QUOR::WM_DBUPDATE_DONE ? WM_DBUPDATE_DONE_EVENT : WM_DBUPDATE_PROGRESS_EVENT;
        QCoreApplication::postEvent(this, new TDBUpdateEvent(type, wParam, lParam));
      });
  if (!m_Running && g.m_Language)
    currentStatusLabel->setText(ToQ(g.m_Language->GetValue("X00011")));
}

void TfmDBProgressDialog::customEvent(QEvent* event) {
  if (event->type() == WM_DBUPDATE_PROGRESS_EVENT) {
    const auto* report = static_cast<TDBUpdateEvent*>(event);
    OnDBUpdateProgress(report->m_WParam, report->m_LParam);
  } else if (event->type() == WM_DBUPDATE_DONE_EVENT) {
    OnDBUpdateDone();
  } else {
    QDialog::customEvent(event);
  }
}

void TfmDBProgressDialog::OnDBUpdateProgress(int step, int count) {
  ProgressBar1->setMaximum(count);
  ProgressBar1->setValue(step);
}

void TfmDBProgressDialog::OnDBUpdateDone() {
  // Done is the worker's last report: it is ending, so waiting for it is short, and the
  // version is read only once it no longer writes.
  QUOR::TDBMainTain::WaitForUpdate();
  m_Running = false;
  // The worker reports done after a failed step too; only a database that reached the
  // program's version counts as upgraded.
  if (QUOR::TDBMainTain::NeedUpdate())
    QDialog::reject();
  else
    accept();
}

void TfmDBProgressDialog::reject() {
  if (!m_Running) QDialog::reject();
}

void TfmDBProgressDialog::closeEvent(QCloseEvent* event) {
  if (m_Running)
    event->ignore();
  else
    QDialog::closeEvent(event);
}
