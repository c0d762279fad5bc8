/*
 * Checks the detail list report against the fixture's documents: which movement lines each
 * criterion keeps, in what order, and the texts of their cells and prints. Each test starts from
 * the widest criteria (all time, every warehouse and category) set in SetUp, then narrows them.
 * Lines runs the report to its end and reduces each row to "document number/goods name" for
 * comparison. Database kind 1 is forced for every test and restored afterwards, because the date
 * condition depends on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportDatabase.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "reports/Treportdetaillist.h"

namespace {

using QUOR::DateTime::EncodeDate;

class ReportDetailListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_SavedDBType = g.m_DBType;
    // Kind 1 keeps the date condition. The last filter case switches to kind 3 to show the
    // condition is dropped.
    g.m_DBType = 1;
    m_Criteria.allTime = true;
    m_Criteria.storageId = 0;
    m_Criteria.categoryIds = "-1";
  }
  void TearDown() override { g.m_DBType = m_SavedDBType; }

  // Sets allTime to false as well. Without that the dates would be ignored, and nothing here
  // switches allTime back on.
  void March() {
    m_Criteria.allTime = false;
    m_Criteria.dateFrom = EncodeDate(2024, 3, 1);
    m_Criteria.dateTo = EncodeDate(2024, 3, 31);
  }

  // "document number/goods name" of each result row, in order.
  std::vector<std::string> Lines() {
    // Run blocks until the report has finished, so Items() is complete when it is read below.
    vtest::ReportDatabase::Run(m_Report, m_Criteria);
    std::vector<std::string> lines;
    for (const TRT_DETAIL_LIST_ITEM& item : m_Report.Items())
      lines.push_back(item.documentNo + "/" + item.goodsName);
    return lines;
  }

  vtest::ReportDatabase m_Db;
  TReportDetailList m_Report;
  TReportCriteria m_Criteria = m_Report.Criteria();
  unsigned char m_SavedDBType = 0;
};

// Nine live lines in the fixture, ordered by creation date, and within a document in the order its
// lines are listed.
TEST_F(ReportDetailListTest, WidestCriteriaListEveryLiveLineOldestFirst) {
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"D1/螺丝", "D1/Bolt", "D2/螺丝", "D2/Nut <M8>", "D3/螺丝",
                                      "D3/垫片", "D4/垫片", "D4/Bolt", "D5/螺丝"}));
  const TRT_DETAIL_LIST_ITEM& d4 = m_Report.Items()[6];
  EXPECT_EQ(d4.kindName, "销售出库");
  // The user of D4 (id 99) is not in the user table, so the name shows as the literal "Unknow:"
  // plus the id.
  EXPECT_EQ(d4.userName, "Unknow:99");
  EXPECT_EQ(d4.companyName, "乙公司");
  EXPECT_EQ(d4.originNo, "S-4");
  EXPECT_EQ(d4.goodsCode, "G004");
  EXPECT_EQ(d4.unitName, "个");
  EXPECT_EQ(QUOR::DateTime::ToCanonicalText(d4.createDate), "2024-03-31 23:59:30");
  EXPECT_EQ(m_Report.Items()[2].userName, "Clerk");
  const std::vector<std::string> cells = {"2024-03-31", "销售出库",  "G004",  "垫片",  "Φ8",
                                          "个",         "5.00",      "8.00",  "40.00", "D4",
                                          "S-4",        "Unknow:99", "乙公司"};
  // Row 6 is D4's 垫片 line. Its date cell shows the date only, while createDate keeps the time,
  // 23:59:30.
  for (int c = 0; c < 13; ++c) EXPECT_EQ(m_Report.CellText(6, c), cells[static_cast<size_t>(c)]);
}

TEST_F(ReportDetailListTest, EachFilterNarrowsTheLines) {
  struct Case {
    const char* what;
    std::function<void(TReportCriteria&)> set;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"March, both bound seconds included",
       [this](TReportCriteria&) { March(); },
       {"D2/螺丝", "D2/Nut <M8>", "D3/螺丝", "D3/垫片", "D4/垫片", "D4/Bolt"}},
      {"warehouse 2", [](TReportCriteria& r) { r.storageId = 2; }, {"D1/Bolt"}},
      {"category 2", [](TReportCriteria& r) { r.categoryIds = "2"; }, {"D3/垫片", "D4/垫片"}},
      {"name contained",
       [](TReportCriteria& r) { r.goodsNameFilter = "螺"; },
       {"D1/螺丝", "D2/螺丝", "D3/螺丝", "D5/螺丝"}},
      {"name exact",
       [](TReportCriteria& r) {
         // An exact match ignores case: "bolt" finds Bolt.
         r.goodsNameFilter = "bolt";
         r.exactMatch = true;
       },
       {"D1/Bolt", "D4/Bolt"}},
      {"exact match with an empty name", [](TReportCriteria& r) { r.exactMatch = true; }, {}},
      {"goods id", [](TReportCriteria& r) { r.goodsId = 5; }, {"D2/Nut <M8>"}},
      {"outbound in March",
       [this](TReportCriteria& r) {
         March();
         r.ioType = 1;
       },
       {"D2/螺丝", "D2/Nut <M8>", "D4/垫片", "D4/Bolt"}},
      {"inbound",
       [](TReportCriteria& r) { r.ioType = 0; },
       {"D1/螺丝", "D1/Bolt", "D3/螺丝", "D3/垫片", "D5/螺丝"}},
      {"user 2", [](TReportCriteria& r) { r.userId = 2; }, {"D2/螺丝", "D2/Nut <M8>"}},
      {"company with a quote",
       [](TReportCriteria& r) { r.companyFilter = "O'Brien"; },
       {"D3/螺丝", "D3/垫片"}},
      {"document number", [](TReportCriteria& r) { r.documentNoFilter = "d5"; }, {"D5/螺丝"}},
      {"origin number",
       [](TReportCriteria& r) { r.documentNoFilter = "S-"; },
       {"D2/螺丝", "D2/Nut <M8>", "D4/垫片", "D4/Bolt"}},
      {"a quote cannot break the statement",
       [](TReportCriteria& r) { r.goodsNameFilter = "x' or 'a'='a"; },
       {}},
      {"no date condition for another database kind",
       [this](TReportCriteria&) {
         // With kind 3 the March dates set here no longer narrow the lines, so all nine lines come
         // back.
         March();
         g.m_DBType = 3;
       },
       {"D1/螺丝", "D1/Bolt", "D2/螺丝", "D2/Nut <M8>", "D3/螺丝", "D3/垫片", "D4/垫片", "D4/Bolt",
        "D5/螺丝"}},
  };
  // m_Criteria and g.m_DBType are shared by all cases, so each one is reset to the widest criteria
  // first. Otherwise an earlier case's filter would carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Criteria.allTime = true;
    m_Criteria.storageId = 0;
    m_Criteria.categoryIds = "-1";
    m_Criteria.goodsNameFilter = m_Criteria.companyFilter = m_Criteria.documentNoFilter = "";
    m_Criteria.exactMatch = false;
    // The value -1 means no filter on goods, direction or user.
    m_Criteria.goodsId = m_Criteria.ioType = m_Criteria.userId = -1;
    g.m_DBType = 1;
    c.set(m_Criteria);
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(ReportDetailListTest, WithoutThePriceRightPricesAreZero) {
  m_Db.LogIn(vtest::ReportDatabase::kClerk);
  March();
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  // Six March lines, the same as the March filter case.
  ASSERT_EQ(m_Report.ItemCount(), 6);
  for (const TRT_DETAIL_LIST_ITEM& item : m_Report.Items()) EXPECT_EQ(item.price, 0);
  EXPECT_EQ(m_Report.Items()[0].count, 5);
  // The clerk's price and money cells show "0" rather than being left empty.
  EXPECT_EQ(m_Report.CellText(0, 7), "0");
  EXPECT_EQ(m_Report.CellText(0, 8), "0");
}

TEST_F(ReportDetailListTest, PrintShowsThePeriodAndTotals) {
  struct Case {
    bool allTime;
    const char* period;
    const char* totals;
  };
  // All dates: 130 pieces worth 10151; March: 18 pieces worth 99.
  const Case cases[] = {
      {true, "统计期间：所有时间段", "<td>130.00</td><td></td><td>10151.00</td>"},
      {false, "统计期间：从 2024-03-01 到 2024-03-31", "<td>18.00</td><td></td><td>99.00</td>"}};
  // The all-time case runs first because March() is never undone. The second case keeps its March
  // dates.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    if (!c.allTime) March();
    // The company filter is cleared so every line's company, including the quoted one, reaches the
    // page.
    m_Criteria.companyFilter = "";
    vtest::ReportDatabase::Run(m_Report, m_Criteria);
    const std::string page = vtest::ReadFile(m_Report.Print());
    EXPECT_NE(page.find(c.period), std::string::npos);
    EXPECT_NE(page.find(c.totals), std::string::npos);
    // The apostrophe and ampersand in the company name are written as HTML entities.
    EXPECT_NE(page.find("O&#39;Brien &amp; Co"), std::string::npos);
    EXPECT_NE(page.find("Nut &lt;M8&gt;"), std::string::npos);
    // Any "[$" left on the page would mean a template placeholder was not filled.
    EXPECT_EQ(page.find("[$"), std::string::npos);
  }
}

// Thirteen columns, the same count as the cell list checked for row 6.
TEST_F(ReportDetailListTest, ColumnsOfTheDetailTree) {
  EXPECT_EQ(m_Report.ColumnCount(), 13);
  std::vector<int> widths;
  for (int c = 0; c < 13; ++c) widths.push_back(m_Report.ColumnWidth(c));
  EXPECT_EQ(widths, (std::vector<int>{80, 70, 90, 160, 75, 40, 65, 65, 85, 90, 90, 70, 150}));
  EXPECT_EQ(m_Report.ColumnCaption(0), "日期");
  EXPECT_EQ(m_Report.ColumnCaption(12), "往来单位");
}

}  // namespace
