#include "gui/printpreview/PagePdfWriter.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Runs before the page's own content: the screen shows nothing of the document, so the
// engine never lays it out for the screen, while print media sees it whole.
const char kPrintOnlySource[] =
    "(function () {"
    "  var sheet = new CSSStyleSheet();"
    "  sheet.replaceSync('@media screen { html { display: none; } }');"
    "  document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);"
    "})();";

QWebEngineScript PrintOnlyScript() {
  QWebEngineScript script;
  script.setName("PrintOnly");
  script.setSourceCode(kPrintOnlySource);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

// Runs the loop until it quits; false when timeoutMs passed first.
bool RunLoop(QEventLoop& loop, int timeoutMs) {
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  timer.start(timeoutMs);
  loop.exec();
  return !timedOut;
}

}  // namespace

bool TPagePdfWriter::Write(const QUrl& page, const QString& pdfPath, const QPageLayout& layout,
                           const QPageRanges& ranges, int timeoutMs) {
  QWebEnginePage printPage(m_Profile);
  printPage.scripts().insert(PrintOnlyScript());
  QEventLoop loop;

  bool loaded = false;
  const QMetaObject::Connection loading =
      QObject::connect(&printPage, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
      });
  printPage.load(page);
  const bool loadEnded = RunLoop(loop, timeoutMs);
  QObject::disconnect(loading);
  if (!loadEnded || !loaded) return false;

  bool written = false;
  QObject::connect(&printPage, &QWebEnginePage::pdfPrintingFinished, &loop,
                   [&](const QString&, bool ok) {
                     written = ok;
                     loop.quit();
                   });
  printPage.printToPdf(pdfPath, layout, ranges);
  return RunLoop(loop, timeoutMs) && written;
}
