#pragma once

#include <unistd.h>

#include <QEventLoop>
#include <QObject>
#include <QWebEnginePage>
#include <cstdlib>

namespace vbench {

// The browser engine refuses to run as root with its sandbox (these measuring programs are
// not the product), and the measurements draw offscreen unless told otherwise. Called
// before the application object is made.
inline void PrepareBrowserEngine() {
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Starts the browser engine once before the timings, as the program has it running by the
// time the print preview shows a page.
inline void StartBrowserEngine() {
  QWebEnginePage page;
  QEventLoop loop;
  QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
  page.setHtml("<p>打印</p>");
  loop.exec();
}

}  // namespace vbench
