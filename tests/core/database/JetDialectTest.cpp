/*
 * Table-driven checks that JetDialect::Rewrite turns Jet-style SQL into the SQLite form: bracketed
 * derived tables, IsNull calls, #date# literals, @@IDENTITY, qualified SET targets, transaction
 * wrappers, and CREATE or ALTER TABLE column types. Each RewriteCase pairs an input with the exact
 * text expected back. The parameterized suite runs one test per case, with test names supplied by
 * vtest::CaseName. Several cases put the same constructs inside single- or double-quoted literals
 * to pin down that quoted text is never rewritten.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "JetDialect.h"

namespace {

// One row of the table. name labels the case, jet is the input, and sqlite is the exact string
// Rewrite must return, compared as a whole.
struct RewriteCase {
  const char* name;
  const char* jet;
  const char* sqlite;
};

// gtest finds this overload through argument-dependent lookup, so a failing case prints its name
// instead of the raw bytes of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

// Worked examples from the rows below. #2024-3-5 8:9# is padded to '2024-03-05 08:09:00', with the
// missing seconds filled as zeros. A date-only value gets 00:00:00, and #abc# is no date, so it
// stays. In isnull (sum(a), 'x'), the whole parenthesised group, comma included, becomes the
// operand. A multi-column ADD is split into one ALTER statement per column, and the trailing
// semicolon is dropped. Widening a column to memo becomes the do-nothing statement SELECT NULL
// WHERE 0.
const RewriteCase kCases[] = {
    {"derived table", "select * from [select id from T_User]. AS X where X.id=1",
     "select * from (select id from T_User) AS X where X.id=1"},
    {"nested derived tables", "select * from [select * from [select 1 AS a]. AS Y]. AS X",
     "select * from (select * from (select 1 AS a) AS Y) AS X"},
    {"bracketed name stays", "select [T_Name] from T_User", "select [T_Name] from T_User"},
    {"IsNull", "select IIF(IsNull(C.ICount),0,C.ICount) from C",
     "select IIF(((C.ICount) IS NULL),0,C.ICount) from C"},
    {"IsNull of an expression with a call", "where isnull (sum(a), 'x')",
     "where ((sum(a), 'x') IS NULL)"},
    {"IsNull with a literal parenthesis", "IsNull(')')", "((')') IS NULL)"},
    {"full date", "CreateDate >= #2024-03-05 08:09:10#", "CreateDate >= '2024-03-05 08:09:10'"},
    {"unpadded date and time", "#2024-3-5 8:9#", "'2024-03-05 08:09:00'"},
    {"date only", "d < #2024-1-5#", "d < '2024-01-05 00:00:00'"},
    {"not a date", "#abc#", "#abc#"},
    {"identity", "SELECT @@IDENTITY AS LastInsertID;",
     "SELECT last_insert_rowid() AS LastInsertID;"},
    {"identity in lower case", "select @@identity", "select last_insert_rowid()"},
    {"qualified set target",
     "update T_DocumentList set T_DocumentList.Deleted=1 where T_DocumentList.idDepotDoc =7",
     "update T_DocumentList set Deleted=1 where T_DocumentList.idDepotDoc =7"},
    {"every assignment", "update A set A.x = B.y, A.z=IIF(B.q = 1, 2, 3) where A.id = B.id",
     "update A set x = B.y, z=IIF(B.q = 1, 2, 3) where A.id = B.id"},
    {"unqualified target", "update T set x=1", "update T set x=1"},
    {"transaction wrapper",
     "BEGIN TRAN ;\nupdate T set x=1;\nCOMMIT TRAN ;\nIF @@error <> 0  ROLLBACK TRAN ",
     "SAVEPOINT vantry_tran ;\nupdate T set x=1;\nRELEASE vantry_tran ;\n "},
    {"literal with a date and a call", "where T_Name = 'IsNull(x) #2024-01-01# @@IDENTITY'",
     "where T_Name = 'IsNull(x) #2024-01-01# @@IDENTITY'"},
    {"doubled quote stays inside", "where a = 'it''s #2024-01-01#' and b = #2024-1-1#",
     "where a = 'it''s #2024-01-01#' and b = '2024-01-01 00:00:00'"},
    {"double-quoted literal", "where a = \"[select 1]. AS x\"", "where a = \"[select 1]. AS x\""},
    {"set keyword inside a literal", "select 'set A.x = 1' from T", "select 'set A.x = 1' from T"},
    {"word containing isnull", "select myisnull(a)", "select myisnull(a)"},
    {"create if not exists", "CREATE TABLE IF NOT EXISTS t(a)", "CREATE TABLE IF NOT EXISTS t(a)"},
    {"auto-numbered key and Jet types",
     "CREATE TABLE T_X ( id AUTOINCREMENT (1, 1) PRIMARY KEY, T_Name varchar(80), "
     "n FLOAT, d datetime, Deleted Integer)",
     "CREATE TABLE T_X (id INTEGER PRIMARY KEY AUTOINCREMENT, T_Name TEXT COLLATE NOCASE, "
     "n REAL, d DATETIME, Deleted INTEGER)"},
    {"unknown type and constraint stay", "create table t (a blob NOT NULL, UNIQUE (a))",
     "create table t (a blob NOT NULL, UNIQUE (a))"},
    {"one added column", "ALTER TABLE T_Storage ADD COLUMN Deleted INTEGER",
     "ALTER TABLE T_Storage ADD COLUMN Deleted INTEGER"},
    {"memo column", "ALTER TABLE T_Company ADD COLUMN Info memo",
     "ALTER TABLE T_Company ADD COLUMN Info TEXT COLLATE NOCASE"},
    {"several added columns", "ALTER TABLE T ADD a varchar(50), b Float,c varchar(100);",
     "ALTER TABLE T ADD COLUMN a TEXT COLLATE NOCASE; ALTER TABLE T ADD COLUMN b REAL; "
     "ALTER TABLE T ADD COLUMN c TEXT COLLATE NOCASE"},
    {"added column with a default literal", "alter table T add a varchar(5) DEFAULT 'x,y'",
     "ALTER TABLE T ADD COLUMN a TEXT COLLATE NOCASE DEFAULT 'x,y'"},
    {"column widened to memo", "ALTER TABLE T_SysConfig ALTER COLUMN T_KeyValue memo",
     "SELECT NULL WHERE 0"},
    {"other column change stays", "ALTER TABLE T ALTER COLUMN p [decimal](28, 15)",
     "ALTER TABLE T ALTER COLUMN p [decimal](28, 15)"},
};

// Carries only the parameter type; there is no setup of its own.
class JetDialectTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(JetDialectTest, RewritesOutsideLiteralsOnly) {
  // The whole string is compared, so spacing matters too. For example, the CREATE TABLE case
  // expects the space after '(' removed, and the transaction case keeps a lone trailing space.
  EXPECT_EQ(QUOR::JetDialect::Rewrite(GetParam().jet), GetParam().sqlite);
}

// ValuesIn takes the element count from the array's type, so a row added to kCases becomes a new
// test with no other change.
INSTANTIATE_TEST_SUITE_P(Cases, JetDialectTest, testing::ValuesIn(kCases), vtest::CaseName());

}  // namespace
