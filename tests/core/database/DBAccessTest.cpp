/*
 * Tests DBAccess against a fresh database from vtest::TestDatabase, with vtest::ErrorCapture
 * counting the error boxes shown. Covered: one box per failed operation with recovery afterwards,
 * Exec row counts, null results of ExecScalar and QueryRecord, and refusal of missing, foreign,
 * empty and newer database files. Also covered: reconnecting after the path changes, rollback in
 * TransExec and TransQuery, refusal of bind parameters and empty statements, local time from
 * Now(), and DBTransaction across objects of one thread. A last test opens a read-only file in a
 * child process as a user without write rights.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ChildProcess.h"
#include "Convert.h"
#include "DBAccess.h"
#include "DBTransaction.h"
#include "DateTime.h"
#include "Dict.h"
#include "ErrorCapture.h"
#include "TestDatabase.h"
#include "User.h"

namespace {

using QUOR::DBAccess;
using QUOR::Variant;
using QUOR::VarType;

class DBAccessTest : public testing::Test {
 protected:
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;

  // The tests expect T_Category to start empty, as the zero counts after rollbacks show.
  static int CountRows(DBAccess& db, const std::string& where) {
    return QUOR::Convert::ToInt32(db.ExecScalar("select count(*) from T_Category where " + where));
  }
};

TEST_F(DBAccessTest, SyntaxErrorShowsOneBoxAndTheNextStatementWorks) {
  DBAccess db;
  const QUOR::DataTable bad = db.Query("selec * from T_User");
  // A failed query gives a null table and one box.
  EXPECT_TRUE(bad.ISNull());
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(db.Exec("update T_Userx set a=1"), -1);
  EXPECT_EQ(errors.Count(), 2);
  // The connection still works after the two failures and shows no further box.
  const QUOR::DataTable users = db.Query("select T_Code from T_User");
  ASSERT_EQ(users.RowCount(), 1);
  EXPECT_EQ(users.GetCell(0, 0).AsString(), "admin");
  EXPECT_EQ(errors.Count(), 2);
}

TEST_F(DBAccessTest, ExecCountsOnlyTheRowsOfItsOwnStatement) {
  DBAccess db;
  EXPECT_EQ(db.Exec("update T_Dict set T_Note = 'x' where Category = 1"), 6);
  EXPECT_EQ(db.Exec("update T_Dict set T_Note = 'x' where Category = 12345"), 0);
  // A select changes no rows, so Exec gives 0, not the count of the update before it.
  EXPECT_EQ(db.Exec("select * from T_Dict"), 0);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DBAccessTest, ScalarOfNoRowIsNullAndOfAnEmptyAggregateItsNullCell) {
  DBAccess db;
  EXPECT_TRUE(db.ExecScalar("select id from T_User where id = -5").IsNull());
  // A numbered statement with its arguments: a value with no match gives null, while 1 gives 6.
  EXPECT_TRUE(db.ExecScalar(105, {12345}).IsNull());
  EXPECT_EQ(db.ExecScalar(105, {1}).AsInt32(), 6);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DBAccessTest, QueryRecordReadsOneRowAndMissingIdGivesEmptyValues) {
  DBAccess db;
  const auto row = db.QueryRecord(0, {"T_GoodsShelf", 1});
  ASSERT_TRUE(row.has_value());
  // Eight columns; the sixth comes back typed as a date.
  ASSERT_EQ(row->size(), 8u);
  EXPECT_EQ((*row)[2].AsInt32(), 1);
  EXPECT_EQ((*row)[5].Type(), VarType::Date);

  // A missing id still gives a row of eight empty values, with one box. Only a failed connection
  // gives no row at all, as below.
  const auto missing = db.QueryRecord(0, {"T_GoodsShelf", 999});
  ASSERT_TRUE(missing.has_value());
  ASSERT_EQ(missing->size(), 8u);
  for (const Variant& v : *missing) EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(errors.Count(), 1);
}

TEST_F(DBAccessTest, MissingDatabaseFileFailsEveryOperationWithOneBoxEach) {
  database.UseDatabase("absent.db");
  DBAccess db;
  EXPECT_TRUE(db.Query("select 1").ISNull());
  EXPECT_EQ(db.Exec("select 1"), -1);
  EXPECT_TRUE(db.ExecScalar("select 1").IsNull());
  EXPECT_FALSE(db.QueryRecord(0, {"T_User", 1}).has_value());
  EXPECT_EQ(db.TransExec({"select 1"}), -1);
  // One box for each of the five operations.
  EXPECT_EQ(errors.Count(), 5);
}

TEST_F(DBAccessTest, FileThatIsNoDatabaseFailsToConnect) {
  // 4096 bytes of 'x': a file that is not a database.
  vtest::WriteFile(database.Folder() + "junk.db", std::string(4096, 'x'));
  database.UseDatabase("junk.db");
  DBAccess db;
  EXPECT_FALSE(db.ConnectDB());
  EXPECT_EQ(errors.Count(), 1);
}

// An empty file would open as an empty database on which everything fails; a newer
// structure would be written without a word. Both are refused with a message that says
// why, before anything is written.
TEST_F(DBAccessTest, EmptyFileAndNewerStructureAreRefusedUntouched) {
  vtest::WriteFile(database.Folder() + "empty.db", "");
  database.CreateDatabase(
      "newer.db", "update T_SysConfig set T_KeyValue = '107' where T_KeyName = 'DBVersion';");
  const struct {
    const char* file;
    const char* message;
  } cases[] = {{"empty.db", "empty (0 bytes)"}, {"newer.db", "structure version 107, newer"}};
  for (const auto& c : cases) {
    const std::string path = database.Folder() + c.file;
    // The snapshot taken here is compared afterwards to show that the refusal wrote nothing.
    const std::string before = vtest::ReadFile(path);
    database.UseDatabase(c.file);
    const int shown = errors.Count();
    {
      // Scoped so the connection is closed before the file is read again.
      DBAccess db;
      EXPECT_EQ(db.Exec("update T_User set T_Name = 'x'"), -1) << c.file;
    }
    ASSERT_EQ(errors.Count(), shown + 1) << c.file;
    EXPECT_NE(errors.Texts().back().find(c.message), std::string::npos) << errors.Texts().back();
    EXPECT_EQ(vtest::ReadFile(path), before) << c.file;
  }
}

TEST_F(DBAccessTest, ChangedPathIsTakenOnlyWhereTheObjectReconnects) {
  database.CreateDatabase("second.db", "update T_User set T_Code = 'second';");
  DBAccess db;
  EXPECT_EQ(db.ExecScalar("select T_Code from T_User").AsString(), "admin");
  database.UseDatabase("second.db");
  // Still connected: the open connection is used.
  EXPECT_EQ(db.ExecScalar("select T_Code from T_User").AsString(), "admin");
  // QueryRecord lets go of the connection; the next statement opens the new path.
  db.QueryRecord(0, {"T_User", 1});
  EXPECT_EQ(db.ExecScalar("select T_Code from T_User").AsString(), "second");
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DBAccessTest, TransExecRollsBackAllItsStatementsWhenOneFails) {
  DBAccess db;
  // The third statement names a missing table, so the first two inserts are undone and only one
  // box is shown.
  const int rows = db.TransExec({"insert into T_Category (T_Name) values ('a')",
                                 "insert into T_Category (T_Name) values ('b')",
                                 "insert into T_Nowhere (x) values (1)"});
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(CountRows(db, "1=1"), 0);

  // Row counts add up over the statements: one insert plus one update of the single row gives 2.
  EXPECT_EQ(db.TransExec({"insert into T_Category (T_Name) values ('a')",
                          "update T_Category set T_Level = 2"}),
            2);
  EXPECT_EQ(CountRows(db, "T_Level = 2"), 1);
}

TEST_F(DBAccessTest, TransQueryGivesTheFirstQueryResult) {
  DBAccess db;
  // The select runs after the update inside the same transaction and sees its 3 changed rows.
  const QUOR::DataTable table = db.TransQuery({"update T_Dict set T_Note = 'n' where Category = 2",
                                               "select count(*) from T_Dict where T_Note = 'n'"});
  ASSERT_FALSE(table.ISNull());
  EXPECT_EQ(table.GetCell(0, 0).AsInt32(), 3);
}

TEST_F(DBAccessTest, TransQueryThatFailsGivesTheEmptyTable) {
  DBAccess db;
  const QUOR::DataTable table =
      db.TransQuery({"insert into T_Category (T_Name) values ('a')",
                     "select count(*) from T_Category", "insert into T_Nowhere (x) values (1)"});
  // On failure the table is null with no columns, and the insert before it is rolled back.
  EXPECT_TRUE(table.ISNull());
  EXPECT_EQ(table.ColumnCount(), 0);
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(CountRows(db, "1=1"), 0);
}

TEST_F(DBAccessTest, BindParametersAndEmptyTextsAreRefused) {
  DBAccess db;
  EXPECT_EQ(db.Exec("update T_User set T_Name = :name"), -1);
  EXPECT_EQ(db.Exec("update T_User set T_Name = ?"), -1);
  EXPECT_EQ(db.Exec(""), -1);
  // The numbered statement 51 is refused as well.
  EXPECT_EQ(db.Exec(51), -1);
  EXPECT_EQ(errors.Count(), 4);
  // T_Name is unchanged after the four refusals.
  EXPECT_EQ(db.ExecScalar("select T_Name from T_User").AsString(), "系统管理员");
}

TEST_F(DBAccessTest, NowIsLocalTimeAndDateColumnsComeBackAsDates) {
  DBAccess db;
  const double before = QUOR::DateTime::Now();
  ASSERT_EQ(db.Exec("update T_User set UpdateTime = Now()"), 1);
  const Variant stored = db.ExecScalar("select UpdateTime from T_User");
  ASSERT_EQ(stored.Type(), VarType::Date);
  const double oneSecond = 1.0 / 86400;
  // The stored time must fall between the times taken before and after, with one second of slack
  // on each side.
  EXPECT_GE(stored.AsDate(), before - oneSecond);
  EXPECT_LE(stored.AsDate(), QUOR::DateTime::Now() + oneSecond);
  const std::string text = db.ExecScalar("select Now()").AsString();
  EXPECT_EQ(text.size(), 19u);
  // SQLite keeps the value as text, yet DBAccess returned it as a date above.
  EXPECT_EQ(db.ExecScalar("select typeof(UpdateTime) from T_User").AsString(), "text");
}

TEST_F(DBAccessTest, TransactionSpansObjectsOfOneThread) {
  DBAccess reader;
  {
    QUOR::DBTransaction transaction;
    ASSERT_TRUE(transaction.IsActive());
    DBAccess a;
    DBAccess b;
    a.Exec("insert into T_Category (T_Name) values ('a')");
    b.Exec("insert into T_Category (T_Name) values ('b')");
    // Both inserts, made by two objects, are visible to a third object on the same thread before
    // any commit.
    EXPECT_EQ(CountRows(reader, "1=1"), 2);
  }
  // Leaving the scope without Commit rolls both inserts back.
  EXPECT_EQ(CountRows(reader, "1=1"), 0);
  {
    QUOR::DBTransaction transaction;
    DBAccess a;
    a.Exec("insert into T_Category (T_Name) values ('a')");
    // A failing wrapper inside undoes only its own statements.
    a.TransExec({"insert into T_Category (T_Name) values ('b')", "insert into T_X values (1)"});
    EXPECT_TRUE(transaction.Commit());
  }
  // Only 'a' stays: the failing TransExec undid 'b' alone and showed its one box.
  EXPECT_EQ(CountRows(reader, "1=1"), 1);
  EXPECT_EQ(errors.Count(), 1);
}

// A database file that we may only read opens for reading, whether or not we may write its
// folder: the start-up's lists load without a box (the program's start says that nothing
// can be saved), a save is refused with one box in the program's own words, and nothing is
// left beside the file. Root may write any file, so the check runs as nobody then.
TEST_F(DBAccessTest, ReadOnlyFileOpensForReadingAndASaveIsRefusedInOwnWords) {
  {
    // The program has opened the file before: its maintained tables are there.
    DBAccess db;
    // Marks six rows that the child must read back.
    ASSERT_EQ(db.Exec("update T_Dict set T_Note = 'kept' where Category = 1"), 6);
  }
  const std::string file = database.DatabaseFile();
  const std::string folder = database.Folder();
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  // 0555 forbids and 0777 allows creating files beside the database, which journal and WAL files
  // would need.
  for (const mode_t folderMode : {0555, 0777}) {
    SCOPED_TRACE("folder mode " + std::to_string(folderMode));
    ASSERT_EQ(chmod(folder.c_str(), folderMode), 0);
    const vtest::ChildResult child = vtest::RunInChild(
        [] {
          // The group is changed before the user, because once the user is dropped, setgid is no
          // longer permitted.
          if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return;
          // If the file cannot be read, the child prints only this line, and the parent skips the
          // test.
          if (access(g.m_DBFile.c_str(), R_OK) != 0) return (void)std::puts("unreachable");
          // Boxes are printed to the output, so the parent can see where each one appears.
          g.SetErrorSink([](const std::string&, const std::string& text) {
            std::printf("box: %s\n", text.c_str());
          });
          std::printf("dict %d users %d\n", QUOR::Dict::LoadDictToMemory() ? 1 : 0,
                      QUOR::User::LoadUserTable() ? 1 : 0);
          DBAccess db;
          std::printf("kept %d\n", QUOR::Convert::ToInt32(db.ExecScalar(
                                       "select count(*) from T_Dict where T_Note = 'kept'")));
          std::printf("save %d\n", db.Exec("update T_Dict set T_Note = 'x'"));
        },
        std::chrono::seconds(20));
    // Restored before any assertion can end the test, so the folder can still be cleaned up.
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.exitCode, 0) << child.output;
    if (child.output == "unreachable\n")
      GTEST_SKIP() << "the test folder is out of reach of nobody";
    const std::string& out = child.output;
    const size_t listed = out.find("dict 1 users 1\nkept 6\n");
    ASSERT_NE(listed, std::string::npos) << out;
    // No box may appear before the lists have loaded.
    EXPECT_EQ(out.substr(0, listed).find("box: "), std::string::npos) << out;
    const std::string after = out.substr(listed);
    EXPECT_NE(after.find("box: "), std::string::npos) << "a save that fails says so: " << out;
    // The first and last occurrences are the same one, so exactly one box was shown.
    EXPECT_EQ(after.find("box: "), after.rfind("box: ")) << "one box: " << out;
    EXPECT_NE(after.find("reading only"), std::string::npos) << out;
    EXPECT_EQ(after.find("attempt to write"), std::string::npos) << "not SQLite's words: " << out;
    EXPECT_NE(after.find("save -1"), std::string::npos) << out;
    // No journal, WAL or shared-memory file may be created.
    for (const char* beside : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(std::filesystem::exists(file + beside)) << beside;
  }
  // Made writable again so the fixture can clean up.
  chmod(file.c_str(), 0644);
}

}  // namespace
