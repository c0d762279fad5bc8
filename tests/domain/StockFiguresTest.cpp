/*
 * Checks the stock and average-price figures that TGoods computes from documents held in a
 * DomainDatabase fixture. Each test builds its own database, adds documents (type 0 adds to stock,
 * type 1 takes from it) and their lines, then builds a TGoods and reads the totals, per-shelf
 * stock, default shelf, shelf list or recalculated average. The average cases run one
 * parameterised test over sequences of lines on goods 3, with the reference price and opening
 * stock set per case. Averages are read back from the stored goods row, so what is checked is what
 * RecalcAveragePrice persisted.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "Convert.h"
#include "DomainDatabase.h"
#include "TableGoodsInfo.h"
#include "domain/TGoods.h"

namespace {

using QUOR::Convert;
using vtest::DomainDatabase;

// Reads GoodsAVGPrice from the goods' T_GoodsInfo row, so a test sees the persisted figure and not
// a value held inside a TGoods object.
double StoredAverage(int goodsId) {
  return Convert::ToDouble(QUOR::TableGoodsInfo(goodsId)["GoodsAVGPrice"]);
}

// Goods 1: opening stock 10 on shelf 1.
TEST(StockFiguresTest, StockOnHandFollowsLiveDocuments) {
  DomainDatabase db;
  const int in5 = db.AddDocument(0, "2024-02-01 08:00:00");
  db.AddLine(in5, 1, 1, 5, 80);
  const int in3 = db.AddDocument(0, "2024-02-02 08:00:00");
  db.AddLine(in3, 1, 2, 3, 80);
  const int out4 = db.AddDocument(1, "2024-02-03 08:00:00");
  db.AddLine(out4, 1, 1, 4, 120);
  TGoods goods(1);
  // The total is 10 opening + 5 + 3 in − 4 out = 14; the shelf-1 figure is 10 + 5 − 4 = 11.
  EXPECT_EQ(goods.GetCurrentStock(), 14);
  EXPECT_EQ(goods.GetShelfStock(1), 11);
  // Shelf 2 holds lines but no opening-stock row of the goods.
  EXPECT_EQ(goods.GetShelfStock(2), 0);
  EXPECT_EQ(goods.GetShelfStock(4), 0);

  // Deleting the document takes its line out of every figure: 14 − 5 = 9 in total and 11 − 5 = 6
  // on shelf 1, read again through the same TGoods object.
  db.DeleteDocument(in5);
  EXPECT_EQ(goods.GetCurrentStock(), 9);
  EXPECT_EQ(goods.GetShelfStock(1), 6);
}

TEST(StockFiguresTest, StockPerShelfAndInTotalOfAGoodsOnTwoShelves) {
  DomainDatabase db;
  const int in = db.AddDocument(0, "2024-02-01 08:00:00");
  db.AddLine(in, 2, 4, 10, 5);
  const int out = db.AddDocument(1, "2024-02-02 08:00:00");
  db.AddLine(out, 2, 2, 7, 6);
  TGoods goods(2);
  // A shelf may go negative: 4 opening less 7 out is −3, with no clamp at zero.
  EXPECT_EQ(goods.GetShelfStock(2), 4 - 7);
  EXPECT_EQ(goods.GetShelfStock(4), 6 + 10);
  // The total adds both shelves and the lines: (4 + 6) + 10 − 7 = 13.
  EXPECT_EQ(goods.GetCurrentStock(), 13);
}

TEST(StockFiguresTest, UnsavedOpeningStockCountsAtOnce) {
  DomainDatabase db;
  const int out = db.AddDocument(1, "2024-02-03 08:00:00");
  db.AddLine(out, 1, 1, 4, 120);
  TGoods goods(1);
  // The opening stock is only set on the object and never saved, yet it counts at once: 20 − 4 =
  // 16.
  goods.SetStartCount(20);
  EXPECT_EQ(goods.GetCurrentStock(), 16);
  // A TGoods built without an id reports zero stock.
  EXPECT_EQ(TGoods().GetCurrentStock(), 0);
}

TEST(StockFiguresTest, DefaultShelfWithItsWarehouse) {
  DomainDatabase db(
      "UPDATE T_GoodsInfo SET DefaultShelfID = 4 WHERE id = 1;"
      "UPDATE T_GoodsInfo SET DefaultShelfID = 77 WHERE id = 2;");
  const SHELFTREEITEM shelf = TGoods(1).GetDefaultShelf();
  EXPECT_EQ(shelf.ShelfID, 4);
  EXPECT_EQ(shelf.StorageID, 3);
  EXPECT_EQ(shelf.ShelfName, "Z9");
  // Warehouse 3 has an empty name, and the empty name is returned as it is rather than as
  // "Unknown".
  EXPECT_EQ(shelf.StorageName, "");

  const SHELFTREEITEM none = TGoods(7).GetDefaultShelf();
  // For goods 7, every field of the result falls back to −1 or "Unknown".
  EXPECT_EQ(none.ShelfID, -1);
  EXPECT_EQ(none.StorageID, -1);
  EXPECT_EQ(none.ShelfName, "Unknown");
  EXPECT_EQ(none.StorageName, "Unknown");
}

TEST(StockFiguresTest, ShelfListOfAGoodsNamesEachWarehouse) {
  DomainDatabase db;
  std::vector<SHELFTREEITEM> items;
  int count = 0;
  ASSERT_TRUE(TGoods(2).GetShelfList(items, count));
  ASSERT_EQ(count, 2);
  // The list puts shelf 2 (B Store) ahead of shelf 4 (A Store), so it is not sorted by warehouse
  // name.
  EXPECT_EQ(items[0].ShelfID, 2);
  EXPECT_EQ(items[0].ShelfName, "B1");
  EXPECT_EQ(items[0].StorageID, 2);
  EXPECT_EQ(items[0].StorageName, "B Store");
  EXPECT_EQ(items[1].ShelfID, 4);
  EXPECT_EQ(items[1].StorageName, "A Store");
}

// One document line of a case: its direction, its document date, its quantity and its unit price.
struct Line {
  int ioType;
  const char* date;
  double count;
  double price;
};

// A named sequence of lines for goods 3, with the reference price, opening stock and expected
// stored average.
struct AverageCase {
  const char* name;
  double referencePrice;
  double openingStock;
  std::vector<Line> lines;
  double average;
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }

class AveragePriceTest : public testing::TestWithParam<AverageCase> {};

// Goods 3 is used: reference price and opening stock are set per case.
TEST_P(AveragePriceTest, MovingAverageOverTheLines) {
  const AverageCase& c = GetParam();
  // The stored average is zeroed first, so the expected figure can only come from the
  // recalculation.
  DomainDatabase db("UPDATE T_GoodsInfo SET GoodsPrice = " + std::to_string(c.referencePrice) +
                    ", GoodsAVGPrice = 0 WHERE id = 3; UPDATE T_GoodsStorage SET StartCount = " +
                    std::to_string(c.openingStock) + " WHERE idGoods = 3;");
  for (const Line& line : c.lines) {
    const int document = db.AddDocument(line.ioType, line.date);
    // Each line goes on shelf 1 in a document of its own, so every line carries its own date.
    db.AddLine(document, 3, 1, line.count, line.price);
  }
  TGoods goods(3);
  EXPECT_TRUE(goods.RecalcAveragePrice());
  EXPECT_NEAR(StoredAverage(3), c.average, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AveragePriceTest,
    testing::Values(
        // 20 at 60 gives 3; selling 5 leaves 15 worth 45; 5 more at 6: 75 over 20.
        AverageCase{"InOutIn",
                    2,
                    10,
                    {{0, "2024-01-01 09:00:00", 10, 4},
                     {1, "2024-01-02 09:00:00", 5, 9},
                     {0, "2024-01-03 09:00:00", 5, 6}},
                    3.75},
        // Selling first: -2 worth -6; one more in leaves -1, no average.
        AverageCase{"NegativeBalance",
                    3,
                    0,
                    {{1, "2024-01-01 09:00:00", 2, 5}, {0, "2024-01-02 09:00:00", 1, 7}},
                    0},
        // Sold out to zero, then bought again at a new price.
        AverageCase{"SellOutThenBuy",
                    2,
                    4,
                    {{1, "2024-01-01 09:00:00", 4, 10}, {0, "2024-01-02 09:00:00", 3, 7}},
                    7},
        // Sold out exactly: nothing left, the average stays.
        AverageCase{"SellOut",
                    2,
                    2,
                    {{0, "2024-01-01 09:00:00", 2, 4}, {1, "2024-01-02 09:00:00", 4, 10}},
                    3},
        // Lines of the same date in line order: in 10 at 4 before out 10 gives 3, then
        // 10 at 6 on the 10 left worth 30 gives 4.5.
        AverageCase{"SameDateInLineOrder",
                    2,
                    10,
                    {{0, "2024-01-05 09:00:00", 10, 4},
                     {1, "2024-01-05 09:00:00", 10, 1},
                     {0, "2024-01-05 09:00:00", 10, 6}},
                    4.5},
        // Dates, not line order, come first.
        AverageCase{"ByDate",
                    2,
                    10,
                    {{0, "2024-01-09 09:00:00", 10, 6},
                     {1, "2024-01-05 09:00:00", 10, 1},
                     {0, "2024-01-01 09:00:00", 10, 4}},
                    4.5}),
    vtest::CaseName());

TEST(StockFiguresTest, AverageOfAGoodsWithoutLiveLinesIsItsReferencePrice) {
  DomainDatabase db;
  const int document = db.AddDocument(0, "2024-01-01 09:00:00");
  db.AddLine(document, 1, 1, 10, 50);
  db.DeleteDocument(document);
  TGoods goods(1);
  // Once its only document is deleted, the goods has no live lines; recalculation reports false
  // and the stored average ends at 100.
  EXPECT_FALSE(goods.RecalcAveragePrice());
  EXPECT_EQ(StoredAverage(1), 100);
}

TEST(StockFiguresTest, WithoutThePriceRightTheAverageIsNotStored) {
  DomainDatabase db;
  const int document = db.AddDocument(0, "2024-01-01 09:00:00");
  db.AddLine(document, 1, 1, 10, 50);
  // A clerk lacks the price right. Recalculation still reports true, but the stored figure stays
  // at 90 instead of reflecting the line of 10 at 50.
  db.LogIn(DomainDatabase::kClerk);
  TGoods goods(1);
  EXPECT_TRUE(goods.RecalcAveragePrice());
  EXPECT_EQ(StoredAverage(1), 90);
}

}  // namespace
