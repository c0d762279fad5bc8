/*
 * Tests the report center window through its real widgets against a test database. The fixture
 * swaps the print preview opener and the Excel file opener for recorders, and TearDown puts the
 * saved ones back. A run starts on a click of tbExecReport and finishes later, so tests poll
 * Running() with QTest::qWaitFor before reading the result tree. Message boxes are recorded by
 * number in m_Boxes instead of being shown, so no test blocks on a dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "DBAccess.h"
#include "EditorTestSupport.h"
#include "ReportDatabase.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "editors/CategorySelect.h"
#include "editors/CompanyPicker.h"
#include "editors/companySelect.h"
#include "gui/MessageBoxRecorder.h"
#include "printing/ExportProgress.h"
#include "printing/Texcel.h"
#include "reports/Treportbase.h"
#include "windows/reports/ReportCenter.h"

using vtest::Find;

namespace {

class ReportCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetPreviewOpener returns the opener it replaces; keeping it lets TearDown restore it, so
    // later tests never inherit this fixture's recorder.
    m_SavedPreview = TfmReportCenter::SetPreviewOpener(
        [this](const std::string& path, QWidget*, const TPrintAlternatives& alternatives) {
          m_Previews.push_back(path);
          m_Offered.push_back(FromQ(alternatives.exportButton) + "|" + alternatives.narrowerKey);
        });
    // Returning true makes the export count as opened, so the window goes on as after a real open
    // while nothing is launched.
    m_SavedOpener = TExcel::SetOpener([this](const std::string& path) {
      m_Opened.push_back(path);
      return true;
    });
    // Tests that switch reports later repeat this pair, SelectReportType then InitFilters, before
    // they set any filter.
    m_Window.SelectReportType(1);
    m_Window.InitFilters();
    m_Window.show();
  }
  void TearDown() override {
    TExcel::SetOpener(m_SavedOpener);
    TfmReportCenter::SetPreviewOpener(m_SavedPreview);
  }

  // March 2024 on the summary's month boxes.
  void March() {
    Find<QComboBox>(m_Window, "cbYearSel")->setCurrentIndex(24);
    Find<QComboBox>(m_Window, "cbMonthSel")->setCurrentIndex(2);
  }
  void Click(const char* button) {
    QTest::mouseClick(Find<QToolButton>(m_Window, button), Qt::LeftButton);
  }
  // Starts the run and lets it end.
  void RunToEnd() {
    Click("tbExecReport");
    EXPECT_TRUE(m_Window.Running());
    // EXPECT rather than ASSERT: after a 20 s timeout the test goes on and fails at its later
    // checks instead of stopping here.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_Window.Running(); }, 20000));
  }
  QString Cell(int row, int column) {
    QAbstractItemModel* model = Find<QTreeView>(m_Window, "vtReportResult")->model();
    return model->index(row, column).data().toString();
  }
  int Rows() { return Find<QTreeView>(m_Window, "vtReportResult")->model()->rowCount(); }

  // Members are built in declaration order and destroyed in reverse, so the database and the
  // message recorder exist before the window is made and outlive it.
  vtest::ReportDatabase m_Db;
  MessageBoxRecorder m_Boxes;
  TfmReportCenter m_Window;
  std::vector<std::string> m_Previews;
  // What each print offers in its place should it be too large to show: the export button's
  // caption and the key of the narrower print's text, joined by "|".
  std::vector<std::string> m_Offered;
  std::vector<std::string> m_Opened;

 private:
  // Private because only SetUp and TearDown may touch the saved hooks.
  PreviewShower m_SavedPreview;
  TExcel::TOpener m_SavedOpener;
};

TEST_F(ReportCenterTest, FiltersStartWithEveryWarehouseUserAndYearUpToNextYear) {
  QComboBox* years = Find<QComboBox>(m_Window, "cbYearSel");
  EXPECT_EQ(years->itemText(0), "2000");
  // The year list runs up to next year, while the box starts on the current year.
  EXPECT_EQ(years->itemText(years->count() - 1), QString::number(QDate::currentDate().year() + 1));
  EXPECT_EQ(years->currentText(), QString::number(QDate::currentDate().year()));
  QComboBox* storages = Find<QComboBox>(m_Window, "cbStorageList");
  // Three entries: the catch-all first entry, then the test database's warehouses.
  ASSERT_EQ(storages->count(), 3);
  EXPECT_EQ(storages->itemText(0), "所有仓库");
  EXPECT_EQ(storages->itemText(2), "B Store");
  QComboBox* users = Find<QComboBox>(m_Window, "cbUserList");
  ASSERT_EQ(users->count(), 3);
  EXPECT_EQ(users->itemText(0), "所有经手人");
  EXPECT_EQ(Find<QLineEdit>(m_Window, "goodsCategoryEdit")->text(), "所有类别");
  // The setup panel is 104 pixels tall for the summary; the detail report makes it 152.
  EXPECT_EQ(Find<QFrame>(m_Window, "setupPanelContainer")->height(), 104);
}

TEST_F(ReportCenterTest, SummaryRunShowsProgressThenTheResult) {
  March();
  Click("tbExecReport");
  EXPECT_TRUE(m_Window.Running());
  EXPECT_TRUE(Find<QFrame>(m_Window, "plWaiting")->isVisible());
  // ASSERT here so that a run which never ends stops the test before it reads a half-filled tree.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !m_Window.Running(); }, 20000));
  EXPECT_FALSE(Find<QFrame>(m_Window, "plWaiting")->isVisible());
  ASSERT_EQ(Rows(), 5);
  EXPECT_EQ(Cell(0, 1), "Bolt");
  EXPECT_EQ(Cell(4, 1), "螺丝");
  EXPECT_EQ(Cell(4, 13), "20.00");
  QProgressBar* bar = Find<QProgressBar>(m_Window, "pbReport");
  EXPECT_GT(bar->maximum(), 0);
  // The bar's value stops one short of its maximum, so the window reports progress per row
  // counting from zero.
  EXPECT_EQ(bar->value(), bar->maximum() - 1) << "the last row was reported";
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(ReportCenterTest, MissingWarehouseOrMonthIsRefusedWithItsMessage) {
  // Index -1 clears the selection. The first click lacks only the month and gets box 37. The
  // second lacks both month and warehouse yet gets only 36, so the warehouse is checked first.
  Find<QComboBox>(m_Window, "cbYearSel")->setCurrentIndex(-1);
  Click("tbExecReport");
  Find<QComboBox>(m_Window, "cbStorageList")->setCurrentIndex(-1);
  Click("tbExecReport");
  EXPECT_EQ(m_Boxes.Shown(), (std::vector<int>{37, 36}));
  EXPECT_FALSE(m_Window.Running());
}

TEST_F(ReportCenterTest, DuringARunStartTypeChangePrintAndExportDoNothing) {
  March();
  Click("tbExecReport");
  ASSERT_TRUE(m_Window.Running());
  TReportBase* report = m_Window.Report();
  QComboBox* type = Find<QComboBox>(m_Window, "cbReportType");
  type->setCurrentIndex(1);
  m_Window.cbReportTypeChange();
  m_Window.InitFilters();
  Click("tbExecReport");
  Click("tbPrintPreview");
  Click("tbExportExcel");
  // The same report object proves neither the type change nor InitFilters replaced it during the
  // run.
  EXPECT_EQ(m_Window.Report(), report);
  EXPECT_EQ(type->currentIndex(), 0);
  EXPECT_TRUE(m_Previews.empty());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !m_Window.Running(); }, 20000));
  EXPECT_EQ(Rows(), 5);
}

TEST_F(ReportCenterTest, ClosingStopsTheRunAndItsResultNeverArrives) {
  March();
  Click("tbExecReport");
  ASSERT_TRUE(m_Window.Running());
  // Closing both hides the window and stops the run.
  Click("tbClose");
  EXPECT_FALSE(m_Window.isVisible());
  EXPECT_FALSE(m_Window.Running());
  EXPECT_FALSE(Find<QFrame>(m_Window, "plWaiting")->isVisible());
  // The pause gives a late result time to land; zero rows shows a stopped run's result is thrown
  // away, and the next run still works.
  QTest::qWait(100);
  EXPECT_EQ(Rows(), 0);
  m_Window.show();
  RunToEnd();
  EXPECT_EQ(Rows(), 5);
}

TEST_F(ReportCenterTest, PreviewAndExportOfEachReport) {
  Click("tbPrintPreview");
  ASSERT_EQ(m_Previews.size(), 1u);
  // With no result yet, preview still opens, with an empty path, while export opens nothing.
  EXPECT_EQ(m_Previews[0], "") << "before any run: an empty preview";
  Click("tbExportExcel");
  EXPECT_TRUE(m_Opened.empty());

  March();
  RunToEnd();
  Click("tbPrintPreview");
  ASSERT_EQ(m_Previews.size(), 2u);
  EXPECT_NE(vtest::ReadFile(m_Previews[1]).find("螺丝"), std::string::npos);
  EXPECT_EQ(m_Offered.back(), "导出Excel|Print_NarrowSummary");
  // The export shows its progress in the program's one export progress window.
  std::vector<std::string> progress;
  // The factory hands back a null window and keeps only the title; the saved factory is restored
  // right after the one click that needs it.
  const TExportProgress::TFactory savedProgress = TExportProgress::SetFactory(
      [&progress](const std::string& title, const std::string&, const std::string&) {
        progress.push_back(title);
        return std::unique_ptr<TExportProgress>();
      });
  Click("tbExportExcel");
  TExportProgress::SetFactory(savedProgress);
  EXPECT_EQ(m_Opened.size(), 1u);
  EXPECT_EQ(progress, std::vector<std::string>{"Excel数据导出进度"});

  QComboBox* type = Find<QComboBox>(m_Window, "cbReportType");
  type->setCurrentIndex(1);
  m_Window.cbReportTypeChange();
  EXPECT_EQ(Rows(), 0) << "a new report loses the old result";
  EXPECT_EQ(Find<QFrame>(m_Window, "setupPanelContainer")->height(), 152);
  Find<QRadioButton>(m_Window, "rbAllTime")->setChecked(true);
  // All dates with detail type index 2 keeps the outbound lines only, four in the test database.
  Find<QComboBox>(m_Window, "cbDetailListType")->setCurrentIndex(2);
  RunToEnd();
  ASSERT_EQ(Rows(), 4) << "outbound lines of all dates";
  EXPECT_EQ(Cell(0, 9), "D2");
  Click("tbPrintPreview");
  ASSERT_EQ(m_Previews.size(), 3u);
  EXPECT_NE(vtest::ReadFile(m_Previews[2]).find("出入库明细报表"), std::string::npos);
  EXPECT_EQ(m_Offered.back(), "导出Excel|Print_NarrowDetail");
  Click("tbExportExcel");
  EXPECT_EQ(m_Opened.size(), 2u);
}

// A goods name and a goods code of the usual length show whole in the result of each report.
TEST_F(ReportCenterTest, NamesAndCodesShowWhole) {
  // Goods row 1 gets a long name and code, so the column width checks below meet text of the usual
  // full length.
  QUOR::DBAccess().Exec(
      "UPDATE T_GoodsInfo SET T_Name = '不锈钢六角头螺栓M8', T_Code = 'SN00000001' WHERE id = 1");
  auto* result = Find<QTreeView>(m_Window, "vtReportResult");
  const auto showsWhole = [&](int column) {
    for (int row = 0; row < Rows(); ++row) {
      const QModelIndex cell = result->model()->index(row, column);
      EXPECT_TRUE(vtest::ShowsWhole(*result, cell)) << cell.data().toString().toStdString();
    }
  };
  March();
  RunToEnd();
  ASSERT_GT(Rows(), 0);
  showsWhole(1);
  m_Window.SelectReportType(2);
  m_Window.InitFilters();
  Find<QRadioButton>(m_Window, "rbAllTime")->setChecked(true);
  RunToEnd();
  ASSERT_GT(Rows(), 0);
  // In the detail report the name and code sit in columns 2 and 3, not in column 1 as in the
  // summary.
  for (int column : {2, 3}) showsWhole(column);
}

// Checks the named category in the category picker and presses OK.
void PickCategory(const char* name) {
  // WhenModal only registers the handler, so PickCategory must come before the click that opens
  // the modal picker.
  vtest::WhenModal<TfrmCategorySelect>([name](TfrmCategorySelect& picker) {
    picker.vtCategoryTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)
        .front()
        ->setCheckState(0, Qt::Checked);
    picker.okButton->click();
  });
}

TEST_F(ReportCenterTest, CategoryPickerNarrowsTheRunOfEachReport) {
  PickCategory("Food");
  Click("selectCategoryButton");
  // The box lists the chosen category names, each followed by ";".
  EXPECT_EQ(Find<QLineEdit>(m_Window, "goodsCategoryEdit")->text(), "Food;");
  March();
  RunToEnd();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(0, 1), "apple");
  EXPECT_EQ(Cell(1, 1), "垫片");

  // Rejecting the picker leaves the earlier choice in the box.
  vtest::WhenModal<TfrmCategorySelect>([](TfrmCategorySelect& picker) { picker.reject(); });
  Click("selectCategoryButton");
  EXPECT_EQ(Find<QLineEdit>(m_Window, "goodsCategoryEdit")->text(), "Food;") << "cancelled";

  m_Window.SelectReportType(2);
  m_Window.InitFilters();
  EXPECT_EQ(Find<QLineEdit>(m_Window, "detailGoodsCategoryEdit")->text(), "所有类别");
  PickCategory("Tools");
  // Button1 opens the picker for the detail report's own category box; the summary's box stays
  // apart and keeps its initial text.
  QTest::mouseClick(Find<QToolButton>(m_Window, "Button1"), Qt::LeftButton);
  EXPECT_EQ(Find<QLineEdit>(m_Window, "detailGoodsCategoryEdit")->text(), "Tools;");
  EXPECT_EQ(Find<QLineEdit>(m_Window, "goodsCategoryEdit")->text(), "所有类别");
  RunToEnd();
  EXPECT_EQ(Rows(), 7) << "every live line of the category's goods, of all dates";
}

TEST_F(ReportCenterTest, CompanyPickerDropsDownUnderTheCompanyBox) {
  m_Window.SelectReportType(2);
  // CreateReport builds the detail report without InitFilters; ShowActive makes the window active
  // so that focus moves, which open and close the picker, really happen.
  m_Window.CreateReport();
  vtest::ShowActive(m_Window);
  QLineEdit* company = Find<QLineEdit>(m_Window, "edtcompany");
  QWidget* host = Find<QWidget>(m_Window, "plCompanySelect");
  const auto names = [this] {
    QStringList shown;
    QTreeWidget* list = m_Window.CompanyPicker()->Panel()->vtCompanyList;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      shown << list->topLevelItem(row)->text(1);
    return shown;
  };

  // All details: companies of both kinds, filtered by the typed text.
  vtest::TypeInto(company, QString::fromUtf8("公司"));
  ASSERT_TRUE(host->isVisible());
  // The panel's top-left corner is the company box's bottom-left corner in window coordinates, so
  // the list drops down right under the box.
  EXPECT_EQ(host->geometry().topLeft(), company->mapTo(&m_Window, QPoint(0, company->height())));
  EXPECT_EQ(names().size(), 2);
  // Two Down presses move the current row while focus stays in the box; Return then takes that
  // row's name.
  QTest::keyClick(company, Qt::Key_Down);
  QTest::keyClick(company, Qt::Key_Down);
  EXPECT_TRUE(company->hasFocus()) << "the arrows move the list, not the focus";
  const QString second = m_Window.CompanyPicker()->Panel()->vtCompanyList->currentItem()->text(1);
  QTest::keyClick(company, Qt::Key_Return);
  EXPECT_EQ(company->text(), second);
  EXPECT_FALSE(host->isVisible());

  // Escape closes; focus on another box closes too.
  vtest::TypeInto(company, "O'B");
  EXPECT_EQ(names(), QStringList{"O'Brien & Co"});
  QTest::keyClick(company, Qt::Key_Escape);
  EXPECT_FALSE(host->isVisible());
  // Clearing the text reopens the list with no filter.
  vtest::TypeInto(company, "");
  EXPECT_TRUE(host->isVisible());
  Find<QLineEdit>(m_Window, "edtDocumentSN")->setFocus();
  EXPECT_FALSE(host->isVisible());

  // Outbound details offer clients only; a click on a row takes it.
  Find<QComboBox>(m_Window, "cbDetailListType")->setCurrentIndex(2);
  company->setFocus();
  ASSERT_TRUE(host->isVisible());
  EXPECT_EQ(names(), QStringList{"乙公司"});
  QTreeWidget* list = m_Window.CompanyPicker()->Panel()->vtCompanyList;
  // A click on a row's centre takes the row, closes the list and leaves focus in the box.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->topLevelItem(0)).center());
  EXPECT_EQ(company->text(), "乙公司");
  EXPECT_FALSE(host->isVisible());
  EXPECT_TRUE(company->hasFocus());
}

}  // namespace
