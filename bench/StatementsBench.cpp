// Times the statements of the goods lists, the document lists, the reports and the
// one-row lookups at three database sizes. Each changed statement is timed beside its floor,
// a table holding its exact result rows read through the same fill; a one-pass stock query
// stands beside the all-goods list for reference. The databases are generated once under
// the temporary folder and reused. Saving, re-saving and deleting a document of five lines
// is timed on a copy of each database, so the cached files stay as they were generated.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDocuments.h"
#include "BenchSetup.h"
#include "DBAccess.h"
#include "DateTime.h"
#include "JetDialect.h"
#include "StatementFloor.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "domain/TDepotDoc.h"

namespace {

using QUOR::TVarRecs;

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
      {"19_one_document", 19, {size.documents / 2 + 1}, true},
      // The other statements that a start-up or a refresh of the main window runs.
      {"13_category_tree", 13, {}, true},
      {"14_goods_tree", 14, {}, true},
      {"37_company_tree", 37, {}, true},
      {"46_company_documents", 46, {7, " "}, true},
      {"17_goods_documents", 17, {goods}, true},
      {"20_goods_shelves", 20, {goods}, true},
  };
}

// Timed after one untimed run on the same connection: the program's threads keep theirs, so
// the pages of the file they read are mapped already (a first read on a new connection pays a
// fault for each page it maps).
void RunQuery(benchmark::State& state, QUOR::DBAccess& db, const std::string& sql) {
  int rows = db.Query(sql).RowCount();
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

// Makes the table in the database file hold the rows of the statement text.
void MakeFloor(const std::string& file, const std::string& table, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  try {
    vbench::MakeFloor(db, table, sql);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

enum class Write { Save, Resave, Delete };

// Each iteration writes one document: a new one, or one saved before the timing.
void RunWrite(benchmark::State& state, const std::string& file, int goods, Write write) {
  UseDatabase(file);
  QUOR::DBAccess db;
  static int serial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TDepotDoc document = vbench::NewDocument(db, goods, ++serial);
    if (write != Write::Save) {
      document.Save();
      document = TDepotDoc(document.GetId());
    }
    state.ResumeTiming();
    const bool done = write == Write::Delete ? document.Delete() : document.Save();
    if (!done) state.SkipWithError("the document was not written");
  }
}

}  // namespace

int main(int argc, char** argv) {
  vbench::FixAllocatorThresholds();
  bool failed = false;
  vbench::ReportDatabaseErrors(failed);
  std::vector<std::string> copies;
  const std::vector<vbench::DataSize> sizes =
      vbench::SizesFromArguments(argc, argv, {vbench::kSizeS, vbench::kSizeM, vbench::kSizeL});
  for (const auto& size : sizes) {
    const std::string file = vbench::StockDataGenerator(size).Ensure(BenchFolder());
    const std::string copy = copies.emplace_back(vbench::WritableCopy(file));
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
  for (const std::string& copy : copies) vbench::RemoveCopy(copy);
  return failed ? 1 : 0;
}
