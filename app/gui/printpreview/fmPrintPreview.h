#pragma once

#include <QDialog>
#include <QPrinter>
#include <QStyle>
#include <memory>
#include <string>

#include "gui/printpreview/PreviewShower.h"

class QFrame;
class QTemporaryFile;
class QToolBar;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;
struct TPreviewRefusal;

// The preview of every HTML print: the page written by a print function is shown by the
// embedded browser, and printed, previewed or set up from the tool bar. One page per
// window: created, shown modally, destroyed by its creator. The printer is kept for the
// window's life, so a page setup holds for the prints that follow it.
class TfrmPrintPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPrintPreview(QWidget* owner);
  ~TfrmPrintPreview() override;

  // Shows the local HTML file as HTML, whatever its name ends in; the browser shows its own
  // page for a missing file.
  bool ShowFile(const std::string& path);

  // The printer that print, preview and page setup use.
  QPrinter* Printer() { return &m_Printer; }
  // Prints the page shown onto the printer once it has loaded (a printer that writes a PDF
  // file gets the engine's own PDF), and waits until the engine is done; false when it
  // failed.
  bool PrintPage(QPrinter* printer);
  // Waits until the page has loaded, at most timeoutMs; true when it has.
  bool WaitForPage(int timeoutMs = 30000);

  void printToolButtonClick();
  void printPreviewToolButtonClick();
  void pageSetupToolButtonClick();
  void closeToolButtonClick();

 private:
  // The file the browser is to load for the page: the page itself, or a copy of it named
  // as HTML.
  QString HtmlPage(const QString& path);
  bool WritePdf(QPrinter* printer);
  // Paints the page onto the printer (a real printer, or the preview's pages).
  bool RenderPage(QPrinter* printer);
  QToolButton* AddButton(const char* name, const QString& caption, QStyle::StandardPixmap icon,
                         void (TfrmPrintPreview::*click)());

  QFrame* ControlBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* printToolButton = nullptr;
  QToolButton* printPreviewToolButton = nullptr;
  QToolButton* pageSetupToolButton = nullptr;
  QToolButton* closeToolButton = nullptr;
  QFrame* plDocumentDetail = nullptr;
  QFrame* plDocumentDisplay = nullptr;
  QWebEngineView* cwbDocumentDetail = nullptr;
  QWebEngineProfile* m_Profile = nullptr;
  QPrinter m_Printer;
  bool m_Loaded = false;
  std::unique_ptr<QTemporaryFile> m_HtmlCopy;
};

// What the user can do in place of a print too large to show, one paragraph each: make a
// narrower print, and export the data with the export button. Empty when there is neither.
QString PrintAlternativesText(const TPrintAlternatives& alternatives);
// The text of the warning that stands in the place of the preview: why the page is not
// shown, then the alternatives.
QString PreviewRefusalText(const TPreviewRefusal& refusal, const TPrintAlternatives& alternatives);
// Shows the page in a modal preview above the owner, and frees the window afterwards. A
// page the preview does not take (CheckPreviewPage) opens no window: a warning says how
// large it is and what the owner offers in its place.
void ShowPrintPreview(const std::string& path, QWidget* owner,
                      const TPrintAlternatives& alternatives);
