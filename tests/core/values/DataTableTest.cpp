/*
 * Tests the result table filled from a SQLite statement: cell types and column names, an empty
 * result, that copies stay intact when the first table goes or is refilled, and that a step error
 * throws after keeping the rows already read. MemoryDb gives each test its own in-memory database
 * with two rows, the second mostly NULL.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "DataTable.h"
#include "DateTime.h"
#include "Exceptions.h"

using QUOR::DataTable;
using QUOR::Variant;

namespace {

// An in-memory database with a few typed rows.
class MemoryDb {
 public:
  MemoryDb() {
    // ":memory:" opens a database private to this connection that vanishes when it is closed.
    sqlite3_open(":memory:", &m_Db);
    Exec(
        "create table T_Company (id integer primary key, T_Name text, Price real, "
        "CreateDate DATETIME);"
        "insert into T_Company values (1, 'Acme', 2.5, '2024-01-31 23:59:30');"
        "insert into T_Company values (2, NULL, 4, NULL);");
  }
  ~MemoryDb() { sqlite3_close(m_Db); }
  // An ASSERT in a void helper returns only from the helper; the calling test goes on.
  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr), 0); }

  DataTable Query(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(m_Db, sql, -1, &stmt, nullptr), SQLITE_OK);
    DataTable table;
    // The statement is finalized right after filling, so the table must hold its own copies of the
    // values.
    table.FillData(stmt);
    sqlite3_finalize(stmt);
    return table;
  }
  sqlite3* Handle() { return m_Db; }

 private:
  sqlite3* m_Db = nullptr;
};

}  // namespace

TEST(DataTableFill, TypedCellsAndColumnNames) {
  MemoryDb db;
  DataTable t = db.Query("select id, T_Name as companyName, Price, CreateDate from T_Company");
  int rows = 0, cols = 0;
  // Returns the column count, and writes the row and column counts through the references.
  EXPECT_EQ(t.GetTableSize(rows, cols), 4);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(t.GetCell(0, 0).AsInt32(), 1);
  EXPECT_EQ(t.GetCell(0, "companyName").AsString(), "Acme");
  EXPECT_TRUE(t.GetCell(0, "CompanyName").IsNull());  // names match exactly
  EXPECT_EQ(t.GetColIndexByFieldName("Price"), 2);
  EXPECT_EQ(t.GetColIndexByFieldName("price"), -1);
  EXPECT_EQ(t.GetColulmnName(1), "companyName");
  // A column declared DATETIME gives Date cells, read here from stored text.
  EXPECT_EQ(t.GetCell(0, 3).Type(), QUOR::VarType::Date);
  EXPECT_EQ(QUOR::DateTime::ToCanonicalText(t.GetCell(0, 3).AsDate()), "2024-01-31 23:59:30");
  EXPECT_TRUE(t.GetCell(1, 1).IsNull());
  EXPECT_TRUE(t.GetCell(1, 3).IsNull());
  // The REAL 4 is shown as "4", with no fractional part.
  EXPECT_EQ(t.GetCell(1, 2).AsString(), "4");
}

TEST(DataTableFill, EmptyResult) {
  MemoryDb db;
  DataTable t = db.Query("select * from T_Company where id = 99");
  // ISNull is true for a table with no rows.
  EXPECT_TRUE(t.ISNull());
  int rows = -1, cols = -1;
  t.GetTableSize(rows, cols);
  EXPECT_EQ(rows, 0);
}

TEST(DataTableSharing, CopiesOutliveTheFirstTable) {
  MemoryDb db;
  DataTable copy;
  {
    auto first = std::make_unique<DataTable>(db.Query("select T_Name from T_Company order by id"));
    copy = *first;
    DataTable& self = *first;
    *first = self;  // self-assignment leaves it unchanged
    EXPECT_EQ(first->GetCell(0, 0).AsString(), "Acme");
  }
  // The copy must keep its rows after the first table is destroyed.
  EXPECT_EQ(copy.RowCount(), 2);
  EXPECT_EQ(copy.GetCell(0, 0).AsString(), "Acme");
}

TEST(DataTableSharing, RefillingDoesNotChangeCopies) {
  MemoryDb db;
  DataTable t = db.Query("select id from T_Company");
  DataTable copy = t;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.Handle(), "select 'other'", -1, &stmt, nullptr);
  // Refilling t gives it one new row; the copy made before must keep its two.
  t.FillData(stmt);
  sqlite3_finalize(stmt);
  EXPECT_EQ(t.GetCell(0, 0).AsString(), "other");
  EXPECT_EQ(copy.RowCount(), 2);
  EXPECT_EQ(copy.GetCell(0, 0).AsInt32(), 1);
}

TEST(DataTableFill, StepErrorThrowsWithRowsReadSoFar) {
  MemoryDb db;
  // abs() of the smallest integer overflows on the second row.
  db.Exec("create table N (v integer); insert into N values (1), (-9223372036854775808);");
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.Handle(), "select abs(v) from N order by rowid", -1, &stmt, nullptr);
  DataTable t;
  EXPECT_THROW(t.FillData(stmt), QUOR::EDatabaseError);
  sqlite3_finalize(stmt);
  // The first row, read before the error, stays in the table.
  EXPECT_EQ(t.RowCount(), 1);
}
