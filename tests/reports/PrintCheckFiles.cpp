// Writes one filled page or workbook of every print and export into the test program
// folder's "print-check/", where check_prints.py reads them back with independent readers
// (Python's HTML parser and openpyxl).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ListPrint.h"
#include "PrintFixture.h"

namespace vtest {
namespace {

class PrintCheckFiles : public PrintFixture {
 protected:
  void Keep(const std::string& from, const std::string& name) {
    ASSERT_FALSE(from.empty()) << name;
    const std::string folder = QUOR::ExecutableFolder() + "print-check/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(from, folder + name,
                               std::filesystem::copy_options::overwrite_existing);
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

  const std::vector<__viGoodsInfo> goods = {GoodsRow("007", "螺丝", "M6", 10, 2.5, "五金"),
                                            GoodsRow("G2", "<b>&", "", -2, 3, "五金")};
  Keep(PrintGoodsList("货品清单", "五金", std::make_unique<std::vector<__viGoodsInfo>>(goods)),
       "goods.htm");
  ExportListToExcel(goods, {0, "", "", ikGoods});
  Keep(LastOpened(), "goods.xlsx");

  const std::vector<_DOCUMENT_LIST_ITEM> documents = {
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

}  // namespace
}  // namespace vtest
