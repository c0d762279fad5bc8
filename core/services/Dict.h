#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Entity.h"

namespace QUOR {

// The word lists of T_Dict, by the number in its Category column.
enum TDICT_CATEGORY : int16_t {
  DICT_CATEGORIES = 0,  // the list of categories: T_Value is a category number
  DICT_GOODS_UNIT = 1,
  DICT_IN_TYPE = 2,
  DICT_OUT_TYPE = 3,
  DICT_AGENT_WORD = 900,  // the words of the keyboard type-ahead list
};

// A row of T_Dict, and the dictionary as a whole: the cache in g for lookups of a word by
// id and an id by word, and a category's entries as a list for the windows that edit them.
class Dict : public Entity {
 public:
  // A new row.
  Dict();
  // Loads the entry with that id.
  explicit Dict(int id);
  Dict(const Dict& other) = default;
  Dict& operator=(const Dict& other) = default;
  ~Dict() override;

  // Inserts a new entry (id -1), else updates it; true when a row was written.
  bool Save();

  std::string GetWord() const;
  std::string GetWords() const;
  void SetWord(const std::string& word);
  std::string GetNote() const;
  void SetNote(const std::string& note);
  // The integer getters give 0 for Null.
  int GetValue() const;
  void SetValue(int value);
  int GetId() const;
  void SetId(int id);
  int GetCategory() const;
  void SetCategory(int category);
  int GetOrder() const;
  void SetOrder(int order);

  // The live entries, by category and order, into the cache of g; true when there are any.
  static bool LoadDictToMemory();
  // From the cache, loaded first when it is empty: the empty text when no entry has the id.
  static std::string GetWord(int id);
  // From the cache, loaded first when it is empty: -1 when no entry has exactly that word.
  static int GetID(const std::string& word);

  // The category's live entries in order, read from the database. The list passed in is
  // emptied first; false, with an empty list and count, when the category has none.
  static bool GetItemList(TDICT_CATEGORY category, std::vector<Dict>& items, int& count);
  // The first `count` entries and a copy of the entry last.
  static bool AddToDictArray(std::vector<Dict>& items, int count, Dict entry);
  // The first `count` entries without the one at index; false, with the list unchanged,
  // when index is not one of them.
  static bool DelFromDictArray(std::vector<Dict>& items, int count, int index);
  // Gives entry id1 order1 and value1, and entry id2 order2 and value2: swaps two places.
  static void UpdateDictOrder(int id1, int value1, int order1, int id2, int value2, int order2);
  // The highest order of the category's live entries; 0 when none or negative.
  static int GetOrderValue(int category);
  // The highest value of the category's live entries; 0 when none or negative.
  static int GetMaxTValue(int category);
  // 1 when the query gives no row, 0 when the highest value is Null or negative, else it.
  static int GetSuitableItemValue(int category);

 private:
  // A new row holding the source's word, note, value, id, category and order.
  static Dict CopyOf(const Dict& source);
  // The category's highest value of a column by statement n; 0 when none or negative.
  static int HighestOf(int n, int category);
};

}  // namespace QUOR
