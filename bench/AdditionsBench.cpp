// Times the first open of a file of structure version 106 made before the structure's
// additions: the build of the additions and the stock summary's opening figures
// (QUOR::DBAdditions::Complete, as the worker runs it behind the progress window), beside the
// sqlite3 command line running the additions script on another copy of the same file. Both
// copies are in write-ahead-log mode, as every file the programs have opened is. The
// generated base files are the statement benchmark's, made once under the temporary folder.
//
//   ./build/release/bench/AdditionsBench [--sizes=S,M,L,XL]   (default: L)

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "DBAdditions.h"
#include "DBConnection.h"
#include "Exceptions.h"
#include "StockDataGenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / "vantry-bench";
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A copy of the base file in write-ahead-log mode, with the page cache of the system
// emptied of nothing: both sides read the same file the same way.
std::string WalCopy(const std::string& base, const char* side) {
  const std::string copy = base + "." + std::to_string(getpid()) + "." + side;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
  std::filesystem::copy_file(base, copy);
  sqlite3* db = nullptr;
  sqlite3_open(copy.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return copy;
}

void Remove(const std::string& copy) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
}

struct BuildTimes {
  double script = 0;
  double openings = 0;
  double total = 0;
};

// The moment the opening figures' step begins: its first statement asks whether they were
// built, after the script's last statement.
int NoteOpeningsStart(unsigned int, void* start, void* statement, void*) {
  const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
  auto* at = static_cast<Clock::time_point*>(start);
  if (*at == Clock::time_point() && sql != nullptr &&
      std::string_view(sql) == "select 1 from M_GoodsOpeningBuilt limit 1")
    *at = Clock::now();
  return 0;
}

// The program's own build on a copy, on a connection opened as a worker's is (the
// completion on open turned off): the script's statements, then the opening figures.
BuildTimes Build(const std::string& base, std::string& error) {
  const std::string copy = WalCopy(base, "build");
  BuildTimes times;
  Clock::time_point openingsStart;
  Clock::time_point start;
  Clock::time_point end;
  QUOR::DBAdditions::SetCompleteOnOpen(false);
  QUOR::DBConnection::AddUser();
  try {
    sqlite3* db = QUOR::DBConnection::Open(copy);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, NoteOpeningsStart, &openingsStart);
    start = Clock::now();
    QUOR::DBAdditions::Complete(db);
    end = Clock::now();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
  } catch (const QUOR::Exception& e) {
    error = e.what();
  }
  QUOR::DBConnection::RemoveUser();
  Remove(copy);
  if (!error.empty()) return {};
  times.script = Seconds(start, openingsStart);
  times.openings = Seconds(openingsStart, end);
  times.total = Seconds(start, end);
  return times;
}

// The same script run by the sqlite3 command line on another copy; 0 when it failed.
double CommandLine(const std::string& base) {
  const std::string script = std::string(VANTRY_SOURCE_DIR) + "/resources/db/additions.sql";
  const std::string copy = WalCopy(base, "cli");
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execlp("sqlite3", "sqlite3", "-bail", copy.c_str(), (".read " + script).c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = Seconds(start, Clock::now());
  Remove(copy);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration runs both, one right after the other (in turns which goes first), so both
// meet the same load; the ratio is taken within each pair.
void BM_FirstOpen(benchmark::State& state, const std::string& base) {
  std::vector<double> cli, build, script, openings, ratio;
  bool cliFirst = true;
  for (auto _ : state) {
    std::string error;
    double line = 0;
    BuildTimes times;
    if (cliFirst) line = CommandLine(base);
    times = Build(base, error);
    if (!cliFirst) line = CommandLine(base);
    cliFirst = !cliFirst;
    if (line <= 0 || times.total <= 0) {
      state.SkipWithError(line <= 0 ? "sqlite3 did not run the script" : error.c_str());
      break;
    }
    cli.push_back(line);
    build.push_back(times.total);
    script.push_back(times.script);
    openings.push_back(times.openings);
    ratio.push_back(times.total / line);
  }
  state.counters["sqlite3_s"] = Median(cli);
  state.counters["build_s"] = Median(build);
  state.counters["build_script_s"] = Median(script);
  state.counters["build_openings_s"] = Median(openings);
  state.counters["ratio"] = Median(ratio);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<vbench::DataSize> sizes =
      vbench::SizesFromArguments(argc, argv, {vbench::kSizeL});
  for (const vbench::DataSize& size : sizes) {
    const std::string base = vbench::StockDataGenerator(size).EnsureBase(BenchFolder());
    const std::string prefix = std::string(size.name) + "/";
    benchmark::RegisterBenchmark((prefix + "first_open_beside_sqlite3").c_str(), BM_FirstOpen, base)
        ->Unit(benchmark::kSecond)
        ->Iterations(size.goods > vbench::kSizeL.goods ? 2 : 6);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
