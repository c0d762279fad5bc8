#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBConnection.h"
#include "DBTransaction.h"
#include "DateTime.h"
#include "ReportDatabase.h"
#include "TestSupport.h"
#include "reports/Treportcollect.h"

namespace {

using QUOR::DateTime::EncodeDate;

// The figures of one row, worked out by hand from tests/fixtures/reports.sql.
struct Row {
  std::string name;
  double lastCount, lastPrice, lastMoney;
  double inCount, inPrice, inMoney;
  double outCount, outPrice, outMoney;
  double curCount, curPrice, curMoney;
};

// March 2024, all warehouses and categories, with the price right.
//  Bolt: 4 + 6 at 5 = 50, in before March 2 at 6 -> 12 at 62/12; out 1 at 7 in the last
//   minute of March 31 -> 11, 62 - 62/12.
//  Nut <M8>: 3 at 2; out 1 at 2 at the first second of March 1 -> 2 at 2.
//  apple: no stock, no price, no movement.
//  垫片: 2 at 3 = 6; in 1 at 5 -> 3, 11; out 5 at 8 in the last minute -> -2, 11 - 5 x 11/3.
//  螺丝: 10 at 2 = 20, in before 10 at 4 -> 20 at 3; out 5 at 6, in 5 at 3 -> 20 at 3.
const std::vector<Row> kMarch = {
    {"Bolt", 12, 62.0 / 12, 62, 0, 0, 0, 1, 7, 7, 11, 62.0 / 12, 62 - 62.0 / 12},
    {"Nut <M8>", 3, 2, 6, 0, 0, 0, 1, 2, 2, 2, 2, 4},
    {"apple", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"垫片", 2, 3, 6, 1, 5, 5, 5, 8, 40, -2, 11.0 / 3, 11 - 5 * 11.0 / 3},
    {"螺丝", 20, 3, 60, 5, 3, 15, 5, 6, 30, 20, 3, 60},
};

void ExpectRows(const std::vector<TRT_COLLECT_ITEM>& items, const std::vector<Row>& rows) {
  ASSERT_EQ(items.size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const TRT_COLLECT_ITEM& item = items[k];
    const Row& row = rows[k];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(item.goodsName, row.name);
    EXPECT_EQ(item.serialNo, static_cast<int>(k) + 1);
    const double got[] = {item.lastCount, item.lastPrice, item.lastMoney, item.inCount,
                          item.inPrice,   item.inMoney,   item.outCount,  item.outPrice,
                          item.outMoney,  item.curCount,  item.curPrice,  item.curMoney};
    const double want[] = {row.lastCount, row.lastPrice, row.lastMoney, row.inCount,
                           row.inPrice,   row.inMoney,   row.outCount,  row.outPrice,
                           row.outMoney,  row.curCount,  row.curPrice,  row.curMoney};
    for (size_t f = 0; f < std::size(got); ++f) EXPECT_NEAR(got[f], want[f], 1e-9) << "field " << f;
  }
}

class ReportCollectTest : public ::testing::Test {
 protected:
  // The summary of one month with all warehouses and categories.
  void Month(int year, int month) {
    m_Criteria.dateFrom = EncodeDate(year, month, 1);
    m_Criteria.dateTo = EncodeDate(year, month, QUOR::DateTime::DaysInMonth(year, month));
    m_Criteria.storageId = 0;
    m_Criteria.categoryIds = "-1";
  }

  vtest::ReportDatabase m_Db;
  TReportCollect m_Report;
  TReportCriteria m_Criteria = m_Report.Criteria();
};

TEST_F(ReportCollectTest, MonthFiguresFollowTheMovingAverageAndCountBothBoundSeconds) {
  Month(2024, 3);
  const auto progress = vtest::ReportDatabase::Run(m_Report, m_Criteria);
  ExpectRows(m_Report.Items(), kMarch);
  EXPECT_EQ(m_Report.Items()[4].unitName, "个");
  EXPECT_EQ(m_Report.Items()[3].specification, "Φ8");
  // One progress report per movement row (the goods without movement send none); the
  // last one names the last row.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().first + 1, progress.back().second);
}

TEST_F(ReportCollectTest, ClosingStockOfAMonthIsTheOpeningStockOfTheNext) {
  Month(2024, 3);
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  const std::vector<TRT_COLLECT_ITEM> march = m_Report.Items();
  Month(2024, 4);
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  const std::vector<TRT_COLLECT_ITEM>& april = m_Report.Items();
  ASSERT_EQ(march.size(), april.size());
  for (size_t k = 0; k < march.size(); ++k) {
    SCOPED_TRACE(march[k].goodsName);
    EXPECT_NEAR(april[k].lastCount, march[k].curCount, 1e-9);
    EXPECT_NEAR(april[k].lastMoney, march[k].curMoney, 1e-9);
  }
  EXPECT_NEAR(april[4].inCount, 100, 1e-9) << "April 1 at 00:00:00 lies in April";
}

// Names sort by their GBK bytes, which order some Chinese names unlike Unicode: 啊 (B0A1)
// comes before 垫 (B5E6) and 螺 (C2DD), 一 (D2BB) after them, where Unicode puts 一
// (U+4E00) first and 啊 (U+554A) second.
TEST_F(ReportCollectTest, NamesSortByTheirGbkBytes) {
  QUOR::DBAccess door;
  door.Exec(
      "INSERT INTO T_GoodsInfo (id, T_Name, T_Code, idCategory, T_AstRember, DefaultShelfID,"
      " GoodsSpecial, GoodsPrice, GoodsUnit, WarnType, WarnCount, CommodityDescribe, Deleted,"
      " GoodsAVGPrice) VALUES (7, '一字螺丝刀', 'G007', 1, 'YZ', 1, '', 4, 5, 0, 0, '', 0, 4),"
      " (8, '啊', 'G008', 2, 'A', 1, '', 1, 5, 0, 0, '', 0, 1)");
  door.Exec(
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted)"
      " VALUES (7, 1, 1, 1, 0), (8, 1, 1, 1, 0)");
  Month(2024, 3);
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  std::vector<std::string> names;
  for (const TRT_COLLECT_ITEM& item : m_Report.Items()) names.push_back(item.goodsName);
  EXPECT_EQ(names, (std::vector<std::string>{"Bolt", "Nut <M8>", "apple", "啊", "垫片", "螺丝",
                                             "一字螺丝刀"}));
  for (size_t k = 0; k < m_Report.Items().size(); ++k)
    EXPECT_EQ(m_Report.Items()[k].serialNo, static_cast<int>(k) + 1);
}

// Every figure of a run, bit for bit, with the goods.
std::vector<std::vector<double>> Figures(const std::vector<TRT_COLLECT_ITEM>& items) {
  std::vector<std::vector<double>> figures;
  for (const TRT_COLLECT_ITEM& a : items)
    figures.push_back({static_cast<double>(a.goodsId), a.lastCount, a.lastPrice, a.lastMoney,
                       a.inCount, a.inPrice, a.inMoney, a.outCount, a.outPrice, a.outMoney,
                       a.curCount, a.curPrice, a.curMoney});
  return figures;
}

class ReportCollectOpeningsTest : public ReportCollectTest {
 protected:
  // The figures of February to May 2024, each read from the first movement on.
  void SetUp() override {
    for (int month = 2; month <= 5; ++month) {
      m_Door.Exec("delete from M_GoodsOpening");
      m_FullReads.push_back(RunMonth(month));
    }
  }

  std::vector<std::vector<double>> RunMonth(int month) {
    Month(2024, month);
    vtest::ReportDatabase::Run(m_Report, m_Criteria);
    return Figures(m_Report.Items());
  }

  void ExpectFullReads() {
    for (int month = 2; month <= 5; ++month)
      EXPECT_EQ(RunMonth(month), m_FullReads[static_cast<size_t>(month - 2)]) << month;
  }

  int Openings(const std::string& where) {
    return m_Door.ExecScalar("select count(*) from M_GoodsOpening where " + where).AsInt32();
  }

  QUOR::DBAccess m_Door;
  std::vector<std::vector<std::vector<double>>> m_FullReads;
};

// One long read keeps the openings of every month start it passes for each goods that
// moved before it; every month then gives the full read's figures to the last bit.
TEST_F(ReportCollectOpeningsTest, ALongReadKeepsEveryMonthStartItPasses) {
  m_Door.Exec("delete from M_GoodsOpening");
  RunMonth(5);
  // 螺丝 moved on February 10, March 1 and 15 and April 1: March, April and May.
  EXPECT_EQ(Openings("idGoods = 1 and idStorage = 0"), 3);
  EXPECT_EQ(Openings("idGoods = 1 and PeriodStart = '2024-03-01 00:00:00'"), 1);
  // apple never moved: its opening stock needs no reading.
  EXPECT_EQ(Openings("idGoods = 3"), 0);
  ExpectFullReads();
}

// Opening a file whose openings were not built builds them from every movement.
TEST_F(ReportCollectOpeningsTest, BuiltOpeningsGiveTheFullReadsFigures) {
  m_Door.Exec("delete from M_GoodsOpening");
  m_Door.Exec("delete from M_GoodsOpeningBuilt");
  {
    QUOR::DBTransaction transaction;
    QUOR::DBAdditions::BuildOpenings(QUOR::DBConnection::Current());
    transaction.Commit();
  }
  EXPECT_TRUE(QUOR::DBAdditions::OpeningsBuilt(QUOR::DBConnection::Current()));
  EXPECT_EQ(Openings("idGoods = 1 and PeriodStart = '2024-04-01 00:00:00'"), 1);
  ExpectFullReads();
}

// A back-dated movement takes the later openings of its own goods away, and the next run
// reads that goods' movements from its latest opening before the date.
TEST_F(ReportCollectOpeningsTest, ABackDatedMovementClearsOnlyItsGoodsLaterOpenings) {
  RunMonth(5);
  const int others = Openings("idGoods <> 1");
  ASSERT_GT(others, 0);
  // An inbound of 螺丝 on March 20.
  m_Door.Exec(
      "INSERT INTO T_DepotDoc (id, T_Code, idCompany, iduser, CreateDate, IOType, InvType, "
      "Deleted) VALUES (7, 'D7', 1, 1, '2024-03-20 09:00:00', 0, 11, 0)");
  m_Door.Exec(
      "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
      "VALUES (7, 1, 1, 10, 3, 0)");
  EXPECT_EQ(Openings("idGoods = 1 and PeriodStart > '2024-03-20'"), 0);
  EXPECT_EQ(Openings("idGoods = 1 and PeriodStart = '2024-03-01 00:00:00'"), 1);
  EXPECT_EQ(Openings("idGoods <> 1"), others);
  const std::vector<std::vector<double>> april = RunMonth(4);
  m_Door.Exec("delete from M_GoodsOpening");
  EXPECT_EQ(RunMonth(4), april);
  EXPECT_NEAR(m_Report.Items()[4].lastCount, 30, 1e-9);
  // A changed opening stock takes all of the goods' openings away.
  ASSERT_GT(Openings("idGoods = 2"), 0);
  m_Door.Exec("UPDATE T_GoodsStorage SET StartCount = 5 WHERE idGoods = 2 AND idShelf = 2");
  EXPECT_EQ(Openings("idGoods = 2"), 0);
}

TEST_F(ReportCollectTest, FiltersNarrowTheGoodsAndTheirMovements) {
  const Row bStoreBolt = {"Bolt", 8, 5.25, 42, 0, 0, 0, 0, 0, 0, 8, 5.25, 42};
  struct Case {
    const char* what;
    int storage;
    const char* categories;
    bool hideIdle;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"idle goods hidden; the bound seconds count as movement",
       0,
       "-1",
       true,
       {kMarch[0], kMarch[1], kMarch[3], kMarch[4]}},
      {"warehouse 2: its shelf's opening stock and movements only", 2, "-1", false, {bStoreBolt}},
      {"warehouse 2 without movement in March", 2, "-1", true, {}},
      {"category 2", 0, "2", false, {kMarch[2], kMarch[3]}},
      {"categories 1 and 2 with blanks", 0, " 1, 2", false, kMarch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Month(2024, 3);
    m_Criteria.storageId = c.storage;
    m_Criteria.categoryIds = c.categories;
    m_Criteria.hideIdle = c.hideIdle;
    vtest::ReportDatabase::Run(m_Report, m_Criteria);
    std::vector<Row> rows = c.rows;
    ExpectRows(m_Report.Items(), rows);
  }
}

TEST_F(ReportCollectTest, WithoutThePriceRightOnlyCountsRemain) {
  m_Db.LogIn(vtest::ReportDatabase::kClerk);
  Month(2024, 3);
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  std::vector<Row> rows = kMarch;
  for (Row& row : rows)
    row.lastPrice = row.lastMoney = row.inPrice = row.inMoney = row.outPrice = row.outMoney =
        row.curPrice = row.curMoney = 0;
  ExpectRows(m_Report.Items(), rows);
  EXPECT_EQ(m_Report.CellText(4, 5), "/");
  EXPECT_EQ(m_Report.CellText(4, 6), "0");
  EXPECT_EQ(m_Report.CellText(4, 13), "20.00");
}

TEST_F(ReportCollectTest, ColumnsAndCellTexts) {
  EXPECT_EQ(m_Report.ColumnCount(), 16);
  std::vector<int> widths;
  for (int c = 0; c < 16; ++c) widths.push_back(m_Report.ColumnWidth(c));
  EXPECT_EQ(widths,
            (std::vector<int>{30, 160, 70, 40, 90, 75, 75, 90, 75, 75, 90, 75, 75, 90, 75, 75}));
  EXPECT_EQ(m_Report.ColumnCaption(0), "");
  EXPECT_EQ(m_Report.ColumnCaption(1), "货品名称");
  EXPECT_EQ(m_Report.ColumnCaption(15), "结存金额");
  Month(2024, 3);
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  const std::vector<std::string> bolt = {"1",     "Bolt",  "M10",  "件",   "12.00", "5.17",
                                         "62.00", "0",     "/",    "0",    "1.00",  "7.00",
                                         "7.00",  "11.00", "5.17", "56.83"};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(m_Report.CellText(0, c), bolt[static_cast<size_t>(c)]);
  EXPECT_EQ(m_Report.CellText(2, 5), "/") << "a price of 0 shows as /";
}

TEST_F(ReportCollectTest, PrintCarriesEscapedRowsAndTotals) {
  EXPECT_EQ(m_Report.Print(), "") << "no result, no page";
  Month(2024, 3);
  m_Criteria.storageName = "所有仓库";
  m_Criteria.categoryText = "<all>";
  vtest::ReportDatabase::Run(m_Report, m_Criteria);
  const std::string path = m_Report.Print();
  ASSERT_TRUE(path.starts_with(m_Db.TempFolder() + "~$Print_")) << path;
  EXPECT_TRUE(path.ends_with(".htm")) << "the browser engine shows the page as HTML";
  const std::string page = vtest::ReadFile(path);
  const std::string expected[] = {
      "库存汇总报表", "从 2024-03-01 到 2024-03-31", "&lt;all&gt;", "系统管理员",
      // Rows in name order; apple's prices print as "/".
      ">1</td><td class=\"Text\">Bolt</td>", ">2</td><td class=\"Text\">Nut &lt;M8&gt;</td>",
      ">3</td><td class=\"Text\">apple</td><td class=\"Text\">&nbsp;</td><td "
      "class=\"Text\">个</td><td class=\"CellText\">0</td><td class=\"CellText\">/</td>",
      ">5</td><td class=\"Text\">螺丝</td>",
      // Totals: 5 goods; last 37 / 134, in 6 / 20, out 12 / 79, closing 31 / 113.5.
      "共 5 种货品", "<td>37.00</td><td></td><td>134.00</td>",
      "<td>6.00</td><td></td><td>20.00</td>", "<td>12.00</td><td></td><td>79.00</td>",
      "<td>31.00</td><td></td><td>113.50</td>"};
  for (const std::string& text : expected) EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_LT(page.find(">Bolt<"), page.find(">螺丝<"));
  EXPECT_EQ(page.find("[$"), std::string::npos) << "every placeholder is filled";
}

}  // namespace
