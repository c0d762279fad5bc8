// Writes one filled page or workbook of every print and export into the test program
// folder's "print-check/", where check_prints.py reads them back with independent readers
// (Python's HTML parser and openpyxl).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Convert.h"
#include "PrintFixture.h"
#include "TextUtil.h"
#include "XlsxPackage.h"
#include "reports/ListPrint.h"

namespace vtest {
namespace {

// Every placeholder and marker text of the program's templates (the pages' text and the
// workbooks' parts), sorted, after "N ": a value that holds them all.
std::string EveryMarker() {
  const std::regex marker(R"(\[/?\$[^\[\]<>"]*\])");
  std::set<std::string> markers;
  const auto collect = [&](const std::string& text) {
    for (std::sregex_iterator it(text.begin(), text.end(), marker), end; it != end; ++it)
      markers.insert(it->str());
  };
  for (const auto& entry :
       std::filesystem::directory_iterator(QUOR::ExecutableFolder() + "Templates")) {
    const std::string path = entry.path().string();
    if (path.ends_with(".htm")) collect(ReadFile(path));
    if (!path.ends_with(".xlsx")) continue;
    Platform::XlsxPackage package;
    EXPECT_TRUE(package.Load(path, nullptr)) << path;
    for (const std::string& part : package.Names())
      if (part.ends_with(".xml")) collect(*package.Find(part));
  }
  std::string value = "N";
  for (const std::string& text : markers) value += " " + text;
  return value;
}

class PrintCheckFiles : public PrintFixture {
 protected:
  // Renamed into place, so a reader never sees a half-copied file while tests run in
  // parallel.
  void Keep(const std::string& from, const std::string& name) {
    ASSERT_FALSE(from.empty()) << name;
    const std::string folder = QUOR::ExecutableFolder() + "print-check/";
    std::filesystem::create_directories(folder);
    const std::string partial = folder + name + "." + std::to_string(getpid());
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(partial, folder + name);
  }
  std::string LastOpened() { return opened.empty() ? std::string() : opened.back(); }
};

TEST_F(PrintCheckFiles, WriteEveryPrintAndExport) {
  TDepotDoc document = FixtureDocument();
  std::string path;
  ASSERT_TRUE(document.PrintToHtml(path, -1));
  Keep(path, "document.htm");
  document.ExportToExcel();
  Keep(LastOpened(), "document.xlsx");

  const std::vector<viGoodsInfo> goods = {GoodsRow("007", "螺丝", "M6", 10, 2.5, "五金"),
                                            GoodsRow("G2", "<b>&", "", -2, 3, "五金")};
  Keep(PrintGoodsList("货品清单", "五金", std::make_unique<std::vector<viGoodsInfo>>(goods)),
       "goods.htm");
  ExportListToExcel(goods, {0, "", "", ikGoods});
  Keep(LastOpened(), "goods.xlsx");

  const std::vector<DOCUMENT_LIST_ITEM> documents = {
      ListedDocument(1, "RK-1", 100, true, "<b>&"), ListedDocument(2, "007", -30.5, false, "<b>&")};
  Keep(PrintDocumentList(documents), "documents.htm");
  ExportListToExcel(documents, {0, "", "", ikDocument});
  Keep(LastOpened(), "documents.xlsx");
  TCompany company(kSupplierJia);
  Keep(PrintCompanyDocList(company, documents), "company-documents.htm");
  ExportListToExcel(documents, {kSupplierJia, "", "", ikCompany});
  Keep(LastOpened(), "company-documents.xlsx");
  EXPECT_EQ(errors.Count(), 0);
}

// Every text of the prints and exports holds every marker of the templates; each must come
// out as it was given, read back by the independent readers (check_marker_values.py).
TEST_F(PrintCheckFiles, WriteValuesHoldingEveryMarker) {
  const std::string value = EveryMarker();
  ASSERT_GT(value.size(), 2000u);
  WriteFile(g.m_ConfigFile,
            QUOR::TextUtil::ReplaceAll(ReadFile(g.m_ConfigFile), kUserCompany, value));
  const std::string quoted = "'" + QUOR::Convert::ToQuoteString(value) + "'";
  std::string set;
  for (const char* column : {"T_Name", "CompanyAddress", "Linkman", "TelPhone", "FaxNumber",
                             "Email", "Mobile", "TaxNumber", "Accounts", "OpenAccountBank"})
    set += std::string(set.empty() ? "" : ", ") + column + " = " + quoted;
  Exec("update T_Company set " + set + " where id = " + std::to_string(kSupplierJia));

  TDepotDoc document;
  document.SetCode("RK-7");
  document.SetIOType(0);
  document.SetCompanyId(kSupplierJia);
  document.SetCreateDate(Date("2024-03-05 14:30:00"));
  document.SetRemark(value);
  document.SetOrignCode(value);
  document.CompanyName = value;
  document.UserName = value;
  document.InvTypeWord = value;
  document.AddItem(Line(kScrew, value, value, value, value, 3, 2.5));
  document.AddItem(Line(kNut, value, value, value, value, 1, -20));
  std::string path;
  ASSERT_TRUE(document.PrintToHtml(path, kScrew));
  Keep(path, "markers-document.htm");
  document.ExportToExcel();
  Keep(LastOpened(), "markers-document.xlsx");

  const std::vector<viGoodsInfo> goods = {GoodsRow(value, value, value, 10, 2.5, value, value)};
  Keep(PrintGoodsList(value, value, std::make_unique<std::vector<viGoodsInfo>>(goods)),
       "markers-goods.htm");
  ExportListToExcel(goods, {0, "", "", ikGoods});
  Keep(LastOpened(), "markers-goods.xlsx");
  const std::vector<DOCUMENT_LIST_ITEM> documents = {ListedDocument(1, value, 100, true, value)};
  Keep(PrintDocumentList(documents), "markers-documents.htm");
  ExportListToExcel(documents, {0, "", "", ikDocument});
  Keep(LastOpened(), "markers-documents.xlsx");
  WriteFile(temp.File("marker-value.txt"), value);
  Keep(temp.File("marker-value.txt"), "marker-value.txt");
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
}  // namespace vtest
