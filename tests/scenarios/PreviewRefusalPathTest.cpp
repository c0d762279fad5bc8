// Print pages too large for the print preview, from a copy of the laid-out program folder
// and through the real windows: a template that repeats "[$Records]" makes the page of
// the goods list, of a document or of the month summary far larger than its rows; the
// program says how large the page is, how the window that asked makes a narrower print, and
// which of its buttons exports the data instead, and no preview window opens. The main
// window's document pane says the same in place of the document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "WindowTestSupport.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/PreviewPage.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "windows/documents/Documents.h"
#include "windows/reports/ReportCenter.h"

namespace vtest {
namespace {

// The template of the folder with its "[$Records]" standing `copies` times.
void RepeatRecords(const ProgramFolder& folder, const char* name, int copies) {
  const std::string path = folder.Path() + "Templates/" + name;
  std::string text = ReadFile(path);
  const std::string marker = "[$Records]";
  std::string repeated;
  for (int k = 0; k < copies; ++k) repeated += marker;
  text.replace(text.find(marker), marker.size(), repeated);
  WriteFile(path, text);
}

void ClickNode(TMainForm& main, const char* tree, const QModelIndex& node) {
  auto* view = Find<QTreeView>(main, tree);
  ASSERT_TRUE(node.isValid());
  view->scrollTo(node);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(node).center());
  main.WaitForLists();
}

// The goods list of 紧固件 in the list view.
void ShowGoodsList(TMainForm& main) {
  ClickNode(
      main, "vtGoodsCategory",
      NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", 2, viGoodsCategory::kindCategory));
}

// The document in the document pane, from the time list of the screw.
void ShowDocument(TMainForm& main, int id) {
  ClickNode(main, "vtGoodsCategory",
            NodeIndex<TCategoryTreeModel>(main, "GoodsTreeModel", 1, viGoodsCategory::kindGoods));
  ClickNode(main, "vtTimeList", NodeIndex<TTimeListModel>(main, "TimeListModel", id, false));
}

// The language file's text as a pattern: its marks stand for any text.
QRegularExpression Pattern(const QString& text) {
  QStringList pieces;
  for (const QString& piece : text.split(QRegularExpression("%[0-9]")))
    pieces.push_back(QRegularExpression::escape(piece));
  return QRegularExpression("^" + pieces.join(".*") + "$",
                            QRegularExpression::DotMatchesEverythingOption);
}

// What the document pane showed in place of a document it does not draw.
struct PaneReading {
  const char* key;
  // Its paragraphs broken as a message box breaks them.
  QString text;
  // Whether they are the language file's texts of the key and of the export.
  bool matches = false;
};

// Waits at most 20 s for the document pane to show the language file's texts of the key
// and of the export.
PaneReading ReadPane(TMainForm& main, const char* key) {
  const QRegularExpression pattern =
      Pattern(ResourceText(key) + "\r\n" + ResourceText("Print_UseExport"));
  PaneReading reading{key, {}, false};
  QString& shown = reading.text;
  reading.matches = QTest::qWaitFor(
      [&] {
        // The answer may come after the wait: it writes into what it keeps.
        auto page = std::make_shared<std::optional<QString>>();
        Find<QWebEngineView>(main, "cwbDocumentDetail")
            ->page()
            ->toPlainText([page](const QString& text) { *page = text; });
        (void)QTest::qWaitFor([&] { return page->has_value(); }, 2000);
        if (page->has_value()) shown = (*page)->split('\n', Qt::SkipEmptyParts).join("\r\n");
        return pattern.match(shown).hasMatch();
      },
      20000);
  return reading;
}

struct RefusalCase {
  const char* name;
  // Shows what is printed and asks for its preview.
  std::function<void(TMainForm&)> print;
  // The language keys of why the page is not shown and of how a narrower print is made
  // (none: ""), and the caption of the export button that the warning names.
  const char* key;
  const char* narrower;
  const char* exportButton;
};

// The language file's texts of a warning: the reason, the narrower print, the export.
QString Warning(const RefusalCase& c) {
  QString text = ResourceText(c.key) + "\r\n";
  if (*c.narrower) text += "\r\n" + ResourceText(c.narrower);
  return text + "\r\n" + ResourceText("Print_UseExport");
}

// The print preview of the goods list, of the document pane and of the document window
// (inbound pages over the preview's bound; outbound pages over the largest page a print
// writes, so refused when they were written), and of the month summary in the report centre:
// one warning each, and no preview window at any time. Each warning names the export button
// of its window, and the goods list's and the report's say how to print less.
TEST(PreviewRefusalPath, APageTooLargeForThePreviewIsRefusedWithoutAWindow) {
  const ProgramFolder folder(kMainWindowFixture);
  // Each copy of the rows takes at least 500 bytes.
  const int overBound = static_cast<int>(kMaxPreviewPageBytes / 500) + 1;
  RepeatRecords(folder, "PrintGoodsListTemplate.htm", overBound);
  RepeatRecords(folder, "DocumentTemplate_In.htm", overBound);
  RepeatRecords(folder, "DocumentTemplate_Out.htm", 1000000);
  RepeatRecords(folder, "PrintMonthReportTemplate.htm", overBound);
  std::vector<PaneReading> panes;
  const auto printShown = [&panes](int document, const char* paneKey) {
    return [&panes, document, paneKey](TMainForm& main) {
      ShowDocument(main, document);
      panes.push_back(ReadPane(main, paneKey));
      Trigger(main, "mmPrint");
    };
  };
  const RefusalCase cases[] = {
      {"goods list over the preview's bound",
       [](TMainForm& main) {
         ShowGoodsList(main);
         Trigger(main, "mmPrint");
       },
       "Print_PreviewTooLarge", "Print_NarrowGoodsList", "导出"},
      {"document page over the preview's bound", printShown(1, "Doc_PaneTooLarge"),
       "Print_PreviewTooLarge", "", "导出"},
      {"document page refused when it was written", printShown(2, "Doc_PaneRefused"),
       "Print_PageTooLarge", "", "导出"},
      {"document window's page over the preview's bound",
       [](TMainForm& main) {
         ShowDocument(main, 1);
         Trigger(main, "acEditDocument");
         Click(*FmDocument, "btnPrint");
         FmDocument->close();
       },
       "Print_PreviewTooLarge", "", "导出到Excel"},
      {"month summary over the preview's bound",
       [](TMainForm& main) {
         TfmReportCenter& center = RunMarchSummary(main);
         Click(center, "tbPrintPreview");
         center.close();
       },
       "Print_PreviewTooLarge", "Print_NarrowSummary", "导出Excel"},
  };
  std::vector<std::string> previewed;
  std::vector<std::string> left;
  std::vector<QString> warnings;
  const ProgramRun run = RunProgram(folder.Path(), [&](TMainForm& main) {
    main.WaitForLists();
    for (const RefusalCase& c : cases) {
      warnings.push_back(Warning(c));
      const auto preview = WhenShown(
          [](QWidget* window) { return qobject_cast<TfrmPrintPreview*>(window) != nullptr; },
          [&previewed, &c](QWidget* window) {
            previewed.push_back(c.name);
            window->close();
          });
      c.print(main);
      for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmPrintPreview*>(window)) left.push_back(c.name);
    }
    main.close();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errors.empty()) << (run.errors.empty() ? "" : run.errors[0].toStdString());
  EXPECT_TRUE(previewed.empty()) << previewed.front();
  EXPECT_TRUE(left.empty()) << left.front();
  ASSERT_EQ(run.messages, std::vector<int>(std::size(cases), -1));
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_TRUE(Pattern(warnings[k]).match(run.texts[k]).hasMatch()) << run.texts[k].toStdString();
    EXPECT_TRUE(run.texts[k].contains(QString::fromUtf8("“%1”").arg(cases[k].exportButton)))
        << run.texts[k].toStdString();
  }
  // The pane says why it shows no document, and names the main window's export button.
  ASSERT_EQ(panes.size(), 2u);
  for (const PaneReading& pane : panes) {
    SCOPED_TRACE(pane.key);
    EXPECT_TRUE(pane.matches) << pane.text.toStdString();
    EXPECT_TRUE(pane.text.contains(QString::fromUtf8("“导出”"))) << pane.text.toStdString();
  }
}

}  // namespace
}  // namespace vtest
