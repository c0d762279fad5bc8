/*
 * Implements the window-free editor rules. A number parser for typed text underlies the
 * backup-days check, and a size limit taken from the password cipher underlies the password check.
 * The file also summarises the checked categories and swaps two dictionary entries in both the
 * database and the list.
 */
#include "editors/rules/EditorRules.h"

#include <charconv>

#include "Dict.h"
#include "TDepotCiph.h"
#include "TextUtil.h"

bool ParseWholeNumber(const std::string& text, int& value) {
  std::string s = QUOR::TextUtil::Trim(text);
  // Only one leading '+' is dropped, because from_chars accepts '-' but not '+'. For example, "
  // +12 " becomes "12", which parses to 12; "+" alone becomes empty and fails.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  int parsed = 0;
  // from_chars takes no locale: the same digits everywhere; it also refuses overflow.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  // The whole text must be consumed, so "12a" and "1.5" fail, and value keeps its old content.
  if (error != std::errc() || end != s.data() + s.size()) return false;
  value = parsed;
  return true;
}

bool BackupDaysValid(const std::string& text) {
  int days = 0;
  // "0" and "-3" fail; " 7 " passes.
  return ParseWholeNumber(text, days) && days >= 1;
}

bool PasswordFits(const std::string& password) {
  return password.size() <= TDepotCiph::kMaxPlainBytes;
}

CategorySummary SummariseCategories(const std::vector<CategoryChoice>& checked) {
  CategorySummary summary;
  summary.count = static_cast<int>(checked.size());
  // A checked root first in the list cuts the count to 1. For example, [{-1,"All"},{3,"A"}] gives
  // count 1, names "All;" and ids "-1".
  if (!checked.empty() && checked.front().id == -1) summary.count = 1;
  for (int i = 0; i < summary.count; ++i) {
    const CategoryChoice& choice = checked[static_cast<size_t>(i)];
    summary.names += choice.name + ";";
    if (i > 0) summary.ids += ",";
    summary.ids += std::to_string(choice.id);
  }
  return summary;
}

bool MoveDictEntry(std::vector<QUOR::Dict>& entries, int from, int to) {
  const int size = static_cast<int>(entries.size());
  if (from < 0 || to < 0 || from >= size || to >= size || from == to) return false;
  QUOR::Dict& a = entries[static_cast<size_t>(from)];
  QUOR::Dict& b = entries[static_cast<size_t>(to)];
  // The database swap comes first: entry a takes b's value and order, and b takes a's. Value and
  // order are not exchanged in the list below, so they stay with the position.
  QUOR::Dict::UpdateDictOrder(a.GetId(), b.GetValue(), b.GetOrder(), b.GetId(), a.GetValue(),
                              a.GetOrder());
  const int id = a.GetId();
  const int category = a.GetCategory();
  const std::string word = a.GetWord();
  const std::string note = a.GetNote();
  a.SetId(b.GetId());
  a.SetCategory(b.GetCategory());
  a.SetWord(b.GetWord());
  a.SetNote(b.GetNote());
  b.SetId(id);
  b.SetCategory(category);
  b.SetWord(word);
  b.SetNote(note);
  return true;
}
