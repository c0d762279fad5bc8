// The main window's refresh command (tool bar and timer) in the steady state, on the
// generated stock database (L, or XL with --xl): rounds of refreshes, each until every list
// and tree is in, with the longest delay of the GUI thread's answer to a ping every 20 ms
// (as a window manager pings a window), the processor time of the work behind the window
// (the process's less the GUI thread's), and the memory after many refreshes. With
// --save, another connection saves a document during each refresh, so that the trees have
// something new to read. Run it on two pinned cores that other work also uses, as a clerk's
// machine is: `taskset -c 6,7`. Rounds of five refreshes: 10, or as many as --rounds=N says
// (up to 10).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSetup.h"
#include "DBAccess.h"
#include "ResidentMemory.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "User.h"
#include "shell/mainwindow/frmMain.h"

namespace {

constexpr int kRefreshesPerRound = 5;
constexpr auto kPingEvery = std::chrono::milliseconds(20);

std::string g_Database;
bool g_SaveDuringRefresh = false;
// --rounds=N; 10 unless given.
int g_Rounds = 10;

QUOR::DBAccess* GuiDatabase() {
  static QUOR::DBAccess database;
  return &database;
}

double ThreadCpuMs() { return vbench::ClockMs(CLOCK_THREAD_CPUTIME_ID); }

double ProcessCpuMs() { return vbench::ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

// A thread posts a ping to the GUI thread every 20 ms; the GUI thread's answer comes when
// its event loop takes the ping. The delay of the slowest answer since Reset is kept.
class PingWatch : public QObject {
 public:
  PingWatch() {
    m_Clock.start();
    m_Thread = std::thread([this] {
      while (!m_Stop) {
        QCoreApplication::postEvent(this, new Ping(m_Clock.nsecsElapsed()));
        std::this_thread::sleep_for(kPingEvery);
      }
    });
  }
  ~PingWatch() override {
    m_Stop = true;
    m_Thread.join();
    QCoreApplication::removePostedEvents(this);
  }
  void Reset() { m_Longest = 0; }
  double LongestMs() const { return m_Longest / 1e6; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != kPingType) return QObject::event(event);
    const qint64 delay = m_Clock.nsecsElapsed() - static_cast<Ping*>(event)->sent;
    m_Longest = std::max(m_Longest, delay);
    return true;
  }

 private:
  static constexpr QEvent::Type kPingType = static_cast<QEvent::Type>(QEvent::User + 900);
  struct Ping : QEvent {
    explicit Ping(qint64 at) : QEvent(kPingType), sent(at) {}
    qint64 sent;
  };
  QElapsedTimer m_Clock;
  std::atomic<bool> m_Stop = false;
  std::thread m_Thread;
  qint64 m_Longest = 0;
};

// Another program's save: one inbound document of three lines, written by a connection of
// its own in one transaction.
void SaveElsewhere(int serial) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(g_Database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, 10000);
  const std::string code = "'BENCH" + std::to_string(getpid()) + "-" + std::to_string(serial) + "'";
  const std::string sql =
      "BEGIN IMMEDIATE;"
      "INSERT INTO T_DepotDoc (T_Code, T_OrignCode, idCompany, iduser, CreateDate, IOType, "
      "InvType, DocStatus, T_Remark, InsertTime, UpdateTime, Deleted) VALUES (" +
      code +
      ", '', 1, 1, '2024-12-30 10:00:00', 0, 1, 0, '', Datetime('now'), "
      "Datetime('now'), 0);"
      "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, InsertTime, "
      "UpdateTime, Deleted) SELECT last_insert_rowid(), g, 1, 2, 10, Datetime('now'), "
      "Datetime('now'), 0 FROM (SELECT 1 AS g UNION ALL SELECT 2 UNION ALL SELECT 3);"
      "COMMIT;";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::unique_ptr<TMainForm> mainWindow;

TMainForm* MainWindow() {
  if (!mainWindow) {
    mainWindow = std::make_unique<TMainForm>();
    mainWindow->resize(1024, 700);
    mainWindow->show();
    mainWindow->WaitForLists(900000);
  }
  return mainWindow.get();
}

struct RefreshFigures {
  double longestPingMs = 0;
  double backgroundCpuMs = 0;
  double guiCpuMs = 0;
  double wallMs = 0;
};

// One refresh by the tool bar's command, until every loader is idle.
RefreshFigures Refresh(TMainForm* main, PingWatch& pings, int serial) {
  RefreshFigures figures;
  const double process = ProcessCpuMs();
  const double gui = ThreadCpuMs();
  QElapsedTimer clock;
  clock.start();
  pings.Reset();
  std::thread saver;
  if (g_SaveDuringRefresh)
    saver = std::thread([serial] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      SaveElsewhere(serial);
    });
  main->tbRefreshClick();
  main->WaitForLists(900000);
  if (saver.joinable()) saver.join();
  // The answer to the last ping of the refresh.
  QCoreApplication::processEvents();
  figures.wallMs = clock.nsecsElapsed() / 1e6;
  figures.guiCpuMs = ThreadCpuMs() - gui;
  // The ping thread's own share is a few microseconds a ping.
  figures.backgroundCpuMs = ProcessCpuMs() - process - figures.guiCpuMs;
  figures.longestPingMs = pings.LongestMs();
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Rounds of refreshes, a pause between rounds as a clerk's clicks come.
void BM_Refreshes(benchmark::State& state) {
  TMainForm* main = MainWindow();
  PingWatch pings;
  std::vector<double> pingMs, backgroundMs, guiMs, wallMs;
  int serial = 0;
  for (auto _ : state) {
    for (int round = 0; round < g_Rounds; ++round) {
      for (int k = 0; k < kRefreshesPerRound; ++k) {
        const RefreshFigures figures = Refresh(main, pings, ++serial);
        pingMs.push_back(figures.longestPingMs);
        backgroundMs.push_back(figures.backgroundCpuMs);
        guiMs.push_back(figures.guiCpuMs);
        wallMs.push_back(figures.wallMs);
      }
      QElapsedTimer pause;
      pause.start();
      while (pause.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  state.counters["refreshes"] = static_cast<double>(pingMs.size());
  state.counters["ping_median_ms"] = Median(pingMs);
  state.counters["ping_max_ms"] = *std::max_element(pingMs.begin(), pingMs.end());
  state.counters["pings_over_50ms"] = static_cast<double>(
      std::count_if(pingMs.begin(), pingMs.end(), [](double ms) { return ms > 50; }));
  state.counters["pings_over_150ms"] = static_cast<double>(
      std::count_if(pingMs.begin(), pingMs.end(), [](double ms) { return ms > 150; }));
  state.counters["background_cpu_median_ms"] = Median(backgroundMs);
  state.counters["background_cpu_max_ms"] =
      *std::max_element(backgroundMs.begin(), backgroundMs.end());
  state.counters["gui_cpu_median_ms"] = Median(guiMs);
  state.counters["wall_median_ms"] = Median(wallMs);
  state.counters["wall_max_ms"] = *std::max_element(wallMs.begin(), wallMs.end());
}

// The anonymous memory (heap and caches) after the first refresh and after twenty.
void BM_MemoryAfterRefreshes(benchmark::State& state) {
  TMainForm* main = MainWindow();
  PingWatch pings;
  double first = 0;
  double twenty = 0;
  for (auto _ : state) {
    Refresh(main, pings, 1000);
    first = vbench::ResidentKiB("RssAnon:") / 1024.0;
    for (int k = 2; k <= 20; ++k) Refresh(main, pings, 1000 + k);
    twenty = vbench::ResidentKiB("RssAnon:") / 1024.0;
  }
  state.counters["anon_after_1_MiB"] = first;
  state.counters["anon_after_20_MiB"] = twenty;
  state.counters["peak_resident_MiB"] = vbench::StatusKiB("self", "VmHWM:") / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool xl = vbench::TakeOption(argc, argv, "--xl");
  g_SaveDuringRefresh = vbench::TakeOption(argc, argv, "--save");
  for (int rounds = 1; rounds <= 10; ++rounds)
    if (vbench::TakeOption(argc, argv, "--rounds=" + std::to_string(rounds))) g_Rounds = rounds;
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const vbench::DataSize size = xl ? vbench::kSizeXL : vbench::kSizeL;
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantry-bench";
  g_Database = vbench::StockDataGenerator(size).Ensure(data);
  const std::filesystem::path folder = vbench::UseDatabase("vantry-refresh-bench", g_Database);
  benchmark::AddCustomContext("database", g_Database);
  benchmark::AddCustomContext("save_during_refresh", g_SaveDuringRefresh ? "yes" : "no");
  GuiDatabase();
  QUOR::User::LoadUserTable();
  g.m_CurrentUser = QUOR::User::Login("admin", "").release();
  const std::string prefix = std::string(size.name) + "/";
  benchmark::RegisterBenchmark((prefix + "refreshes").c_str(), BM_Refreshes)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark((prefix + "memory_after_refreshes").c_str(), BM_MemoryAfterRefreshes)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mainWindow.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
