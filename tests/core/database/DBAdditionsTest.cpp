#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "CaseName.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBAdditionsWorker.h"
#include "DataTable.h"
#include "DateTime.h"
#include "ErrorCapture.h"
#include "Exceptions.h"
#include "GoodsOpenings.h"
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

// Every row of the maintained tables.
std::string MaintainedRows() {
  QUOR::DBAccess db;
  std::string text;
  for (const char* sql : {"select * from M_GoodsIOTotals order by idGoods",
                          "select * from M_GoodsMove order by idLine",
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
               "select count(*) from sqlite_master where name in ('M_GoodsIOTotals', "
               "'M_GoodsMove', 'IX_DepotDoc_TimeList', 'TR_GoodsMove_DocUpdate')")
             .AsInt32() == 4;
}

TEST(DBAdditionsTest, NamesEveryObjectOfTheScript) {
  const std::vector<std::string> names = DBAdditions::ObjectNames();
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(names.front(), "IX_DepotDoc_TimeList");
  for (const char* name : {"M_GoodsMove", "IX_GoodsMove_Order", "TR_GoodsMove_LineInsert",
                           "M_GoodsIOTotals", "TR_GoodsIOTotals_MoveDelete"})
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
  vtest::RemoveAdditions(database.Folder() + "older.db");
  database.UseDatabase("older.db");
  EXPECT_TRUE(Present());
  EXPECT_EQ(MaintainedRows(), kept);
  EXPECT_EQ(errors.Count(), 0);
}

// The in/out sums as files of version 106 kept them before: recomputed over the goods'
// movements whenever one came or went. A program of before that opens a file of ours makes
// them again beside the present ones.
const char kFormerSums[] =
    "CREATE TABLE M_GoodsIOSum (idGoods INTEGER PRIMARY KEY, ICount REAL, OCount REAL);"
    "INSERT INTO M_GoodsIOSum SELECT idGoods, sum(CASE WHEN IOType = 0 THEN IOCount END), "
    "sum(CASE WHEN IOType = 1 THEN IOCount END) FROM M_GoodsMove WHERE idGoods IS NOT NULL "
    "GROUP BY idGoods;"
    "CREATE TRIGGER TR_GoodsIOSum_MoveInsert AFTER INSERT ON M_GoodsMove BEGIN INSERT OR "
    "REPLACE INTO M_GoodsIOSum SELECT NEW.idGoods, sum(CASE WHEN IOType = 0 THEN IOCount END), "
    "sum(CASE WHEN IOType = 1 THEN IOCount END) FROM M_GoodsMove WHERE idGoods = NEW.idGoods; "
    "END;"
    "CREATE TRIGGER TR_GoodsIOSum_MoveDelete AFTER DELETE ON M_GoodsMove BEGIN INSERT OR "
    "REPLACE INTO M_GoodsIOSum SELECT OLD.idGoods, sum(CASE WHEN IOType = 0 THEN IOCount END), "
    "sum(CASE WHEN IOType = 1 THEN IOCount END) FROM M_GoodsMove WHERE idGoods = OLD.idGoods; "
    "END;";
const char kWithoutPresentSums[] =
    "DROP TRIGGER TR_GoodsIOTotals_MoveInsert; DROP TRIGGER TR_GoodsIOTotals_MoveDelete;"
    "DROP TABLE M_GoodsIOTotals;";

struct FormerSumsCase {
  const char* name;
  std::string sql;
};

void PrintTo(const FormerSumsCase& c, std::ostream* os) { *os << c.name; }

class FormerSumsTest : public testing::TestWithParam<FormerSumsCase> {};

// A file that keeps the sums in the former table, instead of the present one or beside it,
// gets the present one when it is opened, filled from its rows, and loses the former table
// with its triggers.
TEST_P(FormerSumsTest, AreReplacedWhenTheFileOpens) {
  vtest::TestDatabase database(kDocuments);
  vtest::ErrorCapture errors;
  const std::string kept = MaintainedRows();
  const std::string former = database.CreateDatabase("former.db", kDocuments);
  vtest::RunOnFile(former, GetParam().sql);
  database.UseDatabase("former.db");
  EXPECT_TRUE(Present());
  EXPECT_EQ(MaintainedRows(), kept);
  QUOR::DBAccess db;
  EXPECT_EQ(
      db.ExecScalar("select count(*) from sqlite_master where name like '%GoodsIOSum%'").AsInt32(),
      0);
  EXPECT_EQ(errors.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, FormerSumsTest,
                         testing::Values(FormerSumsCase{"instead of the present ones",
                                                        std::string(kWithoutPresentSums) +
                                                            kFormerSums},
                                         FormerSumsCase{"beside the present ones", kFormerSums}),
                         vtest::CaseName());

// The opening figures read a movement's date in whatever form it was stored: a date in the
// stored form, a shorter or slashed text of one, and none from outside the calendar (a text
// before its first day or on its last, a number). Each dated movement brings one more screw.
TEST(DBAdditionsTest, OpeningsReadEveryFormOfAMovementsDate) {
  const std::string documents =
      "INSERT INTO T_GoodsInfo (id, T_Name, idCategory, GoodsPrice, Deleted) VALUES (1, "
      "'screw', 1, 2, 0);\n"
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, Deleted) VALUES (1, 1, 10, 0);\n"
      "INSERT INTO T_DepotDoc (id, T_Code, CreateDate, IOType, Deleted) VALUES "
      "(1, 'a', '2024-03-05 10:00:00', 0, 0), (2, 'b', '2024-4-5 9:00', 0, 0), "
      "(3, 'c', '2024/05/05 10:00:00', 0, 0), (4, 'd', '0000-12-01 00:00:00', 0, 0), "
      "(5, 'e', 45000.5, 0, 0), (6, 'f', '9999-12-31 00:00:00', 0, 0);\n"
      "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
      "SELECT id, 1, 1, 1, 2, 0 FROM T_DepotDoc;\n";
  vtest::TestDatabase database(documents);
  vtest::ErrorCapture errors;
  const QUOR::DataTable rows = QUOR::DBAccess().Query(
      "select PeriodStart, LastCountBits from M_GoodsOpening where idGoods = 1 and idStorage = "
      "0 order by PeriodStart");
  const std::string thisMonth =
      QUOR::DateTime::ToDateText(QUOR::GoodsOpenings::MonthStart(QUOR::DateTime::Now()));
  const std::vector<std::pair<std::string, double>> expected = {
      {"0001-01-01", 10}, {"2024-04-01", 11}, {"2024-05-01", 12}, {thisMonth, 13}};
  ASSERT_EQ(rows.RowCount(), static_cast<int>(expected.size()));
  for (int r = 0; r < rows.RowCount(); ++r) {
    SCOPED_TRACE(expected[static_cast<size_t>(r)].first);
    EXPECT_EQ(QUOR::DateTime::ToDateText(rows.GetCell(r, 0).AsDate()),
              expected[static_cast<size_t>(r)].first);
    EXPECT_EQ(std::bit_cast<double>(rows.GetCell(r, 1).AsInt64()),
              expected[static_cast<size_t>(r)].second);
  }
  EXPECT_EQ(errors.Count(), 0);
}

// Another version is the upgrade's business (or no business of this program): the file
// stays as it is, and so does a file the script cannot run on.
TEST(DBAdditionsTest, OtherFilesAreLeftAsTheyAre) {
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  const std::string older = database.CreateDatabase("older.db");
  vtest::RemoveAdditions(older);
  vtest::RunOnFile(older,
                   "update T_SysConfig set T_KeyValue = '105' where T_KeyName = 'DBVersion'");
  const std::string broken = database.CreateDatabase("broken.db");
  vtest::RemoveAdditions(broken);
  vtest::RunOnFile(broken, "DROP TABLE T_DocumentList");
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

// The build on a connection of its own, interrupted from the `stopAfter`th call of the
// progress handler on (never when negative), as a worker's cancel interrupts every
// statement after it; the handler's calls are counted into `calls`. Whether the build ended, and
// whether the connection's settings were put back.
struct Interrupted {
  int stopAfter;
  int calls = 0;
};

bool CompleteUntil(const std::string& path, Interrupted& run, bool& settingsKept) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size=-65536; PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  sqlite3_progress_handler(
      db, 100,
      [](void* data) {
        auto* interrupted = static_cast<Interrupted*>(data);
        ++interrupted->calls;
        return interrupted->stopAfter > 0 && interrupted->calls >= interrupted->stopAfter ? 1 : 0;
      },
      &run);
  bool built = true;
  try {
    DBAdditions::Complete(db);
  } catch (const QUOR::EDatabaseError&) {
    built = false;
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "select * from pragma_cache_size, pragma_temp_store", -1, &statement,
                     nullptr);
  settingsKept = sqlite3_step(statement) == SQLITE_ROW &&
                 sqlite3_column_int(statement, 0) == -65536 &&
                 sqlite3_column_int(statement, 1) == 2;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return built;
}

// A cancel at any point of the build (the script's statements, the opening figures) rolls
// its one transaction back, so the file stays as it was, write-ahead log included, and a
// later build completes it with the rows the triggers keep. A build puts the connection's
// own settings back (a cancelled worker's connection is closed).
TEST(DBAdditionsTest, ABuildCancelledAtAnyPointLeavesTheFileAsItWas) {
  vtest::TestDatabase database(kDocuments);
  vtest::ErrorCapture errors;
  const std::string kept = MaintainedRows();
  const std::string counted = database.CreateDatabase("counted.db", kDocuments);
  vtest::RemoveAdditions(counted);
  Interrupted whole{-1};
  bool settingsKept = false;
  ASSERT_TRUE(CompleteUntil(counted, whole, settingsKept));
  EXPECT_TRUE(settingsKept);
  ASSERT_GT(whole.calls, 20);
  const std::string older = database.CreateDatabase("older.db", kDocuments);
  vtest::RemoveAdditions(older);
  const std::string before = Contents(older);
  for (const int stopAt :
       {1, whole.calls / 4, whole.calls / 2, whole.calls * 3 / 4, whole.calls - 1}) {
    SCOPED_TRACE(stopAt);
    Interrupted run{stopAt};
    EXPECT_FALSE(CompleteUntil(older, run, settingsKept));
    EXPECT_EQ(Contents(older), before);
    EXPECT_EQ(JournalMode(older), "wal");
  }
  Interrupted run{-1};
  EXPECT_TRUE(CompleteUntil(older, run, settingsKept));
  EXPECT_TRUE(settingsKept);
  EXPECT_EQ(JournalMode(older), "wal");
  database.UseDatabase("older.db");
  EXPECT_EQ(MaintainedRows(), kept);
  EXPECT_EQ(errors.Count(), 0);
}

struct BuildBehindWindow {
  BuildBehindWindow() { DBAdditions::SetCompleteOnOpen(false); }
  ~BuildBehindWindow() { DBAdditions::SetCompleteOnOpen(true); }
};

// A line whose count another tool wrote as text, in a file whose opening figures are not
// built yet: the build behind the program's window completes, reports the line once, and the
// goods list reads the goods. The screw's figures stand up to the line (its opening stock);
// the washer's are built in full.
TEST(DBAdditionsTest, ALineWithATextCountIsReportedOnceAndTheFileOpens) {
  const char documents[] =
      "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES (1, 'parts', 0, "
      "1, 0);\n"
      "INSERT INTO T_GoodsInfo (id, T_Name, idCategory, GoodsPrice, Deleted) VALUES (1, "
      "'screw', 1, 2, 0), (3, 'washer', 1, 1, 0);\n"
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, Deleted) VALUES (1, 1, 10, 0), "
      "(3, 1, 5, 0);\n"
      "INSERT INTO T_DepotDoc (id, T_Code, CreateDate, IOType, Deleted) VALUES (1, 'a', "
      "'2024-03-01 10:00:00', 0, 0), (2, 'b', '2024-05-02 10:00:00', 0, 0);\n"
      "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
      "VALUES (1, 1, 1, 4, 2, 0), (2, 1, 1, '四', 2, 0), (1, 3, 1, 1, 1, 0);\n";
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  const std::string path = database.CreateDatabase("text.db", documents);
  vtest::RemoveAdditions(path);
  database.UseDatabase("text.db");
  QUOR::DBAdditionsWorker worker;
  {
    // As the program builds them: behind its window, not as connections open.
    const BuildBehindWindow behind;
    ASSERT_TRUE(QUOR::DBAdditionsWorker::Due());
    ASSERT_TRUE(worker.Start(nullptr));
    worker.Wait();
  }
  EXPECT_TRUE(worker.Completed());
  EXPECT_FALSE(QUOR::DBAdditionsWorker::Due());
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_NE(errors.Texts()[0].find("Double"), std::string::npos) << errors.Texts()[0];

  QUOR::DBAccess db;
  const QUOR::DataTable goods = db.Query(16);
  ASSERT_EQ(goods.RowCount(), 2);
  EXPECT_EQ(goods.GetCell(0, 2).AsString(), "screw");
  EXPECT_EQ(goods.GetCell(0, 7).AsDouble(), 14);
  EXPECT_EQ(goods.GetCell(1, 7).AsDouble(), 6);
  const QUOR::DataTable figures = db.Query(
      "select idGoods, PeriodStart, LastCountBits from M_GoodsOpening where idStorage = 0 "
      "order by idGoods, PeriodStart");
  const std::string thisMonth =
      QUOR::DateTime::ToDateText(QUOR::GoodsOpenings::MonthStart(QUOR::DateTime::Now()));
  const std::vector<std::tuple<int, std::string, double>> expected = {
      {1, "0001-01-01", 10}, {3, "0001-01-01", 5}, {3, thisMonth, 6}};
  ASSERT_EQ(figures.RowCount(), static_cast<int>(expected.size()));
  for (int r = 0; r < figures.RowCount(); ++r) {
    const auto& [id, date, count] = expected[static_cast<size_t>(r)];
    EXPECT_EQ(figures.GetCell(r, 0).AsInt32(), id);
    EXPECT_EQ(QUOR::DateTime::ToDateText(figures.GetCell(r, 1).AsDate()), date);
    EXPECT_EQ(std::bit_cast<double>(figures.GetCell(r, 2).AsInt64()), count);
  }
  EXPECT_EQ(errors.Count(), 1);
}

}  // namespace
