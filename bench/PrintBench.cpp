// Times the document print and export and the goods list export at their largest expected
// sizes: a document of 1,000 lines written as a page and rendered to PDF by the browser
// engine, the same document exported to a workbook, and a goods list of 20,000 goods
// printed and exported. Runs on a copy of the release program folder (templates, database),
// whose database gets the document's supplier; a database error fails the run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BrowserEngine.h"
#include "GoodsRows.h"
#include "TGlobal.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "gui/printpreview/PagePdfWriter.h"
#include "printing/Texcel.h"
#include "reports/ListPrint.h"

namespace {

// The supplier of the benchmark's documents, stored in the copied database.
int g_CompanyId = 0;

TDepotDoc LargeDocument(int lines) {
  TDepotDoc document;
  document.SetCode("RK-BENCH-0001");
  document.SetIOType(0);
  document.SetCompanyId(g_CompanyId);
  document.CompanyName = "基准测试供应商";
  document.UserName = "管理员";
  document.InvTypeWord = "采购入库";
  for (int i = 0; i < lines; ++i) {
    DOCUMENT_ITEM item;
    item.idGoods = i + 1;
    item.GoodsCode = "G" + std::to_string(100000 + i);
    item.GoodsName = "测试货品" + std::to_string(i);
    item.GoodsSpecial = "规格" + std::to_string(i % 37);
    item.GoodsUnit = "个";
    item.IOCount = 1 + i % 9;
    item.IOPrice = 0.5 + i % 13;
    item.TMoney = item.IOCount * item.IOPrice;
    document.AddItem(item);
  }
  return document;
}

void BM_DocumentToPage(benchmark::State& state) {
  TDepotDoc document = LargeDocument(1000);
  for (auto _ : state) {
    std::string path;
    benchmark::DoNotOptimize(document.PrintToHtml(path, -1));
  }
}

// The way the print preview writes a PDF file: a page of its own per print, laid out for
// print only. Timed for several document lengths, to see how the time grows with the lines;
// the 1,000 lines of the goal first, as the first print after the engine has started.
void BM_DocumentToPdf(benchmark::State& state) {
  TDepotDoc document = LargeDocument(static_cast<int>(state.range(0)));
  QWebEngineProfile profile;
  TPagePdfWriter writer(&profile);
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  const std::string pdf = g.m_TempFolder + "bench.pdf";
  for (auto _ : state) {
    std::string path;
    document.PrintToHtml(path, -1);
    if (!writer.Write(QUrl::fromLocalFile(QString::fromStdString(path)),
                      QString::fromStdString(pdf), a4))
      state.SkipWithError("the PDF was not written");
  }
  state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024;
}

void BM_DocumentToWorkbook(benchmark::State& state) {
  TDepotDoc document = LargeDocument(1000);
  for (auto _ : state) document.ExportToExcel();
}

void BM_GoodsListToPage(benchmark::State& state) {
  const std::vector<viGoodsInfo> goods = vbench::LargeGoodsList(20000);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        PrintGoodsList("货品列表", "全部货品", std::make_unique<std::vector<viGoodsInfo>>(goods)));
}

void BM_GoodsListToWorkbook(benchmark::State& state) {
  const std::vector<viGoodsInfo> goods = vbench::LargeGoodsList(20000);
  for (auto _ : state) ExportListToExcel(goods, {0, "", "", ikGoods});
}

BENCHMARK(BM_DocumentToPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentToPdf)
    ->Arg(1000)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DocumentToWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsListToPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsListToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  vbench::PrepareBrowserEngine();
  QApplication app(argc, argv);
  vbench::StartBrowserEngine();

  // A copy of the release program folder: templates and database, so the program's own
  // database stays as it is; exports go to its temporary folder and are removed, and
  // nothing is opened.
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "vantry-print-bench";
  std::filesystem::remove_all(work);
  std::filesystem::copy(VANTRY_PROGRAM_DIR, work, std::filesystem::copy_options::recursive);
  g.m_AppPath = work.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = g.m_AppPath + "GlobalConfig.ini";
  g.GetDBConnString();
  std::filesystem::create_directories(work / "tmp");
  g.m_TempFolder = (work / "tmp").string() + "/";
  TExcel::SetOpener([](const std::string& path) { return std::filesystem::remove(path); });
  int errors = 0;
  g.SetErrorSink([&errors](const std::string&, const std::string& text) {
    if (errors++ == 0) std::fprintf(stderr, "database error: %s\n", text.c_str());
  });
  TCompany supplier;
  supplier.SetName("基准测试供应商");
  supplier.SetCode("JZCSGYS");
  supplier.SetCustomerType("0");
  if (!supplier.Save()) return 1;
  g_CompanyId = supplier.GetId();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g.SetErrorSink(nullptr);
  std::filesystem::remove_all(work);
  if (errors > 0) std::fprintf(stderr, "%d database errors\n", errors);
  return errors > 0 ? 1 : 0;
}
