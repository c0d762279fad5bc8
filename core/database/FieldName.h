#pragma once

#include <string>
#include <vector>

namespace QUOR {

// The kind of value a catalogued column holds.
enum class FieldKind { Unknown, Integer, Float, Text, Date };

// The schema catalogue: for each catalogued table its column names in the order the table
// stores them, which is the value order of every entity. Table and column names are found
// without regard to letter case, as the database compares them.
class FieldName {
 public:
  static constexpr int m_TableCount = 13;
  static const char* const m_TableName[m_TableCount];

  FieldName();

  // Column i of the table; the empty text for a table outside the catalogue or an index
  // out of range.
  std::string GetFieldName(const std::string& table, int i) const;
  // The columns after id, joined by "," without blanks; empty for an unknown table.
  std::string GetFieldList(const std::string& table) const;
  // -1 when the table or the column is not found.
  int GetFieldIndex(const std::string& table, const std::string& column) const;
  // -1 for a table outside the catalogue.
  int GetFieldCount(const std::string& table) const;
  // The kind of column i of the table; Unknown for a table outside the catalogue or an
  // index out of range.
  FieldKind GetFieldKind(const std::string& table, int i) const;

 private:
  int TableIndex(const std::string& table) const;

  std::vector<std::string> m_Tables;
  std::vector<std::vector<std::string>> m_Fields;
};

}  // namespace QUOR
