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
    g.m_DBType = 1;
    m_Report.m_AllTime = true;
    m_Report.m_StorageId = 0;
    m_Report.m_CategoryIds = "-1";
  }
  void TearDown() override { g.m_DBType = m_SavedDBType; }

  void March() {
    m_Report.m_AllTime = false;
    m_Report.m_DateFrom = EncodeDate(2024, 3, 1);
    m_Report.m_DateTo = EncodeDate(2024, 3, 31);
  }

  // "document number/goods name" of each result row, in order.
  std::vector<std::string> Lines() {
    vtest::ReportDatabase::Run(m_Report);
    std::vector<std::string> lines;
    for (const _TRT_DETAIL_LIST_ITEM& item : m_Report.Items())
      lines.push_back(item.documentNo + "/" + item.goodsName);
    return lines;
  }

  vtest::ReportDatabase m_Db;
  TReportDetailList m_Report;
  unsigned char m_SavedDBType = 0;
};

TEST_F(ReportDetailListTest, WidestCriteriaListEveryLiveLineOldestFirst) {
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"D1/螺丝", "D1/Bolt", "D2/螺丝", "D2/Nut <M8>", "D3/螺丝",
                                      "D3/垫片", "D4/垫片", "D4/Bolt", "D5/螺丝"}));
  const _TRT_DETAIL_LIST_ITEM& d4 = m_Report.Items()[6];
  EXPECT_EQ(d4.kindName, "销售出库");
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
  for (int c = 0; c < 13; ++c) EXPECT_EQ(m_Report.CellText(6, c), cells[static_cast<size_t>(c)]);
}

TEST_F(ReportDetailListTest, EachFilterNarrowsTheLines) {
  struct Case {
    const char* what;
    std::function<void(TReportDetailList&)> set;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"March, both bound seconds included",
       [this](TReportDetailList&) { March(); },
       {"D2/螺丝", "D2/Nut <M8>", "D3/螺丝", "D3/垫片", "D4/垫片", "D4/Bolt"}},
      {"warehouse 2", [](TReportDetailList& r) { r.m_StorageId = 2; }, {"D1/Bolt"}},
      {"category 2", [](TReportDetailList& r) { r.m_CategoryIds = "2"; }, {"D3/垫片", "D4/垫片"}},
      {"name contained",
       [](TReportDetailList& r) { r.m_GoodsNameFilter = "螺"; },
       {"D1/螺丝", "D2/螺丝", "D3/螺丝", "D5/螺丝"}},
      {"name exact",
       [](TReportDetailList& r) {
         r.m_GoodsNameFilter = "bolt";
         r.m_ExactMatch = true;
       },
       {"D1/Bolt", "D4/Bolt"}},
      {"exact match with an empty name", [](TReportDetailList& r) { r.m_ExactMatch = true; }, {}},
      {"goods id", [](TReportDetailList& r) { r.m_GoodsId = 5; }, {"D2/Nut <M8>"}},
      {"outbound in March",
       [this](TReportDetailList& r) {
         March();
         r.m_IOType = 1;
       },
       {"D2/螺丝", "D2/Nut <M8>", "D4/垫片", "D4/Bolt"}},
      {"inbound",
       [](TReportDetailList& r) { r.m_IOType = 0; },
       {"D1/螺丝", "D1/Bolt", "D3/螺丝", "D3/垫片", "D5/螺丝"}},
      {"user 2", [](TReportDetailList& r) { r.m_UserId = 2; }, {"D2/螺丝", "D2/Nut <M8>"}},
      {"company with a quote",
       [](TReportDetailList& r) { r.m_CompanyFilter = "O'Brien"; },
       {"D3/螺丝", "D3/垫片"}},
      {"document number", [](TReportDetailList& r) { r.m_DocumentNoFilter = "d5"; }, {"D5/螺丝"}},
      {"origin number",
       [](TReportDetailList& r) { r.m_DocumentNoFilter = "S-"; },
       {"D2/螺丝", "D2/Nut <M8>", "D4/垫片", "D4/Bolt"}},
      {"a quote cannot break the statement",
       [](TReportDetailList& r) { r.m_GoodsNameFilter = "x' or 'a'='a"; },
       {}},
      {"no date condition for another database kind",
       [this](TReportDetailList&) {
         March();
         g.m_DBType = 3;
       },
       {"D1/螺丝", "D1/Bolt", "D2/螺丝", "D2/Nut <M8>", "D3/螺丝", "D3/垫片", "D4/垫片", "D4/Bolt",
        "D5/螺丝"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Report.m_AllTime = true;
    m_Report.m_StorageId = 0;
    m_Report.m_CategoryIds = "-1";
    m_Report.m_GoodsNameFilter = m_Report.m_CompanyFilter = m_Report.m_DocumentNoFilter = "";
    m_Report.m_ExactMatch = false;
    m_Report.m_GoodsId = m_Report.m_IOType = m_Report.m_UserId = -1;
    g.m_DBType = 1;
    c.set(m_Report);
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(ReportDetailListTest, WithoutThePriceRightPricesAreZero) {
  m_Db.LogIn(vtest::ReportDatabase::kClerk);
  March();
  vtest::ReportDatabase::Run(m_Report);
  ASSERT_EQ(m_Report.ItemCount(), 6);
  for (const _TRT_DETAIL_LIST_ITEM& item : m_Report.Items()) EXPECT_EQ(item.price, 0);
  EXPECT_EQ(m_Report.Items()[0].count, 5);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    if (!c.allTime) March();
    m_Report.m_CompanyFilter = "";
    vtest::ReportDatabase::Run(m_Report);
    const std::string page = vtest::ReadFile(m_Report.Print());
    EXPECT_NE(page.find(c.period), std::string::npos);
    EXPECT_NE(page.find(c.totals), std::string::npos);
    EXPECT_NE(page.find("O&#39;Brien &amp; Co"), std::string::npos);
    EXPECT_NE(page.find("Nut &lt;M8&gt;"), std::string::npos);
    EXPECT_EQ(page.find("[$"), std::string::npos);
  }
}

TEST_F(ReportDetailListTest, ColumnsOfTheDetailTree) {
  EXPECT_EQ(m_Report.ColumnCount(), 13);
  std::vector<int> widths;
  for (int c = 0; c < 13; ++c) widths.push_back(m_Report.ColumnWidth(c));
  EXPECT_EQ(widths, (std::vector<int>{80, 70, 90, 160, 75, 40, 65, 65, 85, 90, 90, 70, 150}));
  EXPECT_EQ(m_Report.ColumnCaption(0), "日期");
  EXPECT_EQ(m_Report.ColumnCaption(12), "往来单位");
}

}  // namespace
