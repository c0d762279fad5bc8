#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "Entity.h"
#include "ErrorCapture.h"
#include "Exceptions.h"
#include "FieldName.h"
#include "TDBMainTain.h"
#include "TGlobal.h"
#include "TestDatabase.h"

namespace {

using QUOR::TDBMainTain;
using QUOR::WM_DBUPDATE_DONE;
using QUOR::WM_DBUPDATE_PROGRESS;

struct Report {
  unsigned int message;
  int step;
  int count;
  bool operator==(const Report&) const = default;
};

// What the upgrade window would have received, in order.
class Recorder {
 public:
  void Add(unsigned int message, int step, int count) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Reports.push_back({message, step, count});
    m_Changed.notify_all();
  }
  bool WaitForDone() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::seconds(60), [this] {
      return !m_Reports.empty() && m_Reports.back().message == WM_DBUPDATE_DONE;
    });
  }
  std::vector<Report> Reports() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Reports;
  }

 private:
  mutable std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::vector<Report> m_Reports;
};

void PrintTo(const Report& r, std::ostream* os) {
  *os << "(" << (r.message == WM_DBUPDATE_DONE ? "done" : "progress") << " " << r.step << "/"
      << r.count << ")";
}

// Progress reports of a step of `count` statements whose first `run` statements were done.
void AddStep(std::vector<Report>& reports, int count, int run) {
  for (int i = 1; i <= run; ++i) reports.push_back({WM_DBUPDATE_PROGRESS, i, count + 1});
}

// The reports of whole steps of the given statement counts, then of a step of
// interrupted.first statements that failed after interrupted.second, then done.
std::vector<Report> ReportsOf(std::initializer_list<int> steps,
                              std::pair<int, int> interrupted = {0, 0}) {
  std::vector<Report> reports;
  for (int count : steps) AddStep(reports, count, count);
  AddStep(reports, interrupted.first, interrupted.second);
  reports.push_back({WM_DBUPDATE_DONE, 0, 0});
  return reports;
}

const std::vector<Report> kFullRun = ReportsOf({24, 3, 3, 2, 10});
const std::vector<Report> kNothingRun = ReportsOf({});

// A database file opened (or made) beside the core's connections.
class RawFile {
 public:
  explicit RawFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~RawFile() { sqlite3_close_v2(m_Db); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  void Run(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message != nullptr ? message : "";
      sqlite3_free(message);
      throw std::runtime_error(text);
    }
  }
  // Every cell of the result, row by row, as text ("NULL" for null).
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(m_Db));
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const auto* text = sqlite3_column_text(statement, c);
        rows.back().push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
      }
    }
    sqlite3_finalize(statement);
    return rows;
  }
  std::string Cell(const std::string& sql) {
    const auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
  }
  std::vector<std::string> Tables() {
    std::vector<std::string> names;
    for (const auto& row : Rows("select name from sqlite_master where type = 'table' and name "
                                "not like 'sqlite_%' order by name"))
      names.push_back(row[0]);
    return names;
  }
  // Each table's columns in order: name, declared type and key position.
  std::map<std::string, std::vector<std::string>> Structure() {
    std::map<std::string, std::vector<std::string>> structure;
    for (const std::string& table : Tables())
      for (const auto& column : Rows("PRAGMA table_info(" + table + ")"))
        structure[table].push_back(column[1] + " " + column[2] + " pk" + column[5]);
    return structure;
  }
  // Each index by name: its table and columns.
  std::map<std::string, std::string> Indexes() {
    std::map<std::string, std::string> indexes;
    for (const auto& row : Rows("select name, tbl_name from sqlite_master where type = 'index' "
                                "and name not like 'sqlite_%'")) {
      std::string columns;
      for (const auto& column : Rows("PRAGMA index_info(" + row[0] + ")"))
        columns += " " + column[2];
      indexes[row[0]] = row[1] + columns;
    }
    return indexes;
  }
  // Each trigger by name: its table.
  std::map<std::string, std::string> Triggers() {
    std::map<std::string, std::string> triggers;
    for (const auto& row : Rows("select name, tbl_name from sqlite_master where type = 'trigger'"))
      triggers[row[0]] = row[1];
    return triggers;
  }
  std::map<std::string, std::string> RowCounts() {
    std::map<std::string, std::string> counts;
    for (const std::string& table : Tables()) counts[table] = Cell("select count(*) from " + table);
    return counts;
  }
  bool HasColumn(const std::string& table, const std::string& column) {
    return Cell("select count(*) from pragma_table_info('" + table + "') where name = '" + column +
                "'") == "1";
  }

 private:
  sqlite3* m_Db = nullptr;
};

class DBMainTainTest : public testing::Test {
 protected:
  static constexpr const char* kOldFile = "version100.db";

  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  unsigned char savedDBType = g.m_DBType;

  DBMainTainTest() { g.m_DBType = 1; }
  ~DBMainTainTest() override { g.m_DBType = savedDBType; }

  // A version-100 file, changed by the script, becomes the configured database.
  std::string UseVersion100(const std::string& extraSql = {}) {
    const std::string path = database.Folder() + kOldFile;
    RawFile file(path);
    file.Run(vtest::ReadFile(vtest::SourcePath("tests/fixtures/version100.sql")));
    if (!extraSql.empty()) file.Run(extraSql);
    database.UseDatabase(kOldFile);
    return path;
  }

  // Runs the upgrade and waits until its thread has ended, so no report can follow.
  std::vector<Report> RunUpgrade() {
    auto recorder = std::make_shared<Recorder>();
    const bool started =
        TDBMainTain::AutoUpdate([recorder](unsigned int message, int step, int count) {
          recorder->Add(message, step, count);
        });
    EXPECT_TRUE(started);
    EXPECT_TRUE(recorder->WaitForDone());
    TDBMainTain::WaitForUpdate();
    EXPECT_EQ(recorder.use_count(), 1) << "the upgrade thread still holds its object";
    return recorder->Reports();
  }

  std::string Version(RawFile& file) {
    return file.Cell("select T_KeyValue from T_SysConfig where T_KeyName = 'DBVersion'");
  }
};

TEST_F(DBMainTainTest, Version100WithDataPassesTo106InOneRun) {
  RawFile built(database.DatabaseFile());
  RawFile old(UseVersion100());
  std::map<std::string, std::string> counts = old.RowCounts();
  EXPECT_TRUE(TDBMainTain::NeedUpdate());

  EXPECT_EQ(RunUpgrade(), kFullRun);

  EXPECT_TRUE(vtest::NoErrorBox(errors));
  EXPECT_EQ(Version(old), "106");
  EXPECT_FALSE(TDBMainTain::NeedUpdate());
  EXPECT_EQ(old.Structure(), built.Structure());
  EXPECT_EQ(old.Indexes(), built.Indexes());
  EXPECT_EQ(old.Triggers(), built.Triggers());
  counts["T_SysConfig"] = std::to_string(std::stoi(counts["T_SysConfig"]) + 1);
  counts["T_ComoboGoods"] = counts["T_ComoboGoodsList"] = "0";
  // The maintained tables are filled from the document's two lines and the two goods'
  // opening stock.
  counts["M_GoodsIOTotals"] = counts["M_GoodsMove"] = counts["M_GoodsStartSum"] = "2";
  // The document's row of the document lists.
  counts["M_DocList"] = "1";
  // The summary's opening figures are built once: both goods' at the first day of the
  // calendar and at the current month's start.
  counts["M_GoodsOpening"] = "4";
  counts["M_GoodsOpeningBuilt"] = "1";
  // How the sums were added.
  counts["M_SumsAdded"] = "1";
  EXPECT_EQ(old.RowCounts(), counts);
  EXPECT_EQ(old.Rows("select idGoods, ICount, OCount from M_GoodsIOTotals order by idGoods"),
            (std::vector<std::vector<std::string>>{{"1", "10.0", "NULL"}, {"2", "5.0", "NULL"}}));
  EXPECT_EQ(old.Rows("select idGoods, Storage from M_GoodsStartSum order by idGoods"),
            (std::vector<std::vector<std::string>>{{"1", "10.0"}, {"2", "0.0"}}));
  for (const char* table :
       {"T_Storage", "T_GoodsShelf", "T_User", "T_Company", "T_GoodsInfo", "T_GoodsStorage",
        "T_DepotDoc", "T_DocumentList", "T_Category", "T_Dict"})
    EXPECT_EQ(old.Cell(std::string("select count(*) from ") + table + " where Deleted is not 0"),
              "0")
        << table;
  EXPECT_EQ(old.Rows("select GoodsAVGPrice, GoodsPrice from T_GoodsInfo order by id"),
            (std::vector<std::vector<std::string>>{{"12.5", "12.5"}, {"3.0", "3.0"}}));
  EXPECT_EQ(old.Rows("select T_Code, UserAccess, UserRole from T_User order by id"),
            (std::vector<std::vector<std::string>>{{"admin", "2147483646", "2147483646"},
                                                   {"clerk", "12", "2147483646"}}));
  EXPECT_EQ(old.Cell("select T_KeyValue from T_SysConfig where T_KeyName = "
                     "'AdjustGoodsPriceMode'"),
            "1");
  EXPECT_EQ(old.Cell("select T_Name || T_Code || Email from T_Company"),
            "东方五金C001a@example.com");
}

// Every catalogued table of the upgraded file takes new rows, and its rows load and save
// with their columns where the entity layer expects them.
TEST_F(DBMainTainTest, EntitiesOfEveryTableLoadAndSaveAfterTheUpgrade) {
  UseVersion100();
  ASSERT_EQ(RunUpgrade(), kFullRun);
  for (const char* table : QUOR::FieldName::m_TableName) {
    SCOPED_TRACE(table);
    QUOR::Entity fresh(table, -1);
    fresh["T_Name"] = "new";
    const int id = fresh.Insert();
    ASSERT_GT(id, 0);
    QUOR::Entity loaded(table, id);
    EXPECT_EQ(loaded.id(), id);
    if (std::string(table) != "T_SysConfig") {
      EXPECT_EQ(loaded["Deleted"].AsInt32(), 0);
    }
    loaded["UpdateTime"] = "2024-02-03 04:05:06";
    EXPECT_EQ(loaded.Update(), 1);
    QUOR::Entity first(table, 1);
    EXPECT_EQ(first.Update(), 1);
  }
  QUOR::Entity goods("T_GoodsInfo", 1);
  EXPECT_EQ(goods["GoodsAVGPrice"].AsDouble(), 12.5);
  EXPECT_EQ(goods["T_Code"].AsString(), "SN00000001");
  QUOR::Entity config("T_SysConfig", 1);
  EXPECT_EQ(config["T_KeyValue"].AsString(), "106");
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// WaitForUpdate returns only when the worker has ended, even while the receiver is still
// busy with the done report.
TEST_F(DBMainTainTest, WaitForUpdateJoinsTheWorker) {
  std::atomic<bool> receiverDone{false};
  ASSERT_TRUE(TDBMainTain::AutoUpdate([&receiverDone](unsigned int message, int, int) {
    if (message != WM_DBUPDATE_DONE) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    receiverDone = true;
  }));
  TDBMainTain::WaitForUpdate();
  EXPECT_TRUE(receiverDone);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// The steps put their own filter for expected errors in front of the thread's filter and
// restore it: a filter set on the worker before a step still takes errors after the steps.
TEST_F(DBMainTainTest, StepsRestoreTheThreadsErrorFilter) {
  UseVersion100();
  int taken = 0;
  bool installed = false;
  ASSERT_TRUE(TDBMainTain::AutoUpdate([&](unsigned int message, int, int) {
    if (!installed) {
      installed = true;
      QUOR::TGlobal::SetThreadErrorFilter([&taken](const std::exception&) {
        ++taken;
        return true;
      });
    }
    if (message == WM_DBUPDATE_DONE) g.ShowException(QUOR::EDatabaseError("after the steps"));
  }));
  TDBMainTain::WaitForUpdate();
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

struct VersionCase {
  const char* name;
  const char* change;  // applied to the version-100 file
  bool needUpdate;
  const char* versionAfter;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

const VersionCase kVersionCases[] = {
    {"current", "update T_SysConfig set T_KeyValue = '106' where T_KeyName = 'DBVersion'", false,
     "106"},
    {"missing", "delete from T_SysConfig where T_KeyName = 'DBVersion'", false, "<none>"},
    {"not a number", "update T_SysConfig set T_KeyValue = '10x' where T_KeyName = 'DBVersion'",
     false, "10x"},
    {"before the first step",
     "update T_SysConfig set T_KeyValue = '99' where T_KeyName = 'DBVersion'", true, "99"},
};

class DBMainTainVersionTest : public DBMainTainTest,
                              public testing::WithParamInterface<VersionCase> {};

// A version without a step ends the run at once: done only, the file untouched.
TEST_P(DBMainTainVersionTest, NoStepRunsAndOnlyDoneIsReported) {
  RawFile file(UseVersion100(GetParam().change));
  const auto structure = file.Structure();
  const auto counts = file.RowCounts();
  EXPECT_EQ(TDBMainTain::NeedUpdate(), GetParam().needUpdate);
  EXPECT_EQ(RunUpgrade(), kNothingRun);
  EXPECT_EQ(Version(file), GetParam().versionAfter);
  EXPECT_EQ(file.Structure(), structure);
  EXPECT_EQ(file.RowCounts(), counts);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

INSTANTIATE_TEST_SUITE_P(Versions, DBMainTainVersionTest, testing::ValuesIn(kVersionCases),
                         vtest::CaseName());

// A newer structure is refused when the file is opened: the start-up's first question
// shows why, and nothing runs on it.
TEST_F(DBMainTainTest, NewerStructureIsRefusedAndLeftAlone) {
  RawFile file(
      UseVersion100("update T_SysConfig set T_KeyValue = '107' where T_KeyName = 'DBVersion'"));
  const auto structure = file.Structure();
  const auto counts = file.RowCounts();
  EXPECT_FALSE(TDBMainTain::NeedUpdate());
  EXPECT_EQ(RunUpgrade(), kNothingRun);
  EXPECT_EQ(Version(file), "107");
  EXPECT_EQ(file.Structure(), structure);
  EXPECT_EQ(file.RowCounts(), counts);
  ASSERT_EQ(errors.Count(), 2);
  for (const std::string& text : errors.Texts())
    EXPECT_NE(text.find("structure version 107"), std::string::npos) << text;
}

struct FailureCase {
  const char* name;
  const char* trigger;  // makes one statement of a step fail
  const char* versionAfter;
  std::vector<Report> reports;
  const char* rolledBackTable;  // a column the failed step added must be gone again
  const char* rolledBackColumn;
  const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailureCases[] = {
    {"within the first step",
     "CREATE TRIGGER refuse BEFORE UPDATE ON T_GoodsInfo BEGIN SELECT RAISE(ABORT, "
     "'refused'); END;",
     "100", ReportsOf({}, {24, 17}), "T_Storage", "Deleted", "refused"},
    {"in a later step",
     "CREATE TRIGGER refuse BEFORE INSERT ON T_SysConfig BEGIN SELECT RAISE(ABORT, "
     "'refused'); END;",
     "103", ReportsOf({24, 3}, {3, 2}), "T_Company", "Mobile", "refused"},
    {"version not written",
     "CREATE TRIGGER keep BEFORE UPDATE ON T_SysConfig BEGIN SELECT RAISE(IGNORE); END;", "100",
     ReportsOf({24}), "T_Storage", "Deleted", "DBVersion could not be set to 101"},
};

class DBMainTainFailureTest : public DBMainTainTest,
                              public testing::WithParamInterface<FailureCase> {};

// A failing statement undoes its step, shows one error box and ends the run; the steps
// before it stay done and no row is lost.
TEST_P(DBMainTainFailureTest, StepIsUndoneAndTheRunEnds) {
  RawFile file(UseVersion100(GetParam().trigger));
  const auto counts = file.RowCounts();
  EXPECT_EQ(RunUpgrade(), GetParam().reports);
  EXPECT_EQ(Version(file), GetParam().versionAfter);
  EXPECT_FALSE(file.HasColumn(GetParam().rolledBackTable, GetParam().rolledBackColumn));
  EXPECT_EQ(file.RowCounts().at("T_GoodsInfo"), counts.at("T_GoodsInfo"));
  EXPECT_EQ(file.RowCounts().at("T_SysConfig"), counts.at("T_SysConfig"));
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_NE(errors.Texts()[0].find(GetParam().error), std::string::npos) << errors.Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Failures, DBMainTainFailureTest, testing::ValuesIn(kFailureCases),
                         vtest::CaseName());

// Steps that ran before find their columns and tables in place: they count as done, show
// no box, and the file keeps the structure of the build.
TEST_F(DBMainTainTest, SecondRunOverUpgradedStepsIsHarmless) {
  RawFile built(database.DatabaseFile());
  const auto structure = built.Structure();
  built.Run("update T_SysConfig set T_KeyValue = '100' where T_KeyName = 'DBVersion'");
  EXPECT_EQ(RunUpgrade(), kFullRun);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
  EXPECT_EQ(Version(built), "106");
  EXPECT_EQ(built.Structure(), structure);
  EXPECT_EQ(built.Cell("select count(*) from T_GoodsShelf"), "1");
  EXPECT_EQ(built.Cell("select UserAccess from T_User where T_Code = 'admin'"), "2147483646");
}

}  // namespace
