/*
 * Tests Dict entries against the initial dictionary of the test database. It covers word and id
 * lookups through a cache held in g.m_DictTable, category lists in display order, the highest
 * order and value of a category, saving, and the in-memory array helpers. Each test starts and
 * ends with an empty cache, so the first lookup in a test loads it from the file. The id constants
 * name rows of that initial data, and the expected words and counts below depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dict.h"
#include "ErrorCapture.h"
#include "TGlobal.h"
#include "TestDatabase.h"

namespace {

using QUOR::Dict;

// Ids of the initial dictionary, in the order its rows were inserted.
constexpr int kIdPiece = 5;      // 个, goods unit, value 1, order 1
constexpr int kIdItem = 6;       // 件, goods unit, value 2, order 2
constexpr int kIdBox = 7;        // 箱, goods unit, value 3, order 3
constexpr int kIdMetre = 10;     // 米, goods unit, value 6, order 6
constexpr int kIdReturnIn = 12;  // 退货入库, inbound kind
constexpr int kIdAgentRK = 17;   // RK, type-ahead word
// A category number that has no entries in the initial data.
constexpr int kEmptyCategory = 77;

class DictTest : public testing::Test {
 protected:
  // Clearing the shared cache before and after each test keeps one test's loaded or reloaded
  // dictionary out of the next.
  DictTest() { g.m_DictTable.Set(QUOR::DataTable()); }
  ~DictTest() override { g.m_DictTable.Set(QUOR::DataTable()); }

  static std::vector<std::string> Words(std::vector<Dict>& items) {
    std::vector<std::string> words;
    for (Dict& item : items) words.push_back(item.GetWord());
    return words;
  }

  static std::vector<std::string> UnitWords() {
    std::vector<Dict> items;
    int count = 0;
    Dict::GetItemList(QUOR::DICT_GOODS_UNIT, items, count);
    return Words(items);
  }

  // Returns the new id, or -1 when Save fails, so callers can check the result with ASSERT_GT
  // against 0.
  static int NewEntry(int category, const std::string& word, int value, int order) {
    Dict entry;
    entry.SetCategory(category);
    entry.SetWord(word);
    entry.SetValue(value);
    entry.SetOrder(order);
    return entry.Save() ? entry.id() : -1;
  }

  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
};

TEST_F(DictTest, LooksUpWordsAndIdsInTheCacheLoadedOnFirstUse) {
  EXPECT_EQ(Dict::GetWord(kIdBox), "箱");
  // The first GetWord loaded the cache, so it is no longer null.
  EXPECT_FALSE(g.m_DictTable.Get().ISNull());
  EXPECT_EQ(Dict::GetID("箱"), kIdBox);
  EXPECT_EQ(Dict::GetID("RK"), kIdAgentRK);
  // A word must match exactly, letter case included.
  EXPECT_EQ(Dict::GetID("rk"), -1);
  EXPECT_EQ(Dict::GetID("没有"), -1);
  // An unknown id gives an empty word and no error box, as the last check confirms.
  EXPECT_EQ(Dict::GetWord(9999), "");
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DictTest, CacheSeesTheDictionaryAsLoadedUntilReloaded) {
  ASSERT_TRUE(Dict::LoadDictToMemory());
  const QUOR::DataTable reader = g.m_DictTable.Get();
  const int rows = reader.RowCount();
  const int added = NewEntry(QUOR::DICT_GOODS_UNIT, "桶", 7, 7);
  ASSERT_GT(added, 0);
  Dict metre(kIdMetre);
  ASSERT_GT(metre.Delete(), 0);
  // Until the reload, the cache still lacks the added entry and still holds the deleted metre
  // entry.
  EXPECT_EQ(Dict::GetWord(added), "");
  EXPECT_EQ(Dict::GetWord(kIdMetre), "米");

  ASSERT_TRUE(Dict::LoadDictToMemory());
  EXPECT_EQ(Dict::GetWord(added), "桶");
  EXPECT_EQ(Dict::GetWord(kIdMetre), "");
  // A reader's copy is untouched by the reload.
  EXPECT_EQ(reader.RowCount(), rows);
  // The copy still reads its first row as it was loaded.
  EXPECT_EQ(reader.GetCell(0, "T_Word").AsString(), "计量单位");
}

TEST_F(DictTest, ItemListGivesTheCategoryInOrder) {
  // The list starts with two default entries and a count of 2, which shows that GetItemList
  // replaces the list rather than appending: afterwards it holds exactly the category's four
  // entries.
  std::vector<Dict> items(2);
  int count = 2;
  ASSERT_TRUE(Dict::GetItemList(QUOR::DICT_AGENT_WORD, items, count));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Words(items), (std::vector<std::string>{"RK", "CK", "GJCX", "BBZX"}));
  Dict& first = items[0];
  EXPECT_EQ(first.GetId(), kIdAgentRK);
  EXPECT_EQ(first.GetCategory(), QUOR::DICT_AGENT_WORD);
  EXPECT_EQ(first.GetValue(), 1);
  EXPECT_EQ(first.GetOrder(), 1);
  EXPECT_EQ(first.GetNote(), "入库单");
  EXPECT_EQ(first.GetWords(), "RK");

  // A category without entries empties the list passed in.
  EXPECT_FALSE(Dict::GetItemList(static_cast<QUOR::TDICT_CATEGORY>(kEmptyCategory), items, count));
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(count, 0);
}

TEST_F(DictTest, UpdateDictOrderSwapsTwoEntries) {
  // Gives kIdPiece 2 and 2 and kIdItem 1 and 1; both the listed order and the stored values show
  // the two swapped.
  Dict::UpdateDictOrder(kIdPiece, 2, 2, kIdItem, 1, 1);
  EXPECT_EQ(UnitWords(), (std::vector<std::string>{"件", "个", "箱", "台", "千克", "米"}));
  EXPECT_EQ(Dict(kIdPiece).GetValue(), 2);
  EXPECT_EQ(Dict(kIdItem).GetValue(), 1);
}

TEST_F(DictTest, HighestOrderAndValueOfACategory) {
  EXPECT_EQ(Dict::GetOrderValue(QUOR::DICT_GOODS_UNIT), 6);
  EXPECT_EQ(Dict::GetMaxTValue(QUOR::DICT_GOODS_UNIT), 6);
  EXPECT_EQ(Dict::GetSuitableItemValue(QUOR::DICT_GOODS_UNIT), 6);

  // An empty category: the first new entry gets order 1 when the caller adds 1.
  EXPECT_EQ(Dict::GetOrderValue(kEmptyCategory), 0);
  EXPECT_EQ(Dict::GetMaxTValue(kEmptyCategory), 0);
  EXPECT_EQ(Dict::GetSuitableItemValue(kEmptyCategory), 0);

  // Deleted entries do not count; negative highest values count as 0.
  Dict metre(kIdMetre);
  ASSERT_GT(metre.Delete(), 0);
  // With metre, value 6, deleted, the highest live unit value is 5.
  EXPECT_EQ(Dict::GetMaxTValue(QUOR::DICT_GOODS_UNIT), 5);
  // The category's only entry has value -4 and order -3, yet each result stays 0.
  ASSERT_GT(NewEntry(kEmptyCategory, "负", -4, -3), 0);
  EXPECT_EQ(Dict::GetOrderValue(kEmptyCategory), 0);
  EXPECT_EQ(Dict::GetMaxTValue(kEmptyCategory), 0);
  EXPECT_EQ(Dict::GetSuitableItemValue(kEmptyCategory), 0);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DictTest, SaveInsertsThenUpdates) {
  // Save on a fresh entry inserts it and gives it an id; a later Save on the loaded entry updates
  // that row and keeps its category.
  const int id = NewEntry(QUOR::DICT_IN_TYPE, "调拨入库", 4, 4);
  ASSERT_GT(id, 0);
  Dict loaded(id);
  EXPECT_EQ(loaded.GetWord(), "调拨入库");
  loaded.SetNote("仓库之间");
  EXPECT_TRUE(loaded.Save());
  EXPECT_EQ(Dict(id).GetNote(), "仓库之间");
  EXPECT_EQ(Dict(id).GetCategory(), QUOR::DICT_IN_TYPE);
}

TEST_F(DictTest, ArrayCopiesAddAndRemoveEntries) {
  std::vector<Dict> items;
  int count = 0;
  ASSERT_TRUE(Dict::GetItemList(QUOR::DICT_IN_TYPE, items, count));
  ASSERT_EQ(count, 3);

  Dict extra;
  extra.SetWord("调拨入库");
  extra.SetValue(4);
  // Appending puts the new entry in fourth place; the existing entries keep their ids.
  EXPECT_TRUE(Dict::AddToDictArray(items, count, extra));
  EXPECT_EQ(Words(items),
            (std::vector<std::string>{"采购入库", "退货入库", "其他入库", "调拨入库"}));
  EXPECT_EQ(items[1].GetId(), kIdReturnIn);
  EXPECT_EQ(items[3].GetValue(), 4);

  // With a count of 3, removing index 0 leaves only the two entries that followed it, so the
  // appended fourth entry is gone as well; the remaining entries keep their order values.
  EXPECT_TRUE(Dict::DelFromDictArray(items, 3, 0));
  EXPECT_EQ(Words(items), (std::vector<std::string>{"退货入库", "其他入库"}));
  EXPECT_EQ(items[0].GetOrder(), 2);

  // An index outside the array leaves it as it is.
  EXPECT_FALSE(Dict::DelFromDictArray(items, 2, 2));
  EXPECT_FALSE(Dict::DelFromDictArray(items, 2, -1));
  EXPECT_EQ(items.size(), 2u);
}

}  // namespace
