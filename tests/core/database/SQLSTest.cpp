/*
 * Tests SQLS, the numbered table of statement templates, and checks that its texts run on a fresh
 * test database. SqlString(n) returns the template, and SqlString(n, args) fills its %s and %d
 * placeholders from typed arguments. A mismatch between placeholders and arguments raises one
 * error box, counted through ErrorCapture, and gives the empty text.
 */
#include <gtest/gtest.h>

#include "DBAccess.h"
#include "ErrorCapture.h"
#include "SQLS.h"
#include "TestDatabase.h"

namespace {

using QUOR::SQLS;
using QUOR::TVarRecs;

TEST(SQLSTest, NumbersWithoutTextGiveTheEmptyText) {
  const SQLS sqls;
  // Numbers with no statement, including ones outside the table such as -1 and 200, give the empty
  // text.
  for (int n : {65, 99, 142, 199, -1, 200}) EXPECT_EQ(sqls.SqlString(n), "") << n;
}

TEST(SQLSTest, FormatsWithTypedArgumentsAndIgnoresSurplusOnes) {
  const SQLS sqls;
  EXPECT_EQ(sqls.SqlString(0), "select * from %s where id= %d ");
  // The third argument has no placeholder and is dropped.
  EXPECT_EQ(sqls.SqlString(0, {"T_User", 3, "surplus"}), "select * from T_User where id= 3 ");
  EXPECT_EQ(sqls.SqlString(106, {1, 2, 3}), "update T_Dict set T_Order=1 ,T_Value=2 where id=3 ");
}

TEST(SQLSTest, FormatErrorShowsOneBoxAndGivesTheEmptyText) {
  vtest::ErrorCapture errors;
  const SQLS sqls;
  // Template 3 gets one argument too few here, and template 0 then gets an int for its %s. Each
  // mismatch adds exactly one box.
  EXPECT_EQ(sqls.SqlString(3, {"T_User", "x=1"}), "");
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(sqls.SqlString(0, {3, "T_User"}), "");
  EXPECT_EQ(errors.Count(), 2);
}

// Every statement the core runs, with arguments of the kind its callers pass, runs on a
// fresh database without an error.
TEST(SQLSTest, CoreStatementsRunOnAFreshDatabase) {
  vtest::TestDatabase database(
      "insert into T_EntityLocker (iduser, t_tablename, t_identity, timelocked, lockedreason) "
      "values (1, 'T_User', 1, '2006-03-27', 1);");
  vtest::ErrorCapture errors;
  QUOR::DBAccess db;
  const struct {
    int n;
    TVarRecs args;
    int rows;  // rows returned or touched
  } cases[] = {
      {0, {"T_User", 1}, 1},
      {2, {"T_Category", "T_Name,idparent", "'c',0"}, 1},
      {3, {"T_Category", "T_Level=2", 1}, 1},
      {4, {"T_Category", 1}, 1},
      {5, {}, 1},
      {6, {}, 1},
      {8, {"T_User", 1}, 1},
      {9, {2, "T_User", 1, "2006-03-27", 1}, 1},
      {10, {2, "T_User", 1}, 1},
      {7, {1}, 1},
      {11, {}, 20},
      {22, {1}, 6},
      {28, {"DBVersion"}, 1},
      {29, {"GoodsID.Global"}, 1},
      {30, {"GoodsID.Global"}, 1},
      {40, {"2024-02-02", "LastStartup"}, 1},
      {49, {"T_Category", 1}, 1},
      {105, {2}, 1},
      {106, {5, 5, 1}, 1},
      {111, {3}, 1},
      {117, {900}, 1},
      {129, {"admin"}, 1},
  };
  // Cases run in order on the same database, so each sees the rows that earlier ones inserted,
  // changed or deleted. Reordering them can change the expected counts.
  for (const auto& c : cases) {
    const std::string text = db.Statements().SqlString(c.n, c.args);
    ASSERT_FALSE(text.empty()) << c.n;
    // A text starting with all-lower or all-upper select is run as a query and its row count
    // checked. Anything else goes through Exec, whose return is compared as the rows touched.
    const bool query = text.rfind("select", 0) == 0 || text.rfind("SELECT", 0) == 0;
    if (query)
      EXPECT_EQ(db.Query(text).RowCount(), c.rows) << c.n;
    else
      EXPECT_EQ(db.Exec(text), c.rows) << c.n;
    EXPECT_TRUE(vtest::NoErrorBox(errors)) << c.n;
  }
  EXPECT_EQ(db.ExecScalar(30, {"GoodsID.Global"}).AsInt32(), 1);
  // Statement 129 matched 'admin' above and also matches 'ADMIN', relying on codes comparing
  // without regard to case.
  EXPECT_EQ(db.ExecScalar(129, {"ADMIN"}).AsInt32(), 1);
}

}  // namespace
