/*
 * Builds the progress window of the exports and hooks the exports to it. The window repaints on
 * each text change, since an export runs its loop on the GUI thread without letting events run.
 * InstallExportProgress registers a factory that gives each export a TDialogExportProgress. That
 * object owns one window, shows it and passes the bar's maximum, its position and the status on to
 * it. A second hook shows the exports' notices in an information box over the active window.
 */
#include "shell/dlgProgressBar.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "TGlobal.h"
#include "gui/WindowServices.h"
#include "printing/ExportNotice.h"
#include "printing/ExportProgress.h"

TfmProgressDialog::TfmProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint),
      titleLabel(new QLabel(QString::fromUtf8("请耐心等待..."), this)),
      titleDescriptionLabel(new QLabel(QString::fromUtf8("请耐心等待..."), this)),
      currentStatusLabel(new QLabel(QString::fromUtf8("正在导出数据..."), this)),
      ProgressBar1(new QProgressBar(this)) {
  setObjectName("fmProgressDialog");
  titleLabel->setObjectName("titleLabel");
  titleDescriptionLabel->setObjectName("titleDescriptionLabel");
  currentStatusLabel->setObjectName("currentStatusLabel");
  ProgressBar1->setObjectName("ProgressBar1");
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  // Only the bar's fill shows progress; callers set its maximum and position themselves.
  ProgressBar1->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titleLabel);
  layout->addWidget(titleDescriptionLabel);
  layout->addSpacing(8);
  layout->addWidget(currentStatusLabel);
  layout->addWidget(ProgressBar1);
  resize(420, 150);
  ApplyLanguage(this);
  if (g.m_Language) setWindowTitle(ResourceText("App_SoftwareName"));
}

// repaint() paints now instead of queueing a paint event as update() would, so the new text is on
// screen before the export's loop goes on.
void TfmProgressDialog::SetLabel(QLabel* label, const QString& text) {
  label->setText(text);
  label->repaint();
  // Repainting the whole window also paints the labels around the one that changed, which may have
  // shifted in the layout.
  repaint();
}

void TfmProgressDialog::SetTitle(const QString& text) { SetLabel(titleLabel, text); }

void TfmProgressDialog::SetDescription(const QString& text) {
  SetLabel(titleDescriptionLabel, text);
}

void TfmProgressDialog::SetStatus(const QString& text) { SetLabel(currentStatusLabel, text); }

namespace {

// An export's progress in its own window: made without an owner and shown without modality,
// it goes when the export lets go of it.
class TDialogExportProgress : public TExportProgress {
 public:
  TDialogExportProgress(const std::string& title, const std::string& description,
                        const std::string& status) {
    // Title and description are set while the window is still hidden; they are drawn by the
    // repaint that follows show.
    m_Dialog.SetTitle(ToQ(title));
    m_Dialog.SetDescription(ToQ(description));
    m_Dialog.ProgressBar1->setValue(0);
    // The status is set only after show, so its repaint falls on a visible window and draws title,
    // description and status in one go.
    m_Dialog.show();
    m_Dialog.SetStatus(ToQ(status));
  }
  // SetMax and SetPosition reach the bar directly, without a repaint, so the bar is redrawn only
  // at the next status change or when events run.
  void SetMax(int max) override { m_Dialog.ProgressBar1->setMaximum(max); }
  void SetPosition(int position) override { m_Dialog.ProgressBar1->setValue(position); }
  void SetStatus(const std::string& status) override { m_Dialog.SetStatus(ToQ(status)); }

 private:
  TfmProgressDialog m_Dialog;
};

}  // namespace

void InstallExportProgress() {
  TExportProgress::SetFactory([](const std::string& title, const std::string& description,
                                 const std::string& status) -> std::unique_ptr<TExportProgress> {
    // Each export gets its own window; the window is destroyed when the export destroys the object
    // it was given.
    return std::make_unique<TDialogExportProgress>(title, description, status);
  });
  TExportNotice::SetShower([](int messageId, const std::string& detail) {
    // With no active window the box is shown without an owner.
    ShowMessageByIdDetail(QApplication::activeWindow(), messageId, 1, MB_ICONINFORMATION,
                          ToQ(detail));
  });
}
