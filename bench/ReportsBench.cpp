// Times the whole run of both reports (statement, computation, rows ready for the tree) for
// one month at three database sizes, and the build of the summary's opening figures, and checks on
// each size that every goods' closing stock of the month is its opening stock of the next. The
// summary's first run is set beside the floor of statement 63 for the same month, and a save
// during a run of either report beside a save while none runs. The
// databases are the statement benchmark's, generated once under the temporary folder and reused.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchDocuments.h"
#include "BenchSetup.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBConnection.h"
#include "DBTransaction.h"
#include "DateTime.h"
#include "JetDialect.h"
#include "JuneReport.h"
#include "SQLS.h"
#include "StatementFloor.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "User.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace {

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / "vantry-bench";
}

// Points g at the database file, with the database's own settings read.
void UseDatabase(const std::string& file) {
  vbench::UseDatabase("vantry-bench-reports", file);
  QUOR::TableSysConfig::InitDbConfigValue();
}

// Runs the report to its end.
void Run(TReportBase& report) {
  std::promise<void> done;
  TReportNotify notify;
  notify.finished = [&done](unsigned char) { done.set_value(); };
  if (!report.Start(notify)) return;
  done.get_future().wait();
  report.Wait();
}

// Figures of two runs that differ in any bit, or rows that differ in goods.
int Differences(const std::vector<TRT_COLLECT_ITEM>& a, const std::vector<TRT_COLLECT_ITEM>& b) {
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
  int differences = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    const double x[] = {a[k].lastCount, a[k].lastPrice, a[k].lastMoney, a[k].inCount,
                        a[k].inMoney,   a[k].outCount,  a[k].outMoney,  a[k].curCount,
                        a[k].curPrice,  a[k].curMoney};
    const double y[] = {b[k].lastCount, b[k].lastPrice, b[k].lastMoney, b[k].inCount,
                        b[k].inMoney,   b[k].outCount,  b[k].outMoney,  b[k].curCount,
                        b[k].curPrice,  b[k].curMoney};
    if (a[k].goodsId != b[k].goodsId || !std::equal(std::begin(x), std::end(x), std::begin(y)))
      ++differences;
  }
  return differences;
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Statement 63 for June with the statement benchmark's arguments (goods that moved in the
// month), whose floor the summary's first run is measured against.
std::string June63() {
  return QUOR::JetDialect::Rewrite(QUOR::SQLS().SqlString(
      63, {" ", "2022-06-01 00:00:00", "2022-06-30 23:59:59", " ", "INNER JOIN", 1}));
}

// The floor of statement 63: its rows in a table of a database of their own beside the
// file, made once.
std::string Floor63(const std::string& file) {
  const std::string floor = file + ".floor63.db";
  if (std::filesystem::exists(floor)) return floor;
  const std::string partial = floor + ".partial";
  std::filesystem::remove(partial);
  sqlite3* db = nullptr;
  sqlite3_open(partial.c_str(), &db);
  const std::string attach = "ATTACH DATABASE '" + file + "' AS src";
  sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
  try {
    vbench::MakeFloor(db, "F63", June63());
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
  std::filesystem::rename(partial, floor);
  return floor;
}

// The median time of reading the floor through the result table, on this thread's
// connection.
double FloorMilliseconds(const std::string& floor) {
  QUOR::DBAccess db;
  db.Exec("ATTACH DATABASE '" + floor + "' AS floor63");
  std::vector<double> times;
  for (int k = 0; k < 5; ++k)
    times.push_back(
        Milliseconds([&db] { benchmark::DoNotOptimize(db.Query("select * from floor63.F63")); }));
  db.Exec("DETACH DATABASE floor63");
  return Median(times);
}

// Builds the opening figures of all warehouses as opening the file does when it has none.
void BuildOpenings() {
  QUOR::DBAccess db;
  db.Exec("delete from M_GoodsOpening");
  db.Exec("delete from M_GoodsOpeningBuilt");
  QUOR::DBTransaction transaction;
  QUOR::DBAdditions::BuildOpenings(QUOR::DBConnection::Current());
  transaction.Commit();
}

// The summary of June: with no opening figures at all (every movement before June read);
// as the program meets it on a file opened once (the opening figures built), timing the
// build too; and once the run has stored its own (the timed iterations). Each is compared
// with the full read bit for bit, and June's closing stock with July's opening stock.
void SummaryMonth(benchmark::State& state, const std::string& file) {
  UseDatabase(file);
  QUOR::User admin(1);
  g.m_CurrentUser = &admin;
  QUOR::DBAccess db;
  TReportCollect report;
  vbench::SetJune(report);
  db.Exec("delete from M_GoodsOpening");
  state.counters["full_read_ms"] = Milliseconds([&report] { Run(report); });
  const std::vector<TRT_COLLECT_ITEM> fullRead = report.Items();
  state.counters["build_ms"] = Milliseconds(BuildOpenings);
  state.counters["openings"] = db.ExecScalar("select count(*) from M_GoodsOpening").AsInt32();
  state.counters["first_run_ms"] = Milliseconds([&report] { Run(report); });
  const double floor = FloorMilliseconds(Floor63(file));
  state.counters["floor63_ms"] = floor;
  state.counters["first_run_over_floor63"] = state.counters["first_run_ms"] / floor;
  int differences = Differences(report.Items(), fullRead);
  for (auto _ : state) Run(report);
  state.counters["rows"] = report.ItemCount();
  state.counters["differing_from_full_read"] = differences + Differences(report.Items(), fullRead);
  // July from the stored openings: its opening stock is June's closing stock.
  TReportCriteria criteria = report.Criteria();
  criteria.dateFrom = vbench::kJune + 30;
  criteria.dateTo = vbench::kJune + 60;
  report.SetCriteria(criteria);
  Run(report);
  differences = fullRead.size() == report.Items().size() ? 0 : 1;
  for (size_t k = 0; differences == 0 && k < fullRead.size(); ++k) {
    const TRT_COLLECT_ITEM& next = report.Items()[k];
    // The period's own arithmetic rounds a little differently from the opening's.
    if (next.goodsId != fullRead[k].goodsId ||
        std::fabs(next.lastCount - fullRead[k].curCount) > 1e-6 ||
        std::fabs(next.lastMoney - fullRead[k].curMoney) > 1e-6 * (1 + std::fabs(next.lastMoney)))
      ++differences;
  }
  state.counters["closing_not_next_opening"] = differences;
  g.m_CurrentUser = nullptr;
}

void DetailMonth(benchmark::State& state, const std::string& file) {
  UseDatabase(file);
  QUOR::User admin(1);
  g.m_CurrentUser = &admin;
  g.m_DBType = 1;
  TReportDetailList report;
  vbench::SetJune(report);
  for (auto _ : state) Run(report);
  state.counters["rows"] = report.ItemCount();
  g.m_CurrentUser = nullptr;
}

// Saving a document of five lines while no report runs, and while a report of June runs: the
// save starts once the run is under way and counts only when it ends before the run does. A
// run reads without the write lock, so the save waits for nothing. On a copy of the file.
void SaveDuringReport(benchmark::State& state, const std::string& file, int goods, bool summary) {
  const std::string copy = vbench::WritableCopy(file);
  UseDatabase(copy);
  QUOR::User admin(1);
  g.m_CurrentUser = &admin;
  g.m_DBType = 1;
  QUOR::DBAccess db;
  static int serial = 0;
  auto timedSave = [&db, goods] {
    TDepotDoc document = vbench::NewDocument(db, goods, ++serial);
    return Milliseconds([&document] { document.Save(); });
  };
  std::vector<double> idle;
  for (int k = 0; k < 9; ++k) idle.push_back(timedSave());
  std::vector<double> during;
  int overtaken = 0;
  for (auto _ : state) {
    std::unique_ptr<TReportBase> report = vbench::JuneReport(summary);
    std::atomic<bool> finished{false};
    TReportNotify notify;
    notify.finished = [&finished](unsigned char) { finished = true; };
    report->Start(notify);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double save = timedSave();
    if (finished)
      ++overtaken;
    else
      during.push_back(save);
    report->Stop();
  }
  state.counters["idle_save_ms"] = Median(idle);
  state.counters["save_during_run_ms"] = Median(during);
  state.counters["ratio"] = Median(during) / Median(idle);
  state.counters["runs_ended_first"] = overtaken;
  g.m_CurrentUser = nullptr;
  vbench::RemoveCopy(copy);
}

}  // namespace

int main(int argc, char** argv) {
  // The floor of statement 63 is read in the statement benchmark's allocator regime.
  vbench::FixAllocatorThresholds();
  bool failed = false;
  vbench::ReportDatabaseErrors(failed);
  const std::vector<vbench::DataSize> sizes =
      vbench::SizesFromArguments(argc, argv, {vbench::kSizeS, vbench::kSizeM, vbench::kSizeL});
  for (const auto& size : sizes) {
    const std::string file = vbench::StockDataGenerator(size).Ensure(BenchFolder());
    const std::string prefix = std::string(size.name) + "/";
    benchmark::RegisterBenchmark((prefix + "summary_month").c_str(), SummaryMonth, file)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (const bool summary : {true, false})
      benchmark::RegisterBenchmark(
          (prefix + (summary ? "save_during_summary" : "save_during_detail")).c_str(),
          SaveDuringReport, file, size.goods, summary)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(9);
    benchmark::RegisterBenchmark((prefix + "detail_month").c_str(), DetailMonth, file)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
