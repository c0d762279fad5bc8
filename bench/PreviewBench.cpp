// The largest print page that the print preview draws: pages of growing size written from
// the real templates, the goods list (PrintGoodsList) and the month summary's table (its
// template filled as the report fills it, sixteen short cells a row: the heaviest page per
// byte), each
//   - shown in the preview window as the program shows it (BM_PreviewShow): the time until
//     the page has loaded and is laid out, and
//   - rendered into the preview's pages as its print-preview button does (BM_PreviewPages):
//     the page shown, then the print preview dialog until it holds the first page.
// A thread samples the resident memory of the browser engine's renderer processes every
// 50 ms; the peak is the largest sum. A run that passes 3 GiB or 120 s is cut short by
// ending those processes, so that a page the renderer cannot draw does not take the
// machine with it.
//
// Runs on a copy of the release program folder (templates, PageControl.js) with the pages
// in its temporary folder. Page sizes are the benchmarks' argument, in kB (1,000 bytes).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BrowserEngine.h"
#include "GoodsRows.h"
#include "ResidentMemory.h"
#include "TGlobal.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "printing/PrintOutput.h"
#include "printing/THtml.h"
#include "reports/ListPrint.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kCutKiB = 3L << 20;
constexpr auto kCutTime = std::chrono::seconds(120);

std::string ParentOf(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("PPid:", 0) == 0) return std::to_string(std::atol(line.c_str() + 5));
  return {};
}

// The renderer processes: the descendants of the engine's zygote processes, which are this
// process's children. (A process forked by a zygote keeps the zygote's command line, so its
// "--type" does not tell.)
std::vector<pid_t> Renderers() {
  const std::string self = std::to_string(getpid());
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string parent = ParentOf(pid);
    if (parent.empty() || parent == self) continue;
    for (std::string up = ParentOf(parent); !up.empty() && up != "0"; up = ParentOf(up)) {
      if (up == self) {
        found.push_back(static_cast<pid_t>(std::stol(pid)));
        break;
      }
    }
  }
  return found;
}

// Samples the renderers' resident memory while it lives, and ends them past the cut.
class RendererWatch {
 public:
  RendererWatch() : m_Start(Clock::now()), m_Thread([this] { Run(); }) {}
  ~RendererWatch() { Stop(); }
  void Stop() {
    m_Stop = true;
    if (m_Thread.joinable()) m_Thread.join();
  }
  long PeakKiB() const { return m_Peak; }
  bool Cut() const { return m_Cut; }

 private:
  void Run() {
    while (!m_Stop) {
      long sum = 0;
      const std::vector<pid_t> renderers = Renderers();
      for (pid_t pid : renderers) sum += vbench::StatusKiB(std::to_string(pid), "VmRSS:");
      if (sum > m_Peak) m_Peak = sum;
      if (!m_Cut && (sum > kCutKiB || Clock::now() - m_Start > kCutTime)) {
        m_Cut = true;
        for (pid_t pid : renderers) kill(pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  Clock::time_point m_Start;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Cut{false};
  std::atomic<long> m_Peak{0};
  std::thread m_Thread;
};

enum PageKind { kGoodsList, kMonthSummary };

std::string GoodsListPage(int rows) {
  auto goods = std::make_unique<std::vector<viGoodsInfo>>(vbench::LargeGoodsList(rows));
  return PrintGoodsList("货品列表", "全部货品", std::move(goods));
}

// The month summary's page as the report writes it: a serial number, the goods' name,
// specification and unit, and four groups of count, price and money.
std::string MonthSummaryPage(int rows) {
  static const std::string names[] = {"[$SN]",     "[$GName]",  "[$GSpecial]", "[$GUnits]",
                                      "[$LNum]",   "[$LPrice]", "[$LMoney]",   "[$INum]",
                                      "[$IPrice]", "[$IMoney]", "[$ONum]",     "[$OPrice]",
                                      "[$OMoney]", "[$TNum]",   "[$TPrice]",   "[$TMoney]"};
  THtml html(g.m_AppPath + "Templates/PrintMonthReportTemplate.htm");
  for (int i = 0; i < rows; ++i) {
    const double price = 0.5 + i % 13;
    const double last = i % 200, in = i % 17, out = i % 11, current = last + in - out;
    std::string values[] = {std::to_string(i + 1),
                            "测试货品" + std::to_string(i),
                            "规格" + std::to_string(i % 37),
                            "个",
                            PrintNumber(last),
                            PrintNumber(price),
                            PrintNumber(last * price),
                            PrintNumber(in),
                            PrintNumber(price),
                            PrintNumber(in * price),
                            PrintNumber(out),
                            PrintNumber(price),
                            PrintNumber(out * price),
                            PrintNumber(current),
                            PrintNumber(price),
                            PrintNumber(current * price)};
    html.AddRecord(names, values, 16, 1);
  }
  const std::string path = g.m_TempFolder + "~$MonthSummary.htm";
  return html.SaveToFile(path) ? path : std::string();
}

std::string WritePage(PageKind kind, int rows) {
  return kind == kGoodsList ? GoodsListPage(rows) : MonthSummaryPage(rows);
}

std::uintmax_t PageBytes(PageKind kind, int rows) {
  return std::filesystem::file_size(WritePage(kind, rows));
}

// The rows that make a page of about `bytes`, from the size of a page of 2,000 rows.
int RowsFor(PageKind kind, double bytes) {
  const int probe = 2000;
  const double empty = static_cast<double>(PageBytes(kind, 0));
  const double perRow = (static_cast<double>(PageBytes(kind, probe)) - empty) / probe;
  return static_cast<int>((bytes - empty) / perRow);
}

// Waits for the page shown to be laid out: the engine answers the page's height only
// after it has laid the page out.
bool WaitForLayout(QWebEngineView* view, const RendererWatch& watch) {
  bool answered = false;
  view->page()->runJavaScript("document.body.scrollHeight",
                              [&answered](const QVariant&) { answered = true; });
  while (!answered && !watch.Cut()) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return answered;
}

// Clicks the preview's print-preview button and waits until the dialog holds a page.
bool WaitForPreviewPages(TfrmPrintPreview& preview, const RendererWatch& watch) {
  bool drawn = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == &preview) return;
    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    drawn = pages && pages->pageCount() > 0;
    if (drawn || watch.Cut()) dialog->reject();
  });
  poll.start(50);
  preview.findChild<QToolButton*>("printPreviewToolButton")->click();
  return drawn;
}

void Measure(benchmark::State& state, PageKind kind, bool pages) {
  const double bytes = static_cast<double>(state.range(0)) * 1e3;
  const int rows = RowsFor(kind, bytes);
  const std::string path = WritePage(kind, rows);
  if (path.empty()) {
    state.SkipWithError("the page was not written");
    return;
  }
  for (auto _ : state) {
    auto preview = std::make_unique<TfrmPrintPreview>(nullptr);
    auto* view = preview->findChild<QWebEngineView*>("cwbDocumentDetail");
    RendererWatch watch;
    const Clock::time_point start = Clock::now();
    preview->ShowFile(path);
    preview->showMaximized();
    bool done = preview->WaitForPage(static_cast<int>(kCutTime / std::chrono::milliseconds(1))) &&
                WaitForLayout(view, watch);
    if (done && pages) done = WaitForPreviewPages(*preview, watch);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    watch.Stop();
    preview.reset();
    state.SetIterationTime(seconds);
    state.counters["page_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["rows"] = rows;
    state.counters["renderer_peak_MiB"] = static_cast<double>(watch.PeakKiB()) / 1024;
    state.counters["drawn"] = done && !watch.Cut() ? 1 : 0;
    if (watch.Cut()) state.SkipWithError("cut short at 3 GiB or 120 s");
  }
  std::filesystem::remove(path);
}

void BM_PreviewShow_GoodsList(benchmark::State& state) { Measure(state, kGoodsList, false); }
void BM_PreviewShow_MonthSummary(benchmark::State& state) { Measure(state, kMonthSummary, false); }
void BM_PreviewPages_GoodsList(benchmark::State& state) { Measure(state, kGoodsList, true); }
void BM_PreviewPages_MonthSummary(benchmark::State& state) { Measure(state, kMonthSummary, true); }

// Up to four times the preview's bound (1 MiB, and a page just under it); the preview's
// pages up to one and a half times, since they take about three times as long.
void ShowSizes(benchmark::internal::Benchmark* benchmark) {
  for (int kb : {250, 500, 1048, 1500, 2000, 3000, 4000}) benchmark->Arg(kb);
  benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

void PagesSizes(benchmark::internal::Benchmark* benchmark) {
  for (int kb : {250, 500, 1048, 1500}) benchmark->Arg(kb);
  benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(BM_PreviewShow_GoodsList)->Apply(ShowSizes);
BENCHMARK(BM_PreviewShow_MonthSummary)->Apply(ShowSizes);
BENCHMARK(BM_PreviewPages_GoodsList)->Apply(PagesSizes);
BENCHMARK(BM_PreviewPages_MonthSummary)->Apply(PagesSizes);

}  // namespace

int main(int argc, char** argv) {
  vbench::PrepareBrowserEngine();
  QApplication app(argc, argv);
  vbench::StartBrowserEngine();

  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / "vantry-preview-bench";
  std::filesystem::remove_all(work);
  std::filesystem::copy(VANTRY_PROGRAM_DIR, work, std::filesystem::copy_options::recursive);
  g.m_AppPath = work.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = g.m_AppPath + "GlobalConfig.ini";
  std::filesystem::create_directories(work / "tmp");
  g.m_TempFolder = (work / "tmp").string() + "/";

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(work);
  return 0;
}
