/*
 * Reads SQLite query results into a row store shared by copies. FillData collects the column names
 * and decides once per statement which columns are declared DATETIME or DATE. It then steps the
 * statement and reads each row through ReadRow and ReadColumn. Date text that parses becomes a
 * date Variant; any other text stays text. Readers only index the shared storage, and FillData
 * swaps in a new storage instead of changing the old one.
 */
#include "DataTable.h"

#include <sqlite3.h>

#include <cstring>

#include "DateTime.h"
#include "Exceptions.h"

namespace QUOR {
namespace {

bool IsDateTimeDecl(const char* decl) {
  // The comparison ignores case but must match exactly: "datetime" matches, while "DATETIME(3)"
  // does not. A null declared type, as for an expression column, does not match either.
  return decl != nullptr && (strcasecmp(decl, "DATETIME") == 0 || strcasecmp(decl, "DATE") == 0);
}

}  // namespace

DataTable::DataTable() : m_Storage(std::make_shared<Storage>()) {}

Variant DataTable::ReadColumn(sqlite3_stmt* statement, int column) {
  return ReadColumn(statement, column, IsDateTimeDecl(sqlite3_column_decltype(statement, column)));
}

Variant DataTable::ReadColumn(sqlite3_stmt* statement, int column, bool dateColumn) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return Variant(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return Variant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
      return Variant::Null();
    default: {
      // The text is fetched before its byte count, the order SQLite needs for the count to
      // describe this text form. The copy goes by length, so embedded NULs are kept.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      const int size = sqlite3_column_bytes(statement, column);
      std::string value(text ? text : "", static_cast<size_t>(size));
      if (dateColumn) {
        // Text that does not parse as a date stays text, so "n/a" in a DATETIME column comes back
        // as "n/a".
        if (auto date = DateTime::Parse(value)) return Variant::FromDate(*date);
      }
      return Variant(std::move(value));
    }
  }
}

std::vector<bool> DataTable::DateColumns(sqlite3_stmt* statement) {
  std::vector<bool> dates;
  const int columns = sqlite3_column_count(statement);
  for (int c = 0; c < columns; ++c)
    dates.push_back(IsDateTimeDecl(sqlite3_column_decltype(statement, c)));
  return dates;
}

void DataTable::ReadRow(sqlite3_stmt* statement, const std::vector<bool>& dateColumns,
                        DataRow& row) {
  // Resizing to the column count lets the caller reuse one row across steps.
  row.resize(dateColumns.size());
  for (size_t c = 0; c < dateColumns.size(); ++c)
    row[c] = ReadColumn(statement, static_cast<int>(c), dateColumns[c]);
}

bool DataTable::FillData(sqlite3_stmt* statement) {
  // A fresh storage: tables that shared the old one keep seeing it unchanged.
  auto storage = std::make_shared<Storage>();
  const int columns = sqlite3_column_count(statement);
  for (int c = 0; c < columns; ++c) {
    const char* name = sqlite3_column_name(statement, c);
    storage->columnNames.emplace_back(name ? name : "");
  }
  // The new storage is made current before stepping, so the column names are there even with no
  // rows, and rows read before a failing step stay.
  m_Storage = storage;
  const std::vector<bool> dateColumns = DateColumns(statement);
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3* db = sqlite3_db_handle(statement);
      // The connection's message names the actual problem; sqlite3_errstr only gives the generic
      // text for the code.
      throw EDatabaseError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    DataRow row;
    ReadRow(statement, dateColumns, row);
    storage->rows.push_back(std::move(row));
  }
  return !storage->rows.empty();
}

DataTable DataTable::FromRows(std::vector<std::string> columnNames, std::vector<DataRow> rows) {
  DataTable table;
  table.m_Storage->columnNames = std::move(columnNames);
  table.m_Storage->rows = std::move(rows);
  return table;
}

Variant DataTable::GetCell(int row, int column) const {
  // at() throws std::out_of_range for a row or column outside the table.
  return m_Storage->rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

Variant DataTable::GetCell(int row, const std::string& columnName) const {
  const int column = GetColIndexByFieldName(columnName);
  // An unknown name gives Null instead of an exception, unlike the index form.
  if (column < 0) return Variant::Null();
  return GetCell(row, column);
}

int DataTable::GetColIndexByFieldName(const std::string& columnName) const {
  const auto& names = m_Storage->columnNames;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == columnName) return static_cast<int>(i);
  return -1;
}

std::string DataTable::GetColulmnName(int column) const {
  return m_Storage->columnNames.at(static_cast<size_t>(column));
}

int DataTable::GetTableSize(int& rows, int& columns) const {
  rows = RowCount();
  columns = ColumnCount();
  // Returns the column count, which ColumnCount makes 0 when there are no rows.
  return columns;
}

const std::vector<DataRow>& DataTable::GetTableArray(int& rows, int& columns) const {
  GetTableSize(rows, columns);
  return m_Storage->rows;
}

bool DataTable::ISNull() const { return m_Storage->rows.empty(); }

int DataTable::RowCount() const { return static_cast<int>(m_Storage->rows.size()); }

int DataTable::ColumnCount() const {
  // A table without rows reports no columns: an empty result has no shape to report.
  return m_Storage->rows.empty() ? 0 : static_cast<int>(m_Storage->columnNames.size());
}

}  // namespace QUOR
