/*
 * Tests of the TGoods model: loading a goods with its opening-stock rows, the state each
 * stGoodsStorage row carries, saving, price hiding for users without the price right, copying,
 * name checks, deletion and code numbering. StoredStock and GoodsDeletedFlag read the tables
 * directly, so results are checked in the database and not only through the model. Each test has
 * its own DomainDatabase; extra SQL given to it alters the fixture before the test starts.
 */
#include <gtest/gtest.h>

#include "Convert.h"
#include "DomainDatabase.h"
#include "ErrorCapture.h"
#include "TableGoodsInfo.h"
#include "TableGoodsStorage.h"
#include "domain/TGoods.h"

namespace {

using QUOR::Convert;
using vtest::DomainDatabase;

// The live opening-stock rows of a goods as (shelf, start count), by shelf.
std::vector<std::pair<int, double>> StoredStock(int goodsId) {
  // Only rows with Deleted = 0 are read, so a row the model deletes drops out of the result.
  QUOR::TableGoodsStorage query;
  const QUOR::DataTable table = query.QueryList(
      "select idShelf, StartCount from T_GoodsStorage where Deleted = 0 and idGoods = " +
      std::to_string(goodsId) + " order by idShelf");
  std::vector<std::pair<int, double>> rows;
  for (int r = 0; r < table.RowCount(); ++r)
    rows.emplace_back(Convert::ToInt32(table.GetCell(r, 0)),
                      Convert::ToDouble(table.GetCell(r, 1)));
  return rows;
}

// Read straight from the goods row, which a deleted goods keeps.
int GoodsDeletedFlag(int goodsId) {
  return Convert::ToInt32(QUOR::TableGoodsInfo(goodsId)["Deleted"]);
}

TEST(GoodsModelTest, ANewGoodsStartsWithZeroOnTheFirstShelf) {
  DomainDatabase db;
  TGoods goods;
  // -1 marks a goods that is not stored yet; its stock row carries the same id.
  EXPECT_EQ(goods.GetId(), -1);
  ASSERT_EQ(goods.StorageList().size(), 1u);
  const stGoodsStorage& record = goods.StorageList()[0];
  EXPECT_EQ(record.idShelf, 1);
  EXPECT_EQ(record.ShelfName, "默认货架");
  EXPECT_EQ(record.StartCount, 0);
  EXPECT_EQ(record.CurrentCount, 0);
  EXPECT_EQ(record.state, stGoodsStorage::stNew);
  EXPECT_EQ(record.idGoods, -1);
  EXPECT_FALSE(goods.IsMultiShelf());
  EXPECT_EQ(goods.GetDefaultShelf().ShelfID, 1);
}

// Read through a const object, as the windows' item models do.
TEST(GoodsModelTest, LoadsFieldsAndOpeningStockRows) {
  DomainDatabase db;
  const TGoods goods(1);
  EXPECT_EQ(goods.GetCode(), "G001");
  EXPECT_EQ(goods.GetName(), "Alpha phone");
  EXPECT_EQ(goods.GetGoodsSpecial(), "X1");
  EXPECT_EQ(goods.GetAstRember(), "AP");
  EXPECT_EQ(goods.GetCommodityDescribe(), "flagship");
  EXPECT_EQ(goods.GetGoodsPrice(), 100);
  EXPECT_EQ(goods.GetGoodsAVGPrice(), 90);
  EXPECT_EQ(goods.GetWarnType(), 1);
  EXPECT_EQ(goods.GetWarnCount(), 3);
  EXPECT_EQ(goods.GetCategoryId(), 2);
  EXPECT_EQ(goods.GetGoodsUnit(), 5);
  ASSERT_EQ(goods.StorageList().size(), 1u);
  EXPECT_EQ(goods.StorageList()[0].state, stGoodsStorage::stLoaded);
  EXPECT_EQ(goods.StorageList()[0].idGoodsStorage, 1);
  // Goods 1 has one row of 10; goods 2 has rows of 4 and 6, whose sum is also 10.
  EXPECT_EQ(goods.GetStartCount(), 10);

  TGoods twoShelves(2);
  EXPECT_TRUE(twoShelves.IsMultiShelf());
  EXPECT_EQ(twoShelves.GetStartCount(), 10);
}

TEST(GoodsModelTest, AGoodsWithoutLiveStockRowsComesBackOnTheFirstShelf) {
  DomainDatabase db;
  // Goods 5 has no live stock row, so the model makes a new zero row on shelf 1 and Save inserts
  // it.
  TGoods goods(5);
  ASSERT_EQ(goods.StorageList().size(), 1u);
  EXPECT_EQ(goods.StorageList()[0].state, stGoodsStorage::stNew);
  EXPECT_EQ(goods.StorageList()[0].idGoods, 5);
  EXPECT_EQ(goods.GetStartCount(), 0);
  ASSERT_TRUE(goods.Save());
  EXPECT_EQ(StoredStock(5), (std::vector<std::pair<int, double>>{{1, 0}}));
}

TEST(GoodsModelTest, TheFirstSaveStoresTheGoodsAndItsOpeningStock) {
  DomainDatabase db;
  TGoods goods;
  goods.SetCode("N1");
  goods.SetName("New goods");
  goods.SetCategoryId(4);
  goods.SetGoodsPrice(7.5);
  goods.SetGoodsBrand("Brand");
  goods.SetStartCount(12);
  ASSERT_TRUE(goods.Save());
  const int id = goods.GetId();
  ASSERT_GT(id, 7);
  EXPECT_EQ(goods.StorageList()[0].idGoods, id);
  EXPECT_EQ(StoredStock(id), (std::vector<std::pair<int, double>>{{1, 12}}));

  TGoods loaded(id);
  EXPECT_EQ(loaded.GetName(), "New goods");
  EXPECT_EQ(loaded.GetGoodsPrice(), 7.5);
  EXPECT_EQ(loaded.GetDefaultShelf().ShelfID, 1);
  EXPECT_EQ(Convert::ToString(QUOR::TableGoodsInfo(id)["GoodsBrand"]), "Brand");
}

TEST(GoodsModelTest, SetStartCountMovesTheCurrentCountAlongOnASingleShelf) {
  // Start 5 and current 7 differ by 2; setting the start to 8 moves current to 8 + 2 = 10.
  DomainDatabase db("UPDATE T_GoodsStorage SET StartCount = 5, CurrentCount = 7 WHERE id = 1;");
  TGoods goods(1);
  goods.SetStartCount(8);
  const stGoodsStorage& record = goods.StorageList()[0];
  EXPECT_EQ(record.StartCount, 8);
  EXPECT_EQ(record.CurrentCount, 10);
  EXPECT_EQ(record.state, stGoodsStorage::stChanged);
  ASSERT_TRUE(goods.Save());
  EXPECT_EQ(StoredStock(1), (std::vector<std::pair<int, double>>{{1, 8}}));
  QUOR::TableGoodsStorage row(1);
  EXPECT_EQ(Convert::ToDouble(row["CurrentCount"]), 10);

  TGoods fresh;
  fresh.SetStartCount(3);
  // A row that is still new stays stNew when changed, so Save inserts it rather than updating it.
  EXPECT_EQ(fresh.StorageList()[0].state, stGoodsStorage::stNew);
}

TEST(GoodsModelTest, SetStartCountLeavesAGoodsOnSeveralShelvesAlone) {
  DomainDatabase db;
  TGoods goods(2);
  // With two shelves no single row is set, so nothing changes and every row stays stLoaded.
  goods.SetStartCount(99);
  EXPECT_EQ(goods.GetStartCount(), 10);
  for (const stGoodsStorage& record : goods.StorageList())
    EXPECT_EQ(record.state, stGoodsStorage::stLoaded);
}

TEST(GoodsModelTest, RowsMarkedForDeletionLeaveTheSumAndTheDatabase) {
  DomainDatabase db;
  TGoods goods(2);
  // Marking the shelf-2 row of 4 as deleted leaves 6 in the sum; Save removes that row, leaving
  // only shelf 4.
  goods.StorageList()[0].state = stGoodsStorage::stDeleted;
  EXPECT_EQ(goods.GetStartCount(), 6);
  ASSERT_TRUE(goods.Save());
  EXPECT_EQ(StoredStock(2), (std::vector<std::pair<int, double>>{{4, 6}}));
}

TEST(GoodsModelTest, AFailingStockRowUndoesTheWholeSave) {
  DomainDatabase db;
  vtest::ErrorCapture errors;
  {
    TGoods goods(1);
    goods.SetName("Half written");
    goods.StorageList()[0].state = stGoodsStorage::stChanged;
    // No stock row 999 exists, so its update fails and the name written in the same Save is undone
    // as well.
    goods.StorageList()[0].idGoodsStorage = 999;
    EXPECT_FALSE(goods.Save());
  }
  EXPECT_EQ(TGoods(1).GetName(), "Alpha phone");

  TGoods goods;
  goods.SetName("Never stored");
  stGoodsStorage broken;
  broken.state = stGoodsStorage::stDeleted;
  broken.idGoodsStorage = 999;
  // The failing deleted-marked row also stops a first save: the model keeps id -1 in itself and in
  // its row, and no goods named "Never stored" is left.
  goods.StorageList().push_back(broken);
  EXPECT_FALSE(goods.Save());
  EXPECT_EQ(goods.GetId(), -1);
  EXPECT_EQ(goods.StorageList()[0].idGoods, -1);
  EXPECT_FALSE(TGoods::NameExists("Never stored", -1));
  EXPECT_GT(errors.Count(), 0);
}

TEST(GoodsModelTest, WithoutThePriceRightPricesReadZeroAndCannotBeSet) {
  DomainDatabase db;
  db.LogIn(DomainDatabase::kClerk);
  TGoods goods(1);
  EXPECT_EQ(goods.GetGoodsPrice(), 0);
  EXPECT_EQ(goods.GetGoodsAVGPrice(), 0);
  // Both price setters do nothing for the clerk, so Save writes the new name but keeps the stored
  // 100 and 90.
  goods.SetGoodsPrice(12.5);
  goods.SetGoodsAVGPrice(12.5);
  goods.SetName("Renamed by clerk");
  ASSERT_TRUE(goods.Save());
  QUOR::TableGoodsInfo row(1);
  EXPECT_EQ(Convert::ToDouble(row["GoodsPrice"]), 100);
  EXPECT_EQ(Convert::ToDouble(row["GoodsAVGPrice"]), 90);
  EXPECT_EQ(Convert::ToString(row["T_Name"]), "Renamed by clerk");
}

TEST(GoodsModelTest, CopyToCategoryMakesANewGoodsWithPrefixedNameAndNoStock) {
  DomainDatabase db;
  TGoods source(2);
  // -1 keeps the source category: the copy of goods 2 stays in category 3, keeps code G002 and
  // price 5, and gets one zero row on shelf 1 although the source has two shelves.
  ASSERT_TRUE(source.CopyToCategory(-1));
  ASSERT_TRUE(TGoods(1).CopyToCategory(4));

  QUOR::TableGoodsInfo query;
  const QUOR::DataTable copies = query.QueryList(
      "select id, T_Name, T_Code, idCategory, GoodsPrice, DefaultShelfID from "
      "T_GoodsInfo where id > 7 order by id");
  ASSERT_EQ(copies.RowCount(), 2);
  EXPECT_EQ(Convert::ToString(copies.GetCell(0, 1)), "复件 Beta cable");
  EXPECT_EQ(Convert::ToString(copies.GetCell(0, 2)), "G002");
  EXPECT_EQ(Convert::ToInt32(copies.GetCell(0, 3)), 3);
  EXPECT_EQ(Convert::ToDouble(copies.GetCell(0, 4)), 5);
  EXPECT_EQ(Convert::ToInt32(copies.GetCell(0, 5)), 1);
  EXPECT_EQ(StoredStock(Convert::ToInt32(copies.GetCell(0, 0))),
            (std::vector<std::pair<int, double>>{{1, 0}}));
  EXPECT_EQ(Convert::ToInt32(copies.GetCell(1, 3)), 4);

  db.LogIn(DomainDatabase::kClerk);
  // The clerk's copy becomes id 10, after 8 and 9, and its price is left NULL.
  ASSERT_TRUE(TGoods(3).CopyToCategory(-1));
  QUOR::TableGoodsInfo copy(10);
  EXPECT_TRUE(copy["GoodsPrice"].IsNull());
}

TEST(GoodsModelTest, NameExistsLooksAtOtherLiveGoodsOnly) {
  DomainDatabase db;
  EXPECT_TRUE(TGoods::NameExists("Alpha phone", -1));
  // Case is ignored, and the goods with the given id is left out, so goods 1 does not clash with
  // its own name.
  EXPECT_TRUE(TGoods::NameExists("alpha PHONE", 2));
  EXPECT_FALSE(TGoods::NameExists("Alpha phone", 1));
  EXPECT_FALSE(TGoods::NameExists("Deleted goods", -1));
  EXPECT_TRUE(TGoods::NameExists("O'Brien ink", -1));
  // A quoted condition is taken as plain text and matches no name.
  EXPECT_FALSE(TGoods::NameExists("x' or '1'='1", -1));
}

TEST(GoodsModelTest, DeleteMarksTheGoodsAndRemovesAllItsStockRows) {
  // Adds a second live row for goods 2 on shelf 5, so Delete must remove more than the fixture
  // rows.
  DomainDatabase db(
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
      "VALUES (2, 5, 1, 1, 0);");
  const int document = db.AddDocument(0, "2024-01-05 09:00:00");
  db.AddLine(document, 2, 2, 3, 5);
  ASSERT_TRUE(TGoods(2).Delete());
  EXPECT_EQ(GoodsDeletedFlag(2), 1);
  QUOR::TableGoodsStorage query;
  // Every stock row of goods 2 is removed outright, while its document line stays.
  EXPECT_EQ(query.QueryList("select id from T_GoodsStorage where idGoods = 2").RowCount(), 0);
  EXPECT_EQ(query.QueryList("select id from T_DocumentList where idGoods = 2").RowCount(), 1);
}

TEST(GoodsModelTest, DeleteOfAGoodsWithoutStockRowsMarksItButAnswersFalse) {
  DomainDatabase db("DELETE FROM T_GoodsStorage WHERE idGoods = 5;");
  // The result follows the removal of stock rows: with none to remove it is false, yet the goods
  // is still marked deleted.
  EXPECT_FALSE(TGoods(5).Delete());
  EXPECT_EQ(GoodsDeletedFlag(5), 1);
}

TEST(GoodsModelTest, NewGoodsCodeDrawsTheNextNumberOfTheRule) {
  DomainDatabase db;
  // Each call draws the next number of the rule, so two calls give consecutive codes.
  EXPECT_EQ(TGoods::NewGoodsCode(), "SN00000001");
  EXPECT_EQ(TGoods::NewGoodsCode(), "SN00000002");
}

TEST(GoodsModelTest, NewGoodsCodeIsEmptyWhenNoNumberCanBeDrawn) {
  // With the number table emptied no code can be drawn; ErrorCapture takes any error box this
  // raises.
  DomainDatabase db("DELETE FROM T_IDS_Value;");
  vtest::ErrorCapture errors;
  EXPECT_EQ(TGoods::NewGoodsCode(), "");
}

}  // namespace
