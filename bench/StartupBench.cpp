// Times the start of the release program Vantry as a user meets it: the program is started
// from a copy of its program folder (its configuration naming the database) with the
// start-up probe loaded into it, which logs in and notes when the login dialog and the main
// window show and when every tree and list of the main window is loaded, with the resident
// memory then and the longest time the GUI thread went without turning its event loop
// meanwhile. At the shipped (empty) database and at generated stock databases of the
// statement benchmark's sizes (S, M, L; XL too with --xl). Each size has a run
// first that is not timed: it makes the day's backup archive and the opening figures.
// Then the first open of a file of each size made before the structure's additions: the
// program until its login dialog (the build behind the database progress window, with the
// longest time the GUI thread went without turning its event loop), beside the `sqlite3`
// command line running the additions' script on a copy of the same file in one
// transaction. The generated files are shared under the temporary folder (vantry-bench/);
// generating one takes the lock /tmp/bench-shared.lock, which other benchmarks take too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchSetup.h"
#include "DBAdditions.h"
#include "StockDataGenerator.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// XL (about 11 minutes to generate and 3.8 GB) only with the argument --xl.
const vbench::DataSize kSizes[] = {
    {"S", 1000, 20000, 100000},
    {"M", 10000, 100000, 500000},
    {"L", 20000, 400000, 2000000},
    {"XL", 100000, 2000000, 10000000},
};

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

fs::path BenchFolder() { return fs::temp_directory_path() / "vantry-bench"; }

// The lock that every benchmark generating a shared file takes.
class GeneratorLock {
 public:
  GeneratorLock() : m_Fd(::open("/tmp/bench-shared.lock", O_RDWR | O_CREAT, 0666)) {
    if (m_Fd >= 0) ::flock(m_Fd, LOCK_EX);
  }
  ~GeneratorLock() {
    if (m_Fd >= 0) ::close(m_Fd);
  }

 private:
  int m_Fd;
};

void Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
  const std::string text = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  throw std::runtime_error(text);
}

// A compact copy of the generated file without the structure's additions, as a file of the
// current version made before them.
std::string BareFile(const std::string& full) {
  const fs::path bare = fs::path(full).replace_extension("").string() + "-bare.db";
  if (fs::exists(bare)) return bare.string();
  const fs::path partial = bare.string() + ".partial";
  fs::remove(partial);
  sqlite3* db = nullptr;
  sqlite3_open_v2(full.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  Exec(db, "VACUUM INTO '" + partial.string() + "'");
  sqlite3_close(db);
  sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string names;
  for (const std::string& name : QUOR::DBAdditions::ObjectNames())
    names += (names.empty() ? "'" : ", '") + name + "'";
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     ("select type, name from sqlite_master where name in (" + names + ")").c_str(),
                     -1, &statement, nullptr);
  std::string drops;
  while (sqlite3_step(statement) == SQLITE_ROW)
    drops += std::string("DROP ") +
             reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) + " IF EXISTS " +
             reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) + ";";
  sqlite3_finalize(statement);
  Exec(db, drops);
  Exec(db, "VACUUM");
  // The program's files are in WAL mode; the command line then runs in it too.
  Exec(db, "PRAGMA journal_mode=WAL");
  sqlite3_close(db);
  fs::rename(partial, bare);
  return bare.string();
}

// Copies a database file without its -wal and -shm, which belong to the original.
void CopyDatabase(const fs::path& from, const fs::path& to) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(to.string() + suffix);
  fs::copy_file(from, to);
}

// The day's backup archive counts as made: the start goes straight on to the database.
void MarkBackedUpToday(const fs::path& database) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  Exec(db,
       "DELETE FROM T_SysConfig WHERE T_KeyName = 'LastStartup';"
       "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) "
       "VALUES ('LastStartup', date('now', 'localtime'))");
  sqlite3_close(db);
}

// A copy of the release program folder whose configuration names the database file in its
// Data/ folder; removed with everything in it.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name)
      : m_Folder(fs::temp_directory_path() /
                 ("vantry-startup-bench-" + std::to_string(getpid()) + "-" + name)) {
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    const fs::path program(VANTRY_PROGRAM_DIR);
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string file = entry.path().filename().string();
      if (file == "Data" || file == "DataBackup" || file == "USERINFO.ELIF") continue;
      fs::copy(entry.path(), m_Folder / file, fs::copy_options::recursive);
    }
    fs::create_directories(m_Folder / "Data");
    std::ifstream in(program / "GlobalConfig.ini");
    std::ostringstream config;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("DataPath=", 0) == 0) line = "DataPath={QuorV3App}Data/";
      if (line.rfind("DBName=", 0) == 0) line = "DBName=" + kDatabaseName;
      config << line << "\n";
    }
    std::ofstream(m_Folder / "GlobalConfig.ini") << config.str();
  }
  ~ProgramFolder() { fs::remove_all(m_Folder); }

  const fs::path& Folder() const { return m_Folder; }
  fs::path Database() const { return m_Folder / "Data" / kDatabaseName; }
  void UseDatabase(const fs::path& file) const { CopyDatabase(file, Database()); }

 private:
  inline static const std::string kDatabaseName = "Vantry.db";
  fs::path m_Folder;
};

// Starts a program with the environment given on top of this one's, and waits for it.
// Returns the time it took in ms; -1 when it did not end with exit code `expected`.
double RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                  const std::string& input, int expected, double* started = nullptr) {
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  std::vector<char*> envp, args;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const double start = NowMs();
  if (started) *started = start;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  // Nothing of the start-ups takes half an hour.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (NowMs() - start > 30 * 60 * 1000.0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double took = NowMs() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == expected ? took : -1;
}

// The notes of the probe: the moments as ms after the program was started, the amounts
// (durations in ms, sizes in KiB) as they are.
std::map<std::string, double> RunProgram(const ProgramFolder& folder, bool stopAtLogin) {
  const fs::path notes = folder.Folder() / "probe.txt";
  fs::remove(notes);
  std::vector<std::string> env = {"LD_PRELOAD=" + std::string(VANTRY_STARTUP_PROBE),
                                  "VANTRY_PROBE_OUT=" + notes.string(),
                                  std::string("VANTRY_PROBE_STOP=") + (stopAtLogin ? "login" : "")};
  if (!std::getenv("QT_QPA_PLATFORM")) env.push_back("QT_QPA_PLATFORM=offscreen");
  if (geteuid() == 0) env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
  double started = 0;
  // Without a login the program ends with 5; after the main window closed, with 0.
  const int expected = stopAtLogin ? 5 : 0;
  if (RunProcess({(folder.Folder() / "Vantry").string()}, env, {}, expected, &started) < 0)
    throw std::runtime_error("the program did not end as expected");
  std::map<std::string, double> values;
  std::ifstream in(notes);
  std::string name;
  double value = 0;
  const auto isAmount = [](const std::string& note) {
    return note.ends_with("_ms") || note.ends_with("_KiB");
  };
  while (in >> name >> value) values[name] = isAmount(name) ? value : value - started;
  return values;
}

// The generated file of a size; the shipped database for none.
std::string DatabaseOf(const vbench::DataSize* size) {
  if (!size) return (fs::path(VANTRY_PROGRAM_DIR) / "Data" / "Vantry.db").string();
  GeneratorLock lock;
  return vbench::StockDataGenerator(*size).Ensure(BenchFolder());
}

void Report(benchmark::State& state, const std::map<std::string, double>& notes,
            const std::map<std::string, std::string>& shown) {
  for (const auto& [counter, note] : shown) {
    const auto it = notes.find(note);
    if (it != notes.end()) state.counters[counter] = it->second;
  }
}

// The program folder of a size with its own copy of the database, kept for the
// repetitions: made on first use, after a run that is not timed (the day's archive and a
// first open's build are not what a start meets every day).
const ProgramFolder& StartupFolder(const vbench::DataSize* size) {
  static std::map<const vbench::DataSize*, std::unique_ptr<ProgramFolder>> folders;
  std::unique_ptr<ProgramFolder>& folder = folders[size];
  if (!folder) {
    folder = std::make_unique<ProgramFolder>(std::string("start-") + (size ? size->name : "empty"));
    folder->UseDatabase(DatabaseOf(size));
    RunProgram(*folder, false);
  }
  return *folder;
}

void BM_Startup(benchmark::State& state, const vbench::DataSize* size) {
  const ProgramFolder& folder = StartupFolder(size);
  for (auto _ : state) {
    const std::map<std::string, double> notes = RunProgram(folder, false);
    state.SetIterationTime(notes.at("MainForm_shown") / 1e3);
    Report(state, notes,
           {{"login_shown_ms", "frmLogin_shown"},
            {"main_shown_ms", "MainForm_shown"},
            {"main_painted_ms", "MainForm_painted"},
            {"trees_loaded_ms", "trees_loaded"},
            {"trees_cpu_ms", "trees_cpu_ms"},
            {"lists_loaded_ms", "lists_loaded"},
            {"longest_gui_gap_ms", "main_longest_gui_gap_ms"},
            {"longest_gui_cpu_ms", "main_longest_gui_cpu_ms"}});
    state.counters["resident_MiB"] = notes.at("resident_KiB") / 1024;
    state.counters["anonymous_MiB"] = notes.at("anonymous_KiB") / 1024;
  }
}

// A compact file of the size without the additions (made once, shared).
std::string BareFileOf(const vbench::DataSize* size) {
  const std::string full = DatabaseOf(size);
  GeneratorLock lock;
  return BareFile(full);
}

// The program from its start to the login dialog, on a file without the additions (the
// day's archive made by an earlier start).
void BM_FirstOpen(benchmark::State& state, const vbench::DataSize* size) {
  const std::string bare = BareFileOf(size);
  const ProgramFolder folder(std::string("first-") + size->name);
  for (auto _ : state) {
    state.PauseTiming();
    folder.UseDatabase(bare);
    MarkBackedUpToday(folder.Database());
    state.ResumeTiming();
    const std::map<std::string, double> notes = RunProgram(folder, true);
    const double build = notes.at("build_window_hidden") - notes.at("fmDBProgressDialog_shown");
    state.SetIterationTime(build / 1e3);
    Report(state, notes,
           {{"window_shown_ms", "fmDBProgressDialog_shown"},
            {"login_shown_ms", "frmLogin_shown"},
            {"longest_gui_gap_ms", "build_longest_gui_gap_ms"},
            {"longest_gui_cpu_ms", "build_longest_gui_cpu_ms"}});
    state.counters["build_ms"] = build;
    // From the program's first window, past the process's and the libraries' start.
    state.counters["window_after_splash_ms"] =
        notes.at("fmDBProgressDialog_shown") - notes.at("frmSplash_shown");
  }
}

// The additions' script by the sqlite3 command line on a copy of the same file, in one
// transaction as the program runs it.
void BM_FirstOpenSqlite3(benchmark::State& state, const vbench::DataSize* size) {
  const std::string bare = BareFileOf(size);
  const ProgramFolder folder(std::string("sqlite3-") + size->name);
  const fs::path script = folder.Folder() / "additions-in-one-transaction.sql";
  {
    std::ifstream in(std::string(VANTRY_SOURCE_DIR) + "/resources/db/additions.sql");
    std::ofstream out(script);
    out << "BEGIN IMMEDIATE;\n" << in.rdbuf() << "\nCOMMIT;\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    folder.UseDatabase(bare);
    state.ResumeTiming();
    const double took =
        RunProcess({"/usr/bin/sqlite3", "-bail", folder.Database().string()}, {}, script, 0);
    if (took < 0) state.SkipWithError("sqlite3 failed");
    state.SetIterationTime(took / 1e3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool withXL = vbench::TakeOption(argc, argv, "--xl");
  std::vector<const vbench::DataSize*> sizes;
  for (const vbench::DataSize& size : kSizes)
    if (withXL || std::string(size.name) != "XL") sizes.push_back(&size);
  const auto timed = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
  };
  timed(benchmark::RegisterBenchmark("empty/startup", BM_Startup, nullptr));
  for (const vbench::DataSize* size : sizes)
    timed(benchmark::RegisterBenchmark((std::string(size->name) + "/startup").c_str(), BM_Startup,
                                       size));
  for (const vbench::DataSize* size : sizes) {
    timed(benchmark::RegisterBenchmark((std::string(size->name) + "/first_open").c_str(),
                                       BM_FirstOpen, size));
    timed(benchmark::RegisterBenchmark((std::string(size->name) + "/first_open_sqlite3").c_str(),
                                       BM_FirstOpenSqlite3, size));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
