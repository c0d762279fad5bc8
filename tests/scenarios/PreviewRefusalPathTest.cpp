// Print pages too large for the print preview, from a copy of the laid-out program folder
// and through the real windows: a template that repeats "[$Records]" makes the page of
// the goods list or of a document far larger than its rows; the program says how large
// the page is and to export the data to Excel instead, and no preview window opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <functional>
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

struct RefusalCase {
  const char* name;
  std::function<void(TMainForm&)> show;
  const char* key;
};

// The print preview of the goods list and of the document pane (inbound pages over the
// preview's bound; outbound pages over the largest page a print writes, so refused when
// they were written): one warning each, and no preview window at any time.
TEST(PreviewRefusalPath, APageTooLargeForThePreviewIsRefusedWithoutAWindow) {
  const ProgramFolder folder(kMainWindowFixture);
  // Each copy of the rows takes at least 500 bytes.
  const int overBound = static_cast<int>(kMaxPreviewPageBytes / 500) + 1;
  RepeatRecords(folder, "PrintGoodsListTemplate.htm", overBound);
  RepeatRecords(folder, "DocumentTemplate_In.htm", overBound);
  RepeatRecords(folder, "DocumentTemplate_Out.htm", 1000000);
  const RefusalCase cases[] = {
      {"goods list over the preview's bound", ShowGoodsList, "Print_PreviewTooLarge"},
      {"document page over the preview's bound", [](TMainForm& main) { ShowDocument(main, 1); },
       "Print_PreviewTooLarge"},
      {"document page refused when it was written", [](TMainForm& main) { ShowDocument(main, 2); },
       "Print_PageTooLarge"},
  };
  std::vector<std::string> previewed;
  std::vector<std::string> left;
  std::vector<QString> messages;
  const ProgramRun run = RunProgram(folder.Path(), [&](TMainForm& main) {
    main.WaitForLists();
    for (const RefusalCase& c : cases) {
      c.show(main);
      messages.push_back(ResourceText(c.key));
      const auto preview = WhenShown(
          [](QWidget* window) { return qobject_cast<TfrmPrintPreview*>(window) != nullptr; },
          [&previewed, &c](QWidget* window) {
            previewed.push_back(c.name);
            window->close();
          });
      Trigger(main, "mmPrint");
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
    EXPECT_TRUE(Pattern(messages[k]).match(run.texts[k]).hasMatch()) << run.texts[k].toStdString();
    EXPECT_TRUE(run.texts[k].contains(QString::fromUtf8("导出到 Excel")));
  }
}

}  // namespace
}  // namespace vtest
