// A save of a document of five lines issued in each phase of a report run, beside a save
// while no report runs: the summary of June with no opening figures stored (it reads every
// movement before June and stores the month starts it passes, the longest store there is)
// and the in/out detail of June. The phases: the statement's read (before the first
// progress report), the build of the rows (after it), and the summary's store of opening
// figures (once its first part is committed). On a copy of the statement benchmark's file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchDocuments.h"
#include "BenchSetup.h"
#include "DBAccess.h"
#include "DBConnection.h"
#include "DataVersion.h"
#include "DateTime.h"
#include "JuneReport.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "User.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Phase { kRead, kBuild, kStore };
const char* const kPhaseNames[] = {"read", "build", "store"};

// Points g at the database file, with the database's own settings read.
void UseDatabase(const std::string& file) {
  vbench::UseDatabase("vantry-bench-phase-saves", file);
  QUOR::TableSysConfig::InitDbConfigValue();
}

double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double Max(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// What a run has reached, as its callbacks tell it.
struct RunState {
  Clock::time_point start;
  std::atomic<int> reports{0};
  std::atomic<bool> built{false};
  std::atomic<bool> finished{false};
  std::atomic<int64_t> firstReportNs{0};

  TReportNotify Notify() {
    TReportNotify notify;
    notify.progress = [this](int index, int count) {
      if (reports++ == 0) firstReportNs = (Clock::now() - start).count();
      if (index == count - 1) built = true;
    };
    notify.finished = [this](unsigned char) { finished = true; };
    return notify;
  }
  // The phase the run is in now; the store follows the last progress report.
  Phase Now() const { return reports == 0 ? kRead : built ? kStore : kBuild; }
};

void WaitUntil(const std::function<bool()>& reached) {
  while (!reached()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

class PhaseSaves {
 public:
  PhaseSaves(const std::string& file, int goods) : m_Goods(goods) {
    m_Copy = vbench::WritableCopy(file);
    // The copy's pages are written out first: their write-back would slow the saves'
    // flushes for a while.
    const int fd = ::open(m_Copy.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    UseDatabase(m_Copy);
  }
  ~PhaseSaves() { vbench::RemoveCopy(m_Copy); }

  double TimedSave() {
    TDepotDoc document = vbench::NewDocument(m_Db, m_Goods, ++m_Serial);
    const auto start = Clock::now();
    document.Save();
    return Milliseconds(Clock::now() - start);
  }

  // One run of the report with one save issued in `phase`, after a save while it has not
  // begun; false when the save did not begin in that phase (the run moved on first).
  bool SaveIn(TReportBase& report, Phase phase, double readMs, double& idleMs, double& saveMs) {
    Prepare(report);
    // An idle save just before the run, so both meet the machine in the same state.
    idleMs = TimedSave();
    RunState state;
    state.start = Clock::now();
    const int64_t version = vtest::DataVersion();
    report.Start(state.Notify());
    if (phase == kRead)
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(readMs / 2));
    else if (phase == kBuild)
      WaitUntil([&state] { return state.reports > 0 || state.finished; });
    else
      WaitUntil([&state, version] { return vtest::DataVersion() != version || state.finished; });
    TDepotDoc document = vbench::NewDocument(m_Db, m_Goods, ++m_Serial);
    const Phase began = state.Now();
    const bool ended = state.finished;
    const auto start = Clock::now();
    document.Save();
    saveMs = Milliseconds(Clock::now() - start);
    WaitUntil([&state] { return state.finished.load(); });
    report.Wait();
    return began == phase && !ended;
  }

  // The time from the start to the first progress report of a run without a save.
  double ReadMilliseconds(TReportBase& report) {
    Prepare(report);
    RunState state;
    state.start = Clock::now();
    report.Start(state.Notify());
    WaitUntil([&state] { return state.finished.load(); });
    report.Wait();
    return state.firstReportNs / 1e6;
  }

 private:
  // The summary finds no opening figures; the log of their removal is copied into the file
  // before the run, so no save pays for that.
  void Prepare(const TReportBase& report) {
    if (report.Kind() == 1) m_Db.Exec("delete from M_GoodsOpening");
    m_Db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }

  std::string m_Copy;
  int m_Goods;
  int m_Serial = 0;
  QUOR::DBAccess m_Db;
};

void SavesInPhases(benchmark::State& state, const std::string& file, int goods, bool summary) {
  PhaseSaves saves(file, goods);
  QUOR::User admin(1);
  g.m_CurrentUser = &admin;
  g.m_DBType = 1;
  std::unique_ptr<TReportBase> report = vbench::JuneReport(summary);
  const double readMs = saves.ReadMilliseconds(*report);
  std::vector<double> idle;
  std::vector<double> during[3];
  int missed = 0;
  for (auto _ : state) {
    for (const Phase phase : {kRead, kBuild, kStore}) {
      if (phase == kStore && !summary) continue;
      double idleMs = 0;
      double ms = 0;
      const bool inPhase = saves.SaveIn(*report, phase, readMs, idleMs, ms);
      idle.push_back(idleMs);
      if (inPhase)
        during[phase].push_back(ms);
      else
        ++missed;
    }
  }
  const double idleMs = Median(idle);
  state.counters["idle_save_ms"] = idleMs;
  state.counters["idle_save_max_ms"] = Max(idle);
  state.counters["read_ms"] = readMs;
  for (const Phase phase : {kRead, kBuild, kStore}) {
    if (during[phase].empty()) continue;
    const std::string name = kPhaseNames[phase];
    state.counters["save_in_" + name + "_ms"] = Median(during[phase]);
    state.counters["save_in_" + name + "_max_ms"] = Max(during[phase]);
    state.counters["max_over_idle_" + name] = Max(during[phase]) / idleMs;
  }
  state.counters["saves_not_in_their_phase"] = missed;
  g.m_CurrentUser = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  bool failed = false;
  vbench::ReportDatabaseErrors(failed);
  const std::vector<vbench::DataSize> sizes =
      vbench::SizesFromArguments(argc, argv, {vbench::kSizeL});
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantry-bench";
  for (const auto& size : sizes) {
    const std::string file = vbench::StockDataGenerator(size).Ensure(folder);
    for (const bool summary : {true, false})
      benchmark::RegisterBenchmark(
          (std::string(size.name) + (summary ? "/summary" : "/detail")).c_str(), SavesInPhases,
          file, size.goods, summary)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
