/*
 * Reads single cells of the current row of a prepared SQLite statement, checking each column's
 * storage type first. Plain integer, number and text cells come straight from SQLite. Every other
 * cell falls back to Value, which goes through DataTable::ReadColumn with the column's DATETIME
 * flag and then through Convert.
 */
#include "RowCells.h"

#include <sqlite3.h>

#include <limits>

#include "Convert.h"
#include "DataTable.h"

namespace QUOR {

// The date flags are taken once here and are indexed by column number.
RowCells::RowCells(sqlite3_stmt* statement)
    : m_Statement(statement), m_DateColumns(DataTable::DateColumns(statement)) {}

Variant RowCells::Value(int column) const {
  return DataTable::ReadColumn(m_Statement, column, m_DateColumns[static_cast<size_t>(column)]);
}

// The common cells are read without a Variant; any other goes the result table's way, so
// that it gives the same value or the same failure.
int RowCells::Int32(int column) const {
  if (sqlite3_column_type(m_Statement, column) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(m_Statement, column);
    // A 64-bit value outside int's range is left to Convert::ToInt32, so it fails the way the
    // table's path does.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
      return static_cast<int>(value);
  }
  return Convert::ToInt32(Value(column));
}

double RowCells::Number(int column) const {
  switch (sqlite3_column_type(m_Statement, column)) {
    case SQLITE_FLOAT:
      return sqlite3_column_double(m_Statement, column);
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_column_int64(m_Statement, column));
    default:
      return Convert::ToDouble(Value(column));
  }
}

std::string RowCells::Text(int column) const {
  // Date columns skip this path so that their text goes through ReadColumn's date handling. The
  // byte count is read after the text pointer, so it measures that text.
  if (sqlite3_column_type(m_Statement, column) == SQLITE_TEXT &&
      !m_DateColumns[static_cast<size_t>(column)]) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
    return std::string(text ? text : "",
                       static_cast<size_t>(sqlite3_column_bytes(m_Statement, column)));
  }
  return Convert::ToString(Value(column));
}

void RowCells::ReadRow(DataRow& row) const { DataTable::ReadRow(m_Statement, m_DateColumns, row); }

}  // namespace QUOR
