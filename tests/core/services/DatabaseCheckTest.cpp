/*
 * Tests DatabaseCheck::Check on files that start either from the version-100 fixture script or as
 * a byte copy of the test database, each optionally changed by one SQL statement. For each case it
 * checks the pass or fail result, the reason text written to the error string, and the progress
 * percentages the callback receives. A second test shows that the callback can stop the check and
 * that checking leaves the file's bytes unchanged.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BackupText.h"
#include "DatabaseCheck.h"
#include "TestDatabase.h"

namespace {

// Opens the file, creating it if absent, and runs the whole script. A failing statement fails the
// test with SQLite's message but does not stop it, and the connection is closed either way.
void RunSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// A file is accepted only when the program would open it and work with it, at each
// structure version the program still upgrades from.
TEST(DatabaseCheckTest, AcceptsWhatTheProgramOpensAndNamesWhatIsWrong) {
  vtest::TestDatabase database;
  const std::string version100 =
      vtest::ReadFile(vtest::SourcePath("tests/fixtures/version100.sql"));
  const struct {
    const char* label;
    bool old;  // the version-100 fixture instead of a file of the current structure
    const char* sql;
    // An empty reason is found at position 0 of any error text, so passing cases only require that
    // Check returns true.
    std::string reason;  // empty when the file passes
  } cases[] = {
      {"current structure", false, "", ""},
      {"version 100", true, "", ""},
      {"version 100 named 101", true,
       "UPDATE T_SysConfig SET T_KeyValue = '101' WHERE T_KeyName = 'DBVersion'",
       QUOR::BackupText("Bak_ColumnMissing", {"T_Storage", "Deleted"})},
      {"a column missing", false, "ALTER TABLE T_Company DROP COLUMN Mobile",
       QUOR::BackupText("Bak_ColumnMissing", {"T_Company", "Mobile"})},
      {"version below the oldest", false,
       "UPDATE T_SysConfig SET T_KeyValue = '99' WHERE T_KeyName = 'DBVersion'",
       QUOR::BackupText("Bak_OtherProgram", {"99"})},
      {"version that is no number", false,
       "UPDATE T_SysConfig SET T_KeyValue = '10x6' WHERE T_KeyName = 'DBVersion'",
       QUOR::BackupText("Bak_OtherProgram", {"10x6"})},
      // The key's column compares without regard to case, as the program reads it.
      {"version key twice", false,
       "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('dbversion', '106')",
       QUOR::BackupText("Bak_VersionRepeated", {"2"})},
      {"no live dictionary entry", false, "UPDATE T_Dict SET Deleted = 1",
       QUOR::BackupText("Bak_DictEmpty")},
      {"no live user", false, "UPDATE T_User SET Deleted = 1", QUOR::BackupText("Bak_UsersEmpty")},
      {"version 100 without users", true, "DELETE FROM T_User", QUOR::BackupText("Bak_UsersEmpty")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case reuses the same path, so the previous case's file is removed first; otherwise the
    // fixture script would run on top of old tables.
    const std::string file = database.Folder() + "checked.db";
    std::remove(file.c_str());
    if (c.old) {
      RunSql(file, version100);
    } else {
      // A byte copy of the configured database gives a file of the current structure without
      // touching the original.
      vtest::WriteFile(file, vtest::ReadFile(database.DatabaseFile()));
    }
    // An empty statement means the base file is checked as it is.
    if (*c.sql) RunSql(file, c.sql);
    std::string error;
    std::vector<int> told;
    const bool passed = QUOR::DatabaseCheck::Check(
        file,
        [&told](int percent) {
          told.push_back(percent);
          return true;
        },
        &error);
    EXPECT_EQ(passed, c.reason.empty()) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Whether the check passes or fails, the callback must have been called at least once, with
    // percentages that never go down and a last report of exactly 100.
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 100);
  }
}

// A callback that returns false stops the check with the stop message; a null callback is accepted
// and lets the check run to the end.
TEST(DatabaseCheckTest, StopsWhenAskedAndLeavesTheFileAsItWas) {
  vtest::TestDatabase database;
  const std::string before = vtest::ReadFile(database.DatabaseFile());
  std::string error;
  EXPECT_FALSE(QUOR::DatabaseCheck::Check(
      database.DatabaseFile(), [](int) { return false; }, &error));
  EXPECT_EQ(error, QUOR::BackupText("Bak_CheckStopped"));
  EXPECT_TRUE(QUOR::DatabaseCheck::Check(database.DatabaseFile(), nullptr, &error)) << error;
  // The bytes match those read before both checks, so neither the stopped check nor the full one
  // wrote to the file.
  EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), before);
}

}  // namespace
