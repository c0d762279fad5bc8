// The program's start-up on the large generated stock database (20,000 goods, 2,000,000
// lines) beside the shipped database: the time to the login dialog when no daily archive is
// due, and the daily archive when one is, beside the plain tools on the same file (sqlite3
// ".backup" followed by "zip -1").
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DateTime.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "gui/MessageBoxRecorder.h"
#include "shell/AutoAccessBackup.h"
#include "shell/FmLogin.h"
#include "shell/Vantry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const vbench::DataSize kLarge = {"L", 20000, 400000, 2000000};

// A program folder of this process with its own copy of a database: the start-up writes
// "LastStartup" into it, and runs side by side must not share it.
struct ProgramFolder {
  fs::path path;
  std::string database;
};

ProgramFolder MakeProgramFolder(const std::string& name, const std::string& database) {
  const fs::path folder =
      fs::temp_directory_path() / ("vantry-startup-bench-" + std::to_string(getpid())) / name;
  fs::create_directories(folder / "Data");
  fs::copy_file(database, folder / "Data/Vantry.db", fs::copy_options::overwrite_existing);
  fs::copy_file(std::string(VANTRY_SOURCE_DIR) + "/resources/QNLanguage_zhCN.ini",
                folder / "QNLanguage_zhCN.ini", fs::copy_options::overwrite_existing);
  std::ofstream(folder / "GlobalConfig.ini")
      << "[DataBase]\nDataPath={QuorV3App}Data/\nDBName=Vantry.db\n\n[Language]\n"
         "File=QNLanguage_zhCN.ini\n";
  return {folder, (folder / "Data/Vantry.db").string()};
}

// Points g at the program folder, as loading the core in a program there does.
void UseProgramFolder(const ProgramFolder& folder) {
  g.m_AppPath = folder.path.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = g.m_AppPath + "GlobalConfig.ini";
  g.m_LanguageFile = "QNLanguage_zhCN.ini";
  g.m_TempPath = g.m_AppPath + "temp/";
  g.m_TempFolder = g.m_TempPath + "~quorTmpFolder/";
  fs::create_directories(g.m_TempFolder);
  g.GetDBConnString();
}

void SetLastStartup(int daysFromToday) {
  QUOR::TableSysConfig config;
  config.SetValue("LastStartup",
                  QUOR::DateTime::FormatDateTime(
                      "yyyy-mm-dd", std::floor(QUOR::DateTime::Now()) + daysFromToday));
}

std::string TodaysArchive() {
  return TAutoAccessBackup::BackupFolder() + "AutoBackup_" +
         QUOR::DateTime::FormatDateTime("yyyymmdd", QUOR::DateTime::Now()) + ".VSBK";
}

// Runs the start-up from its first step until the login dialog shows and cancels the dialog
// there, which ends the run: the seconds to the dialog shown, or -1 when it did not show.
double StartToLogin() {
  Clock::time_point shown{};
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* login = qobject_cast<TfrmLogin*>(widget);
      if (!login || !login->isVisible()) continue;
      shown = Clock::now();
      poll.stop();
      login->reject();
      return;
    }
  });
  poll.start(1);
  const Clock::time_point start = Clock::now();
  if (RunVantry() != kExitNoLogin || shown == Clock::time_point{}) return -1;
  return std::chrono::duration<double>(shown - start).count();
}

// The start-up to the login dialog with no daily archive due.
void BM_StartupToLogin(benchmark::State& state, const ProgramFolder* folder) {
  UseProgramFolder(*folder);
  SetLastStartup(0);
  MessageBoxRecorder boxes;
  // One start first, so every folder is timed with the system's file cache and Qt's
  // first-use costs behind it.
  StartToLogin();
  for (auto _ : state) {
    const double seconds = StartToLogin();
    if (seconds < 0 || !boxes.Texts().empty()) {
      state.SkipWithError("the start-up did not reach the login dialog");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["database_MB"] = static_cast<double>(fs::file_size(folder->database)) / 1e6;
}

// The daily archive of the start-up: the copy of the database and its archive.
void BM_DailyArchive(benchmark::State& state, const ProgramFolder* folder) {
  UseProgramFolder(*folder);
  MessageBoxRecorder boxes;
  for (auto _ : state) {
    SetLastStartup(-1);
    fs::remove(TodaysArchive());
    const Clock::time_point start = Clock::now();
    const int made = TAutoAccessBackup::BackupAtStartup();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (made != 1) {
      state.SkipWithError(boxes.Texts().empty() ? "no archive"
                                                : boxes.Texts().back().toStdString().c_str());
      break;
    }
  }
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(TodaysArchive())) / 1e6;
  fs::remove(TodaysArchive());
  fs::remove(TAutoAccessBackup::StartupCopyPath());
}

// Runs a program found on the path and waits for it; true when it ended with 0.
bool RunTool(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same file with the plain tools: an online backup copy, then the fastest zip of it.
void BM_PlainTools(benchmark::State& state, const ProgramFolder* folder) {
  const std::string copy = (folder->path / "plain-copy.db").string();
  const std::string archive = (folder->path / "plain.zip").string();
  for (auto _ : state) {
    fs::remove(copy);
    fs::remove(archive);
    const Clock::time_point start = Clock::now();
    const bool ok = RunTool({"sqlite3", folder->database, ".backup " + copy}) &&
                    RunTool({"zip", "-1", "-q", "-j", archive, copy});
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!ok) {
      state.SkipWithError("sqlite3 or zip failed");
      break;
    }
  }
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(archive)) / 1e6;
  fs::remove(copy);
  fs::remove(archive);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const fs::path data = fs::temp_directory_path() / "vantry-bench";
  const std::string large = vbench::StockDataGenerator(kLarge).Ensure(data);
  const ProgramFolder shipped =
      MakeProgramFolder("shipped", std::string(VANTRY_PROGRAM_DIR) + "/Data/Vantry.db");
  const ProgramFolder largeFolder = MakeProgramFolder("L", large);
  benchmark::AddCustomContext("database", large);
  for (const auto& [name, folder] : {std::pair{"shipped", &shipped}, {"L", &largeFolder}})
    benchmark::RegisterBenchmark((std::string(name) + "/startup_to_login").c_str(),
                                 BM_StartupToLogin, folder)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
  benchmark::RegisterBenchmark("L/daily_archive", BM_DailyArchive, &largeFolder)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("L/sqlite3_backup_then_zip_1", BM_PlainTools, &largeFolder)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(shipped.path.parent_path());
  return 0;
}
