// Times the document window with a stored document of 1,000 lines: opening it (load, lines
// grid, lists, templates) and saving it again (form check and the new version written).
// Runs on a copy of the release program folder, so the program's own database stays as
// it is.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Convert.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TableDepotDoc.h"
#include "User.h"
#include "domain/TDepotDoc.h"
#include "gui/MessageBoxRecorder.h"
#include "windows/documents/Documents.h"

namespace {

constexpr int kLines = 1000;
int g_DocumentId = 0;

// 1,000 goods on the first shelf and one inbound document with a line of each.
void MakeLargeDocument() {
  QUOR::TableDepotDoc door;
  door.Execute(
      "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES (1, '测试类别', -1, "
      "1, 0)");
  door.Execute(
      "INSERT INTO T_Company (id, T_Name, T_Code, CustomerType, Deleted) VALUES (1, "
      "'基准测试供应商', "
      "'JZ', '0', 0)");
  door.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
      "INSERT INTO T_GoodsInfo (T_Name, T_Code, idCategory, T_AstRember, DefaultShelfID, "
      "GoodsSpecial, GoodsPrice, GoodsUnit, GoodsBrand, WarnType, WarnCount, CommodityDescribe, "
      "InsertTime, UpdateTime, Deleted, GoodsAVGPrice) SELECT '测试货品' || i, 'G' || (100000 + "
      "i), 1, 'CS' || i, 1, '规格' || (i % 37), 0.5 + i % 13, 5, '', 0, 0, '', "
      "'2024-01-01 00:00:00', '2024-01-01 00:00:00', 0, 0.5 + i % 13 FROM n");
  door.Execute(
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, InsertTime, "
      "UpdateTime, Deleted) SELECT id, 1, 100, 100, '2024-01-01 00:00:00', "
      "'2024-01-01 00:00:00', 0 FROM T_GoodsInfo");
  TDepotDoc document;
  document.SetCode("RK-BENCH-0001");
  document.SetIOType(0);
  document.SetInvType(11);
  document.SetCompanyId(1);
  document.SetUserId(1);
  const QUOR::DataTable goods = door.QueryList("select id from T_GoodsInfo order by id");
  for (int i = 0; i < goods.RowCount() && i < kLines; ++i) {
    DOCUMENT_ITEM item;
    item.idGoods = QUOR::Convert::ToInt32(goods.GetCell(i, 0));
    item.idShelf = 1;
    item.IOCount = 1 + i % 9;
    item.IOPrice = 0.5 + i % 13;
    item.TMoney = item.IOCount * item.IOPrice;
    document.AddItem(item);
  }
  if (!document.Save()) throw std::runtime_error("the benchmark document was not saved");
  g_DocumentId = document.GetId();
}

void BM_OpenDocument(benchmark::State& state) {
  TFmDocument window;
  for (auto _ : state) {
    window.OpenDocument(g_DocumentId, false);
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.Document()->GetItemCount());
  }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_ResaveDocument(benchmark::State& state) {
  TFmDocument window;
  window.OpenDocument(g_DocumentId, false);
  for (auto _ : state) {
    window.btnSaveClick();
    if (!window.IsReadOnly()) state.SkipWithError("the save failed");
    window.tbEditDocumentClick();
  }
  g_DocumentId = window.Document()->GetId();
}
BENCHMARK(BM_ResaveDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The browser engine of the information strip refuses to run as root with its sandbox;
  // this measuring program is not the product.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / "vantry-document-window-bench";
  std::filesystem::remove_all(work);
  std::filesystem::copy(VANTRY_PROGRAM_DIR, work, std::filesystem::copy_options::recursive);
  g.m_AppPath = work.string() + "/";
  g.m_AppRoot = g.m_AppPath;
  g.m_ConfigFile = g.m_AppPath + "GlobalConfig.ini";
  g.GetDBConnString();
  std::filesystem::create_directories(work / "tmp");
  g.m_TempFolder = (work / "tmp").string() + "/";
  QUOR::TLanguageIni language(g.m_AppPath + "QNLanguage_zhCN.ini");
  g.m_Language = &language;
  QUOR::User::LoadUserTable();
  QUOR::User admin(1);
  g.m_CurrentUser = &admin;
  MakeLargeDocument();
  // A box would wait for a hand; a failed check or save shows up as a skipped run instead.
  MessageBoxRecorder boxes;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g.m_CurrentUser = nullptr;
  g.m_Language = nullptr;
  std::filesystem::remove_all(work);
  return 0;
}
