#include <gtest/gtest.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <filesystem>
#include <functional>

#include "PrintFixture.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/LocalPageInterceptor.h"
#include "gui/printpreview/PagePdfWriter.h"
#include "gui/printpreview/PreviewPage.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "printing/PrintOutput.h"

namespace vtest {
namespace {

// The text of a PDF file, as poppler's pdftotext reads it.
QString PdfText(const std::string& path) {
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs `act` on the modal window that opens next, once it is shown.
void WhenModalOpens(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start(50);
}

// The text the browser renders of the page shown.
QString RenderedText(TfrmPrintPreview& preview) {
  QString text;
  bool done = false;
  preview.findChild<QWebEngineView*>("cwbDocumentDetail")
      ->page()
      ->toPlainText([&](const QString& t) {
        text = t;
        done = true;
      });
  EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 30000)) << "the page gives its text";
  return text;
}

int FileCount(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

class PrintPreviewTest : public PrintFixture {
 protected:
  std::string DocumentPage() {
    TDepotDoc document = FixtureDocument();
    std::string path;
    EXPECT_TRUE(document.PrintToHtml(path, -1));
    return path;
  }
  void PrintToPdf(QPrinter* printer, const std::string& file) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file));
  }
};

TEST_F(PrintPreviewTest, ShowsThePageAndPrintsItToPdf) {
  TfrmPrintPreview preview(nullptr);
  ASSERT_TRUE(preview.ShowFile(DocumentPage()));
  ASSERT_TRUE(preview.WaitForPage());
  auto* view = preview.findChild<QWebEngineView*>("cwbDocumentDetail");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title(), "入库单 RK/2024<01>");

  const std::string pdf = temp.File("direct.pdf");
  PrintToPdf(preview.Printer(), pdf);
  ASSERT_TRUE(preview.PrintPage(preview.Printer()));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("RK/2024<01>")) << text.toStdString();
  EXPECT_TRUE(text.contains("螺丝"));
  EXPECT_TRUE(text.contains("负壹拾圆伍角整"));
}

// A page shows as a page whatever its name ends in (the browser engine would show a
// ".~htm" page as text); the copy it is then shown from goes with the window.
TEST_F(PrintPreviewTest, AnyPageShowsAsHtmlWhateverItsName) {
  for (const char* name : {"page.~htm", "page.htm", "page", "PAGE.HTML"}) {
    SCOPED_TRACE(name);
    const std::string path = temp.File(name);
    WriteFile(path, "<html><body><table><tr><td>合计 42.00</td></tr></table></body></html>");
    const int files = FileCount(temp.Path());
    {
      TfrmPrintPreview preview(nullptr);
      preview.ShowFile(path);
      ASSERT_TRUE(preview.WaitForPage());
      const QString text = RenderedText(preview);
      EXPECT_TRUE(text.contains(QString::fromUtf8("合计 42.00"))) << text.toStdString();
      EXPECT_FALSE(text.contains("<table")) << text.toStdString();
    }
    EXPECT_EQ(FileCount(temp.Path()), files) << "nothing is left beside the page";
    std::filesystem::remove(path);
  }
}

TEST_F(PrintPreviewTest, PrintButtonPrintsAfterThePrintDialog) {
  TfrmPrintPreview preview(nullptr);
  preview.ShowFile(DocumentPage());
  const std::string pdf = temp.File("button.pdf");
  PrintToPdf(preview.Printer(), pdf);
  bool asked = false;
  WhenModalOpens([&](QWidget* modal) {
    asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
    qobject_cast<QDialog*>(modal)->accept();
  });
  QTest::mouseClick(preview.findChild<QToolButton*>("printToolButton"), Qt::LeftButton);
  EXPECT_TRUE(asked);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_TRUE(PdfText(pdf).contains("螺丝"));
}

// The page is laid out for print under the wait cursor, which goes when the pages are there.
TEST_F(PrintPreviewTest, PreviewButtonRendersThePageIntoThePreview) {
  TfrmPrintPreview preview(nullptr);
  preview.ShowFile(DocumentPage());
  ASSERT_TRUE(preview.WaitForPage());
  std::vector<Qt::CursorShape> cursorsAtLayout;
  QObject::connect(preview.findChild<QWebEngineView*>("cwbDocumentDetail"),
                   &QWebEngineView::printFinished, [&cursorsAtLayout] {
                     const QCursor* cursor = QApplication::overrideCursor();
                     cursorsAtLayout.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
                   });
  int pages = 0;
  const QCursor* cursorAfter = nullptr;
  WhenModalOpens([&](QWidget* modal) {
    QTimer::singleShot(500, modal, [&pages, &cursorAfter, modal] {
      if (auto* widget = modal->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
      cursorAfter = QApplication::overrideCursor();
      qobject_cast<QDialog*>(modal)->reject();
    });
  });
  QTest::mouseClick(preview.findChild<QToolButton*>("printPreviewToolButton"), Qt::LeftButton);
  EXPECT_GE(pages, 1);
  ASSERT_FALSE(cursorsAtLayout.empty());
  for (const Qt::CursorShape shape : cursorsAtLayout) EXPECT_EQ(shape, Qt::WaitCursor);
  EXPECT_EQ(cursorAfter, nullptr);
}

// The PDF is made from a page of its own that the screen never shows: every line of a
// document longer than a page is still printed, on A4 pages; a page that does not load
// writes no file.
TEST_F(PrintPreviewTest, PdfWriterPrintsEveryLineOfALongPage) {
  TDepotDoc document = FixtureDocument();
  for (int i = 0; i < 80; ++i)
    document.AddItem(Line(kScrew, "长单货品" + std::to_string(i), "M6", "个", "007", 1, 1));
  std::string path;
  ASSERT_TRUE(document.PrintToHtml(path, -1));
  QWebEngineProfile profile;
  TPagePdfWriter writer(&profile);
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  const std::string pdf = temp.File("long.pdf");
  ASSERT_TRUE(writer.Write(QUrl::fromLocalFile(QString::fromStdString(path)),
                           QString::fromStdString(pdf), a4));
  const QString text = PdfText(pdf);
  for (const char* expected : {"RK/2024<01>", "螺丝", "长单货品0", "长单货品79"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  EXPECT_GE(text.count('\f'), 2) << "one page per form feed";
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf)});
  info.waitForFinished(30000);
  EXPECT_TRUE(info.readAllStandardOutput().contains("(A4)"));

  const std::string missing = temp.File("missing.pdf");
  EXPECT_FALSE(writer.Write(QUrl::fromLocalFile(QString::fromStdString(temp.File("none.htm"))),
                            QString::fromStdString(missing), a4));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PrintPreviewTest, CaptionsComeFromTheLanguageFileAndCloseCloses) {
  TfrmPrintPreview preview(nullptr);
  EXPECT_EQ(preview.windowTitle(), "打印预览 - Vantry 库存管理");
  EXPECT_EQ(preview.findChild<QToolButton*>("pageSetupToolButton")->text(), "页面设置");
  EXPECT_EQ(preview.findChild<QToolButton*>("printToolButton")->toolTip(),
            "选择打印机并打印当前页面");
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  QTest::mouseClick(preview.findChild<QToolButton*>("closeToolButton"), Qt::LeftButton);
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(PrintPreviewTest, ShowPrintPreviewIsModalAboveItsOwner) {
  QWidget owner;
  owner.show();
  QString shown;
  QWidget* parent = nullptr;
  WhenModalOpens([&](QWidget* modal) {
    shown = modal->objectName();
    parent = modal->parentWidget();
    modal->findChild<QToolButton*>("closeToolButton")->click();
  });
  ShowPrintPreview(DocumentPage(), &owner, {});
  EXPECT_EQ(shown, "TfrmPrintPreview");
  EXPECT_EQ(parent, &owner);
}

// A file of the size given, made at once: its bytes are a hole the disk does not hold.
void SparseFile(const std::string& path, std::uintmax_t bytes) {
  WriteFile(path, "");
  std::filesystem::resize_file(path, bytes);
}

// A page refused when written, and a file larger than the bound, are refused with the
// message of their key, giving the sizes in MB; the bound itself, a missing file and no
// page at all go to the preview.
TEST_F(PrintPreviewTest, PagesOverTheBoundOrRefusedWhenWrittenAreRefused) {
  const std::uint64_t bound = 10u << 20;
  const std::string refused = temp.File("refused.htm");
  RefusePage(refused, "Templates/Bomb.htm");
  struct Case {
    std::string path;
    std::uintmax_t bytes;
    TPreviewRefusal refusal;
  };
  const Case cases[] = {
      {temp.File("at-bound.htm"), bound, {}},
      {temp.File("over-bound.htm"), bound + 1, {"Print_PreviewTooLarge", "10.1", "10"}},
      {temp.File("large.htm"), 130u << 20, {"Print_PreviewTooLarge", "130", "10"}},
      {temp.File("missing.htm"), 0, {}},
      {"", 0, {}},
      {refused, 0, {"Print_PageTooLarge", "256", "Templates/Bomb.htm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.bytes > 0) SparseFile(c.path, c.bytes);
    const TPreviewRefusal refusal = CheckPreviewPage(c.path, bound);
    EXPECT_EQ(refusal.key, c.refusal.key);
    EXPECT_EQ(refusal.arg1, c.refusal.arg1);
    EXPECT_EQ(refusal.arg2, c.refusal.arg2);
  }
}

// ShowPrintPreview of a page over the preview's own bound, or of one refused when it was
// written, opens no preview window, not even for a moment: the program's own warning
// gives the page's size, then how the window that asked makes a narrower print, and the
// export button it has, by the caption that button shows.
TEST_F(PrintPreviewTest, ARefusedPageOpensNoPreviewAndSaysWhy) {
  const std::string over = temp.File("over.htm");
  SparseFile(over, kMaxPreviewPageBytes + 1);
  const std::string refused = temp.File("refused.htm");
  RefusePage(refused, "Templates/Bomb.htm");
  const QString overBound = ResourceText("Print_PreviewTooLarge")
                                .arg(ToQ(MegabytesText(kMaxPreviewPageBytes + 1)),
                                     ToQ(MegabytesText(kMaxPreviewPageBytes)));
  const QString notWritten = ResourceText("Print_PageTooLarge").arg("256", "Templates/Bomb.htm");
  // An empty line after the reason, then a line for each thing the user can do instead.
  const QString line = "\r\n";
  const QString gap = line + line;
  struct Case {
    std::string path;
    TPrintAlternatives alternatives;
    QString message;
  };
  const Case cases[] = {
      {over,
       {"导出", "Print_NarrowGoodsList"},
       overBound + gap + ResourceText("Print_NarrowGoodsList") + line +
           QString::fromUtf8("要得到全部数据，请用“导出”按钮把它们导出到 Excel 工作簿。")},
      {over,
       {"导出Excel", "Print_NarrowSummary"},
       overBound + gap + ResourceText("Print_NarrowSummary") + line +
           QString::fromUtf8("要得到全部数据，请用“导出Excel”按钮把它们导出到 Excel 工作簿。")},
      {over, {{}, "Print_NarrowSearch"}, overBound + gap + ResourceText("Print_NarrowSearch")},
      {refused,
       {"导出到Excel", {}},
       notWritten + gap +
           QString::fromUtf8("要得到全部数据，请用“导出到Excel”按钮把它们导出到 Excel 工作簿。")},
      {refused, {}, notWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + FromQ(c.alternatives.exportButton) + " " +
                 c.alternatives.narrowerKey);
    QWidget owner;
    owner.show();
    MessageBoxRecorder boxes;
    bool previewed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&previewed] {
      if (auto* preview = qobject_cast<TfrmPrintPreview*>(QApplication::activeModalWidget())) {
        previewed = true;
        preview->close();
      }
    });
    watch.start(20);
    ShowPrintPreview(c.path, &owner, c.alternatives);
    EXPECT_FALSE(previewed);
    for (QWidget* window : QApplication::topLevelWidgets())
      EXPECT_EQ(qobject_cast<TfrmPrintPreview*>(window), nullptr) << "a preview window is left";
    ASSERT_EQ(boxes.Shown(), std::vector<int>{-1});
    EXPECT_EQ(boxes.Texts()[0], c.message);
  }
}

TEST(LocalPageInterceptorTest, OnlyLocalAddressesLoad) {
  const std::pair<const char*, bool> cases[] = {
      {"file:///tmp/a.htm", true},     {"data:text/plain,x", true},
      {"blob:file:///1234", true},     {"http://example.com/x.js", false},
      {"https://example.com/", false}, {"ftp://example.com/f", false},
      {"ws://example.com/", false}};
  for (const auto& [url, local] : cases)
    EXPECT_EQ(TLocalPageInterceptor::IsLocal(QUrl(url)), local) << url;
}

}  // namespace
}  // namespace vtest
