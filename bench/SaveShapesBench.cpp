// Saves and deletes of documents in the shapes of real shops' data, each at N and 4N, through
// the document model as the document window and the main window call it, on small databases
// made for the shape from the project's schema (every goods on the one shelf that the
// database ships with, one category, no planner statistics, as a shop's own file has):
// - a document of 500 lines, inbound and outbound, in shops of 3,750, 15,000 and 60,000 goods;
// - a document of one line per goods, inbound and outbound, of 2,000, 8,000 and 32,000 lines;
// - a one-line document of a goods with 1,000, 50,000 and 200,000 lines of history (whole
//   counts, and counts in tenths);
// - a document of 2,000 and of 8,000 lines of one goods;
// - the delete of a day of 8,000 and of 32,000 one-line documents, all of one goods or spread
//   over 100 goods.
// At the end a table gives how the time grows from N to 4N (goal: at most 4.5 times) and from
// a small shop to a large one or a long history (goal: at most 1.5 times), in wall time and
// in processor time; the goals hold for the processor time, and the program ends with 1 when
// one is missed. The databases are written once under the temporary folder
// (`vantry-bench-shapes/`) and reused while the database scripts stay the same; each
// benchmark works on a copy.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "BenchSetup.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "DateTime.h"
#include "ShapeDatabase.h"
#include "TGlobal.h"
#include "User.h"
#include "domain/TDepotDoc.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every goods lies on shelf 1 in category 1 with an opening stock of 100. Goods 1 has
// `history` lines, each in a document of its own, spread over five years (a third of them
// outbound); `dayDocuments` one-line documents lie on 2024-06-15, of goods 1 to `dayGoods`
// in turn.
struct Shop {
  int goods = 3750;
  int history = 1000;
  bool tenths = false;  // the history's counts are tenths, not whole numbers
  int dayDocuments = 0;
  int dayGoods = 1;
};

constexpr int kSmallShop = 3750;
constexpr int kSmallHistory = 1000;
const double kDay = QUOR::DateTime::EncodeDate(2024, 6, 15);

// "WITH RECURSIVE n(i) ..." counting from 1 to count (none for 0).
std::string Numbers(int count) {
  const std::string n = std::to_string(count);
  return "WITH RECURSIVE n(i) AS (SELECT 1 WHERE 1 <= " + n +
         " UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
}

std::string ShopRows(const Shop& shop) {
  const std::string h = std::to_string(shop.history);
  const std::string count = shop.tenths ? "(1 + i % 20) * 0.1" : "1 + i % 20";
  return "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES (1, 'Goods', "
         "-1, 1, 0);"
         "INSERT INTO T_Company (id, T_Name, T_Code, CustomerType, Deleted) VALUES (1, "
         "'Supplier', 'S', '0', 0), (2, 'Client', 'C', '1', 0);" +
         Numbers(shop.goods) +
         "INSERT INTO T_GoodsInfo (id, T_Name, T_Code, idCategory, T_AstRember, DefaultShelfID, "
         "GoodsSpecial, GoodsPrice, GoodsUnit, WarnType, WarnCount, InsertTime, UpdateTime, "
         "Deleted, GoodsAVGPrice) SELECT i, 'Goods ' || i, 'SN' || i, 1, 'G', 1, '', 2.5, 1, 0, "
         "0, '2020-01-01 00:00:00', '2020-01-01 00:00:00', 0, 2.5 FROM n;"
         "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
         "SELECT id, 1, 100, 100, 0 FROM T_GoodsInfo ORDER BY id;" +
         Numbers(shop.history) +
         "INSERT INTO T_DepotDoc (id, T_Code, T_OrignCode, idCompany, iduser, CreateDate, IOType, "
         "InvType, DocStatus, T_Remark, Deleted) SELECT i, 'H' || i, '', 1, 1, "
         "datetime('2020-01-01 10:00:00', '+' || (i * 1825 / " +
         h + ") || ' days'), i % 3 = 2, 1, 1, '', 0 FROM n;" + Numbers(shop.history) +
         "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
         "SELECT i, 1, 1, " +
         count + ", 2.5, 0 FROM n;" + Numbers(shop.dayDocuments) +
         "INSERT INTO T_DepotDoc (id, T_Code, T_OrignCode, idCompany, iduser, CreateDate, IOType, "
         "InvType, DocStatus, T_Remark, Deleted) SELECT " +
         h + " + i, 'D' || i, '', 1, 1, printf('2024-06-15 %02d:%02d:%02d', 8 + i / 3600, " +
         "i / 60 % 60, i % 60), 0, 1, 1, '', 0 FROM n;" + Numbers(shop.dayDocuments) +
         "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
         "SELECT " +
         h + " + i, 1 + i % " + std::to_string(shop.dayGoods) + ", 1, 1 + i % 5, 2.5, 0 FROM n;";
}

// The shop's rows of structure version 106 written first, then the additions and the stock
// summary's opening figures built as a first open builds them.
void WriteShop(const Shop& shop, const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot create " + path);
  }
  try {
    vbench::ExecOrThrow(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    vbench::ExecOrThrow(db, vbench::ReadDatabaseScript("schema.sql") + "\n" +
                                vbench::ReadDatabaseScript("initial-data.sql"));
    vbench::ExecOrThrow(db, "BEGIN;" + ShopRows(shop) + "COMMIT;");
    vbench::ExecOrThrow(db, "PRAGMA journal_mode=WAL");
    QUOR::DBAdditions::Complete(db);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

// The shop's file, written when it is not there yet.
std::string ShopFile(const Shop& shop) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "vantry-bench-shapes";
  std::filesystem::create_directories(folder);
  const std::string scripts = vbench::ReadDatabaseScript("schema.sql") +
                              vbench::ReadDatabaseScript("initial-data.sql") +
                              QUOR::DBAdditions::Script() + ShopRows(shop);
  const std::filesystem::path file =
      folder / ("shop-" + std::to_string(shop.goods) + "-" + std::to_string(shop.history) +
                (shop.tenths ? "t-" : "-") + std::to_string(shop.dayDocuments) + "x" +
                std::to_string(shop.dayGoods) + "-" +
                std::to_string(std::hash<std::string>{}(scripts)) + ".db");
  if (std::filesystem::exists(file)) return file.string();
  const std::string partial = file.string() + ".partial";
  vbench::RemoveCopy(partial);
  WriteShop(shop, partial);
  std::filesystem::rename(partial, file);
  return file.string();
}

// A copy of the shop's file that the settings point at, with a connection kept open on it
// (as the program's GUI thread keeps one) and the administrator logged in.
class ShopCopy {
 public:
  explicit ShopCopy(const Shop& shop) : m_Copy(vbench::WritableCopy(ShopFile(shop))) {
    vbench::UseDatabase("vantry-bench-save-shapes", m_Copy);
    m_Connection = std::make_unique<QUOR::DBAccess>();
    g.m_DictTable.Set(QUOR::DataTable());
    QUOR::User::LoadUserTable();
    m_User = QUOR::User(1);
    g.m_CurrentUser = &m_User;
    g.m_DBConfig.AdjustPriceMode = 0;
  }
  ~ShopCopy() {
    g.m_CurrentUser = nullptr;
    m_Connection.reset();
    vbench::RemoveCopy(m_Copy);
  }
  ShopCopy(const ShopCopy&) = delete;
  ShopCopy& operator=(const ShopCopy&) = delete;

 private:
  std::string m_Copy;
  std::unique_ptr<QUOR::DBAccess> m_Connection;
  QUOR::User m_User;
};

// A new document dated after every stored one, with one line per entry of goods on shelf 1.
TDepotDoc NewDocument(int ioType, const std::vector<int>& goods) {
  TDepotDoc document;
  document.SetCode("SHAPE");
  document.SetIOType(ioType);
  document.SetInvType(1);
  document.SetCompanyId(1 + ioType);
  document.SetUserId(1);
  document.SetCreateDate(QUOR::DateTime::EncodeDate(2025, 1, 15) + 0.5);
  for (size_t k = 0; k < goods.size(); ++k) {
    DOCUMENT_ITEM item;
    item.idGoods = goods[k];
    item.idShelf = 1;
    item.IOCount = 1 + static_cast<double>(k % 5);
    item.IOPrice = 3;
    document.AddItem(item);
  }
  return document;
}

// `lines` goods spread evenly over the shop's goods.
std::vector<int> Spread(int lines, int goods) {
  std::vector<int> ids;
  for (int k = 0; k < lines; ++k) ids.push_back(1 + static_cast<int>(int64_t{k} * goods / lines));
  return ids;
}

// The processor time of the process so far, in ms.
double CpuMs() { return vbench::ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

// Times one run of the operation: the wall time as the iteration's time, and the processor
// time (the program's own work, without the waits for the disk) as the counter cpu_ms.
template <typename Operation>
bool Timed(benchmark::State& state, Operation operation) {
  const Clock::time_point start = Clock::now();
  const double cpuStart = CpuMs();
  const bool done = operation();
  state.counters["cpu_ms"] = benchmark::Counter(state.counters["cpu_ms"].value + CpuMs() - cpuStart,
                                                benchmark::Counter::kAvgIterations);
  state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  return done;
}

// Each iteration saves a new document of those lines into the same copy.
void Save(benchmark::State& state, const Shop& shop, int ioType, const std::vector<int>& goods) {
  const ShopCopy copy(shop);
  for (auto _ : state) {
    TDepotDoc document = NewDocument(ioType, goods);
    if (!Timed(state, [&] { return document.Save(); }))
      state.SkipWithError("the document was not saved");
  }
}

// Each iteration deletes the day's documents from a fresh copy.
void DeleteDay(benchmark::State& state, const Shop& shop) {
  for (auto _ : state) {
    const ShopCopy copy(shop);
    const bool deleted = Timed(state, [] { return TDepotDoc::DeletePeriod(kDay, true); });
    std::vector<DOCUMENT_LIST_ITEM> left;
    int count = 0;
    if (!deleted || TDepotDoc::GetDocumentList(left, count, kDay, true))
      state.SkipWithError("the day's documents were not deleted");
  }
}

// Two benchmarks whose times are compared at the end, and the most the second may take.
struct Check {
  std::string small;
  std::string large;
  double goal;
};

// The wall and processor times of one benchmark per iteration, in ms.
struct Times {
  double wall = 0;
  double cpu = 0;
};

// Collects each benchmark's times beside the console output.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // With repetitions the median stands for the benchmark.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.function_name;
      if (!median && m_Medians.count(name) > 0) continue;
      if (median) m_Medians.insert(name);
      const auto cpu = run.counters.find("cpu_ms");
      m_Times[name] = {run.GetAdjustedRealTime() *
                           benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                           benchmark::GetTimeUnitMultiplier(run.time_unit),
                       cpu == run.counters.end() ? 0 : cpu->second.value};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints the table of checks, false when a goal is missed. The goals hold for the
  // processor time, the program's own work; the wall time beside it adds the waits for a
  // disk that the machine's other work shares.
  bool Checked(const std::vector<Check>& checks) const {
    bool met = true;
    std::printf("\n%-42s %9s %9s %6s %9s %9s %6s %5s\n", "shape (small -> large)", "wall ms",
                "wall ms", "ratio", "cpu ms", "cpu ms", "ratio", "goal");
    for (const Check& check : checks) {
      const auto small = m_Times.find(check.small);
      const auto large = m_Times.find(check.large);
      if (small == m_Times.end() || large == m_Times.end()) continue;
      const Times& a = small->second;
      const Times& b = large->second;
      const bool ok = b.cpu <= check.goal * a.cpu;
      met = met && ok;
      std::printf("%-42s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f %5.1f%s\n", check.large.c_str(),
                  a.wall, b.wall, b.wall / a.wall, a.cpu, b.cpu, b.cpu / a.cpu, check.goal,
                  ok ? "" : "  missed");
    }
    return met;
  }

 private:
  std::map<std::string, Times> m_Times;
  std::set<std::string> m_Medians;
};

// Registers a benchmark timed by hand in ms, each iteration on its own.
void Register(const std::string& name, std::function<void(benchmark::State&)> run, int iterations) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(run))
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(iterations);
}

constexpr double kLinearGoal = 4.5;
constexpr double kFlatGoal = 1.5;

std::vector<Check> RegisterAll() {
  std::vector<Check> checks;
  const char* const directions[] = {"in", "out"};
  for (int io = 0; io < 2; ++io) {
    const std::string d = directions[io];
    for (const int goods : {kSmallShop, 4 * kSmallShop, 16 * kSmallShop})
      Register(
          d + "_500_lines/goods:" + std::to_string(goods),
          [=](benchmark::State& s) { Save(s, {goods}, io, Spread(500, goods)); }, 10);
    const std::string save500 = d + "_500_lines/goods:";
    checks.push_back({save500 + "3750", save500 + "15000", kLinearGoal});
    checks.push_back({save500 + "3750", save500 + "60000", kFlatGoal});

    for (const int lines : {2000, 8000, 32000})
      Register(
          d + "_line_per_goods/lines:" + std::to_string(lines),
          [=](benchmark::State& s) { Save(s, {lines}, io, Spread(lines, lines)); },
          lines > 8000 ? 1 : 3);
    const std::string perGoods = d + "_line_per_goods/lines:";
    checks.push_back({perGoods + "2000", perGoods + "8000", kLinearGoal});
    checks.push_back({perGoods + "8000", perGoods + "32000", kLinearGoal});

    for (const bool tenths : {false, true}) {
      const std::string shape = d + (tenths ? "_one_line_tenths_history" : "_one_line_history");
      for (const int history : {kSmallHistory, 50000, 200000})
        Register(
            shape + "/lines:" + std::to_string(history),
            [=](benchmark::State& s) {
              Save(s, {kSmallShop, history, tenths}, io, {1});
            },
            200);
      checks.push_back({shape + "/lines:1000", shape + "/lines:50000", kFlatGoal});
      checks.push_back({shape + "/lines:1000", shape + "/lines:200000", kFlatGoal});
    }
  }

  for (const int lines : {2000, 8000})
    Register(
        "in_one_goods_document/lines:" + std::to_string(lines),
        [=](benchmark::State& s) {
          Save(s, {}, 0, std::vector<int>(static_cast<size_t>(lines), 1));
        },
        3);
  checks.push_back(
      {"in_one_goods_document/lines:2000", "in_one_goods_document/lines:8000", kLinearGoal});

  for (const int goods : {1, 100}) {
    const std::string shape = "delete_day_of_" + std::to_string(goods) + "_goods/documents:";
    for (const int documents : {8000, 32000})
      Register(
          shape + std::to_string(documents),
          [=](benchmark::State& s) {
            DeleteDay(s, {kSmallShop, kSmallHistory, false, documents, goods});
          },
          1);
    checks.push_back({shape + "8000", shape + "32000", kLinearGoal});
  }
  return checks;
}

}  // namespace

int main(int argc, char** argv) {
  bool failed = false;
  vbench::ReportDatabaseErrors(failed);
  const std::vector<Check> checks = RegisterAll();
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const bool met = reporter.Checked(checks);
  return failed || !met ? 1 : 0;
}
