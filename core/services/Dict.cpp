/*
 * Keeps the rows of T_Dict: each Dict is one entry, read and written through Entity and numbered
 * statements. The whole table is also cached in g.m_DictTable, for lookups of a word by id and of
 * an id by word. CachedDictionary fills that cache on first use and LoadDictToMemory refreshes it.
 * The array helpers rebuild vectors from field-by-field copies.
 */
#include "Dict.h"

#include <algorithm>

#include "CacheLookup.h"
#include "Convert.h"
#include "TGlobal.h"

namespace QUOR {
namespace {

const char kTable[] = "T_Dict";
// Numbers of the statements that QueryList, Execute and ExecuteScalar run.
constexpr int kSqlAllEntries = 11;
constexpr int kSqlCategoryEntries = 22;
constexpr int kSqlMaxOrder = 105;
constexpr int kSqlSetOrder = 106;
constexpr int kSqlSuitableValue = 111;
constexpr int kSqlMaxValue = 117;

// Readers work on their own copy of the cache: a reload on another thread replaces the
// table of g as a whole and never changes the rows a copy shares. An empty cache is filled
// here, unless a reload filled it while the entries were read.
DataTable CachedDictionary() {
  const DataTable cached = g.m_DictTable.Get();
  if (!cached.ISNull()) return cached;
  const DataTable read = Dict().QueryList(kSqlAllEntries);
  // When SetIfNull reports that another thread filled the cache meanwhile, the cached table is
  // returned and this read is dropped, so the caller sees the cached table.
  return g.m_DictTable.SetIfNull(read) ? read : g.m_DictTable.Get();
}

// Negative results become 0, e.g. -1 gives 0.
int NonNegative(const Variant& value) { return std::max(Convert::ToInt32(value), 0); }

}  // namespace

Dict::Dict() : Entity(kTable, -1) {}

Dict::Dict(int id) : Entity(kTable, id) {}

Dict::~Dict() = default;

// An id of -1, as the default constructor sets, marks an unsaved entry, which is inserted; any
// other id is updated. True only when the call reports more than zero rows.
bool Dict::Save() { return (id() == -1 ? Insert() : Update()) > 0; }

std::string Dict::GetWord() const { return Convert::ToString((*this)["T_Word"]); }
std::string Dict::GetWords() const { return GetWord(); }
void Dict::SetWord(const std::string& word) { (*this)["T_Word"] = word; }
std::string Dict::GetNote() const { return Convert::ToString((*this)["T_Note"]); }
void Dict::SetNote(const std::string& note) { (*this)["T_Note"] = note; }
int Dict::GetValue() const { return Convert::ToInt32((*this)["T_Value"]); }
void Dict::SetValue(int value) { (*this)["T_Value"] = value; }
int Dict::GetId() const { return Convert::ToInt32((*this)["id"]); }
void Dict::SetId(int id) { (*this)["id"] = id; }
int Dict::GetCategory() const { return Convert::ToInt32((*this)["Category"]); }
void Dict::SetCategory(int category) { (*this)["Category"] = category; }
int Dict::GetOrder() const { return Convert::ToInt32((*this)["T_Order"]); }
void Dict::SetOrder(int order) { (*this)["T_Order"] = order; }

bool Dict::LoadDictToMemory() {
  // Built completely before it replaces the cache, so a reader never sees half a table.
  const DataTable table = Dict().QueryList(kSqlAllEntries);
  g.m_DictTable.Set(table);
  // A null read is stored too, which empties the cache, so the next lookup through
  // CachedDictionary reads the table again.
  return !table.ISNull();
}

std::string Dict::GetWord(int id) {
  const DataTable table = CachedDictionary();
  // The id is matched as text; a missing id gives an empty word.
  const int row = CacheLookup::FindRow(table, "id", std::to_string(id));
  return row < 0 ? "" : Convert::ToString(table.GetCell(row, "T_Word"));
}

int Dict::GetID(const std::string& word) {
  const DataTable table = CachedDictionary();
  const int row = CacheLookup::FindRow(table, "T_Word", word);
  // -1 when no cached entry has that word.
  return row < 0 ? -1 : Convert::ToInt32(table.GetCell(row, "id"));
}

bool Dict::GetItemList(TDICT_CATEGORY category, std::vector<Dict>& items, int& count) {
  items.clear();
  count = 0;
  const DataTable table = Dict().QueryList(kSqlCategoryEntries, {static_cast<int>(category)});
  // When the query gives no table, the result is false, with items empty and count 0.
  if (table.ISNull()) return false;
  for (int row = 0; row < table.RowCount(); ++row) {
    Dict entry;
    entry.SetId(Convert::ToInt32(table.GetCell(row, "id")));
    entry.SetCategory(Convert::ToInt32(table.GetCell(row, "Category")));
    entry.SetValue(Convert::ToInt32(table.GetCell(row, "T_Value")));
    entry.SetWord(Convert::ToString(table.GetCell(row, "T_Word")));
    entry.SetNote(Convert::ToString(table.GetCell(row, "T_Note")));
    entry.SetOrder(Convert::ToInt32(table.GetCell(row, "T_Order")));
    items.push_back(entry);
  }
  count = static_cast<int>(items.size());
  return true;
}

// Only the six fields set here are carried over, id included.
Dict Dict::CopyOf(const Dict& source) {
  Dict copy;
  copy.SetWord(source.GetWord());
  copy.SetNote(source.GetNote());
  copy.SetValue(source.GetValue());
  copy.SetId(source.GetId());
  copy.SetCategory(source.GetCategory());
  copy.SetOrder(source.GetOrder());
  return copy;
}

// Only the first count items are kept, with count clamped between 0 and the vector's size. For
// example, 5 items with count 3 give 4: three copies and the new entry.
bool Dict::AddToDictArray(std::vector<Dict>& items, int count, Dict entry) {
  const size_t kept = std::min(items.size(), static_cast<size_t>(std::max(count, 0)));
  std::vector<Dict> result;
  for (size_t i = 0; i < kept; ++i) result.push_back(CopyOf(items[i]));
  result.push_back(CopyOf(entry));
  items = std::move(result);
  return true;
}

bool Dict::DelFromDictArray(std::vector<Dict>& items, int count, int index) {
  const size_t kept = std::min(items.size(), static_cast<size_t>(std::max(count, 0)));
  // The index must fall among the kept items. With count 3, index 3 fails and leaves items as they
  // were, while index 1 keeps items 0 and 2.
  if (index < 0 || static_cast<size_t>(index) >= kept) return false;
  std::vector<Dict> result;
  for (size_t i = 0; i < kept; ++i) {
    if (i != static_cast<size_t>(index)) result.push_back(CopyOf(items[i]));
  }
  items = std::move(result);
  return true;
}

void Dict::UpdateDictOrder(int id1, int value1, int order1, int id2, int value2, int order2) {
  Dict door;
  // The parameters go in the order order, value, id, and the first row is set before the second.
  door.Execute(kSqlSetOrder, {order1, value1, id1});
  door.Execute(kSqlSetOrder, {order2, value2, id2});
}

int Dict::HighestOf(int n, int category) {
  return NonNegative(Dict().ExecuteScalar(n, {category}));
}

int Dict::GetOrderValue(int category) { return HighestOf(kSqlMaxOrder, category); }

int Dict::GetMaxTValue(int category) { return HighestOf(kSqlMaxValue, category); }

int Dict::GetSuitableItemValue(int category) {
  const DataTable table = Dict().QueryList(kSqlSuitableValue, {category});
  // 1 when the query gives no table; otherwise the first cell, clamped at 0.
  if (table.ISNull()) return 1;
  return NonNegative(table.GetCell(0, 0));
}

}  // namespace QUOR
