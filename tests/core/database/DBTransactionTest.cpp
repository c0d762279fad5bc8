#include <gtest/gtest.h>
#include <sqlite3.h>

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

}  // namespace
