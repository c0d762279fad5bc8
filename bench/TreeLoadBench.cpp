// The main window's two large trees built off any window, on a generated stock database (L;
// XL with --xl): the company tree (companies and their documents) and the document time tree
// (periods and their documents), each from its statement to the nodes made ready for the
// model, timed by the clock and by the thread's own processor time, with the resident memory
// the prepared tree holds, as the list loader builds them (rows read straight into the
// nodes), beside each tree's statement stepped with nothing read.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSetup.h"
#include "DBAccess.h"
#include "ResidentMemory.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "User.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"

namespace {

const vbench::DataSize kLarge = {"L", 20000, 400000, 2000000};
const vbench::DataSize kExtraLarge = {"XL", 100000, 2000000, 10000000};

// Times the steps of one build: each step adds its clock and processor time under its name.
class StepTimer {
 public:
  explicit StepTimer(benchmark::State& state) : m_State(state) { Restart(); }
  void Step(const std::string& name) {
    const double wall = vbench::ClockMs(CLOCK_MONOTONIC);
    const double cpu = vbench::ClockMs(CLOCK_THREAD_CPUTIME_ID);
    Add(name + "_ms", wall - m_Wall);
    Add(name + "_cpu_ms", cpu - m_Cpu);
    Restart();
  }

 private:
  void Restart() {
    m_Wall = vbench::ClockMs(CLOCK_MONOTONIC);
    m_Cpu = vbench::ClockMs(CLOCK_THREAD_CPUTIME_ID);
  }
  void Add(const std::string& name, double value) {
    m_State.counters[name] = benchmark::Counter(value + m_State.counters[name].value,
                                                benchmark::Counter::kAvgIterations);
  }
  benchmark::State& m_State;
  double m_Wall = 0;
  double m_Cpu = 0;
};

// A tree's statement stepped to its end with nothing read: the floor of its reading.
void BM_StatementOnly(benchmark::State& state, int statement) {
  QUOR::DBAccess database;
  int rows = 0;
  for (auto _ : state) {
    StepTimer timer(state);
    rows = database.QueryCells(statement, {}, [](const QUOR::RowCells&) { return true; });
    timer.Step("step");
  }
  state.counters["rows"] = rows;
}

// Builds a tree by `build` (which times its own steps) at every iteration and frees it again,
// with the memory the built tree holds.
template <typename Build>
void RunTree(benchmark::State& state, Build build) {
  QUOR::DBAccess database;
  size_t nodes = 0;
  long heldKiB = 0;
  for (auto _ : state) {
    const long before = vbench::ResidentKiB("RssAnon:");
    StepTimer timer(state);
    auto prepared = build(timer);
    nodes = prepared.records.size();
    heldKiB = vbench::ResidentKiB("RssAnon:") - before;
    { auto freed = std::move(prepared); }
    timer.Step("free");
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["held_MiB"] = heldKiB / 1024.0;
}

void BM_CompanyTreeBuilt(benchmark::State& state) {
  RunTree(state, [](StepTimer& timer) {
    TCompanyTreeModel::Builder builder("供应商", "客户");
    TCompany::ReadCompanyTree([&builder](ViCompanyTree&& row) { builder.Add(std::move(row)); });
    auto prepared = builder.Finish();
    timer.Step("build");
    return prepared;
  });
}

void BM_DocumentTreeBuilt(benchmark::State& state) {
  RunTree(state, [](StepTimer& timer) {
    TTimeListModel::Builder builder(false, "yyyy年mm月");
    TDepotDoc::ReadTimeList([&builder](viDepotTimeList&& entry) { builder.Add(std::move(entry)); });
    auto prepared = builder.Finish();
    timer.Step("build");
    return prepared;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const bool withXL = vbench::TakeOption(argc, argv, "--xl");
  const vbench::DataSize& size = withXL ? kExtraLarge : kLarge;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantry-bench";
  const std::string file = vbench::StockDataGenerator(size).Ensure(data);
  const std::filesystem::path folder = vbench::UseDatabase("vantry-tree-bench", file);
  benchmark::AddCustomContext("database", file);
  {
    QUOR::DBAccess database;
    QUOR::User::LoadUserTable();
    g.m_CurrentUser = QUOR::User::Login("admin", "").release();
  }
  const std::string prefix = std::string(size.name) + "/";
  const std::pair<const char*, void (*)(benchmark::State&)> trees[] = {
      {"company_tree_built", BM_CompanyTreeBuilt},
      {"document_tree_built", BM_DocumentTreeBuilt},
  };
  // The statements of the company tree and of the time list.
  for (const auto& [name, statement] :
       {std::pair{"company_tree_statement", 37}, std::pair{"document_tree_statement", 18}})
    benchmark::RegisterBenchmark((prefix + name).c_str(), BM_StatementOnly, statement)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  for (const auto& [name, run] : trees)
    benchmark::RegisterBenchmark((prefix + name).c_str(), run)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
