// Times the statements of the goods lists, the document lists, the reports and the
// one-row lookups at three database sizes. Each changed statement is timed beside its floor,
// a table holding its exact result rows read through the same fill; a one-pass stock query
// stands beside the all-goods list for reference. The databases are generated once under
// the temporary folder and reused. Saving, re-saving and deleting a document of five lines
// is timed on a copy of each database, so the cached files stay as they were generated.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DBAccess.h"
#include "DateTime.h"
#include "JetDialect.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "domain/TDepotDoc.h"

namespace {

using QUOR::TVarRecs;

const vbench::DataSize kSizes[] = {
    {"S", 1000, 20000, 100000},
    {"M", 10000, 100000, 500000},
    {"L", 20000, 400000, 2000000},
};

// Stock on hand of every live goods in one pass over the lines, in the list's order.
const char* const kOnePassStock =
    "select G.id, G.T_Name, S.Storage + IFNULL(M.Moved, 0) AS Storage from (T_GoodsInfo G inner "
    "join (select idGoods, sum(StartCount) AS Storage from T_GoodsStorage where Deleted = 0 "
    "group by idGoods) S on S.idGoods = G.id) left join (select L.idGoods, "
    "sum(IIF(D.IOType = 0, L.IOCount, -L.IOCount)) AS Moved from T_DocumentList L, T_DepotDoc D "
    "where D.id = L.idDepotDoc and D.Deleted = 0 group by L.idGoods) M on M.idGoods = G.id "
    "where G.Deleted = 0 order by G.T_Name";

// One month in the middle of the five years, with the bounds the utilities give.
const char* const kMonthFrom = "2022-06-01 00:00:00";
const char* const kMonthTo = "2022-06-30 23:59:59";

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / "vantry-bench";
}

// Points g at the database file: GlobalConfig.ini in the bench folder names it.
void UseDatabase(const std::string& file) {
  const std::filesystem::path folder = BenchFolder();
  std::ofstream(folder / "GlobalConfig.ini")
      << "[DataBase]\nDataPath={QuorV3App}\nDBName="
      << std::filesystem::path(file).filename().string() << "\n\n[Language]\nFile=\n";
  g.m_AppPath = folder.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = (folder / "GlobalConfig.ini").string();
  g.GetDBConnString();
}

struct Case {
  const char* name;
  int n;  // statement number; -1 for the one-pass reference
  TVarRecs args;
  // Timed beside its floor: reading a table that holds the statement's result rows.
  bool floor = false;
};

std::string MonthRange() {
  return std::string("and C.CreateDate >= #") + kMonthFrom + "# and C.CreateDate <= #" + kMonthTo +
         "#";
}

std::vector<Case> Cases(const vbench::DataSize& size) {
  const int goods = size.goods / 2 + 1;
  return {
      {"16_all_goods", 16, {}, true},
      {"reference_one_pass_stock", -1, {}},
      {"15_one_category", 15, {7}, true},
      {"25_quick_search", 25, {"123", "123"}, true},
      {"18_time_list", 18, {}, true},
      {"45_month_documents", 45, {kMonthFrom, kMonthTo, " "}, true},
      {"63_month_summary", 63, {" ", kMonthFrom, kMonthTo, " ", "INNER JOIN", 1}, true},
      {"56_month_detail",
       56,
       {" ", "and B.T_Name Like '%%'", " ", " ", MonthRange(), "", " ", "", "", " "}},
      {"47_one_goods", 47, {goods}},
      {"141_one_shelf", 141, {goods, -1}},
      {"19_one_document", 19, {size.documents / 2 + 1}},
  };
}

void RunQuery(benchmark::State& state, QUOR::DBAccess& db, const std::string& sql) {
  int rows = 0;
  for (auto _ : state) {
    rows = db.Query(sql).RowCount();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
}

void RunCase(benchmark::State& state, const std::string& file, Case c) {
  UseDatabase(file);
  QUOR::DBAccess db;
  if (c.n == 141) {
    // The goods' own default shelf, where it has an opening-stock row.
    const int64_t goods = c.args[0].Integer();
    const std::string shelf =
        "select DefaultShelfID from T_GoodsInfo where id = " + std::to_string(goods);
    c.args = {goods, static_cast<int64_t>(db.ExecScalar(shelf).AsInt32())};
  }
  const std::string sql = c.n < 0 ? kOnePassStock : db.Statements().SqlString(c.n, c.args);
  RunQuery(state, db, sql);
}

void RunSql(benchmark::State& state, const std::string& file, const std::string& sql) {
  UseDatabase(file);
  QUOR::DBAccess db;
  RunQuery(state, db, sql);
}

// Makes the table in the database file hold the rows of the statement text, its columns
// named and declared as the statement's, so that reading it fills the same result table.
void MakeFloor(const std::string& file, const std::string& table, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  std::string columns;
  for (int c = 0; c < sqlite3_column_count(statement); ++c) {
    const char* type = sqlite3_column_decltype(statement, c);
    columns += std::string(c > 0 ? ", \"" : "\"") + sqlite3_column_name(statement, c) + "\" " +
               (type != nullptr ? type : "");
  }
  sqlite3_finalize(statement);
  // Checkpointed, so the floor is read from the file itself as the statements are, not
  // page by page from the write-ahead log.
  const std::string script = "DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table + " (" +
                             columns + "); INSERT INTO " + table + " " + sql +
                             "; PRAGMA wal_checkpoint(TRUNCATE)";
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  const std::string error = sqlite3_errmsg(db);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(error);
}

// A new document of five lines on goods spread over the database, each on its default shelf.
TDepotDoc NewDocument(QUOR::DBAccess& db, int goods, int serial) {
  TDepotDoc document;
  document.SetCode("BENCH" + std::to_string(serial));
  document.SetIOType(serial % 2);
  document.SetInvType(1);
  document.SetCompanyId(1 + serial % vbench::kCompanies);
  document.SetUserId(1);
  document.SetCreateDate(QUOR::DateTime::EncodeDate(2022, 6, 15));
  for (int k = 0; k < 5; ++k) {
    _DOCUMENT_ITEM item;
    item.idGoods = 1 + (serial * 5 + k) * 7919 % goods;
    item.idShelf = db.ExecScalar("select DefaultShelfID from T_GoodsInfo where id = " +
                                 std::to_string(item.idGoods))
                       .AsInt32();
    item.IOCount = 1 + k;
    item.IOPrice = 2.5;
    document.AddItem(item);
  }
  return document;
}

enum class Write { Save, Resave, Delete };

// Each iteration writes one document: a new one, or one saved before the timing.
void RunWrite(benchmark::State& state, const std::string& file, int goods, Write write) {
  UseDatabase(file);
  QUOR::DBAccess db;
  static int serial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TDepotDoc document = NewDocument(db, goods, ++serial);
    if (write != Write::Save) {
      document.Save();
      document = TDepotDoc(document.GetId());
    }
    state.ResumeTiming();
    const bool done = write == Write::Delete ? document.Delete() : document.Save();
    if (!done) state.SkipWithError("the document was not written");
  }
}

// A copy of the generated file beside it, made fresh for each run of this process.
std::string WritableCopy(const std::string& file) {
  const std::string copy = file + "." + std::to_string(getpid()) + ".writes";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
  std::filesystem::copy_file(file, copy);
  return copy;
}

}  // namespace

int main(int argc, char** argv) {
  // Fixed allocator thresholds. glibc moves its own as large tables are freed, so the fill
  // of 400,000 rows took 115 or 355 ms by whether it landed on kept or on fresh pages, and a
  // statement and its floor were often timed in different regimes.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  bool failed = false;
  g.SetErrorSink([&failed](const std::string&, const std::string& text) {
    std::fprintf(stderr, "database error: %s\n", text.c_str());
    failed = true;
  });
  std::vector<std::string> copies;
  for (const auto& size : kSizes) {
    const std::string file = vbench::StockDataGenerator(size).Ensure(BenchFolder());
    const std::string copy = copies.emplace_back(WritableCopy(file));
    for (const Case& c : Cases(size)) {
      const std::string name = std::string(size.name) + "/" + c.name;
      benchmark::RegisterBenchmark(name.c_str(), RunCase, file, c)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.2);
      if (!c.floor) continue;
      const std::string table = std::string("floor_") + c.name;
      MakeFloor(copy, table, QUOR::JetDialect::Rewrite(QUOR::SQLS().SqlString(c.n, c.args)));
      benchmark::RegisterBenchmark((name + "_floor").c_str(), RunSql, copy,
                                   "select * from " + table)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.2);
    }
    const std::pair<const char*, Write> writes[] = {{"save_5_lines", Write::Save},
                                                    {"resave_5_lines", Write::Resave},
                                                    {"delete", Write::Delete}};
    for (const auto& [name, write] : writes)
      benchmark::RegisterBenchmark((std::string(size.name) + "/" + name).c_str(), RunWrite, copy,
                                   size.goods, write)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.2);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& copy : copies)
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
  return failed ? 1 : 0;
}
