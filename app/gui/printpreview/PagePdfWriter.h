#pragma once

#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QUrl>

class QWebEngineProfile;

// Writes a print page as a PDF file through the browser engine, from a page of its own that
// the engine lays out for print only. A page shown on screen is laid out for the screen, and
// the engine takes that layout down and builds it again around every print: for a document
// of a thousand lines that costs twice the print itself.
class TPagePdfWriter {
 public:
  // Pages are loaded through `profile`, under its request interceptor and settings.
  explicit TPagePdfWriter(QWebEngineProfile* profile) : m_Profile(profile) {}

  // Loads `page` and writes it to `pdfPath` with the page layout and the pages given (none:
  // every page), waiting for the engine at most timeoutMs for the load and again for the
  // PDF. False when the page did not load or the file was not written.
  bool Write(const QUrl& page, const QString& pdfPath, const QPageLayout& layout,
             const QPageRanges& ranges = {}, int timeoutMs = 60000);

 private:
  QWebEngineProfile* m_Profile;
};
