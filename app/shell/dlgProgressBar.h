#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of the exports: a title, a description, a status line and a bar that
// the export moves while it works on the GUI thread.
class TfmProgressDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TfmProgressDialog(QWidget* owner = nullptr);

  // Each sets its label and paints it and the window at once, as the export's loop does not
  // let events run.
  void SetTitle(const QString& text);
  void SetDescription(const QString& text);
  void SetStatus(const QString& text);

  QLabel* titleLabel;
  QLabel* titleDescriptionLabel;
  QLabel* currentStatusLabel;
  // Callers set its maximum and position directly.
  QProgressBar* ProgressBar1;

 private:
  void SetLabel(QLabel* label, const QString& text);
};

// Lets the exports show their progress in a TfmProgressDialog, and their notices in the
// program's information boxes.
void InstallExportProgress();
