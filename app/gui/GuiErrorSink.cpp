/*
 * Routes the core's error reports to the user. Without an application object they go to standard
 * error; on the GUI thread they open an error box at once; from any other thread they are queued
 * to the GUI thread. While a MessageBoxRecorder lives, ShowErrorBox records the text instead of
 * showing a box.
 */
#include "gui/GuiErrorSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <iostream>

#include "TGlobal.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

void ShowErrorBox(const QString& caption, const QString& text) {
  if (MessageBoxRecorder* recorder = MessageBoxRecorder::Active()) {
    recorder->RecordError(text);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), caption, text);
}

}  // namespace

void InstallGuiErrorSink() {
  g.SetErrorSink([](const std::string& caption, const std::string& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      std::cerr << caption << ": " << text << '\n';
      return;
    }
    const QString boxCaption = ToQ(caption);
    const QString boxText = ToQ(text);
    if (QThread::currentThread() == app->thread()) {
      ShowErrorBox(boxCaption, boxText);
      return;
    }
    // Caption and text are captured by value because the queued call runs after this lambda has
    // returned.
    QMetaObject::invokeMethod(
        app, [boxCaption, boxText] { ShowErrorBox(boxCaption, boxText); }, Qt::QueuedConnection);
  });
}
