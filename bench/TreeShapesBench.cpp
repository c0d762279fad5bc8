// Trees and lists in the shapes of real shops' data, each at N and 4N, on small databases made
// for the shape from the project's schema: the goods tree with every goods in one category
// (also at 16N, and at 100,000 goods beside the same goods spread over 60 categories), that
// category's goods list, the keyboard agent's list for a letter that every goods matches (and
// the goods search behind it), and the category picker's tick-all and clear-all over
// categories side by side and over one nested chain (also at 16N). Each runs the program's
// own classes as its window does. At the end a table gives how the medians of the runs grow
// from N to 4N (goal: at most 4.5 times, judged by the thread's processor time) and the one
// category against the spread goods (goal: at most 1.5 times); the program ends with 1 when
// a goal is missed. --once runs every size once, for builds whose times grow with the square
// of the rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "ShapeDatabase.h"
#include "StatementFloor.h"
#include "TGlobal.h"
#include "User.h"
#include "domain/TCategory.h"
#include "domain/TGoods.h"
#include "domain/TKeyboardAgent.h"
#include "editors/CategorySelect.h"
#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/TPageView.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"

namespace {

// The time since it was made, by the clock and by the processor time of the calling thread,
// which does all the work of these shapes: on two cores shared with other work the clock
// also counts the time the thread waited for a core.
struct Stopwatch {
  double wall = vbench::ClockMs(CLOCK_MONOTONIC);
  double cpu = vbench::ClockMs(CLOCK_THREAD_CPUTIME_ID);
  double WallMs() const { return vbench::ClockMs(CLOCK_MONOTONIC) - wall; }
  double CpuMs() const { return vbench::ClockMs(CLOCK_THREAD_CPUTIME_ID) - cpu; }
};

// The times of a shape's runs by each measure; the table compares their medians, which the
// other work on the cores moves least.
struct Spent {
  std::vector<double> walls;
  std::vector<double> cpus;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// --- Shaped databases

std::filesystem::path g_Folder;
// The folder of the GlobalConfig.ini that points the program at a shape's database.
std::filesystem::path g_ConfigFolder;

// The numbers 1 to count as the rows of n(i), for an INSERT ... SELECT that follows.
std::string Numbers(int count) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

// A database of the schema and initial data with the rows of the shape, its additions built
// as a first open builds them, in the run's folder; no statistics, as in a new user's file.
std::string MakeDatabase(const std::string& name, const std::string& rows) {
  const std::filesystem::path file = g_Folder / (name + ".db");
  if (std::filesystem::exists(file)) return file.string();
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
    throw std::runtime_error("cannot create " + name);
  try {
    vbench::ExecOrThrow(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    vbench::ExecOrThrow(db, vbench::ReadDatabaseScript("schema.sql") + "\n" +
                                vbench::ReadDatabaseScript("initial-data.sql"));
    vbench::ExecOrThrow(db, "BEGIN;" + rows + "COMMIT;");
    vbench::ExecOrThrow(db, "PRAGMA journal_mode=WAL");
    QUOR::DBAdditions::Complete(db);
    // Into the file: the first connection would otherwise read every page through the log.
    vbench::ExecOrThrow(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
  return file.string();
}

// 60 categories as the stock generator files them (10 at the top, 50 under them), and the
// goods with their opening stock on the first shelf, as every new goods starts; the goods in
// category 1, or spread over all 60. Every name holds a "G".
std::string GoodsShop(int goods, bool oneCategory) {
  const std::string category = oneCategory ? "1" : "1 + i % 60";
  return Numbers(60) +
         "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) SELECT i, "
         "'Category ' || i, CASE WHEN i <= 10 THEN -1 ELSE 1 + i % 10 END, CASE WHEN i <= 10 "
         "THEN 1 ELSE 2 END, 0 FROM n;" +
         Numbers(goods) +
         "INSERT INTO T_GoodsInfo (id, T_Name, T_Code, idCategory, T_AstRember, DefaultShelfID, "
         "GoodsSpecial, GoodsPrice, GoodsUnit, WarnType, WarnCount, InsertTime, UpdateTime, "
         "Deleted, GoodsAVGPrice) SELECT i, 'Goods ' || i, 'SN' || (100000 + i), " +
         category +
         ", char(65 + i % 26, 65 + i / 26 % 26, 65 + i / 676 % 26, 65 + i / 17576 % 26), 1, "
         "'Spec ' || (i % 97), 12.5, 1, 0, 0, '2020-01-01 00:00:00', '2020-01-01 00:00:00', 0, "
         "11.25 FROM n;"
         "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
         "SELECT id, 1, 10, 10, 0 FROM T_GoodsInfo;";
}

// count categories, all at the top level or each under the one before.
std::string CategoryShop(int count, bool nested) {
  return Numbers(count) +
         "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) SELECT i, "
         "'Category ' || i, " +
         (nested ? std::string("CASE WHEN i = 1 THEN -1 ELSE i - 1 END, i") : "-1, 1") +
         ", 0 FROM n;";
}

// Points the program at the shape's database. The database object given out keeps the
// thread's connection open for the benchmark, as the program's GUI thread keeps its own for
// the whole run; the next shape is used once it has gone.
std::unique_ptr<QUOR::DBAccess> UseShape(const std::string& name, const std::string& rows) {
  g_ConfigFolder = vbench::UseDatabase("vantry-shapes-bench", MakeDatabase(name, rows));
  return std::make_unique<QUOR::DBAccess>();
}

// --- Times per shape and size, for the table at the end

std::map<std::string, Spent> g_Times;
// Each size runs once (--once): for builds whose times grow with the square of the rows.
bool g_Once = false;

std::string Key(const char* shape, int64_t size) {
  return std::string(shape) + "/" + std::to_string(size);
}

// One iteration's time: the benchmark's own (by the clock), and both measures for the table.
void Spend(benchmark::State& state, Spent& total, const Stopwatch& watch) {
  const double wall = watch.WallMs();
  state.SetIterationTime(wall / 1000);
  total.walls.push_back(wall);
  total.cpus.push_back(watch.CpuMs());
}

void Note(benchmark::State& state, const char* shape, const Spent& total) {
  g_Times[Key(shape, state.range(0))] = total;
  state.counters["median_ms"] = Median(total.walls);
  state.counters["median_cpu_ms"] = Median(total.cpus);
}

// Adds a step's time to a counter of the mean per iteration.
void AddStep(benchmark::State& state, const char* name, double ms) {
  state.counters[name] =
      benchmark::Counter(state.counters[name].value + ms, benchmark::Counter::kAvgIterations);
}

void Check(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "shape check failed: %s\n", what.c_str());
  std::exit(2);
}

// --- The goods tree

// The goods tree as the goods page reloads it: a new category object reads the tree, the
// model's nodes are made ready, and the view takes them keeping its expanded nodes and its
// current node, then lays out and paints; the category object before goes. Category 1 is
// expanded and its last goods current.
void RunGoodsTree(benchmark::State& state, const char* shape, bool oneCategory) {
  const int goods = static_cast<int>(state.range(0));
  const auto database =
      UseShape(std::string(shape) + "-" + std::to_string(goods), GoodsShop(goods, oneCategory));
  TCategoryTreeModel model;
  std::unique_ptr<QTreeView> owner(NamedTree("vtGoodsCategory", nullptr));
  QTreeView* view = owner.get();
  view->setModel(&model);
  view->setHeaderHidden(true);
  view->resize(250, 600);
  view->show();
  const auto key = [](const viGoodsCategory& r) { return std::pair<int, int>(r.id, r.kind); };
  auto category = std::make_unique<TCategory>();
  viGoodsCategory* root = nullptr;
  category->GetGoodsTree(root);
  model.Rebuild(root);
  view->expand(model.index(0, 0));
  const int first = model.FindNode(1, viGoodsCategory::kindCategory);
  view->expand(model.IndexOfNode(first));
  const int lastGoods = oneCategory ? goods : 60 * (goods / 60);
  const int current = model.FindNode(lastGoods, viGoodsCategory::kindGoods);
  view->setCurrentIndex(model.IndexOfNode(current));
  QCoreApplication::processEvents();
  Spent total;
  for (auto _ : state) {
    const Stopwatch watch;
    Stopwatch step;
    auto next = std::make_unique<TCategory>();
    next->GetGoodsTree(root);
    AddStep(state, "read_ms", step.WallMs());
    step = Stopwatch();
    TCategoryTreeModel::Prepared prepared = TCategoryTreeModel::Prepare(root);
    AddStep(state, "prepare_ms", step.WallMs());
    step = Stopwatch();
    ReloadKeepingState(view, &model, key, [&] { model.Swap(prepared); });
    AddStep(state, "swap_ms", step.WallMs());
    step = Stopwatch();
    view->scrollTo(view->currentIndex());
    view->viewport()->repaint();
    AddStep(state, "layout_ms", step.WallMs());
    step = Stopwatch();
    category = std::move(next);
    { auto freed = std::move(prepared); }
    AddStep(state, "free_ms", step.WallMs());
    Spend(state, total, watch);
  }
  Check(model.Record(model.NodeOf(view->currentIndex())).id == lastGoods,
        "the current goods is kept");
  Check(view->isExpanded(model.IndexOfNode(model.FindNode(1, viGoodsCategory::kindCategory))),
        "the expanded category stays expanded");
  state.counters["nodes"] = model.NodeCount() - 1;
  Note(state, shape, total);
}

void BM_GoodsTreeOneCategory(benchmark::State& state) {
  RunGoodsTree(state, "goods_tree_one_category", true);
}

void BM_GoodsTreeSpread(benchmark::State& state) {
  RunGoodsTree(state, "goods_tree_spread", false);
}

// The goods list of the category that holds every goods, as the goods page shows it when the
// category is chosen: read, then swapped into the list's model and painted.
void BM_CategoryGoodsList(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  const auto database =
      UseShape("goods_tree_one_category-" + std::to_string(goods), GoodsShop(goods, true));
  TGoodsListModel model;
  std::unique_ptr<QTreeView> view(NamedTree("vtGoodsList", nullptr));
  view->setModel(&model);
  view->resize(800, 600);
  view->show();
  QCoreApplication::processEvents();
  Spent total;
  for (auto _ : state) {
    const Stopwatch watch;
    std::vector<viGoodsInfo> list;
    TGoods::GetGoodsList(1, list);
    AddStep(state, "read_ms", watch.WallMs());
    model.SwapRecords(list);
    view->viewport()->repaint();
    Spend(state, total, watch);
  }
  Check(model.rowCount() == goods, "the list holds every goods");
  Note(state, "category_goods_list", total);
}

// --- The keyboard agent

// The candidates for "G", which every goods name holds (and the command word GJCX).
void BM_KeyAgentList(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  const auto database = UseShape("key_agent-" + std::to_string(goods), GoodsShop(goods, true));
  TKeyboardAgent agent;
  Spent total;
  for (auto _ : state) {
    const Stopwatch watch;
    agent.Rebuild("G");
    Spend(state, total, watch);
  }
  int items = 0;
  for (const TKEYBOARD_AGENT_ITEM* item = agent.First(); item; item = agent.Next(item)) ++items;
  Check(items == goods + 1, "every goods and GJCX are candidates");
  state.counters["items"] = items;
  Note(state, "key_agent_list", total);
}

// The goods search behind the agent's list alone (statement 25), for how much of the list's
// time and growth is the statement's.
void BM_QuickSearch(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  const auto database = UseShape("key_agent-" + std::to_string(goods), GoodsShop(goods, true));
  Spent total;
  size_t found = 0;
  for (auto _ : state) {
    const Stopwatch watch;
    std::vector<viGoodsInfo> list;
    TGoods::QuickSearch("G", list);
    found = list.size();
    Spend(state, total, watch);
  }
  Check(found == static_cast<size_t>(goods), "every goods is found");
  Note(state, "goods_quick_search", total);
}

// "G" typed into the panel's input box until its list shows the candidates.
void BM_KeyAgentPanel(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  const auto database = UseShape("key_agent-" + std::to_string(goods), GoodsShop(goods, true));
  QWidget window;
  window.resize(800, 600);
  TKeyAgentPanel panel(&window);
  window.show();
  panel.show();
  Spent total;
  for (auto _ : state) {
    const Stopwatch watch;
    panel.keyboardInputEdit->setText("G");
    QCoreApplication::processEvents();
    Spend(state, total, watch);
    Check(panel.keyboardListBox->count() == goods + 1, "the list shows every candidate");
    panel.keyboardInputEdit->clear();
    QCoreApplication::processEvents();
  }
  Note(state, "key_agent_panel", total);
}

// --- The category picker

// Checking the root (a click on its box) and then 全部清除, each until painted.
void RunCategoryPicker(benchmark::State& state, const char* shape, bool nested) {
  const int count = static_cast<int>(state.range(0));
  const auto database =
      UseShape(std::string(shape) + "-" + std::to_string(count), CategoryShop(count, nested));
  TfrmCategorySelect picker;
  const Stopwatch opening;
  picker.LoadCategories();
  picker.show();
  QCoreApplication::processEvents();
  state.counters["open_ms"] = opening.WallMs();
  QTreeWidgetItem* root = picker.vtCategoryTree->topLevelItem(0);
  std::string names;
  std::string ids;
  Spent total;
  for (auto _ : state) {
    const Stopwatch watch;
    root->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents();
    AddStep(state, "tick_all_ms", watch.WallMs());
    picker.GetSelection(names, ids);
    Check(ids == "-1", "tick-all chooses all categories");
    const Stopwatch clearing;
    picker.clearAllCheckButton->click();
    QCoreApplication::processEvents();
    AddStep(state, "clear_all_ms", clearing.WallMs());
    picker.GetSelection(names, ids);
    Check(ids.empty(), "clear-all chooses nothing");
    Spend(state, total, watch);
  }
  Note(state, shape, total);
}

void BM_CategoryPickerSideBySide(benchmark::State& state) {
  RunCategoryPicker(state, "category_picker_side_by_side", false);
}

void BM_CategoryPickerNested(benchmark::State& state) {
  RunCategoryPicker(state, "category_picker_nested", true);
}

// --- The table of shapes

struct Goal {
  const char* shape;
  int64_t small;
  const char* largerShape;
  int64_t large;
  double most;
};

// The medians of the runs. The goals are judged by the processor time: the clock's figures,
// beside them, also hold the waits for one of the two cores that other work shares.
bool ReportShapes(const std::vector<Goal>& goals) {
  bool met = true;
  std::printf("\n%-44s %9s %9s %6s %9s %9s %6s %5s\n", "shape", "wall ms", "wall ms", "ratio",
              "cpu ms", "cpu ms", "ratio", "goal");
  for (const Goal& goal : goals) {
    const auto small = g_Times.find(Key(goal.shape, goal.small));
    const auto large = g_Times.find(Key(goal.largerShape, goal.large));
    if (small == g_Times.end() || large == g_Times.end()) continue;
    const double wallA = Median(small->second.walls), wallB = Median(large->second.walls);
    const double cpuA = Median(small->second.cpus), cpuB = Median(large->second.cpus);
    const bool holds = cpuB / cpuA <= goal.most;
    met = met && holds;
    const std::string name = goal.shape == std::string(goal.largerShape)
                                 ? Key(goal.shape, goal.small) + " -> " + std::to_string(goal.large)
                                 : Key(goal.largerShape, goal.large) + " / spread";
    std::printf("%-44s %9.1f %9.1f %6.2f %9.1f %9.1f %6.2f %5.1f %s\n", name.c_str(), wallA, wallB,
                wallB / wallA, cpuA, cpuB, cpuB / cpuA, goal.most, holds ? "" : "MISSED");
  }
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  g_Once = vbench::TakeOption(argc, argv, "--once");
  // N and 4N fill their lists in the same regime of the allocator, whatever ran before.
  vbench::FixAllocatorThresholds();
  QApplication app(argc, argv);
  g_Folder = std::filesystem::temp_directory_path() / ("vantry-shapes-" + std::to_string(getpid()));
  std::filesystem::create_directories(g_Folder);
  {
    const auto database = UseShape("users", "");
    QUOR::User::LoadUserTable();
    g.m_CurrentUser = QUOR::User::Login("admin", "").release();
  }

  constexpr int kGoods = 20000;
  constexpr int kGoodsXL = 100000;
  constexpr int kAgentGoods = 15000;
  constexpr int kCategories = 800;
  const auto each = [](benchmark::internal::Benchmark* b, std::vector<int64_t> sizes,
                       int iterations) {
    for (int64_t size : sizes) b->Arg(size);
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(g_Once ? 1 : iterations);
  };
  each(benchmark::RegisterBenchmark("goods_tree_one_category", BM_GoodsTreeOneCategory),
       {kGoods, 4 * kGoods, 16 * kGoods, kGoodsXL}, 9);
  each(benchmark::RegisterBenchmark("goods_tree_spread", BM_GoodsTreeSpread), {kGoodsXL}, 9);
  each(benchmark::RegisterBenchmark("category_goods_list", BM_CategoryGoodsList),
       {kGoods, 4 * kGoods}, 9);
  each(benchmark::RegisterBenchmark("goods_quick_search", BM_QuickSearch),
       {kAgentGoods, 4 * kAgentGoods}, 9);
  each(benchmark::RegisterBenchmark("key_agent_list", BM_KeyAgentList),
       {kAgentGoods, 4 * kAgentGoods}, 9);
  each(benchmark::RegisterBenchmark("key_agent_panel", BM_KeyAgentPanel),
       {kAgentGoods, 4 * kAgentGoods}, 9);
  each(benchmark::RegisterBenchmark("category_picker_side_by_side", BM_CategoryPickerSideBySide),
       {kCategories, 4 * kCategories, 16 * kCategories}, 21);
  each(benchmark::RegisterBenchmark("category_picker_nested", BM_CategoryPickerNested),
       {kCategories, 4 * kCategories, 16 * kCategories}, 21);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool met = ReportShapes({
      {"goods_tree_one_category", kGoods, "goods_tree_one_category", 4 * kGoods, 4.5},
      {"goods_tree_one_category", 4 * kGoods, "goods_tree_one_category", 16 * kGoods, 4.5},
      {"goods_tree_spread", kGoodsXL, "goods_tree_one_category", kGoodsXL, 1.5},
      {"category_goods_list", kGoods, "category_goods_list", 4 * kGoods, 4.5},
      {"goods_quick_search", kAgentGoods, "goods_quick_search", 4 * kAgentGoods, 4.5},
      {"key_agent_list", kAgentGoods, "key_agent_list", 4 * kAgentGoods, 4.5},
      {"key_agent_panel", kAgentGoods, "key_agent_panel", 4 * kAgentGoods, 4.5},
      {"category_picker_side_by_side", kCategories, "category_picker_side_by_side", 4 * kCategories,
       4.5},
      {"category_picker_side_by_side", 4 * kCategories, "category_picker_side_by_side",
       16 * kCategories, 4.5},
      {"category_picker_nested", kCategories, "category_picker_nested", 4 * kCategories, 4.5},
      {"category_picker_nested", 4 * kCategories, "category_picker_nested", 16 * kCategories, 4.5},
  });
  std::filesystem::remove_all(g_Folder);
  std::filesystem::remove_all(g_ConfigFolder);
  return met ? 0 : 1;
}
