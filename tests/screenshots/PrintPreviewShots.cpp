// Pictures of the print preview with a document page, and every filled print template
// written as a PDF into the pictures folder ("print-<template>.pdf").
#include <gtest/gtest.h>

#include <QPrinter>
#include <QWebEngineView>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DateTime.h"
#include "Screenshots.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "reports/ListPrint.h"

namespace {

// The rows both the preview picture and the PDF test start from; the samples below refer to
// company ids 1 and 2, goods ids 1 to 3 and shelf 1.
const char kFixture[] = "tests/fixtures/stock-documents.sql";

// The program folder's templates, two decimals, a business name and a temporary folder,
// for the database folder of the current test.
void PreparePrints() {
  // g.m_AppPath is read after the test's database is set up, so the link, the config line and the
  // temporary folder all land in that test's folder.
  const std::string folder = g.m_AppPath;
  std::error_code error;
  // With the error_code overload an existing link does not throw, and the error is ignored, so a
  // second call in the same folder is harmless.
  std::filesystem::create_directory_symlink(QUOR::ExecutableFolder() + "Templates",
                                            folder + "Templates", error);
  // Appends an [Other] section to the config file's current text instead of replacing it; each
  // call adds one more copy of the section.
  vtest::WriteFile(g.m_ConfigFile, vtest::ReadFile(g.m_ConfigFile) +
                                       "\n[Other]\nCompanyName=星光五金商贸有限公司\n");
  g.m_DBConfig.FloatDigital = 2;
  // The temporary folder is moved under the test's folder and made at once.
  g.m_TempFolder = folder + "temp/";
  std::filesystem::create_directories(g.m_TempFolder);
}

// One document line on shelf 1, with TMoney derived as count times price, e.g. 120 × 0.35 = 42 for
// the first screw line.
DOCUMENT_ITEM Line(int goods, const std::string& code, const std::string& name,
                   const std::string& special, const std::string& unit, double count,
                   double price) {
  DOCUMENT_ITEM item;
  item.idGoods = goods;
  item.idShelf = 1;
  item.GoodsCode = code;
  item.GoodsName = name;
  item.GoodsSpecial = special;
  item.GoodsUnit = unit;
  item.IOCount = count;
  item.IOPrice = price;
  item.TMoney = count * price;
  return item;
}

// ioType 0 gives the inbound sample (RK code, company 1, type 11); any other value gives the
// outbound one (CK code, company 2, type 14). Both carry the same four lines.
TDepotDoc SampleDocument(int ioType) {
  TDepotDoc document;
  document.SetCode(ioType == 0 ? "RK20240305-001" : "CK20240306-002");
  document.SetOrignCode("PO-2024-017");
  document.SetIOType(ioType);
  document.SetCompanyId(ioType == 0 ? 1 : 2);
  document.SetUserId(1);
  document.SetInvType(ioType == 0 ? 11 : 14);
  document.SetCreateDate(*QUOR::DateTime::Parse("2024-03-05 14:30"));
  document.SetRemark("月初补货，请仓库按货架分区存放。");
  document.CompanyName = ioType == 0 ? "甲公司" : "乙公司";
  document.UserName = "管理员";
  document.InvTypeWord = ioType == 0 ? "采购入库" : "销售出库";
  document.AddItem(Line(1, "G001", "螺丝", "M6", "个", 120, 0.35));
  document.AddItem(Line(2, "G002", "螺母", "", "个", 80, 0.2));
  document.AddItem(Line(3, "G003", "垫片", "Φ8", "片", 200, 0.05));
  // Goods 1 comes a second time in another unit and price, so a template shows one goods on two
  // lines.
  document.AddItem(Line(1, "G001", "螺丝（不锈钢）", "M8×30", "盒", 5, 48.5));
  return document;
}

// One list row per id; the first id gets the inbound document's code, date and type and is the
// only one marked checkOut, and every later id gets the outbound one's.
std::vector<DOCUMENT_LIST_ITEM> SampleList(const std::vector<int>& ids) {
  std::vector<DOCUMENT_LIST_ITEM> list;
  for (size_t i = 0; i < ids.size(); ++i) {
    DOCUMENT_LIST_ITEM item;
    item.id = ids[i];
    item.T_Code = i == 0 ? "RK20240305-001" : "CK20240306-002";
    item.CreateDate = *QUOR::DateTime::Parse(i == 0 ? "2024-03-05" : "2024-03-06");
    item.InvTypeWord = i == 0 ? "采购入库" : "销售出库";
    item.T_OrignCode = "PO-2024-017";
    // 405 is the sum of the sample lines' counts: 120 + 80 + 200 + 5.
    item.TCount = 405;
    item.TMoney = 324.5;
    item.CompanyName = i == 0 ? "甲公司" : "乙公司";
    item.UserName = "管理员";
    item.checkOut = i == 0;
    list.push_back(item);
  }
  return list;
}

// For i from 0 to 4, storage is 100 − 17i (100, 83, 66, 49, 32) and price is 0.35 + 1.5i (0.35 up
// to 6.35). The second row has no specification and the others get M6, M8, M9 and M10. Only the
// last row has a description.
std::vector<viGoodsInfo> SampleGoods() {
  std::vector<viGoodsInfo> goods;
  const char* names[] = {"螺丝", "螺母", "垫片", "弹簧垫圈", "六角扳手"};
  for (int i = 0; i < 5; ++i) {
    viGoodsInfo item;
    item.T_Code = "G00" + std::to_string(i + 1);
    item.GoodsName = names[i];
    item.GoodsSpecial = i == 1 ? "" : "M" + std::to_string(6 + i);
    item.Storage = 100 - 17 * i;
    item.GoodsPrice = 0.35 + i * 1.5;
    item.CategoryName = "五金件";
    item.GoodsUnit = "个";
    item.CommodityDescribe = i == 4 ? "套装" : "";
    goods.push_back(item);
  }
  return goods;
}

VANTRY_SCREENSHOT_WITH_DATA(PrintPreview, kFixture) {
  PreparePrints();
  std::string path;
  // PrintToHtml fills path with the page it writes; the preview is made and loaded before it is
  // shown.
  SampleDocument(0).PrintToHtml(path, 3);
  auto preview = std::make_unique<TfrmPrintPreview>(nullptr);
  preview->resize(900, 760);
  preview->ShowFile(path);
  // The load is awaited before the window is shown and the drawing after, since the browser wait
  // needs a shown view.
  preview->WaitForPage();
  // The engine paints a page only while it is shown.
  preview->show();
  vshot::WaitForBrowserPage(*vtest::Find<QWebEngineView>(*preview, "cwbDocumentDetail"));
  return preview;
}

// Pages of list prints made within one second share their file name, so each page is
// printed before the next is made.
void PrintToPdf(const std::string& name, const std::string& page) {
  SCOPED_TRACE(name);
  // A failed ASSERT in this void helper returns only from the helper, so the test goes on to the
  // next template.
  ASSERT_FALSE(page.empty());
  // A fresh preview for each page, never shown, printing straight to a PDF in the pictures folder
  // named after the template.
  TfrmPrintPreview preview(nullptr);
  preview.ShowFile(page);
  const std::string pdf = vshot::PicturesFolder() + "print-" + name + ".pdf";
  preview.Printer()->setOutputFormat(QPrinter::PdfFormat);
  preview.Printer()->setOutputFileName(QString::fromStdString(pdf));
  // Both the reported success and the file on disk are checked.
  EXPECT_TRUE(preview.PrintPage(preview.Printer()));
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

}  // namespace

// A plain test, not a picture, so it loads the fixture and logs in itself, as the picture runner
// does for each picture.
TEST(PrintTemplatePdfs, EveryFilledTemplate) {
  vtest::WindowDatabase database(vtest::ReadFile(vtest::SourcePath(kFixture)));
  database.LogIn();
  PreparePrints();
  TDepotDoc in = SampleDocument(0), out = SampleDocument(1);
  // Both documents are saved first so that they get the ids the list rows take from GetId.
  ASSERT_TRUE(in.Save());
  ASSERT_TRUE(out.Save());
  std::string path;
  ASSERT_TRUE(in.PrintToHtml(path, -1));
  PrintToPdf("DocumentTemplate_In", path);
  // The same path string is filled again for the outbound page, so the inbound page has been
  // printed by now.
  ASSERT_TRUE(out.PrintToHtml(path, -1));
  PrintToPdf("DocumentTemplate_Out", path);
  const std::vector<DOCUMENT_LIST_ITEM> list = SampleList({in.GetId(), out.GetId()});
  PrintToPdf("PrintDocumentListDetailTemplate", PrintDocumentListDetail(list));
  PrintToPdf("PrintDocumentListTemplate", PrintDocumentList(list));
  // Company 1, the inbound sample's company, with the two-document list.
  TCompany company(1);
  PrintToPdf("PrintCompanyDocListTemplate", PrintCompanyDocList(company, list));
  std::vector<TCOMPANY_ITEM> companies;
  int count = 0;
  // The -1 argument fills every company here; count is not used afterwards.
  ASSERT_TRUE(TCompany::GetCompanyArray(companies, count, -1));
  PrintToPdf("PrintCompanyListTemplate", PrintCompanyList(companies));
  // The goods list takes ownership of a heap copy of the sample rows.
  PrintToPdf("PrintGoodsListTemplate",
             PrintGoodsList("货品列表", "五金件",
                            std::make_unique<std::vector<viGoodsInfo>>(SampleGoods())));
}
