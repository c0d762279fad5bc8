/*
 * Builds the start-up window: the splash picture at its natural size, with a right-aligned status
 * line drawn over its lower edge. The window takes the picture's size and is centred on the
 * primary screen. SetStatus repaints at once, because the start-up steps run without the event
 * loop turning.
 */
#include "shell/fmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "shell/ShellPictures.h"

TfrmSplash::TfrmSplash(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint),
      picContainerImage(new QLabel(this)),
      lblStatus(new QLabel(this)) {
  setObjectName("frmSplash");
  picContainerImage->setObjectName("picContainerImage");
  picContainerImage->setPixmap(SplashPicture());
  picContainerImage->adjustSize();
  lblStatus->setObjectName("lblStatus");
  lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblStatus->setAttribute(Qt::WA_TranslucentBackground);
  QFont font = lblStatus->font();
  font.setPixelSize(12);
  lblStatus->setFont(font);
  lblStatus->setStyleSheet("color: #1c5696;");
  FormCreate();
}

void TfrmSplash::FormCreate() {
  // The window is exactly as large as the picture, so the picture fills it with no margin.
  setFixedSize(picContainerImage->size());
  // The status line runs across the lower part of the picture.
  lblStatus->setGeometry(12, height() - 36, width() - 24, 22);
  // With no primary screen the window stays where it was placed by default.
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::SetStatus(const QString& text) {
  lblStatus->setText(text);
  repaint();
}

QString TfrmSplash::Status() const { return lblStatus->text(); }
