// The main window on the large generated stock database (20,000 goods, 2,000,000 lines):
// the goods list's statement alone, and a refresh of the all-goods view until the list is
// shown, with the longest time the GUI thread went without turning its event loop, and the
// memory the window takes above an empty window.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BenchSetup.h"
#include "DBAccess.h"
#include "DesignedStatements.h"
#include "ResidentMemory.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "User.h"
#include "WindowTestSupport.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "domain/TStorage.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/models/TTreeNodeModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

using vtest::Find;

namespace {

const vbench::DataSize kLarge = {"L", 20000, 400000, 2000000};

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
    std::vector<viGoodsInfo> list;
    TGoods::GetGoodsList(-1, list);
    rows = list.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The status bar's stock value (statement 60), and the same figure by the statement's
// designed text, which sums every line of the stock.
void BM_StockValue(benchmark::State& state) {
  double value = 0;
  for (auto _ : state) value = TStorage::GetStorageTotalMoney();
  state.counters["value"] = value;
}

void BM_StockValueDesigned(benchmark::State& state) {
  const std::string sql = QUOR::Format(vtest::kDesigned60, {"GoodsPrice"});
  double value = 0;
  for (auto _ : state) value = GuiDatabase()->Query(sql).GetCell(0, 0).AsDouble();
  state.counters["value"] = value;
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

// Runs the GUI thread's events for the time given.
void RunEventsFor(std::chrono::milliseconds time) {
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  tick.start(50);
  while (clock.elapsed() < time.count())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double ThreadCpuMs() { return vbench::ClockMs(CLOCK_THREAD_CPUTIME_ID); }

// The longest gaps between turns of the GUI thread's event loop while it watches: each turn
// runs a 1 ms timer, and the gap between turns is the time the thread was busy (a zero
// timer would keep it spinning, taking a processor from the loader's thread). On a loaded
// machine a gap also holds time the thread waited for a processor: its own processor time
// in the gap is the time it worked.
class GuiGapWatch {
 public:
  GuiGapWatch() {
    m_Clock.start();
    QObject::connect(&m_Turn, &QTimer::timeout, [this] {
      const qint64 now = m_Clock.nsecsElapsed();
      const double cpu = ThreadCpuMs();
      m_LongestWall = std::max(m_LongestWall, (now - m_Last) / 1e6);
      m_LongestCpu = std::max(m_LongestCpu, cpu - m_LastCpu);
      m_Last = now;
      m_LastCpu = cpu;
    });
  }
  void Start() {
    m_Last = m_Clock.nsecsElapsed();
    m_LastCpu = ThreadCpuMs();
    m_Turn.start(1);
  }
  void Stop() { m_Turn.stop(); }
  void Report(benchmark::State& state) const {
    state.counters["longest_gui_gap_ms"] = m_LongestWall;
    state.counters["longest_gui_cpu_ms"] = m_LongestCpu;
  }

 private:
  QElapsedTimer m_Clock;
  QTimer m_Turn;
  qint64 m_Last = 0;
  double m_LastCpu = 0;
  double m_LongestWall = 0;
  double m_LongestCpu = 0;
};

// Argument 0: each refresh right after the one before; 1: each refresh after the window
// has been idle for 12 s, as before the refresh timer's.
void BM_RefreshToGoodsListShown(benchmark::State& state) {
  TMainForm* main = MainWindow();
  GuiGapWatch gaps;
  double untilIdle = 0;
  // The first refresh timed comes right after another one too.
  if (state.range(0) == 0) {
    main->tbRefreshClick();
    main->WaitForLists(600000);
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) == 1) RunEventsFor(std::chrono::seconds(12));
    state.ResumeTiming();
    bool shown = false;
    const auto connection =
        QObject::connect(Find<TGoodsListModel>(*main, "GoodsListModel"),
                         &QAbstractItemModel::modelReset, [&shown] { shown = true; });
    QElapsedTimer clock;
    clock.start();
    gaps.Start();
    QTimer::singleShot(0, main, [main] { main->tbRefreshClick(); });
    while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The time is the refresh's until the list is shown; the rest of the refresh (the
    // goods tree and the stock value) is waited for but timed apart.
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    QObject::disconnect(connection);
    main->WaitForLists(600000);
    gaps.Stop();
    untilIdle = std::max(untilIdle, clock.nsecsElapsed() / 1e6);
  }
  gaps.Report(state);
  state.counters["until_idle_ms"] = untilIdle;
  state.counters["rows"] = Find<TGoodsListModel>(*main, "GoodsListModel")->rowCount();
}

// Refreshes of the view that the tab shows with its node chosen by select (the tab's first
// node when none), until every list is in, with the longest GUI gap; then back to the goods.
void TimeRefreshesOfTab(benchmark::State& state, int tab,
                        const std::function<void(TMainForm*)>& select,
                        const std::function<void(TMainForm*)>& count) {
  TMainForm* main = MainWindow();
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(tab);
  if (select) select(main);
  main->WaitForLists(600000);
  GuiGapWatch gaps;
  for (auto _ : state) {
    gaps.Start();
    QTimer::singleShot(0, main, [main] { main->tbRefreshClick(); });
    QCoreApplication::processEvents();
    main->WaitForLists(600000);
    gaps.Stop();
  }
  gaps.Report(state);
  count(main);
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(0);
  main->WaitForLists(600000);
}

// The document tree's refresh (a month selected): the whole time list reloads, then the
// month's documents.
void BM_RefreshDocumentTree(benchmark::State& state) {
  TimeRefreshesOfTab(state, 1, nullptr, [&state](TMainForm* main) {
    state.counters["nodes"] = Find<TTimeListModel>(*main, "DocumentTreeModel")->NodeCount();
    state.counters["rows"] = Find<TDocumentListModel>(*main, "PeriodListModel")->rowCount();
  });
}

// The company view's refresh (the first company selected): the company tree with every
// document reloads, then the company's documents.
void BM_RefreshCompanyView(benchmark::State& state) {
  const auto select = [](TMainForm* main) {
    const int node = Find<TCompanyTreeModel>(*main, "CompanyTreeModel")->FindNode(1, true);
    Find<QTreeView>(*main, "vtCompanys")
        ->selectionModel()
        ->setCurrentIndex(Find<TCompanyTreeModel>(*main, "CompanyTreeModel")->IndexOfNode(node),
                          QItemSelectionModel::ClearAndSelect);
  };
  TimeRefreshesOfTab(state, 2, select, [&state](TMainForm* main) {
    state.counters["nodes"] = Find<TCompanyTreeModel>(*main, "CompanyTreeModel")->NodeCount();
    state.counters["rows"] = Find<TDocumentListModel>(*main, "CompanyListModel")->rowCount();
  });
}

// What the two change handlers read on the GUI thread before their lists moved to the
// loader: the time the thread was blocked by each.
void TimeDocumentListOnGuiThread(
    benchmark::State& state, const std::function<void(std::vector<DOCUMENT_LIST_ITEM>&)>& read) {
  TDocumentListModel model;
  for (auto _ : state) {
    std::vector<DOCUMENT_LIST_ITEM> documents, shown;
    read(documents);
    FillDocumentList(documents, -1, shown);
    model.SetRecords(std::move(shown));
  }
  state.counters["rows"] = model.rowCount();
}

void BM_PeriodListOnGuiThread(benchmark::State& state) {
  const double month =
      Find<TTimeListModel>(*MainWindow(), "DocumentTreeModel")->Record(1).CreateDate;
  TimeDocumentListOnGuiThread(state, [month](std::vector<DOCUMENT_LIST_ITEM>& documents) {
    int count = 0;
    TDepotDoc::GetDocumentList(documents, count, month, false);
  });
}

void BM_CompanyListOnGuiThread(benchmark::State& state) {
  TimeDocumentListOnGuiThread(state, [](std::vector<DOCUMENT_LIST_ITEM>& documents) {
    TCompany company(1);
    int count = 0;
    company.GetDocumentList(documents, count);
  });
}

// The heap in use in MiB: what malloc handed out and has not got back.
double HeapInUseMiB() {
  const struct mallinfo2 info = mallinfo2();
  return (info.uordblks + info.hblkhd) / 1048576.0;
}

void BM_MemoryAboveEmptyWindow(benchmark::State& state) {
  long empty = 0, emptyAnon = 0;
  double emptyHeap = 0;
  {
    QMainWindow window;
    window.resize(1024, 700);
    window.show();
    QCoreApplication::processEvents();
    empty = vbench::ResidentKiB();
    emptyAnon = vbench::ResidentKiB("RssAnon:");
    emptyHeap = HeapInUseMiB();
  }
  const double emptySqlite = sqlite3_memory_used() / 1048576.0;
  TMainForm* window = MainWindow();
  const TGoodsListModel* goodsList = Find<TGoodsListModel>(*window, "GoodsListModel");
  for (auto _ : state) benchmark::DoNotOptimize(goodsList->rowCount());
  state.counters["empty_window_MiB"] = empty / 1024.0;
  state.counters["above_empty_MiB"] = (vbench::ResidentKiB() - empty) / 1024.0;
  state.counters["anon_above_empty_MiB"] = (vbench::ResidentKiB("RssAnon:") - emptyAnon) / 1024.0;
  // Of the heap: the database connections' share (page caches and statements).
  state.counters["heap_above_empty_MiB"] = HeapInUseMiB() - emptyHeap;
  state.counters["sqlite_above_empty_MiB"] = sqlite3_memory_used() / 1048576.0 - emptySqlite;
  // The room of the lists freed stays with the process: after some refreshes.
  for (int k = 0; k < 6; ++k) {
    window->tbRefreshClick();
    window->WaitForLists(600000);
  }
  state.counters["refreshed_anon_above_empty_MiB"] =
      (vbench::ResidentKiB("RssAnon:") - emptyAnon) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantry-bench";
  const std::string database = vbench::StockDataGenerator(kLarge).Ensure(data);
  const std::filesystem::path folder = vbench::UseDatabase("vantry-main-bench", database);
  benchmark::AddCustomContext("database", database);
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
  benchmark::RegisterBenchmark("L/60_stock_value", BM_StockValue)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5);
  benchmark::RegisterBenchmark("L/60_stock_value_designed", BM_StockValueDesigned)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("L/refresh_to_goods_list_shown", BM_RefreshToGoodsListShown)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->ArgName("after_idle")
      ->Arg(0)
      ->Arg(1)
      ->Iterations(5);
  benchmark::RegisterBenchmark("L/refresh_document_tree", BM_RefreshDocumentTree)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("L/period_list_on_gui_thread", BM_PeriodListOnGuiThread)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5);
  benchmark::RegisterBenchmark("L/refresh_company_view", BM_RefreshCompanyView)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("L/company_list_on_gui_thread", BM_CompanyListOnGuiThread)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mainWindow.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
