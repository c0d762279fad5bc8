#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Variant.h"

struct sqlite3_stmt;

namespace QUOR {

using DataRow = std::vector<Variant>;

// The in-memory result of a query. Copies share one storage, which is never changed after
// it has been filled, so returning and assigning tables is cheap and a copy handed to
// another thread stays valid.
class DataTable {
 public:
  DataTable();

  // Steps a prepared statement to its end and keeps every row. Returns false, with no
  // rows, when the statement yields none. A database error while stepping throws
  // EDatabaseError; the table then holds the rows read so far.
  bool FillData(sqlite3_stmt* statement);
  // Builds a table from rows already read (used by tests and by callers that compose results).
  static DataTable FromRows(std::vector<std::string> columnNames, std::vector<DataRow> rows);

  Variant GetCell(int row, int column) const;
  // Null when no column has exactly that name (letter case included).
  Variant GetCell(int row, const std::string& columnName) const;
  int GetColIndexByFieldName(const std::string& columnName) const;
  std::string GetColulmnName(int column) const;
  int GetTableSize(int& rows, int& columns) const;
  const std::vector<DataRow>& GetTableArray(int& rows, int& columns) const;
  bool ISNull() const;

  int RowCount() const;
  int ColumnCount() const;

  // Reads one column of the statement's current row. Columns declared DATETIME whose text
  // is a date come back as date Variants.
  static Variant ReadColumn(sqlite3_stmt* statement, int column);
  // The same with the column's declared type looked up beforehand (DateColumns): a
  // statement's declared types do not change between its rows.
  static Variant ReadColumn(sqlite3_stmt* statement, int column, bool dateColumn);
  // For every column of the statement, whether it is declared DATETIME (or DATE).
  static std::vector<bool> DateColumns(sqlite3_stmt* statement);
  // Reads the statement's current row into `row`, one value per column.
  static void ReadRow(sqlite3_stmt* statement, const std::vector<bool>& dateColumns, DataRow& row);

 private:
  struct Storage {
    std::vector<DataRow> rows;
    std::vector<std::string> columnNames;
  };
  std::shared_ptr<Storage> m_Storage;
};

}  // namespace QUOR
