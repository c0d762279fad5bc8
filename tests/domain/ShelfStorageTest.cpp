/*
 * Tests for reading shelves and warehouses and for valuing stock, each against a fresh
 * `DomainDatabase` that some tests first change with a statement. Shelves and warehouses are read
 * one at a time and as lists. The list calls are checked for order and for what they do to the
 * caller's container and count. The stock value is checked for both price modes and after
 * documents are added.
 */
#include <gtest/gtest.h>

#include "DomainDatabase.h"
#include "ErrorCapture.h"
#include "TGlobal.h"
#include "domain/TGoodsShelf.h"
#include "domain/TStorage.h"

namespace {

using vtest::DomainDatabase;

TEST(ShelfTest, ReadsNameAndWarehouseOfAShelf) {
  DomainDatabase db;
  TGoodsShelf shelf(4);
  EXPECT_EQ(shelf.GetName(), "Z9");
  EXPECT_EQ(shelf.GetStorageId(), 3);
}

TEST(ShelfTest, ListsLiveShelvesOfLiveWarehousesByWarehouseThenShelfName) {
  DomainDatabase db;
  std::vector<SHELFTREEITEM> items;
  int count = 0;
  ASSERT_TRUE(TGoodsShelf::GetShelfList(items, count));
  ASSERT_EQ(count, 5);
  ASSERT_EQ(items.size(), 5u);
  // Warehouses sort by name, with "A Store" first and "主仓库" last, then shelves by name within each
  // warehouse, so C1 comes before Z9.
  const std::vector<std::pair<int, std::string>> expected = {
      {5, "C1"}, {4, "Z9"}, {3, "A2"}, {2, "B1"}, {1, "默认货架"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(items[i].ShelfID, expected[i].first) << i;
    EXPECT_EQ(items[i].ShelfName, expected[i].second) << i;
  }
  EXPECT_EQ(items[0].StorageID, 3);
  EXPECT_EQ(items[0].StorageName, "A Store");
  EXPECT_EQ(items[2].StorageName, "B Store");
  EXPECT_EQ(items[4].StorageName, "主仓库");
}

TEST(ShelfTest, AnEmptyShelfListLeavesTheCallersListAlone) {
  DomainDatabase db("UPDATE T_GoodsShelf SET Deleted = 1;");
  std::vector<SHELFTREEITEM> items(2);
  items[0].ShelfName = "kept";
  int count = 2;
  // On failure the count and vector are left as passed, unlike `GetStorageArray`, which clears its
  // array.
  EXPECT_FALSE(TGoodsShelf::GetShelfList(items, count));
  EXPECT_EQ(count, 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].ShelfName, "kept");
}

TEST(StorageTest, ReadsAWarehouseAndSetsValuesInMemoryOnly) {
  DomainDatabase db;
  TStorage storage(2);
  EXPECT_EQ(storage.GetId(), 2);
  EXPECT_EQ(storage.GetName(), "B Store");
  storage.SetName("Renamed");
  EXPECT_EQ(storage.GetName(), "Renamed");
  EXPECT_EQ(TStorage(2).GetName(), "B Store");
  TStorage fresh;
  EXPECT_EQ(fresh.GetId(), -1);
}

TEST(StorageTest, ListsTheLiveWarehousesAndReplacesTheCallersArray) {
  DomainDatabase db;
  // Seven placeholder entries show that the array is replaced, not appended to.
  std::vector<TStorage> array(7);
  int count = 7;
  ASSERT_TRUE(TStorage::GetStorageArray(array, count));
  ASSERT_EQ(count, 4);
  ASSERT_EQ(array.size(), 4u);
  std::vector<std::string> names;
  for (TStorage& storage : array) names.push_back(storage.GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"主仓库", "B Store", "A Store", "Empty Store"}));
  EXPECT_EQ(array[1].GetId(), 2);
}

TEST(StorageTest, NoLiveWarehouseEmptiesTheCallersArray) {
  DomainDatabase db("UPDATE T_Storage SET Deleted = 1;");
  std::vector<TStorage> array(3);
  int count = 3;
  EXPECT_FALSE(TStorage::GetStorageArray(array, count));
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(count, 0);
}

// Fixture stock: goods 1 10 x 100 (avg 90), 2 10 x 5 (avg 4), 3 0 x 1.5, 4 5 x 2 (category
// missing, but priced all the same), 7 1 x 2.5 (avg 2.5); goods 5 has no live row, 6 is
// deleted.
TEST(StorageTest, StockValueUsesReferenceOrAveragePriceByMode) {
  DomainDatabase db;
  // Count times reference price: 10×100, 10×5, 0×1.5, 5×2 and 1×2.5.
  EXPECT_DOUBLE_EQ(TStorage::GetStorageTotalMoney(), 1000 + 50 + 0 + 10 + 2.5);
  g.m_DBConfig.AdjustPriceMode = 1;
  // Mode 1 uses average prices: 10×90 and 10×4, while goods 4 and 7 give 10 and 2.5 in either
  // mode.
  EXPECT_DOUBLE_EQ(TStorage::GetStorageTotalMoney(), 900 + 40 + 0 + 10 + 2.5);
}

TEST(StorageTest, StockValueFollowsDocumentsAndNegativeStockLowersIt) {
  DomainDatabase db;
  const int in = db.AddDocument(0, "2024-03-01 10:00:00");
  db.AddLine(in, 3, 1, 4, 1.5);
  const int out = db.AddDocument(1, "2024-03-02 10:00:00");
  db.AddLine(out, 7, 1, 3, 2.5);  // goods 7: 1 - 3 = -2
  // Goods 3 gains 4×1.5 = 6, and goods 7 drops to −2×2.5 = −5.
  EXPECT_DOUBLE_EQ(TStorage::GetStorageTotalMoney(), 1000 + 50 + 6 + 10 - 5);
}

TEST(StorageTest, StockValueOfNoStockIsZero) {
  DomainDatabase db("DELETE FROM T_GoodsStorage;");
  // An exact zero is expected, not just a near one.
  EXPECT_EQ(TStorage::GetStorageTotalMoney(), 0);
}

}  // namespace
