#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DataTable.h"
#include "ErrorCapture.h"
#include "TestDatabase.h"

namespace {

using QUOR::DBAdditions;

// Documents, lines and opening stock written before the maintained tables are built: an
// inbound and an outbound document, a deleted one, a deleted opening-stock row, and
// fractional counts.
const char kDocuments[] =
    "INSERT INTO T_GoodsInfo (id, T_Name, idCategory, Deleted) VALUES (1, 'screw', 1, 0), (2, "
    "'nut', 1, 0);\n"
    "INSERT INTO T_DepotDoc (id, T_Code, CreateDate, IOType, Deleted) VALUES (1, 'a', "
    "'2024-03-01 10:00:00', 0, 0), (2, 'B', '2024-03-02 10:00:00', 1, 0), (3, 'c', "
    "'2024-03-03 10:00:00', 0, 1);\n"
    "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) VALUES "
    "(1, 1, 1, 0.1, 2, 0), (1, 1, 1, 0.2, 2, 0), (1, 2, 1, 5, 1, 0), (2, 1, 1, 0.3, 3, 0), "
    "(3, 2, 1, 9, 1, 1);\n"
    "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, Deleted) VALUES (1, 1, 0.1, 0), "
    "(1, 2, 0.2, 0), (1, 3, 0.3, 0), (2, 1, 4, 1);\n";

void RunOnFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(text);
}

// Takes every object of the additions out of the file, as in a file made before them.
void RemoveAdditions(const std::string& path) {
  std::string sql;
  std::vector<std::string> names = DBAdditions::ObjectNames();
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const std::string kind = name->rfind("TR_", 0) == 0   ? "TRIGGER"
                             : name->rfind("IX_", 0) == 0 ? "INDEX"
                                                          : "TABLE";
    sql += "DROP " + kind + " IF EXISTS " + *name + ";";
  }
  RunOnFile(path, sql);
}

// Every row of the maintained tables.
std::string MaintainedRows() {
  QUOR::DBAccess db;
  std::string text;
  for (const char* sql :
       {"select * from M_GoodsIOSum order by idGoods", "select * from M_GoodsMove order by idLine",
        "select * from M_GoodsStartSum order by idGoods",
        "select * from M_GoodsOpening order by idGoods, idStorage, PeriodStart",
        "select * from M_GoodsOpeningBuilt"}) {
    const QUOR::DataTable rows = db.Query(sql);
    for (int r = 0; r < rows.RowCount(); ++r) {
      for (int c = 0; c < rows.ColumnCount(); ++c)
        text += rows.GetCell(r, c).IsNull() ? "Null|" : rows.GetCell(r, c).AsString() + "|";
      text += "\n";
    }
  }
  return text;
}

bool Present() {
  QUOR::DBAccess db;
  return db.ExecScalar(
               "select count(*) from sqlite_master where name in ('M_GoodsIOSum', "
               "'M_GoodsMove', 'IX_DepotDoc_TimeList', 'TR_GoodsMove_DocUpdate')")
             .AsInt32() == 4;
}

TEST(DBAdditionsTest, NamesEveryObjectOfTheScript) {
  const std::vector<std::string> names = DBAdditions::ObjectNames();
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(names.front(), "IX_DepotDoc_TimeList");
  for (const char* name : {"M_GoodsMove", "IX_GoodsMove_Order", "TR_GoodsMove_LineInsert",
                           "M_GoodsIOSum", "TR_GoodsIOSum_MoveDelete"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A version-106 file made before the additions gets them when it is opened, filled from
// its rows exactly as the triggers would have kept them.
TEST(DBAdditionsTest, OpeningAnOlderFileOfTheCurrentVersionBuildsThem) {
  vtest::TestDatabase database(kDocuments);
  vtest::ErrorCapture errors;
  const std::string kept = MaintainedRows();
  ASSERT_NE(kept.find("0.3|"), std::string::npos);  // the triggers kept the tables
  // The summary's opening figures were built for the screw, at the first day of the
  // calendar and at the current month's start (the nut has no live opening-stock row, so
  // no summary lists it).
  ASSERT_EQ(QUOR::DBAccess().ExecScalar("select count(*) from M_GoodsOpening").AsInt32(), 2);
  database.CreateDatabase("older.db", kDocuments);
  RemoveAdditions(database.Folder() + "older.db");
  database.UseDatabase("older.db");
  EXPECT_TRUE(Present());
  EXPECT_EQ(MaintainedRows(), kept);
  EXPECT_EQ(errors.Count(), 0);
}

// Another version is the upgrade's business (or no business of this program): the file
// stays as it is, and so does a file the script cannot run on.
TEST(DBAdditionsTest, OtherFilesAreLeftAsTheyAre) {
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  const std::string older = database.CreateDatabase("older.db");
  RemoveAdditions(older);
  RunOnFile(older, "update T_SysConfig set T_KeyValue = '105' where T_KeyName = 'DBVersion'");
  const std::string broken = database.CreateDatabase("broken.db");
  RemoveAdditions(broken);
  RunOnFile(broken, "DROP TABLE T_DocumentList");
  for (const char* name : {"older.db", "broken.db"}) {
    database.UseDatabase(name);
    EXPECT_FALSE(Present()) << name;
  }
  EXPECT_EQ(errors.Count(), 0);
}

// The catalogue and every row of every table of a file, read on a connection of its own.
std::string Contents(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string text;
  std::vector<std::string> tables;
  auto collect = [](void* out, int columns, char** values, char**) {
    auto* into = static_cast<std::string*>(out);
    for (int c = 0; c < columns; ++c)
      *into += (values[c] != nullptr ? values[c] : "Null") + std::string("|");
    *into += "\n";
    return 0;
  };
  sqlite3_exec(db, "select type, name, sql from sqlite_master order by name", collect, &text,
               nullptr);
  std::string names;
  sqlite3_exec(db, "select name from sqlite_master where type = 'table' order by name", collect,
               &names, nullptr);
  for (size_t at = 0, end; (end = names.find("|\n", at)) != std::string::npos; at = end + 2) {
    const std::string sql = "select * from \"" + names.substr(at, end - at) + "\"";
    sqlite3_exec(db, sql.c_str(), collect, &text, nullptr);
  }
  sqlite3_close(db);
  return text;
}

// The journal mode the file records.
std::string JournalMode(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string mode;
  sqlite3_exec(
      db, "PRAGMA journal_mode",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
        return 0;
      },
      &mode, nullptr);
  sqlite3_close(db);
  return mode;
}

// A worker's build tells its progress step by step up to the end; a cancel at any step
// rolls the one transaction back, so the file stays as it was, and a later build completes it.
// The file keeps its write-ahead log afterwards (the build runs under a rollback journal).
TEST(DBAdditionsTest, AWorkerBuildCanBeCancelledAtAnyStep) {
  vtest::TestDatabase database(kDocuments);
  vtest::ErrorCapture errors;
  const std::string kept = MaintainedRows();
  const std::string older = database.CreateDatabase("older.db", kDocuments);
  RemoveAdditions(older);
  const std::string before = Contents(older);
  const int statements = static_cast<int>(DBAdditions::Statements().size());
  ASSERT_GT(statements, 12);
  for (const int cancelAt : {0, 1, statements / 2, statements - 1, statements}) {
    SCOPED_TRACE(cancelAt);
    std::string error;
    const auto result = DBAdditions::Build(
        older, [cancelAt](int done, int) { return done < cancelAt; }, error);
    EXPECT_EQ(result, DBAdditions::BuildResult::Cancelled) << error;
    EXPECT_EQ(Contents(older), before);
    EXPECT_EQ(JournalMode(older), "wal");
  }
  std::vector<std::pair<int, int>> told;
  std::string error;
  EXPECT_EQ(DBAdditions::Build(
                older,
                [&told](int done, int total) {
                  told.emplace_back(done, total);
                  return true;
                },
                error),
            DBAdditions::BuildResult::Built)
      << error;
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), std::make_pair(0, statements + 1));
  EXPECT_EQ(told.back(), std::make_pair(statements + 1, statements + 1));
  for (size_t k = 1; k < told.size(); ++k) EXPECT_GE(told[k].first, told[k - 1].first);
  EXPECT_EQ(JournalMode(older), "wal");
  EXPECT_EQ(DBAdditions::Build(older, nullptr, error), DBAdditions::BuildResult::NotNeeded);
  database.UseDatabase("older.db");
  EXPECT_EQ(MaintainedRows(), kept);
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
