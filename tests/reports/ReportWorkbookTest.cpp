/*
 * Exports the stock summary and detail reports to workbooks, then reads their cells back to check
 * them. SetUp replaces the workbook opener with one that records each opened path, and the
 * progress-window factory with one that logs the title and every max, position and status call
 * into m_Progress. TearDown puts both saved hooks back. Export clears both logs, runs ExportExcel
 * and copies the one opened workbook to a fixed name for the later openpyxl check. Each report
 * must be given criteria and run through ReportDatabase::Run before its export has rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportDatabase.h"
#include "TGlobal.h"
#include "XlsxWorkbook.h"
#include "printing/Texcel.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace {

using QUOR::DateTime::EncodeDate;

// Read by the openpyxl check (tests/reports/check_report_workbooks.py) after this program ran.
const char* kSummaryCheckFile = "report-summary.xlsx";
const char* kDetailCheckFile = "report-detail.xlsx";

// What the export shows in the program's export progress window.
class ProgressLog : public TExportProgress {
 public:
  // Keeps a reference to the fixture's m_Progress, so every window the factory makes appends to
  // the same log, which outlives them.
  explicit ProgressLog(std::vector<std::string>& log) : m_Log(log) {}
  void SetMax(int max) override { m_Log.push_back("max " + std::to_string(max)); }
  void SetPosition(int position) override { m_Log.push_back("pos " + std::to_string(position)); }
  void SetStatus(const std::string& text) override { m_Log.push_back("status " + text); }

 private:
  std::vector<std::string>& m_Log;
};

class ReportWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetOpener hands back the previous opener, kept for TearDown. Returning true reports the
    // workbook as opened without launching anything.
    m_SavedOpener = TExcel::SetOpener([this](const std::string& path) {
      m_Opened.push_back(path);
      return true;
    });
    m_SavedProgress = TExportProgress::SetFactory(
        [this](const std::string& title, const std::string&, const std::string&) {
          m_Progress.push_back("title " + title);
          return std::make_unique<ProgressLog>(m_Progress);
        });
  }
  void TearDown() override {
    TExportProgress::SetFactory(m_SavedProgress);
    TExcel::SetOpener(m_SavedOpener);
  }

  // Exports the report and copies the workbook to `name` in the test program folder.
  std::string Export(TReportBase& report, const std::string& name) {
    m_Opened.clear();
    m_Progress.clear();
    EXPECT_TRUE(report.ExportExcel());
    // With no workbook opened, or more than one, the empty name makes the caller's book.Open fail,
    // and its ASSERT ends the test.
    if (m_Opened.size() != 1) return {};
    std::filesystem::copy_file(m_Opened[0], name,
                               std::filesystem::copy_options::overwrite_existing);
    return name;
  }

  vtest::ReportDatabase m_Db;
  std::vector<std::string> m_Opened;
  std::vector<std::string> m_Progress;

 private:
  TExcel::TOpener m_SavedOpener;
  TExportProgress::TFactory m_SavedProgress;
};

TEST_F(ReportWorkbookTest, SummaryWorkbookHoldsRowsAndFullPrecisionSums) {
  TReportCollect report;
  // The report has not run yet, so ExportExcel succeeds without writing a workbook or showing
  // progress.
  EXPECT_TRUE(report.ExportExcel()) << "no result: nothing to export";
  EXPECT_TRUE(m_Opened.empty());
  EXPECT_TRUE(m_Progress.empty()) << "no progress window either";
  TReportCriteria criteria = report.Criteria();
  criteria.dateFrom = EncodeDate(2024, 3, 1);
  criteria.dateTo = EncodeDate(2024, 3, 31);
  criteria.categoryIds = "-1";
  report.SetCriteria(criteria);
  // SetCriteria alone fills nothing; the run over the fixture database gives the rows that the
  // export writes.
  vtest::ReportDatabase::Run(report);
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(Export(report, kSummaryCheckFile)));
  EXPECT_EQ(book.CellText(1, 1), "库存汇总报表");
  EXPECT_EQ(book.CellText(3, 9), "统计期间：从 2024-03-01 到 2024-03-31");
  EXPECT_EQ(book.CellText(6, 2), "Bolt");
  EXPECT_EQ(book.CellText(9, 2), "垫片");
  EXPECT_EQ(m_Progress.front(), "title Excel数据导出进度");
  EXPECT_NE(std::find(m_Progress.begin(), m_Progress.end(), "max 5"), m_Progress.end());
  // The final position, 5, equals the max and is followed by exactly one more progress entry.
  EXPECT_EQ(m_Progress[m_Progress.size() - 2], "pos 5");

  // Category 2 alone: the closing money -2 x 11/3 in full precision, the print's rounding
  // nowhere.
  criteria.categoryIds = "2";
  report.SetCriteria(criteria);
  vtest::ReportDatabase::Run(report);
  ASSERT_TRUE(book.Open(Export(report, "report-summary-food.xlsx")));
  EXPECT_EQ(book.CellText(9, 16), "-7.33333333333333");
}

TEST_F(ReportWorkbookTest, DetailWorkbookForAllDates) {
  TReportDetailList report;
  TReportCriteria criteria = report.Criteria();
  criteria.allTime = true;
  criteria.categoryIds = "-1";
  report.SetCriteria(criteria);
  vtest::ReportDatabase::Run(report);
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(Export(report, kDetailCheckFile)));
  EXPECT_EQ(book.CellText(3, 7), "统计期间：所有时间段");
  EXPECT_EQ(book.CellText(5, 4), "螺丝");
  EXPECT_EQ(book.CellText(15, 7), "130");
}

}  // namespace
