/*
 * Runs numbered statements of the statements table against the small database built from the
 * fixture script, and checks the rows, columns and affected-row counts they give. The fixture
 * formats a statement by number and arguments, runs it, and fails a check when no text exists for
 * that number or an error box was raised. Texts, Numbers and Ids turn one column into a vector, so
 * a whole column compares in one expectation. Each TEST_F gets its own fixture object, so each
 * test builds its database anew from the script, and tests that change data do not depend on one
 * another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DBAccess.h"
#include "ErrorCapture.h"
#include "TestDatabase.h"

// The statements of categories, goods, stock, documents, companies and reports, run on
// the database of tests/fixtures/statements.sql. The figures in the expectations come from
// the comment at the top of that script.
namespace {

using QUOR::DataTable;
using QUOR::TVarRecs;

// Columns by name or by position.
template <typename Column>
std::vector<std::string> Texts(const DataTable& table, const Column& column) {
  // Null cells become empty strings, so a column with gaps still compares as a list; statement
  // 37's row for a company without documents relies on this.
  std::vector<std::string> values;
  for (int row = 0; row < table.RowCount(); ++row)
    values.push_back(table.GetCell(row, column).IsNull() ? ""
                                                         : table.GetCell(row, column).AsString());
  return values;
}

// Column is either a name or a zero-based position, and both go straight to GetCell, as
// Ids(history, 0) does.
template <typename Column>
std::vector<double> Numbers(const DataTable& table, const Column& column) {
  std::vector<double> values;
  for (int row = 0; row < table.RowCount(); ++row)
    values.push_back(table.GetCell(row, column).AsDouble());
  return values;
}

template <typename Column>
std::vector<int> Ids(const DataTable& table, const Column& column) {
  std::vector<int> values;
  for (int row = 0; row < table.RowCount(); ++row)
    values.push_back(table.GetCell(row, column).AsInt32());
  return values;
}

// The month bounds the utilities give (the last second included), and an end of day
// given to the minute.
const char* const kFebFrom = "2024-02-01 00:00:00";
// Keeping 23:59:59 holds a document stamped in February's last minute (document 3) inside the
// period, and kFebToMinute loses it.
const char* const kFebTo = "2024-02-29 23:59:59";
const char* const kFebToMinute = "2024-02-29 23:59:00";

class StatementsTest : public testing::Test {
 protected:
  // The database is built from the script's text each time a fixture is constructed.
  StatementsTest()
      : m_Database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/statements.sql"))) {}

  // Formats statement n with args and runs it as a query. It checks that a text exists for n and
  // that no error box appeared, and streams n into each failure message so a failing case names
  // its statement.
  DataTable Run(int n, const TVarRecs& args = {}) {
    const std::string text = m_Db.Statements().SqlString(n, args);
    EXPECT_FALSE(text.empty()) << n;
    DataTable table = m_Db.Query(text);
    EXPECT_TRUE(vtest::NoErrorBox(m_Errors)) << n;
    return table;
  }
  // Unlike Run, this hands the number straight to DBAccess::Exec and returns the affected-row
  // count that the tests compare.
  int Exec(int n, const TVarRecs& args = {}) {
    const int rows = m_Db.Exec(n, args);
    EXPECT_TRUE(vtest::NoErrorBox(m_Errors)) << n;
    return rows;
  }
  // Raw SQL, used to read a single value back after a change.
  QUOR::Variant Scalar(const std::string& sql) { return m_Db.ExecScalar(sql); }

  // Members are constructed in declaration order, so the database exists before the error capture
  // and the DBAccess that Run and Exec use.
  vtest::TestDatabase m_Database;
  vtest::ErrorCapture m_Errors;
  QUOR::DBAccess m_Db;
};

using Names = std::vector<std::string>;
using Figures = std::vector<double>;
using IdList = std::vector<int>;

// Column names in order for statement 16; the other goods lists are checked only for having 11
// columns.
const Names kGoodsListColumns = {
    "GoodsInfoID",  "T_Code",  "GoodsName",   "CategoryName",      "GoodsUnit",    "GoodsPrice",
    "GoodsSpecial", "Storage", "T_AstRember", "CommodityDescribe", "GoodsAVGPrice"};

TEST_F(StatementsTest, GoodsListsShowStockOnHandOfLiveGoods) {
  const DataTable all = Run(16);
  for (int c = 0; c < all.ColumnCount(); ++c)
    EXPECT_EQ(all.GetColulmnName(c), kGoodsListColumns[static_cast<size_t>(c)]);
  // Statement 16 orders by name. Storage sums the shelves, for example Hammer's 20 = 11 on shelf 1
  // + 9 on shelf 3 (see the shelf counts of 141 below).
  EXPECT_EQ(Texts(all, "GoodsName"), (Names{"Drill", "Hammer", "White paint"}));
  EXPECT_EQ(Numbers(all, "Storage"), (Figures{12, 20, 4}));
  EXPECT_EQ(Texts(all, "CategoryName"), (Names{"Hand tools", "Hand tools", "Paint"}));

  // Each case gives a statement, its arguments, and the goods and storage expected in order.
  // Statement 50 with "G00" returns Hammer (G001) before Drill (G002), unlike 16's name order.
  const struct {
    int n;
    TVarRecs args;
    Names goods;
    Figures storage;
  } cases[] = {
      {15, {2}, {"Drill", "Hammer"}, {12, 20}},
      {15, {3}, {"White paint"}, {4}},
      {25, {"hm", "hm"}, {"Hammer"}, {20}},
      {25, {"paint", "paint"}, {"White paint"}, {4}},
      {50, {"18v", "18v", "18v"}, {"Drill"}, {12}},
      {50, {"G00", "x", "x"}, {"Hammer", "Drill", "White paint"}, {20, 12, 4}},
      // Stock on shelf 3 only; the drill has no opening row there.
      {52, {"and idShelf IN (3)", " ", " ", " ", " "}, {"Hammer", "White paint"}, {9, 4}},
      {52, {" ", "and T_GoodsInfo.idCategory = 3", " ", " ", " "}, {"White paint"}, {4}},
  };
  // Storage follows the filters: with shelf 3 only, Hammer counts 9, not 20.
  for (const auto& c : cases) {
    const DataTable table = Run(c.n, c.args);
    EXPECT_EQ(table.ColumnCount(), 11) << c.n;
    EXPECT_EQ(Texts(table, "GoodsName"), c.goods) << c.n;
    EXPECT_EQ(Numbers(table, "Storage"), c.storage) << c.n;
  }
}

TEST_F(StatementsTest, TreeRowsOfCategoriesAndGoods) {
  // Statement 13 gives categories with their T_Level, so Hand tools sits at level 2 under Tools.
  const DataTable categories = Run(13);
  EXPECT_EQ(Texts(categories, "CategoryName"), (Names{"Paint", "Tools", "Hand tools"}));
  EXPECT_EQ(Ids(categories, "CategoryID"), (IdList{3, 1, 2}));
  EXPECT_EQ(Ids(categories, "T_Level"), (IdList{1, 1, 2}));
  // Goods hang under their category id as idparent, and Brush (goods 5) appears here though the
  // lists of 16 leave it out.
  const DataTable goods = Run(14);
  EXPECT_EQ(Texts(goods, "GoodsName"), (Names{"Drill", "Hammer", "Brush", "White paint"}));
  EXPECT_EQ(Ids(goods, "idparent"), (IdList{2, 2, 3, 3}));
  EXPECT_EQ(Ids(goods, "GoodsInfoID"), (IdList{2, 1, 5, 3}));
  EXPECT_EQ(Run(113).GetCell(0, "RecordCount").AsInt32(), 3);
}

TEST_F(StatementsTest, StockFiguresOfOneGoods) {
  // Goods 1 takes in 16 and gives out 4. With the opening 5 + 3 = 8 read below, 8 + 16 - 4 = 20,
  // the hammer's storage in statement 16.
  const DataTable totals = Run(47, {1});
  EXPECT_EQ(Ids(totals, "IOType"), (IdList{0, 1}));
  EXPECT_EQ(Numbers(totals, "TCount"), (Figures{16, 4}));
  EXPECT_EQ(Ids(totals, "idGoods"), (IdList{1, 1}));

  // A count below zero means the goods has no row on that shelf: 141 then returns no rows, and
  // ExecScalar gives Null rather than 0.
  const struct {
    int goods, shelf;
    double count;  // < 0: Null
  } shelves[] = {{1, 1, 11}, {1, 3, 9}, {2, 2, 12}, {3, 3, 4}, {1, 2, -1}, {1, 4, -1}};
  for (const auto& s : shelves) {
    const DataTable table = Run(141, {s.goods, s.shelf});
    if (s.count < 0) {
      EXPECT_EQ(table.RowCount(), 0) << s.goods << "/" << s.shelf;
      EXPECT_TRUE(m_Db.ExecScalar(141, {s.goods, s.shelf}).IsNull());
    } else {
      EXPECT_EQ(table.GetCell(0, "ShelfCount").AsDouble(), s.count) << s.goods << "/" << s.shelf;
    }
  }

  // Opening rows of goods 1 lie on shelves 1 and 3. CurrentCount equals StartCount here, unlike
  // 141's ShelfCount of 11 and 9.
  const DataTable opening = Run(20, {1});
  EXPECT_EQ(Ids(opening, "idShelf"), (IdList{1, 3}));
  EXPECT_EQ(Ids(opening, "idGoodsStorage"), (IdList{1, 2}));
  EXPECT_EQ(Texts(opening, "ShelfName"), (Names{"默认货架", "B1"}));
  EXPECT_EQ(Numbers(opening, "StartCount"), (Figures{5, 3}));
  EXPECT_EQ(Numbers(opening, "CurrentCount"), (Figures{5, 3}));

  // 107 gives the goods-storage row of goods 1 on shelf 3, the idGoodsStorage 2 above. Shelf 4
  // holds only the hammer's soft-deleted row, so nothing comes back for it.
  EXPECT_EQ(Ids(Run(107, {1, 3}), "id"), (IdList{2}));
  EXPECT_EQ(Run(107, {1, 4}).RowCount(), 0);
  // The lowercase "hammer" finds goods 1 when the second argument is 2, but not when it is 1.
  EXPECT_EQ(Ids(Run(121, {"hammer", 2}), "id"), (IdList{1}));
  EXPECT_EQ(Run(121, {"Hammer", 1}).RowCount(), 0);
  EXPECT_EQ(Run(121, {"Old saw", 1}).RowCount(), 0);

  // 10 x 20 + 100 x 12 + 5 x 4, and with the average prices 9, 95 and 5.
  EXPECT_DOUBLE_EQ(Run(60, {"GoodsPrice"}).GetCell(0, "StorageTotalMoney").AsDouble(), 1420);
  EXPECT_DOUBLE_EQ(Run(60, {"GoodsAVGPrice"}).GetCell(0, "StorageTotalMoney").AsDouble(), 1340);

  // Goods 1's movements in order: RK001 in 10, CK001 out 4, RK002 in 6, which are the 16 and 4 of
  // statement 47. FirstCount repeats the opening 8 on every row.
  const DataTable moves = Run(64, {1});
  EXPECT_EQ(Texts(moves, "DepotCode"), (Names{"RK001", "CK001", "RK002"}));
  EXPECT_EQ(Numbers(moves, "IOCount"), (Figures{10, 4, 6}));
  EXPECT_EQ(Numbers(moves, "FirstCount"), (Figures{8, 8, 8}));
  EXPECT_EQ(Texts(moves, "GoodsName"), (Names{"Hammer", "Hammer", "Hammer"}));
}

// The goods' row on a shelf is found through the goods' rows, never by walking every row of
// the shelf: a shop may keep all its goods on its one shelf.
TEST_F(StatementsTest, ShelfLookupsGoThroughTheGoodsRows) {
  // SQLite's EXPLAIN QUERY PLAN gives one row per step. The detail texts are joined, so one search
  // covers them all and the whole plan shows on failure.
  for (const int n : {107, 141}) {
    const DataTable plan =
        m_Db.Query("EXPLAIN QUERY PLAN " + m_Db.Statements().SqlString(n, {1, 3}));
    const std::vector<std::string> steps = Texts(plan, "detail");
    std::string shown;
    for (const std::string& step : steps) shown += step + "\n";
    EXPECT_NE(shown.find("USING INDEX IX_GoodsStorage_Goods (idGoods=?)"), std::string::npos)
        << n << ":\n"
        << shown;
    // The shelf index must not appear anywhere in the plan, not even beside the goods index.
    EXPECT_EQ(shown.find("IX_GoodsStorage_Shelf"), std::string::npos) << n << ":\n" << shown;
  }
  EXPECT_TRUE(vtest::NoErrorBox(m_Errors));
}

TEST_F(StatementsTest, StockValueIsNullWithoutOpeningStock) {
  // 131 empties T_GoodsStorage (six rows here), and the stock value then comes back Null, not 0.
  EXPECT_EQ(Exec(131), 6);
  EXPECT_TRUE(Run(60, {"GoodsPrice"}).GetCell(0, "StorageTotalMoney").IsNull());
}

// Column names in order for statement 45; 46 is checked only for having 11 columns.
const Names kDocumentListColumns = {"id",      "T_Code",  "T_OrignCode", "IOType",
                                    "thedate", "InvType", "CompanyName", "UserName",
                                    "TCount",  "TMoney",  "DocStatus"};

TEST_F(StatementsTest, DocumentListsOfAPeriodAndOfACompany) {
  // Statement 18 lists documents newest first; document 5 is not among them.
  EXPECT_EQ(Ids(Run(18), "id"), (IdList{6, 4, 3, 2, 1}));
  EXPECT_EQ(Texts(Run(18), "thedate").front(), "2024-03-25 16:00:00");

  // The third argument is appended as a condition, and a single space adds none.
  const DataTable february = Run(45, {kFebFrom, kFebTo, " "});
  for (int c = 0; c < february.ColumnCount(); ++c)
    EXPECT_EQ(february.GetColulmnName(c), kDocumentListColumns[static_cast<size_t>(c)]);
  EXPECT_EQ(Ids(february, "id"), (IdList{3, 2}));
  EXPECT_EQ(Numbers(february, "TCount"), (Figures{9, 5}));
  EXPECT_EQ(Numbers(february, "TMoney"), (Figures{69, 54}));
  EXPECT_EQ(Texts(february, "CompanyName"), (Names{"Acme Supply", "Beta Retail"}));
  EXPECT_EQ(Texts(february, "UserName"), (Names{"系统管理员", "系统管理员"}));
  // An end of day given to the minute drops a document of the last minute.
  EXPECT_EQ(Ids(Run(45, {kFebFrom, kFebToMinute, " "}), "id"), (IdList{2}));
  // Only RK numbers: document 3 (RK002) stays and document 2 (CK001) goes.
  EXPECT_EQ(Ids(Run(45, {kFebFrom, kFebTo, "and (A.T_Code LIKE '%RK%')"}), "id"), (IdList{3}));
  EXPECT_EQ(Ids(Run(45, {"2024-03-01 00:00:00", "2024-03-31 23:59:59", " "}), "id"),
            (IdList{6, 4}));

  // Statement 140 returns the same documents in no promised order, so they are compared as a set.
  std::vector<int> ids = Ids(Run(140, {kFebFrom, kFebTo}), "id");
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{2, 3}));

  // Company 2 owns documents 6, 4 and 2.
  const DataTable company = Run(46, {2, " "});
  EXPECT_EQ(company.ColumnCount(), 11);
  EXPECT_EQ(Ids(company, "id"), (IdList{6, 4, 2}));
  EXPECT_EQ(Ids(Run(46, {1, "and A.T_OrignCode = 'PO-2'"}), "id"), (IdList{3}));
}

TEST_F(StatementsTest, AdvancedDocumentSearchNeedsLinesCompanyAndUser) {
  // Six fragments, all blank here, give every document that 18 lists.
  const DataTable all = Run(53, {" ", " ", " ", " ", " ", " "});
  std::vector<int> ids = Ids(all, "id");
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{1, 2, 3, 4, 6}));
  const DataTable inbound =
      Run(53, {"and T_DepotDoc.IOType = 0", " ", " ", " ", " ", "and T_DepotDoc.T_Code = 'RK001'"});
  ASSERT_EQ(inbound.RowCount(), 1);
  EXPECT_EQ(inbound.GetCell(0, "DepotDocCode").AsString(), "RK001");
  // 14 = 10 hammers + 4 drills, and 440 = 80 + 360, the line money that statement 19 gives below.
  EXPECT_EQ(inbound.GetCell(0, "AMount").AsDouble(), 14);
  EXPECT_EQ(inbound.GetCell(0, "TotalMoney").AsDouble(), 440);
  EXPECT_EQ(inbound.GetCell(0, "CompanyName").AsString(), "Acme Supply");
  EXPECT_EQ(inbound.GetCell(0, 7).AsInt32(), 1);  // the user id
  EXPECT_EQ(inbound.GetCell(0, "thedate").AsString(), "2024-01-10 09:00:00");
  for (const char* column :
       {"UserName", "idCompany", "T_OrignCode", "IOType", "InvType", "DocStatus"})
    EXPECT_GE(inbound.GetColIndexByFieldName(column), 0) << column;
  // Without a company row the document is not found.
  m_Db.Exec("update T_DepotDoc set idCompany = 99 where id = 1");
  // The inbound documents are 1 (RK001) and 3 (RK002). With document 1 pointing at company 99,
  // which has no row, only document 3 remains.
  EXPECT_EQ(Run(53, {"and T_DepotDoc.IOType = 0", " ", " ", " ", " ", " "}).RowCount(), 1);
}

TEST_F(StatementsTest, LinesAndGoodsHistory) {
  const DataTable lines = Run(19, {1});
  EXPECT_EQ(Ids(lines, "DetailID"), (IdList{1, 2}));
  EXPECT_EQ(Texts(lines, "GoodsName"), (Names{"Hammer", "Drill"}));
  EXPECT_EQ(Numbers(lines, "TMoney"), (Figures{80, 360}));
  EXPECT_EQ(Ids(lines, "SheldID"), (IdList{1, 2}));
  EXPECT_EQ(Texts(lines, "ShelfName"), (Names{"默认货架", "A2"}));
  EXPECT_EQ(Texts(lines, "GoodsCode"), (Names{"G001", "G002"}));
  for (const char* column : {"IOCount", "GoodsUnit", "IOPrice", "GoodsSpecial", "GoodsID"})
    EXPECT_GE(lines.GetColIndexByFieldName(column), 0) << column;
  // Document 5 yields no lines.
  EXPECT_EQ(Run(19, {5}).RowCount(), 0);

  // Read by position: document, number, count, money, date, direction.
  const DataTable history = Run(17, {1});
  // ASSERT stops the test before positions that do not exist are read.
  ASSERT_EQ(history.ColumnCount(), 6);
  // Goods 1's history runs newest first: document 3, then 2, then 1.
  EXPECT_EQ(Ids(history, 0), (IdList{3, 2, 1}));
  EXPECT_EQ(Numbers(history, "IOCount"), (Figures{6, 4, 10}));
  EXPECT_EQ(Numbers(history, "TotalMoney"), (Figures{54, 48, 80}));
  EXPECT_EQ(Ids(history, "IOType"), (IdList{0, 1, 0}));
  const struct {
    const char* keyword;
    IdList documents;
  } searches[] = {{"delivery", {3, 1}}, {"po-1", {1}}, {"CK", {2}}, {"nothing", {}}};
  for (const auto& s : searches) {
    const DataTable found = Run(51, {1, s.keyword, s.keyword, s.keyword});
    EXPECT_EQ(Ids(found, 0), s.documents) << s.keyword;
    for (int c = 0; c < found.ColumnCount(); ++c)
      EXPECT_EQ(found.GetColulmnName(c), history.GetColulmnName(c));
  }
}

TEST_F(StatementsTest, CompaniesShelvesAndWarehouses) {
  // 36 picks by customer type: type 1 gives companies 2 and 3, and type 0 gives company 1 (see
  // CustomerType below).
  EXPECT_EQ(Ids(Run(36, {1}), "id"), (IdList{2, 3}));
  EXPECT_EQ(Ids(Run(36, {0}), "id"), (IdList{1}));
  EXPECT_EQ(Run(39).RowCount(), 3);
  // 35 lists a company's documents: Acme Supply's 1 and 3.
  EXPECT_EQ(Ids(Run(35, {1}), "id"), (IdList{1, 3}));

  const DataTable tree = Run(37);
  EXPECT_EQ(Texts(tree, "companyName"), (Names{"Acme Supply", "Acme Supply", "Beta Retail",
                                               "Beta Retail", "Beta Retail", "Gamma Trade"}));
  // Within each company, documents run newest first. Gamma Trade has none, so its single row
  // carries a Null documentID, read as an empty text.
  EXPECT_EQ(Texts(tree, "documentCode"), (Names{"RK002", "RK001", "CK003", "CK002", "CK001", ""}));
  EXPECT_TRUE(tree.GetCell(5, "documentID").IsNull());
  EXPECT_EQ(Texts(tree, "CustomerType"), (Names{"0", "0", "1", "1", "1", "1"}));
  EXPECT_EQ(Ids(tree, "CompanyID"), (IdList{1, 1, 2, 2, 2, 3}));

  // Three fragments for name, customer type and post code together pin Beta Retail, id 2.
  const DataTable found = Run(57, {"and (T_Company.T_Name LIKE '%retail%')",
                                   "and CustomerType = '1'", "and PostCode LIKE '2%'"});
  ASSERT_EQ(found.RowCount(), 1);
  EXPECT_EQ(found.GetColulmnName(0), "T_Name");
  EXPECT_EQ(found.GetCell(0, "id").AsInt32(), 2);
  EXPECT_EQ(found.ColumnCount(), 15);
  EXPECT_EQ(Run(57, {" ", " ", " "}).RowCount(), 3);
  // The lowercase name still finds Acme Supply with 0 as the second argument, but nothing comes
  // back with 1.
  EXPECT_EQ(Ids(Run(108, {"acme supply", 0}), "id"), (IdList{1}));
  EXPECT_EQ(Run(108, {"Acme Supply", 1}).RowCount(), 0);
  EXPECT_EQ(Run(108, {"Closed Co", 0}).RowCount(), 0);

  // Shelf name and warehouse name both come as T_Name: read by position.
  const DataTable shelves = Run(23);
  // Shelves come in the order 3, 4, 2, 1, with warehouses 2, 2, 1, 1: B1, shelf 3, lies in East,
  // warehouse 2.
  EXPECT_EQ(Ids(shelves, "ShelfID"), (IdList{3, 4, 2, 1}));
  EXPECT_EQ(Ids(shelves, "StorageID"), (IdList{2, 2, 1, 1}));
  EXPECT_EQ(shelves.GetCell(0, 2).AsString(), "B1");
  EXPECT_EQ(shelves.GetCell(0, 3).AsString(), "East");
  EXPECT_EQ(shelves.GetCell(3, 2).AsString(), "默认货架");
  // 24 lists warehouses 1 and 2 in eight columns, and 34 gives the shelves of one warehouse.
  EXPECT_EQ(Ids(Run(24), "id"), (IdList{1, 2}));
  EXPECT_EQ(Run(24).ColumnCount(), 8);
  EXPECT_EQ(Ids(Run(34, {2}), "id"), (IdList{3, 4}));
}

// The summary report: goods that moved strictly inside the period, each with every
// movement before the period end and its opening stock on the chosen shelves.
TEST_F(StatementsTest, SummaryReportMovements) {
  // The arguments are a warehouse fragment, the period start and end, a goods fragment, a join
  // word and a flag. The last case pairs LEFT JOIN with 0 and so keeps the drill, which did not
  // move in February.
  const struct {
    const char* name;
    TVarRecs args;
    IdList goods;
    Names documents;
    Figures firstCount;
  } cases[] = {
      {"february, moved only",
       {" ", kFebFrom, kFebTo, " ", "INNER JOIN", 1},
       {1, 1, 1, 3, 3},
       {"RK001", "CK001", "RK002", "CK001", "RK002"},
       {8, 8, 8, 2, 2}},
      {"an end of day to the minute misses the last minute",
       {" ", kFebFrom, kFebToMinute, " ", "INNER JOIN", 1},
       {1, 1, 3},
       {"RK001", "CK001", "CK001"},
       {8, 8, 2}},
      {"warehouse 2",
       {"and Z.idStorage=2", kFebFrom, kFebTo, " ", "INNER JOIN", 1},
       {1, 3, 3},
       {"RK002", "CK001", "RK002"},
       {3, 2, 2}},
      {"a movement at the first second is not inside",
       {" ", "2024-03-01 00:00:00", "2024-03-31 23:59:59", " ", "INNER JOIN", 1},
       {},
       {},
       {}},
      {"all goods",
       {" ", kFebFrom, kFebTo, "and A.idCategory IN (2)", "LEFT JOIN", 0},
       {1, 1, 1, 2},
       {"RK001", "CK001", "RK002", "RK001"},
       {8, 8, 8, 10}},
  };
  // Hammer's FirstCount of 8 is its openings, 5 on shelf 1 and 3 on shelf 3. Restricted to
  // warehouse 2, where shelf 3 lies, it is 3.
  for (const auto& c : cases) {
    const DataTable table = Run(63, c.args);
    EXPECT_EQ(Ids(table, "GoodsID"), c.goods) << c.name;
    EXPECT_EQ(Texts(table, "DepotCode"), c.documents) << c.name;
    EXPECT_EQ(Numbers(table, "FirstCount"), c.firstCount) << c.name;
    // The column count is checked only when rows came back.
    if (table.RowCount() > 0) {
      EXPECT_EQ(table.ColumnCount(), 11) << c.name;
    }
  }
}

// The detail report: live lines on the chosen shelves, oldest first. Its opening stock sums
// every opening row of the goods on those shelves, soft-deleted ones too (the hammer's 100 on
// shelf 4): the text does not filter them.
TEST_F(StatementsTest, DetailReportLines) {
  // Both date bounds go in as one fragment.
  const std::string february =
      std::string("and C.CreateDate >= #") + kFebFrom + "# and C.CreateDate <= #" + kFebTo + "#";
  // Ten fragments in the order statement 56 takes them, and Like '%%' matches every name. Hammer's
  // FirstCount 108 = 5 + 3 + 100 on shelves 1, 3 and 4.
  const struct {
    const char* name;
    TVarRecs args;
    Names goods;
    Figures money;
    Figures firstCount;
  } cases[] = {
      {"february",
       {" ", "and B.T_Name Like '%%'", " ", " ", february.c_str(), "", " ", "", "", " "},
       {"Hammer", "White paint", "Hammer", "White paint"},
       {48, 6, 54, 15},
       {108, 2, 108, 2}},
      {"warehouse 2, outbound",
       {"where idStorage = 2", "and B.T_Name Like '%%'", " ", " ", february.c_str(), "", " ", "",
        "", "and C.IOType = 1"},
       {"White paint"},
       {6},
       {2}},
      {"one goods, all time, company and number",
       {" ", "and B.T_Name Like '%%'", "and B.id = 1", " ", " ", "acme", "and C.idUser = 1", "RK",
        "RK", " "},
       {"Hammer", "Hammer"},
       {80, 54},
       {108, 108}},
      {"category and exact name",
       {" ", "and B.T_Name LIKE 'drill'", " ", "and B.idCategory in (2)", " ", "", " ", "", "",
        " "},
       {"Drill", "Drill"},
       {360, 220},
       {10, 10}},
  };
  for (const auto& c : cases) {
    const DataTable table = Run(56, c.args);
    EXPECT_EQ(Texts(table, "GoodsName"), c.goods) << c.name;
    EXPECT_EQ(Numbers(table, "TMoney"), c.money) << c.name;
    EXPECT_EQ(Numbers(table, "FirstCount"), c.firstCount) << c.name;
    // Checked after the values, so a wrong width still reports them first.
    ASSERT_EQ(table.ColumnCount(), 16) << c.name;
  }
  const DataTable lines =
      Run(56, {" ", "and B.T_Name Like '%%'", " ", " ", february.c_str(), "", " ", "", "", " "});
  // By position: the goods' code at 3, the document's number at 12.
  EXPECT_EQ(lines.GetCell(0, 3).AsString(), "G001");
  EXPECT_EQ(lines.GetCell(0, 12).AsString(), "CK001");
  EXPECT_EQ(lines.GetCell(0, "TDate").AsString(), "2024-02-15 14:30:00");
  EXPECT_EQ(lines.GetCell(0, "CompanyName").AsString(), "Beta Retail");
  // DepotID 2 is the document CK001, the oldest February line.
  EXPECT_EQ(lines.GetCell(0, "DepotID").AsInt32(), 2);
}

TEST_F(StatementsTest, CategoryAndDocumentChanges) {
  // The signed text shifts T_Level: category 2 goes from 2 to 3 with "+1", then from 3 to 1 with
  // "-2".
  EXPECT_EQ(Exec(104, {"+1", 1}), 1);
  EXPECT_EQ(Scalar("select T_Level from T_Category where id = 2").AsInt32(), 3);
  EXPECT_EQ(Exec(104, {"-2", 1}), 1);
  EXPECT_EQ(Scalar("select T_Level from T_Category where id = 2").AsInt32(), 1);
  // After 31 on the same two categories, only White paint stays listed by 16.
  EXPECT_EQ(Exec(32, {"1,2"}), 3);  // goods 1, 2 and 4
  EXPECT_EQ(Exec(31, {"1,2"}), 2);
  EXPECT_EQ(Texts(Run(16), "GoodsName"), (Names{"White paint"}));

  // Goods 3 had one opening row, and 20 then finds none.
  EXPECT_EQ(Exec(48, {3}), 1);
  EXPECT_EQ(Run(20, {3}).RowCount(), 0);

  // The DocStatus written by 118 is read back through 119.
  EXPECT_EQ(Exec(118, {0x41, 2}), 1);
  EXPECT_EQ(Run(119, {2}).GetCell(0, "DocStatus").AsInt32(), 0x41);
  // Both lines of document 1 go.
  EXPECT_EQ(Exec(102, {1}), 2);
  EXPECT_EQ(Run(19, {1}).RowCount(), 0);
}

// Statements that no part of the programs runs: each does what its purpose says.
TEST_F(StatementsTest, SpareGoodsStatements) {
  EXPECT_EQ(Ids(Run(1, {"select id from T_Category where id = 3"}), "id"), (IdList{3}));
  // 5 is the highest goods id, Brush's.
  EXPECT_EQ(Run(21).GetCell(0, "MaxGoodsID").AsInt32(), 5);
  EXPECT_EQ(Texts(Run(26, {3, " "}), "GoodsName"), (Names{"Hammer", "White paint"}));
  // 11 is the hammer's count on shelf 1 alone.
  EXPECT_EQ(Numbers(Run(26, {1, "and T_GoodsInfo.T_Code = 'G001'"}), "Storage"), (Figures{11}));
  EXPECT_EQ(Numbers(Run(33, {"1,3", " "}), "Storage"), (Figures{20, 4}));
  EXPECT_EQ(Texts(Run(27, {1}), "ShelfName"), (Names{"默认货架", "B1"}));
  EXPECT_EQ(Texts(Run(55), "GoodsName"), (Names{"Hammer"}));  // 20 <= 20; paint 4 > 3

  const DataTable totals = Run(58, {1});
  EXPECT_EQ(Ids(totals, "IOType"), (IdList{0, 1}));
  EXPECT_EQ(Numbers(totals, "TCount"), (Figures{16, 4}));
  // 134 = RK001's 80 + RK002's 54, and the 48 out is CK001's.
  EXPECT_EQ(Numbers(totals, "TMoney"), (Figures{134, 48}));
  EXPECT_EQ(Numbers(totals, "FirstCount"), (Figures{8, 8}));

  const DataTable warehouse = Run(61, {2});
  EXPECT_EQ(Texts(warehouse, "GoodsName"), (Names{"Hammer", "White paint"}));
  EXPECT_EQ(Numbers(warehouse, "Storage"), (Figures{9, 4}));
  // Stock by goods and shelf at the end of January: Hammer on shelf 1 has 15 = opening 5 + RK001's
  // 10, and Drill has 14 = opening 10 + 4.
  const DataTable january = Run(62, {"2024-01-31 23:59:59"});
  EXPECT_EQ(Texts(january, "GoodsName"), (Names{"Drill", "Hammer", "Hammer", "White paint"}));
  EXPECT_EQ(Texts(january, "ShelfName"), (Names{"A2", "B1", "默认货架", "B1"}));
  EXPECT_EQ(Numbers(january, "Storage"), (Figures{14, 3, 15, 2}));

  const DataTable perShelf = Run(120, {1});
  EXPECT_EQ(Texts(perShelf, "StorageName"), (Names{"East", "主仓库"}));
  EXPECT_EQ(Texts(perShelf, "ShelfName"), (Names{"B1", "默认货架"}));
  EXPECT_EQ(Numbers(perShelf, "ShelfCount"), (Figures{9, 11}));

  EXPECT_EQ(Run(103, {1}).GetCell(0, "ShelfGoodsCount").AsInt32(), 2);
  EXPECT_EQ(Ids(Run(109, {"paint"}), "id"), (IdList{3}));
  EXPECT_EQ(Run(110, {"箱"}).GetCell(0, "T_Value").AsInt32(), 3);
  EXPECT_EQ(Ids(Run(114, {3}), "id"), (IdList{2, 4}));
  std::vector<int> rows = Ids(Run(115, {1}), "id");
  EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), (std::set<int>{1, 3, 5}));
  EXPECT_EQ(Texts(Run(122), "T_Name"), (Names{"Tool kit"}));
  EXPECT_EQ(Texts(Run(123, {1}), "GoodsName"), (Names{"Hammer", "Drill"}));
  EXPECT_EQ(Texts(Run(125, {"t"}), "T_Name"), (Names{"Tool kit"}));
  EXPECT_EQ(Exec(124, {1}), 2);
  EXPECT_EQ(Exec(126, {"7.5", 1, 3}), 1);
  // 13.5 = 9 - 3 + 7.5: the opening 3 on shelf 3 gives way to 7.5.
  EXPECT_EQ(Run(141, {1, 3}).GetCell(0, "ShelfCount").AsDouble(), 13.5);
  EXPECT_EQ(Exec(59, {12.3456789012, 1}), 1);
  // The price keeps all its digits through the update.
  EXPECT_DOUBLE_EQ(Scalar("select GoodsAVGPrice from T_GoodsInfo where id = 1").AsDouble(),
                   12.3456789012);
  EXPECT_EQ(Exec(116, {2}), 3);
  // After 116 on warehouse 2, 34 finds no shelves there.
  EXPECT_EQ(Ids(Run(34, {2}), "id"), (IdList{}));
  EXPECT_EQ(Exec(12, {3}), 2);
  // After 12 on category 3, White paint leaves the list.
  EXPECT_EQ(Texts(Run(16), "GoodsName"), (Names{"Drill", "Hammer"}));
}

TEST_F(StatementsTest, SpareDocumentStatements) {
  // Five documents: 1, 2, 3, 4 and 6.
  EXPECT_EQ(Run(112).GetCell(0, "DocCount").AsInt32(), 5);

  // Per goods of warehouse 1 for February: before it, and inside it, with opening stock.
  const DataTable summary = Run(54, {1, kFebFrom, kFebTo, " ", " "});
  EXPECT_EQ(Texts(summary, "GoodsName"), (Names{"Drill", "Hammer"}));
  // Drill's BeforeIn 4 and Hammer's 10 come from January's RK001. Hammer's February outflow is
  // CK001's 4, for 48.
  EXPECT_EQ(Numbers(summary, "FirstCount"), (Figures{10, 5}));
  EXPECT_EQ(Numbers(summary, "BeforeIn"), (Figures{4, 10}));
  EXPECT_EQ(Numbers(summary, "OutCount"), (Figures{0, 4}));
  EXPECT_EQ(Numbers(summary, "OutMoney"), (Figures{0, 48}));
  EXPECT_EQ(Numbers(summary, "InCount"), (Figures{0, 0}));
  const DataTable east = Run(54, {2, kFebFrom, kFebTo, "and Y.IOType = 0", "and A.id = 1"});
  // Warehouse 2 takes in RK002's 6 hammers, for 54.
  EXPECT_EQ(Numbers(east, "InCount"), (Figures{6}));
  EXPECT_EQ(Numbers(east, "InMoney"), (Figures{54}));
  EXPECT_EQ(Numbers(east, "BeforeOut"), (Figures{0}));

  // 100 touches February's four lines and 101 its two documents, so 18 keeps 6, 4 and 1.
  EXPECT_EQ(Exec(100, {kFebFrom, kFebTo}), 4);
  EXPECT_EQ(Exec(101, {kFebFrom, kFebTo}), 2);
  EXPECT_EQ(Ids(Run(18), "id"), (IdList{6, 4, 1}));
  // 127 and 128 do the same before March, leaving only document 6.
  EXPECT_EQ(Exec(127, {"2024-03-01 00:00:00"}), 7);
  EXPECT_EQ(Exec(128, {"2024-03-01 00:00:00"}), 4);
  EXPECT_EQ(Ids(Run(18), "id"), (IdList{6}));

  EXPECT_EQ(Exec(38, {2}), 1);  // document 6 loses its company
  // Document 6 was company 2's last document, so 35 finds none.
  EXPECT_EQ(Run(35, {2}).RowCount(), 0);
  EXPECT_EQ(Scalar("select idCompany from T_DepotDoc where id = 6").AsInt32(), -1);
}

TEST_F(StatementsTest, ClearAllData) {
  // Each step gives a clearing statement, its table and the rows left. Shelves and warehouses keep
  // one row each, and the shelf left is id 1.
  const struct {
    int n;
    const char* table;
    int left;
  } steps[] = {{130, "T_Category", 0},        {131, "T_GoodsStorage", 0}, {132, "T_GoodsInfo", 0},
               {133, "T_ComoboGoodsList", 0}, {134, "T_ComoboGoods", 0},  {135, "T_Company", 0},
               {136, "T_GoodsShelf", 1},      {137, "T_Storage", 1}};
  for (const auto& s : steps) {
    EXPECT_GT(Exec(s.n), 0) << s.n;
    EXPECT_EQ(Scalar(std::string("select count(*) from ") + s.table).AsInt32(), s.left) << s.n;
  }
  EXPECT_EQ(Scalar("select id from T_GoodsShelf").AsInt32(), 1);
  EXPECT_EQ(Exec(138), 2);
  // Afterwards every T_IDS_Value holds 1.
  EXPECT_EQ(Scalar("select count(*) from T_IDS_Value where T_Value <> 1").AsInt32(), 0);
  EXPECT_EQ(Exec(139), 0);  // the opening rows went with 131
}

// Every number of 0 to 64, 100 to 141, the summary's 163 and the document sums' 164 has a
// text (41 to 44 are SQL Server's backup and restore, kept in that dialect and never run);
// the others have none.
TEST_F(StatementsTest, TableHoldsATextForEveryListedNumber) {
  for (int n = 0; n < QUOR::SQLS::kCount; ++n) {
    const bool listed = n <= 64 || (n >= 100 && n <= 141) || n == 163 || n == 164;
    EXPECT_EQ(m_Db.Statements().SqlString(n).empty(), !listed) << n;
  }
  // 43 is never run, so only its text is checked, formatted with a path argument.
  EXPECT_NE(m_Db.Statements().SqlString(43, {"/backup/file.bak"}).find("QuorDepot"),
            std::string::npos);
}

}  // namespace
