// Times the first open of a file of structure version 106 made before the structure's
// additions: the build of the additions and the stock summary's opening figures
// (QUOR::DBAdditions::Build, as a worker runs it behind the progress window), beside the
// sqlite3 command line running the additions script on another copy of the same file. Both
// copies are in write-ahead-log mode, as every file the programs have opened is. The
// generated base files are the statement benchmark's, made once under the temporary folder.
//
//   ./build/release/bench/AdditionsBench [--sizes=S,M,L,XL]   (default: L)

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "DBAdditions.h"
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

// The program's own build: the script's statements, then the opening figures.
void BM_Build(benchmark::State& state, const std::string& base) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string copy = WalCopy(base, "build");
    int progressCalls = 0;
    int openingsStep = -1;
    Clock::time_point openingsStart;
    const int statements = static_cast<int>(QUOR::DBAdditions::Statements().size());
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    std::string error;
    const auto result = QUOR::DBAdditions::Build(
        copy,
        [&](int done, int) {
          ++progressCalls;
          if (done == statements && openingsStep < 0) {
            openingsStep = done;
            openingsStart = Clock::now();
          }
          return true;
        },
        error);
    const Clock::time_point end = Clock::now();
    state.PauseTiming();
    if (result != QUOR::DBAdditions::BuildResult::Built) state.SkipWithError(error.c_str());
    state.counters["script_s"] = Seconds(start, openingsStart);
    state.counters["openings_s"] = Seconds(openingsStart, end);
    state.counters["total_s"] = Seconds(start, end);
    state.counters["progress_calls"] = progressCalls;
    Remove(copy);
    state.ResumeTiming();
  }
}

// The same script run by the sqlite3 command line on another copy.
void BM_Sqlite3CommandLine(benchmark::State& state, const std::string& base) {
  const std::string script = std::string(VANTRY_SOURCE_DIR) + "/resources/db/additions.sql";
  for (auto _ : state) {
    state.PauseTiming();
    const std::string copy = WalCopy(base, "cli");
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execlp("sqlite3", "sqlite3", "-bail", copy.c_str(), (".read " + script).c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const Clock::time_point end = Clock::now();
    state.PauseTiming();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("sqlite3 did not run the script");
    state.counters["total_s"] = Seconds(start, end);
    Remove(copy);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<vbench::DataSize> sizes =
      vbench::SizesFromArguments(argc, argv, {vbench::kSizeL});
  for (const vbench::DataSize& size : sizes) {
    const std::string base = vbench::StockDataGenerator(size).EnsureBase(BenchFolder());
    const std::string prefix = std::string(size.name) + "/";
    benchmark::RegisterBenchmark((prefix + "sqlite3_command_line").c_str(), BM_Sqlite3CommandLine,
                                 base)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((prefix + "build_on_first_open").c_str(), BM_Build, base)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
