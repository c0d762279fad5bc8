// Times the backup tool's backup and restore of the large stock database beside the plain
// tools doing the same work: `sqlite3 .backup` followed by `zip -1` for the backup, `unzip`
// followed by `PRAGMA integrity_check` for the restore (whose checks read the whole file as
// that does). Both run in every iteration, one right after the other, so they share the
// machine's load; the counters give the plain tools' seconds and the ratio of the tool's
// time to theirs. The database is generated once under the temporary folder and reused.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "StockDataGenerator.h"
#include "TBackup.h"
#include "TGlobal.h"

namespace {

namespace fs = std::filesystem;

const vbench::DataSize kLarge = {"L", 20000, 400000, 2000000};

fs::path BenchFolder() { return fs::temp_directory_path() / "vantry-bench"; }

// A folder of this run for the archives and copies, removed at the end.
fs::path WorkFolder() { return BenchFolder() / ("backup-" + std::to_string(::getpid())); }

// Runs a program (no shell) with its output thrown away; true when it ended with 0.
bool RunProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (started) ::waitpid(pid, &status, 0);
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double tool, double plain) {
  state.counters["plain_s"] = benchmark::Counter(plain, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = tool / plain;
}

void BackupBesidePlainTools(benchmark::State& state, const std::string& database) {
  const std::string copy = (WorkFolder() / "plain.db").string();
  const std::string plainZip = (WorkFolder() / "plain.zip").string();
  const std::string archive = (WorkFolder() / "tool.VSBK").string();
  g.m_DBFile = database;
  double tool = 0;
  double plain = 0;
  for (auto _ : state) {
    plain += Seconds([&] {
      if (!RunProgram({"sqlite3", database, ".backup '" + copy + "'"}) ||
          !RunProgram({"zip", "-1", "-q", "-j", plainZip, copy}))
        state.SkipWithError("the plain tools failed");
    });
    fs::remove(copy);
    fs::remove(plainZip);
    const double seconds = Seconds([&] {
      TBackup backup(archive);
      if (backup.Backup() != 1) state.SkipWithError(backup.LastError().c_str());
    });
    state.SetIterationTime(seconds);
    tool += seconds;
    fs::remove(archive);
  }
  Report(state, tool, plain);
}

void RestoreBesidePlainTools(benchmark::State& state, const std::string& database) {
  const fs::path folder = WorkFolder();
  const std::string archive = (folder / "restore.VSBK").string();
  const std::string target = (folder / "Vantry.db").string();
  g.m_DBFile = database;
  if (TBackup(archive).Backup() != 1) state.SkipWithError("no archive");
  fs::copy_file(database, target, fs::copy_options::overwrite_existing);
  g.m_DBFile = target;
  double tool = 0;
  double plain = 0;
  for (auto _ : state) {
    const fs::path unpacked = folder / "unpacked";
    plain += Seconds([&] {
      if (!RunProgram({"unzip", "-o", "-q", archive, "-d", unpacked.string()}) ||
          !RunProgram({"sqlite3", (unpacked / "restore.VSBK").string(), "PRAGMA integrity_check"}))
        state.SkipWithError("the plain tools failed");
    });
    fs::remove_all(unpacked);
    TBackup backup(archive);
    const double seconds = Seconds([&] {
      if (!backup.Restore()) state.SkipWithError(backup.LastError().c_str());
    });
    state.SetIterationTime(seconds);
    tool += seconds;
    fs::remove(backup.SafetyCopy());
  }
  Report(state, tool, plain);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string database = vbench::StockDataGenerator(kLarge).Ensure(BenchFolder());
  fs::create_directories(WorkFolder());
  benchmark::RegisterBenchmark("L/backup_beside_sqlite3_backup_and_zip_1", BackupBesidePlainTools,
                               database)
      ->UseManualTime()
      ->Unit(benchmark::kSecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("L/restore_beside_unzip_and_integrity_check",
                               RestoreBesidePlainTools, database)
      ->UseManualTime()
      ->Unit(benchmark::kSecond)
      ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(WorkFolder());
  return 0;
}
