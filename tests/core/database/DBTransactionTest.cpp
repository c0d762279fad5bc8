#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DBAccess.h"
#include "DBConnection.h"
#include "DBTransaction.h"
#include "ErrorCapture.h"
#include "TestDatabase.h"

namespace {

// A child row whose parent is missing passes each statement but fails the commit, because
// the key is checked only then.
const char kDeferredKey[] =
    "CREATE TABLE P (id INTEGER PRIMARY KEY);"
    "CREATE TABLE C (id INTEGER PRIMARY KEY, "
    "p INTEGER REFERENCES P(id) DEFERRABLE INITIALLY DEFERRED);";

TEST(DBTransactionTest, FailedCommitUndoesTheChangesAndLeavesNoTransactionOpen) {
  vtest::TestDatabase database(kDeferredKey);
  vtest::ErrorCapture errors;
  QUOR::DBAccess door;
  ASSERT_EQ(door.Exec("PRAGMA foreign_keys=ON"), 0);
  {
    QUOR::DBTransaction transaction;
    ASSERT_TRUE(transaction.IsActive());
    ASSERT_EQ(door.Exec("insert into C values (1, 99)"), 1);
    EXPECT_FALSE(transaction.Commit());
    EXPECT_FALSE(transaction.IsActive());
  }
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_NE(sqlite3_get_autocommit(QUOR::DBConnection::Current()), 0);
  EXPECT_EQ(door.ExecScalar("select count(*) from C").AsInt32(), 0);
  // Later writes of the thread are stored for good.
  ASSERT_EQ(door.Exec("insert into P values (1)"), 1);
  EXPECT_EQ(door.ExecScalar("select count(*) from P").AsInt32(), 1);
}

// An insert into F fails as an I/O error would: SQLite ends the whole transaction.
const char kEndingFault[] =
    "CREATE TABLE F (id INTEGER PRIMARY KEY);"
    "CREATE TABLE P (id INTEGER PRIMARY KEY);"
    "CREATE TRIGGER FailInsert BEFORE INSERT ON F BEGIN "
    "SELECT RAISE(ROLLBACK, 'injected fault'); END;";

TEST(DBTransactionTest, SavepointOfATransactionThatSQLiteEndedHasNothingToUndo) {
  vtest::TestDatabase database(kEndingFault);
  vtest::ErrorCapture errors;
  QUOR::DBAccess door;
  std::vector<std::string> faultBoxes;
  {
    QUOR::DBTransaction outer;
    ASSERT_TRUE(outer.IsActive());
    QUOR::DBTransaction savepoint;
    ASSERT_TRUE(savepoint.IsActive());
    ASSERT_EQ(door.Exec("insert into P values (1)"), 1);
    EXPECT_EQ(door.Exec("insert into F values (1)"), -1);
    ASSERT_NE(sqlite3_get_autocommit(QUOR::DBConnection::Current()), 0);
    faultBoxes = errors.Texts();
    savepoint.Rollback();
  }
  // The undo of the savepoint and of the outer transaction showed no box of their own.
  EXPECT_EQ(errors.Texts(), faultBoxes);
  EXPECT_NE(sqlite3_get_autocommit(QUOR::DBConnection::Current()), 0);
  EXPECT_EQ(door.ExecScalar("select count(*) from P").AsInt32(), 0);
  ASSERT_EQ(door.Exec("insert into P values (2)"), 1);
  EXPECT_EQ(door.ExecScalar("select count(*) from P").AsInt32(), 1);
}

}  // namespace
