// The main window on the large generated stock database (20,000 goods, 2,000,000 lines):
// the goods list's statement alone, and a refresh of the all-goods view until the list is
// shown, with the longest time the GUI thread went without turning its event loop, and the
// memory the window takes above an empty window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DBAccess.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TGoods.h"
#include "TGoodsListModel.h"
#include "User.h"
#include "frmMain.h"

namespace {

const vbench::DataSize kLarge = {"L", 20000, 400000, 2000000};

// The process's resident memory in KiB: all of it (VmRSS, which counts the pages of the
// memory-mapped database file too) or only the anonymous part (RssAnon: heap and caches).
long ResidentKiB(const char* field = "VmRSS:") {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == field) {
      status >> value;
      return value;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// g reads the generated file through a configuration of its own folder.
void UseDatabase(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantry-main-bench";
  std::filesystem::create_directories(folder / "temp");
  const std::filesystem::path path(file);
  std::ofstream(folder / "GlobalConfig.ini")
      << "[DataBase]\nDataPath=" << path.parent_path().string()
      << "/\nDBName=" << path.filename().string() << "\n\n[Language]\nFile=\n";
  g.m_AppPath = folder.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = (folder / "GlobalConfig.ini").string();
  g.m_TempFolder = (folder / "temp").string() + "/";
  g.GetDBConnString();
}

// The GUI thread's database object lives for the whole run, as in the program.
QUOR::DBAccess* GuiDatabase() {
  static QUOR::DBAccess database;
  return &database;
}

void BM_GoodsListStatement(benchmark::State& state) {
  const std::string sql = GuiDatabase()->Statements().SqlString(16, {});
  int rows = 0;
  for (auto _ : state) rows = GuiDatabase()->Query(sql).RowCount();
  state.counters["rows"] = rows;
}

void BM_GoodsListCall(benchmark::State& state) {
  size_t rows = 0;
  for (auto _ : state) {
    std::vector<__viGoodsInfo> list;
    TGoods::GetGoodsList(-1, list);
    rows = list.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The window goes before the application object.
std::unique_ptr<TMainForm> mainWindow;

TMainForm* MainWindow() {
  if (!mainWindow) {
    mainWindow = std::make_unique<TMainForm>();
    mainWindow->show();
    mainWindow->WaitForLists(600000);
  }
  return mainWindow.get();
}

void BM_RefreshToGoodsListShown(benchmark::State& state) {
  TMainForm* main = MainWindow();
  double longestGap = 0;
  for (auto _ : state) {
    bool shown = false;
    const auto connection = QObject::connect(
        main->m_GoodsListModel, &QAbstractItemModel::modelReset, [&shown] { shown = true; });
    QElapsedTimer clock;
    clock.start();
    // Each turn of the event loop runs the zero timer; the gap between turns is the time
    // the GUI thread was busy.
    qint64 last = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longestGap = std::max(longestGap, (now - last) / 1e6);
      last = now;
    });
    turn.start(0);
    QTimer::singleShot(0, main, [main] { main->tbRefreshClick(); });
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QObject::disconnect(connection);
    turn.stop();
    main->WaitForLists(600000);
  }
  state.counters["longest_gui_gap_ms"] = longestGap;
  state.counters["rows"] = main->m_GoodsListModel->rowCount();
}

void BM_MemoryAboveEmptyWindow(benchmark::State& state) {
  long empty = 0, emptyAnon = 0;
  {
    QMainWindow window;
    window.resize(1024, 700);
    window.show();
    QCoreApplication::processEvents();
    empty = ResidentKiB();
    emptyAnon = ResidentKiB("RssAnon:");
  }
  TMainForm* window = MainWindow();
  for (auto _ : state) benchmark::DoNotOptimize(window->m_GoodsListModel->rowCount());
  state.counters["empty_window_MiB"] = empty / 1024.0;
  state.counters["above_empty_MiB"] = (ResidentKiB() - empty) / 1024.0;
  state.counters["anon_above_empty_MiB"] = (ResidentKiB("RssAnon:") - emptyAnon) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantry-bench";
  UseDatabase(vbench::StockDataGenerator(kLarge).Ensure(data));
  GuiDatabase();
  QUOR::User::LoadUserTable();
  g.m_CurrentUser = QUOR::User::Login("admin", "").release();
  // The memory is measured first, before the window exists.
  benchmark::RegisterBenchmark("L/memory_above_empty_window", BM_MemoryAboveEmptyWindow)
      ->Iterations(1);
  benchmark::RegisterBenchmark("L/16_all_goods_statement", BM_GoodsListStatement)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5);
  benchmark::RegisterBenchmark("L/goods_list_call", BM_GoodsListCall)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5);
  benchmark::RegisterBenchmark("L/refresh_to_goods_list_shown", BM_RefreshToGoodsListShown)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mainWindow.reset();
  return 0;
}
