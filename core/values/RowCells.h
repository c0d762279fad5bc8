#pragma once

#include <string>
#include <vector>

#include "DataTable.h"
#include "Variant.h"

struct sqlite3_stmt;

namespace QUOR {

// The cells of a statement's current row, read straight from the statement by the caller
// that needs them, with no table or row object in between: a list of millions of rows is
// read into the caller's own records. Each cell gives what the result table's path gives
// for it (DataTable::ReadColumn, then Convert), failures included.
class RowCells {
 public:
  explicit RowCells(sqlite3_stmt* statement);

  // The cell as the result table holds it.
  Variant Value(int column) const;
  // Convert::ToInt32 of the cell.
  int Int32(int column) const;
  // Convert::ToDouble of the cell.
  double Number(int column) const;
  // Convert::ToString of the cell.
  std::string Text(int column) const;
  // The whole row as the result table holds it.
  void ReadRow(DataRow& row) const;

 private:
  sqlite3_stmt* m_Statement;
  // For every column, whether it is declared DATETIME: the declared types of a statement do
  // not change between its rows.
  std::vector<bool> m_DateColumns;
};

}  // namespace QUOR
