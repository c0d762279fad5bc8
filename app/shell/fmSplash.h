#pragma once

#include <QWidget>

class QLabel;

// The window shown while the program starts: the splash picture with one status line.
class TfrmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmSplash(QWidget* owner = nullptr);

  // Shows the text in the status line and paints the window at once.
  void SetStatus(const QString& text);
  QString Status() const;

 private:
  void FormCreate();

  QLabel* picContainerImage;
  QLabel* lblStatus;
};
