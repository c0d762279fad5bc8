// Times the whole run of both reports (statement, computation, rows ready for the tree) for
// one month at three database sizes, and the build of the summary's opening figures, and checks on
// each size that every goods' closing stock of the month is its opening stock of the next. The
// databases are the statement benchmark's, generated once under the temporary folder and reused.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBConnection.h"
#include "DBTransaction.h"
#include "DateTime.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "User.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace {

const vbench::DataSize kSizes[] = {
    {"S", 1000, 20000, 100000},
    {"M", 10000, 100000, 500000},
    {"L", 20000, 400000, 2000000},
};

// June 2022, in the middle of the generated five years.
const double kJune = QUOR::DateTime::EncodeDate(2022, 6, 1);

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / "vantry-bench";
}

// Points g at the database file through a GlobalConfig.ini of this benchmark's own.
void UseDatabase(const std::string& file) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "vantry-bench-reports";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "GlobalConfig.ini")
      << "[DataBase]\nDataPath=" << std::filesystem::path(file).parent_path().string()
      << "/\nDBName=" << std::filesystem::path(file).filename().string()
      << "\n\n[Language]\nFile=\n";
  g.m_AppPath = folder.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = (folder / "GlobalConfig.ini").string();
  g.GetDBConnString();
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
int Differences(const std::vector<_TRT_COLLECT_ITEM>& a, const std::vector<_TRT_COLLECT_ITEM>& b) {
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
  report.m_CategoryIds = "-1";
  report.m_DateFrom = kJune;
  report.m_DateTo = kJune + 29;
  db.Exec("delete from M_GoodsOpening");
  state.counters["full_read_ms"] = Milliseconds([&report] { Run(report); });
  const std::vector<_TRT_COLLECT_ITEM> fullRead = report.Items();
  state.counters["build_ms"] = Milliseconds(BuildOpenings);
  state.counters["openings"] = db.ExecScalar("select count(*) from M_GoodsOpening").AsInt32();
  state.counters["first_run_ms"] = Milliseconds([&report] { Run(report); });
  int differences = Differences(report.Items(), fullRead);
  for (auto _ : state) Run(report);
  state.counters["rows"] = report.ItemCount();
  state.counters["differing_from_full_read"] = differences + Differences(report.Items(), fullRead);
  // July from the stored openings: its opening stock is June's closing stock.
  report.m_DateFrom = kJune + 30;
  report.m_DateTo = kJune + 60;
  Run(report);
  differences = fullRead.size() == report.Items().size() ? 0 : 1;
  for (size_t k = 0; differences == 0 && k < fullRead.size(); ++k) {
    const _TRT_COLLECT_ITEM& next = report.Items()[k];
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
  report.m_CategoryIds = "-1";
  report.m_DateFrom = kJune;
  report.m_DateTo = kJune + 29;
  for (auto _ : state) Run(report);
  state.counters["rows"] = report.ItemCount();
  g.m_CurrentUser = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  bool failed = false;
  g.SetErrorSink([&failed](const std::string&, const std::string& text) {
    std::fprintf(stderr, "database error: %s\n", text.c_str());
    failed = true;
  });
  for (const auto& size : kSizes) {
    const std::string file = vbench::StockDataGenerator(size).Ensure(BenchFolder());
    const std::string prefix = std::string(size.name) + "/";
    benchmark::RegisterBenchmark((prefix + "summary_month").c_str(), SummaryMonth, file)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((prefix + "detail_month").c_str(), DetailMonth, file)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
