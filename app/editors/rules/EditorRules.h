#pragma once

#include <string>
#include <vector>

namespace QUOR {
class Dict;
}

// The rules that the editors, pickers and the settings window apply beyond showing their
// boxes. Free of any window code, so they are tested on their own.

// A whole number typed by the user: digits with an optional sign, blanks around allowed,
// within the range of int. False for anything else, decimals included.
bool ParseWholeNumber(const std::string& text, int& value);

// The number of days to keep the daily backups: a whole number of at least 1.
bool BackupDaysValid(const std::string& text);

// A password that the password cipher can give back as it was typed.
bool PasswordFits(const std::string& password);

// A checked category of the category picker, in tree order; the root has id -1.
struct CategoryChoice {
  int id = 0;
  std::string name;
};

// What the category picker shows and returns for its checked categories. A checked root
// stands for every category: it counts once and is the only choice returned.
struct CategorySummary {
  int count = 0;
  // Each counted name followed by ";".
  std::string names;
  // The counted ids in decimal, separated by ",".
  std::string ids;
};
CategorySummary SummariseCategories(const std::vector<CategoryChoice>& checked);

// Moves the dictionary entry at `from` to the neighbouring place `to` of a category's entry
// list: the two entries exchange their places (number and order) in the database, and in
// the list their id, category, word and note, so that number and order stay with the
// position. False, with nothing changed, when either index is outside the list.
bool MoveDictEntry(std::vector<QUOR::Dict>& entries, int from, int to);
