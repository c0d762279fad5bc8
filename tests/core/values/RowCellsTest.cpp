/*
 * Compares reading cells straight from a stepped SQLite statement through RowCells with reading
 * the same cells from a filled DataTable through Convert. The fixture stores every value of kCells
 * in its own row, once in a DATETIME column and once in an untyped column, with n keeping the
 * insert order. Outcome turns each read into text, the message of a failure included, so values
 * and failures must match alike.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Convert.h"
#include "DataTable.h"
#include "Exceptions.h"
#include "RowCells.h"

using QUOR::Convert;
using QUOR::DataTable;
using QUOR::RowCells;

namespace {

// Every kind of cell SQLite may give, each once in a column declared DATETIME and once in a
// column without a declared type.
const char* const kCells[] = {
    "NULL",         "0",
    "-1",           "2147483647",
    "-2147483648",  "2147483648",
    "-2147483649",  "9223372036854775807",
    "3.0",          "2.5",
    "-0.5",         "1e20",
    "''",           "'abc'",
    "'42'",         "' 7'",
    "'-12'",        "'1.5'",
    "'中文名称'",   "'2024-01-31 23:59:30'",
    "'2024-02-30'", "'2024-01-31 00:00:00'",
    "'2024-01-31'", "'2024-1-5 7:05:09'",
    "x'414243'",    "x''",
};

// What a reading gives: its value as text, or the failure.
template <typename Read>
std::string Outcome(Read read) {
  // Only QUOR::Exception is caught; any other exception still fails the test.
  try {
    // The lambda's return type chooses how the value is written.
    if constexpr (std::is_same_v<decltype(read()), int>) {
      return "int " + std::to_string(read());
    } else if constexpr (std::is_same_v<decltype(read()), double>) {
      char text[32];
      // %.17g prints enough digits to tell any two doubles apart.
      std::snprintf(text, sizeof text, "%.17g", read());
      return std::string("double ") + text;
    } else {
      return "text '" + read() + "'";
    }
  } catch (const QUOR::Exception& e) {
    return std::string("fails: ") + e.what();
  }
}

// Ordered by n, so row i of the result holds kCells[i].
constexpr char kSelect[] = "select CreateDate, Cell from T order by n";

}  // namespace

class OddCells : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &m_Db), SQLITE_OK);
    Exec("create table T (n integer, CreateDate DATETIME, Cell)");
    int n = 0;
    for (const char* cell : kCells)
      Exec("insert into T values (" + std::to_string(n++) + ", " + cell + ", " + cell + ")");
  }
  void TearDown() override { sqlite3_close(m_Db); }
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr), SQLITE_OK);
    return statement;
  }
  sqlite3* m_Db = nullptr;
};

// The cells read straight from the statement give what the result table's cells give
// through Convert, for every column type and declared type, failures included.
TEST_F(OddCells, ReadStraightAsTheResultTableReads) {
  sqlite3_stmt* statement = Prepare(kSelect);
  DataTable table;
  ASSERT_TRUE(table.FillData(statement));
  sqlite3_finalize(statement);
  // Every entry of kCells became one row.
  ASSERT_EQ(table.RowCount(), static_cast<int>(std::size(kCells)));

  statement = Prepare(kSelect);
  // Made once on the statement before stepping, then read after each step, so it reads whichever
  // row the statement is on.
  const RowCells cells(statement);
  for (int row = 0; sqlite3_step(statement) == SQLITE_ROW; ++row) {
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(std::string(kCells[row]) + (column == 0 ? " as DATETIME" : " untyped"));
      const QUOR::Variant old = table.GetCell(row, column);
      EXPECT_EQ(cells.Value(column).Type(), old.Type());
      EXPECT_EQ(Outcome([&] { return cells.Value(column).AsString(); }),
                Outcome([&] { return old.AsString(); }));
      EXPECT_EQ(Outcome([&] { return cells.Int32(column); }),
                Outcome([&] { return Convert::ToInt32(old); }));
      EXPECT_EQ(Outcome([&] { return cells.Number(column); }),
                Outcome([&] { return Convert::ToDouble(old); }));
      EXPECT_EQ(Outcome([&] { return cells.Text(column); }),
                Outcome([&] { return Convert::ToString(old); }));
    }
  }
  sqlite3_finalize(statement);
}
