/*
 * Tests of the goods list, the quick, keyword and advanced searches, and the document history of
 * one goods, all against the fixture data. Each test builds its own DomainDatabase, so documents
 * added with AddDocument and AddLine stay within that test. The plain list is checked in order;
 * search results are checked as sets because their order is not asserted. ErrorCapture with
 * NoErrorBox checks that odd or quote-laden input raises no error box.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "CaseName.h"
#include "DomainDatabase.h"
#include "ErrorCapture.h"
#include "domain/TGoods.h"

namespace {

using vtest::DomainDatabase;

// Keeps the list order, for tests that check the sorted order.
std::vector<int> Ids(const std::vector<viGoodsInfo>& list) {
  std::vector<int> ids;
  for (const viGoodsInfo& goods : list) ids.push_back(goods.id);
  return ids;
}

// Drops order and duplicates, for searches whose row order is not checked.
std::set<int> IdSet(const std::vector<viGoodsInfo>& list) {
  const std::vector<int> ids = Ids(list);
  return {ids.begin(), ids.end()};
}

// Live goods with a live opening-stock row and an existing category: 1, 2, 3 and 7.
TEST(GoodsListTest, AllGoodsByNameWithTheirFields) {
  DomainDatabase db;
  std::vector<viGoodsInfo> list;
  ASSERT_TRUE(TGoods::GetGoodsList(-1, list));
  // The ids come in name order, so goods 7 sorts before goods 3.
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 7, 3}));
  const viGoodsInfo& phone = list[0];
  EXPECT_EQ(phone.T_Code, "G001");
  EXPECT_EQ(phone.GoodsName, "Alpha phone");
  EXPECT_EQ(phone.CategoryName, "Phones");
  // The list shows the unit as text; the model test reads the same goods' unit as id 5.
  EXPECT_EQ(phone.GoodsUnit, "个");
  EXPECT_EQ(phone.GoodsPrice, 100);
  EXPECT_EQ(phone.GoodsAVGPrice, 90);
  EXPECT_EQ(phone.GoodsSpecial, "X1");
  EXPECT_EQ(phone.Storage, 10);
  EXPECT_EQ(phone.T_AstRember, "AP");
  EXPECT_EQ(phone.CommodityDescribe, "flagship");
  EXPECT_EQ(list[1].GoodsUnit, "件");
  EXPECT_EQ(list[1].Storage, 10);
}

TEST(GoodsListTest, GoodsOfOneCategoryOnly) {
  DomainDatabase db;
  std::vector<viGoodsInfo> list;
  ASSERT_TRUE(TGoods::GetGoodsList(4, list));
  EXPECT_EQ(Ids(list), (std::vector<int>{7, 3}));

  // Electronics holds only sub-categories.
  EXPECT_FALSE(TGoods::GetGoodsList(1, list));
  // A false return leaves the list as it was after the previous call.
  EXPECT_EQ(Ids(list), (std::vector<int>{7, 3}));
}

TEST(GoodsListTest, StockOnHandInTheListFollowsLiveDocuments) {
  DomainDatabase db;
  // Goods 3 starts with 0 on hand: 6 in, 2 out, and the 50 of the deleted document is not counted,
  // so 0 + 6 - 2 = 4.
  const int in = db.AddDocument(0, "2024-01-01 09:00:00");
  db.AddLine(in, 3, 1, 6, 1);
  const int out = db.AddDocument(1, "2024-01-02 09:00:00");
  db.AddLine(out, 3, 1, 2, 1);
  const int gone = db.AddDocument(0, "2024-01-03 09:00:00");
  db.AddLine(gone, 3, 1, 50, 1);
  db.DeleteDocument(gone);
  std::vector<viGoodsInfo> list;
  ASSERT_TRUE(TGoods::GetGoodsList(4, list));
  // Index 1 because category 4 lists goods 7 before goods 3.
  EXPECT_EQ(list[1].id, 3);
  EXPECT_EQ(list[1].Storage, 4);
}

TEST(GoodsListTest, WithoutThePriceRightListsShowNoPrices) {
  DomainDatabase db;
  db.LogIn(DomainDatabase::kClerk);
  std::vector<viGoodsInfo> list;
  ASSERT_TRUE(TGoods::GetGoodsList(-1, list));
  for (const viGoodsInfo& goods : list) {
    // Prices read 0 on every row, while stock on hand is still shown.
    EXPECT_EQ(goods.GoodsPrice, 0);
    EXPECT_EQ(goods.GoodsAVGPrice, 0);
  }
  EXPECT_EQ(list[0].Storage, 10);
}

TEST(GoodsListTest, QuickAndKeywordSearches) {
  DomainDatabase db;
  vtest::ErrorCapture errors;
  std::vector<viGoodsInfo> list;
  ASSERT_TRUE(TGoods::QuickSearch("pen", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{3}));
  ASSERT_TRUE(TGoods::QuickSearch("bc", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{2}));
  ASSERT_TRUE(TGoods::SearchByKeyword("usb", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{2}));
  ASSERT_TRUE(TGoods::SearchByKeyword("G00", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{1, 2, 3, 7}));
  // A quote in the keyword is matched as a plain character.
  ASSERT_TRUE(TGoods::SearchByKeyword("O'Brien", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{7}));
  ASSERT_TRUE(TGoods::QuickSearch("o'b", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{7}));
  // Finds nothing, so the call returns false and the list keeps the previous {7}.
  EXPECT_FALSE(TGoods::SearchByKeyword("' or '1'='1", list));
  EXPECT_EQ(IdSet(list), (std::set<int>{7}));
  // A NUL character in a keyword is dropped; it would cut the statement short.
  ASSERT_TRUE(TGoods::QuickSearch(std::string("pe\0n", 4), list));
  EXPECT_EQ(IdSet(list), (std::set<int>{3}));
  ASSERT_TRUE(TGoods::SearchByKeyword(std::string("us\0b", 4), list));
  EXPECT_EQ(IdSet(list), (std::set<int>{2}));
  // -1 and "-1" mean no warehouse and no category filter, as in the NoFilter case below.
  ASSERT_TRUE(TGoods::AdvancedSearch(-1, "-1", "", "", std::string("cab\0le", 6), list));
  EXPECT_EQ(IdSet(list), (std::set<int>{2}));
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// One row of the parameter table; an empty found set also means AdvancedSearch must return false.
struct SearchCase {
  const char* name;
  int storageId;
  const char* categoryIds;
  const char* stock;
  const char* price;
  const char* keyword;
  std::set<int> found;
};

// Makes gtest print a case by its name rather than its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class AdvancedSearchTest : public testing::TestWithParam<SearchCase> {};

// Stock on hand: 1: 10 on shelf 1; 2: 4 on shelf 2 and 6 on shelf 4; 3: 0; 7: 1.
TEST_P(AdvancedSearchTest, FindsTheGoodsOfTheFilters) {
  const SearchCase& c = GetParam();
  DomainDatabase db;
  vtest::ErrorCapture errors;
  std::vector<viGoodsInfo> list;
  EXPECT_EQ(TGoods::AdvancedSearch(c.storageId, c.categoryIds, c.stock, c.price, c.keyword, list),
            !c.found.empty());
  EXPECT_EQ(IdSet(list), c.found);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// Warehouse 3 holds 6 of goods 2, the shelf-4 amount, so ">5" keeps it and ">6" does not. Category
// text is split at commas with blanks trimmed; the unknown 99 matches nothing, and "3,1) or (1=1"
// keeps only 3. A stock filter with text after its number is dropped, so every goods is found.
// "=1.50" and "<2e0" show that prices are read as numbers.
INSTANTIATE_TEST_SUITE_P(
    Filters, AdvancedSearchTest,
    testing::Values(SearchCase{"NoFilter", -1, "-1", "", "", "", {1, 2, 3, 7}},
                    SearchCase{"Warehouse", 3, "-1", "", "", "", {2}},
                    SearchCase{"WarehouseStock", 3, "-1", ">5", "", "", {2}},
                    SearchCase{"WarehouseStockAbove", 3, "-1", ">6", "", "", {}},
                    SearchCase{"WarehouseWithoutShelves", 4, "-1", "", "", "", {}},
                    SearchCase{"Categories", -1, "2,3", "", "", "", {1, 2}},
                    SearchCase{"CategoryWithBlanks", -1, " 4 , 99", "", "", "", {3, 7}},
                    SearchCase{"CategoryTextLeftOut", -1, "3,1) or (1=1", "", "", "", {2}},
                    SearchCase{"StockGreater", -1, "-1", ">5", "", "", {1, 2}},
                    SearchCase{"StockEqualZero", -1, "-1", "=0", "", "", {3}},
                    SearchCase{"StockLessOrEqual", -1, "-1", "<=1", "", "", {3, 7}},
                    SearchCase{
                        "StockNotANumberDropped", -1, "-1", ">5 or 1=1", "", "", {1, 2, 3, 7}},
                    SearchCase{"PriceGreater", -1, "-1", "", ">2", "", {1, 2, 7}},
                    SearchCase{"PriceWrittenBack", -1, "-1", "", "=1.50", "", {3}},
                    SearchCase{"PriceExponent", -1, "-1", "", "<2e0", "", {3}},
                    SearchCase{"Keyword", -1, "-1", "", "", "cable", {2}},
                    SearchCase{"KeywordMnemonicWildcard", -1, "-1", "", "", "P_N", {3}},
                    SearchCase{"KeywordQuote", -1, "-1", "", "", "O'B", {7}},
                    SearchCase{"AllTogether", 1, "2,4", ">0", ">1", "a", {1, 7}}),
    vtest::CaseName());

// Goods 1 gets an in-document A1 with two lines and an out-document B2; C3 is deleted and must not
// appear. The A1 line of goods 2 does not belong to goods 1's history.
class GoodsHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    const int a1 = db.AddDocument(0, "2024-01-01 09:00:00", "A1", "first delivery");
    db.AddLine(a1, 1, 1, 10, 2);
    db.AddLine(a1, 1, 1, 2, 5);
    db.AddLine(a1, 2, 2, 1, 1);
    const int b2 = db.AddDocument(1, "2024-01-02 09:00:00", "B2", "sale");
    db.AddLine(b2, 1, 1, 3, 4);
    const int gone = db.AddDocument(0, "2024-01-03 09:00:00", "C3");
    db.AddLine(gone, 1, 1, 1, 1);
    db.DeleteDocument(gone);
    a1Id = a1;
  }

  DomainDatabase db;
  int a1Id = 0;
};

TEST_F(GoodsHistoryTest, DocumentsOfTheGoodsNewestFirstWithCountAndMoney) {
  std::vector<viDepotTimeList> rows;
  int count = 0;
  ASSERT_TRUE(TGoods(1).GetDocumentHistory(rows, count));
  ASSERT_EQ(count, 2);
  // Count and money are summed over goods 1's lines of the document: B2 has one line of 3 at 4,
  // giving 3.00 and 12.00.
  EXPECT_EQ(rows[0].text, "B2\r\n数量：3.00 金额：12.00");
  EXPECT_EQ(rows[0].IOType, 1);
  EXPECT_EQ(rows[1].id, a1Id);
  EXPECT_EQ(rows[1].IOType, 0);
  // A1: 10 + 2 = 12 pieces and 10 × 2 + 2 × 5 = 30.00.
  EXPECT_EQ(rows[1].text, "A1\r\n数量：12.00 金额：30.00");
  EXPECT_GT(rows[0].CreateDate, rows[1].CreateDate);
  EXPECT_EQ(rows[1].GroupNode, 0);
}

TEST_F(GoodsHistoryTest, WithoutThePriceRightTheMoneyIsZero) {
  db.LogIn(DomainDatabase::kClerk);
  std::vector<viDepotTimeList> rows;
  int count = 0;
  ASSERT_TRUE(TGoods(1).GetDocumentHistory(rows, count));
  // The hidden money is a bare 0 without two decimals, while the count keeps 12.00.
  EXPECT_EQ(rows[1].text, "A1\r\n数量：12.00 金额：0");
}

TEST_F(GoodsHistoryTest, KeywordLimitsTheHistory) {
  vtest::ErrorCapture errors;
  std::vector<viDepotTimeList> rows;
  int count = 0;
  ASSERT_TRUE(TGoods(1).SearchDocumentHistory(rows, count, "delivery"));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rows[0].id, a1Id);
  ASSERT_TRUE(TGoods(1).SearchDocumentHistory(rows, count, "b"));
  // Only one of the two live documents matches "b".
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(TGoods(1).SearchDocumentHistory(rows, count, "it's"));
  // No match: false is returned and count keeps its previous 1.
  EXPECT_EQ(count, 1);
  // The NUL is dropped, so this searches "delivery" again.
  ASSERT_TRUE(TGoods(1).SearchDocumentHistory(rows, count, std::string("deli\0very", 9)));
  EXPECT_EQ(rows[0].id, a1Id);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(GoodsHistoryTest, AGoodsInNoLiveDocumentHasNoHistory) {
  // The output is prefilled to show that a false result leaves rows and count unchanged.
  std::vector<viDepotTimeList> rows(1);
  rows[0].text = "kept";
  int count = 1;
  EXPECT_FALSE(TGoods(3).GetDocumentHistory(rows, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(rows[0].text, "kept");
}

}  // namespace
