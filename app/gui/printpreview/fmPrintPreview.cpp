#include "gui/printpreview/fmPrintPreview.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "gui/WindowServices.h"
#include "gui/printpreview/LocalPageInterceptor.h"
#include "gui/printpreview/PagePdfWriter.h"
#include "gui/printpreview/PreviewPage.h"

namespace {

QFrame* Panel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  return panel;
}

// A private profile for the printed pages: nothing kept on disk, local files only.
QWebEngineProfile* PrintProfile(QObject* parent) {
  auto* profile = new QWebEngineProfile(parent);
  profile->setUrlRequestInterceptor(new TLocalPageInterceptor(profile));
  QWebEngineSettings* settings = profile->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  return profile;
}

// Says why a page is not shown, before any window opens for it: the browser engine is
// never given a page it cannot draw.
bool PreviewTakes(const std::string& path, QWidget* owner, const TPrintAlternatives& alternatives) {
  const TPreviewRefusal refusal = CheckPreviewPage(path);
  if (refusal.key.empty()) return true;
  ShowMessageText(owner, PreviewRefusalText(refusal, alternatives),
                  ResourceText("App_SoftwareName"), MB_ICONWARNING);
  return false;
}

// Lines of a message box, as the language file's texts break them. An empty line parts what
// happened from what the user can do about it.
constexpr const char* kLineBreak = "\r\n";

// The wait cursor over the program's windows for as long as it lives: laying a long page out
// for print takes seconds, with nothing else to show that work goes on.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TfrmPrintPreview::TfrmPrintPreview(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmPrintPreview");
  setWindowTitle("打印预览 - Quor免费仓库管理软件 - Quor软件 QuorSoft");
  resize(661, 785);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

  ControlBar1 = Panel("ControlBar1", this);
  ControlBar1->setFixedHeight(28);
  ControlBar1->setStyleSheet(
      "#ControlBar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, "
      "stop:1 #dcdfe4); border-bottom: 1px solid #b8bcc4; }");
  ToolBar1 = new QToolBar(ControlBar1);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setStyleSheet("QToolBar { background: transparent; border: none; spacing: 2px; }");
  auto* barLayout = new QHBoxLayout(ControlBar1);
  barLayout->setContentsMargins(4, 2, 4, 2);
  barLayout->addWidget(ToolBar1);
  barLayout->addStretch();

  printToolButton = AddButton("printToolButton", "打印", QStyle::SP_FileIcon,
                              &TfrmPrintPreview::printToolButtonClick);
  ToolBar1->addSeparator();
  printPreviewToolButton =
      AddButton("printPreviewToolButton", "打印预览", QStyle::SP_FileDialogContentsView,
                &TfrmPrintPreview::printPreviewToolButtonClick);
  pageSetupToolButton =
      AddButton("pageSetupToolButton", "页面设置", QStyle::SP_FileDialogDetailedView,
                &TfrmPrintPreview::pageSetupToolButtonClick);
  ToolBar1->addSeparator();
  closeToolButton = AddButton("closeToolButton", "关闭", QStyle::SP_DialogCloseButton,
                              &TfrmPrintPreview::closeToolButtonClick);

  plDocumentDetail = Panel("plDocumentDetail", this);
  plDocumentDetail->setAutoFillBackground(true);
  plDocumentDetail->setBackgroundRole(QPalette::Dark);
  plDocumentDisplay = Panel("plDocumentDisplay", plDocumentDetail);
  plDocumentDisplay->setFrameShape(QFrame::Box);
  plDocumentDisplay->setStyleSheet(
      "#plDocumentDisplay { background: white; border: 1px solid "
      "#808080; }");
  auto* detailLayout = new QVBoxLayout(plDocumentDetail);
  detailLayout->setContentsMargins(4, 4, 4, 4);
  detailLayout->addWidget(plDocumentDisplay);

  m_Profile = PrintProfile(this);
  cwbDocumentDetail = new QWebEngineView(plDocumentDisplay);
  cwbDocumentDetail->setObjectName("cwbDocumentDetail");
  cwbDocumentDetail->setPage(new QWebEnginePage(m_Profile, cwbDocumentDetail));
  cwbDocumentDetail->setContextMenuPolicy(Qt::NoContextMenu);
  auto* displayLayout = new QVBoxLayout(plDocumentDisplay);
  displayLayout->setContentsMargins(1, 1, 1, 1);
  displayLayout->addWidget(cwbDocumentDetail);
  connect(cwbDocumentDetail, &QWebEngineView::loadFinished, this, [this] { m_Loaded = true; });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ControlBar1);
  layout->addWidget(plDocumentDetail, 1);

  m_Printer.setPageSize(QPageSize(QPageSize::A4));
  ApplyLanguage(this);
}

// The page goes before its profile, which the engine requires.
TfrmPrintPreview::~TfrmPrintPreview() { delete cwbDocumentDetail; }

QToolButton* TfrmPrintPreview::AddButton(const char* name, const QString& caption,
                                         QStyle::StandardPixmap icon,
                                         void (TfrmPrintPreview::*click)()) {
  auto* button = new QToolButton(ToolBar1);
  button->setObjectName(name);
  button->setText(caption);
  button->setIcon(style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setMinimumSize(60, 19);
  ToolBar1->addWidget(button);
  connect(button, &QToolButton::clicked, this, click);
  return button;
}

bool TfrmPrintPreview::ShowFile(const std::string& path) {
  m_Loaded = false;
  cwbDocumentDetail->load(QUrl::fromLocalFile(HtmlPage(QString::fromStdString(path))));
  return true;
}

// The browser engine takes a local file's kind from its name, and shows a page whose name
// does not end in ".htm" or ".html" (such as ".~htm") as plain text, markup and all. Such a
// page is shown from a copy named ".htm" beside it, where the addresses in the page resolve
// as from the page itself; the copy goes with the window. A page that cannot be copied is
// shown as it is.
QString TfrmPrintPreview::HtmlPage(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "htm" || suffix == "html") return path;
  QFile page(path);
  auto copy = std::make_unique<QTemporaryFile>(path + ".XXXXXX.htm");
  if (!page.open(QIODevice::ReadOnly) || !copy->open()) return path;
  const QByteArray content = page.readAll();
  if (copy->write(content) != content.size() || !copy->flush()) return path;
  copy->close();
  m_HtmlCopy = std::move(copy);
  return m_HtmlCopy->fileName();
}

bool TfrmPrintPreview::WaitForPage(int timeoutMs) {
  if (m_Loaded) return true;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(cwbDocumentDetail, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  loop.exec();
  return m_Loaded;
}

bool TfrmPrintPreview::PrintPage(QPrinter* printer) {
  if (!WaitForPage()) return false;
  const bool toPdfFile =
      printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
  return toPdfFile ? WritePdf(printer) : RenderPage(printer);
}

// A print to a PDF file is made by the browser engine itself, so the file keeps the page's
// text and vector drawing rather than a picture of each page. It is made from a second page
// laid out for print only, which for a long document is much faster than printing the page
// shown.
bool TfrmPrintPreview::WritePdf(QPrinter* printer) {
  const TWaitCursor waiting;
  TPagePdfWriter writer(m_Profile);
  return writer.Write(cwbDocumentDetail->url(), printer->outputFileName(), printer->pageLayout(),
                      printer->pageRanges());
}

bool TfrmPrintPreview::RenderPage(QPrinter* printer) {
  const TWaitCursor waiting;
  bool success = false;
  QEventLoop loop;
  connect(cwbDocumentDetail, &QWebEngineView::printFinished, &loop, [&](bool ok) {
    success = ok;
    loop.quit();
  });
  cwbDocumentDetail->print(printer);
  loop.exec();
  return success;
}

void TfrmPrintPreview::printToolButtonClick() {
  QPrintDialog dialog(&m_Printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintPage(&m_Printer);
}

void TfrmPrintPreview::printPreviewToolButtonClick() {
  QPrintPreviewDialog dialog(&m_Printer, this);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    if (WaitForPage()) RenderPage(printer);
  });
  dialog.exec();
}

void TfrmPrintPreview::pageSetupToolButtonClick() {
  QPageSetupDialog dialog(&m_Printer, this);
  dialog.exec();
}

void TfrmPrintPreview::closeToolButtonClick() { close(); }

QString PrintAlternativesText(const TPrintAlternatives& alternatives) {
  QStringList paragraphs;
  if (!alternatives.narrowerKey.empty()) paragraphs << ResourceText(alternatives.narrowerKey);
  if (!alternatives.exportButton.isEmpty())
    paragraphs << ResourceText("Print_UseExport").arg(alternatives.exportButton);
  return paragraphs.join(kLineBreak);
}

QString PreviewRefusalText(const TPreviewRefusal& refusal, const TPrintAlternatives& alternatives) {
  const QString reason = ResourceText(refusal.key).arg(ToQ(refusal.arg1), ToQ(refusal.arg2));
  const QString instead = PrintAlternativesText(alternatives);
  return instead.isEmpty() ? reason : reason + kLineBreak + kLineBreak + instead;
}

void ShowPrintPreview(const std::string& path, QWidget* owner,
                      const TPrintAlternatives& alternatives) {
  if (!PreviewTakes(path, owner, alternatives)) return;
  auto* preview = new TfrmPrintPreview(owner);
  preview->ShowFile(path);
  preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
  preview->exec();
  delete preview;
}
