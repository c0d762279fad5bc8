// Every template the program ships, filled by the print or export that uses it, and every
// export kind made twice in a row. The outputs of the templates are kept where
// check_templates.py reads every page and every cell of every sheet (with openpyxl) for
// placeholder text left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Dict.h"
#include "PrintFixture.h"
#include "ReportDatabase.h"
#include "domain/TCompany.h"
#include "reports/ListPrint.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace vtest {
namespace {

namespace fs = std::filesystem;

// The document lists' stored documents (tests/fixtures/document-lists.sql) beside the
// document fixtures, so that the detail print and the reports find documents.
class ShippedTemplatesTest : public PrintFixture {
 protected:
  ShippedTemplatesTest() : PrintFixture({"stock-documents.sql", "document-lists.sql"}) {
    QUOR::Dict::LoadDictToMemory();
  }

  static std::vector<DOCUMENT_LIST_ITEM> Documents() {
    return {ListedDocument(1, "RK001", 100, true, "甲公司"),
            ListedDocument(2, "CK001", 18, false, "乙公司")};
  }
  static std::vector<viGoodsInfo> Goods() {
    return {GoodsRow("G001", "螺丝", "M6", 10, 2.5, "五金", "常用"),
            GoodsRow("G002", "螺母", "", 3, 3, "五金")};
  }
  // The report run over March 2024, all warehouses and categories.
  template <typename Report>
  static std::unique_ptr<Report> RunReport() {
    auto report = std::make_unique<Report>();
    TReportCriteria criteria = report->Criteria();
    criteria.dateFrom = Date("2024-03-01 00:00:00");
    criteria.dateTo = Date("2024-03-31 00:00:00");
    criteria.categoryIds = "-1";
    criteria.storageName = "所有仓库";
    criteria.categoryText = "所有类别";
    report->SetCriteria(criteria);
    ReportDatabase::Run(*report);
    return report;
  }
  std::string LastOpened() const { return opened.empty() ? std::string() : opened.back(); }

  // Each writer of a shipped template, by the template's file name; the result is the
  // page or the workbook it wrote.
  std::map<std::string, std::function<std::string()>> Writers() {
    const auto page = [](TDepotDoc document) {
      std::string path;
      document.PrintToHtml(path, kScrew);
      return path;
    };
    const auto workbook = [this](const std::function<void()>& write) {
      opened.clear();
      write();
      return LastOpened();
    };
    return {
        {"DocumentTemplate_In.htm", [=] { return page(FixtureDocument(0)); }},
        {"DocumentTemplate_Out.htm", [=] { return page(FixtureDocument(1)); }},
        {"DocumentTableTemplate.htm",
         [this] {
           std::string html;
           FixtureDocument().GetHtmlTable(html, -1);
           const std::string path = temp.File("DocumentTable.htm");
           WriteFile(path, html);
           return path;
         }},
        {"PrintDocumentListDetailTemplate.htm",
         [] { return PrintDocumentListDetail(Documents()); }},
        {"PrintDocumentListTemplate.htm", [] { return PrintDocumentList(Documents()); }},
        {"PrintCompanyDocListTemplate.htm",
         [] {
           TCompany company(kSupplierJia);
           return PrintCompanyDocList(company, Documents());
         }},
        {"PrintCompanyListTemplate.htm",
         [] {
           std::vector<TCOMPANY_ITEM> companies;
           int count = 0;
           TCompany::GetCompanyArray(companies, count, -1);
           return PrintCompanyList(companies);
         }},
        {"PrintGoodsListTemplate.htm",
         [] {
           return PrintGoodsList("货品清单", "五金",
                                 std::make_unique<std::vector<viGoodsInfo>>(Goods()));
         }},
        {"PrintMonthReportTemplate.htm", [] { return RunReport<TReportCollect>()->Print(); }},
        {"PrintDetailListReportTemplate.htm",
         [] { return RunReport<TReportDetailList>()->Print(); }},
        {"DocumentTemplate_In.xlsx",
         [=] { return workbook([] { FixtureDocument(0).ExportToExcel(); }); }},
        {"DocumentTemplate_Out.xlsx",
         [=] { return workbook([] { FixtureDocument(1).ExportToExcel(); }); }},
        {"GoodsListTemplate.xlsx",
         [=] { return workbook([] {
                 ExportListToExcel(Goods(), {0, "", "", ikGoods});
               }); }},
        {"DocumentListTemplate.xlsx",
         [=] { return workbook([] {
                 ExportListToExcel(Documents(), {0, "", "", ikDocument});
               }); }},
        {"CompanyDocListTemplate.xlsx",
         [=] {
           return workbook([] {
             ExportListToExcel(Documents(), {kSupplierJia, "", "", ikCompany});
           });
         }},
        {"MonthsReportTemplate.xlsx",
         [=] { return workbook([] { RunReport<TReportCollect>()->ExportExcel(); }); }},
        {"DetailListReportTemplate.xlsx",
         [=] { return workbook([] { RunReport<TReportDetailList>()->ExportExcel(); }); }},
    };
  }
};

// The templates the program folder gets: the pages and workbooks of resources/templates.
std::set<std::string> ShippedTemplates() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(SourcePath("resources/templates"))) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".htm" || extension == ".xlsx") names.insert(entry.path().filename());
  }
  return names;
}

TEST_F(ShippedTemplatesTest, EveryShippedTemplateIsFilledWithoutPlaceholderText) {
  // The outputs go where check_templates.py reads them when ctest runs this for it, else
  // into the test's own folder.
  const char* checked = std::getenv("VANTRY_TEMPLATE_CHECK_DIR");
  const std::string folder = checked ? std::string(checked) + "/" : temp.File("template-check/");
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::map<std::string, std::function<std::string()>> writers = Writers();
  for (const std::string& name : ShippedTemplates()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(writers.count(name)) << "no print or export fills this template";
    const std::string output = writers[name]();
    ASSERT_FALSE(output.empty());
    ASSERT_TRUE(fs::exists(output)) << output;
    // Pages of one second share their name: each is kept before the next is made.
    fs::copy_file(output, folder + name);
    if (name.ends_with(".htm")) {
      const std::string text = ReadFile(output);
      EXPECT_EQ(text.find("[$"), std::string::npos) << text.substr(text.find("[$"), 60);
    }
  }
  EXPECT_EQ(errors.Count(), 0);
}

// Two exports of one kind, made one right after the other (mostly within one second),
// leave two workbooks in the program folder's Exports/.
TEST_F(ShippedTemplatesTest, NoExportReplacesAnEarlierOne) {
  std::map<std::string, std::function<std::string()>> writers = Writers();
  std::set<std::string> workbooks;
  for (const auto& [name, write] : writers) {
    if (!name.ends_with(".xlsx")) continue;
    SCOPED_TRACE(name);
    const std::string first = write(), second = write();
    EXPECT_EQ(fs::path(first).parent_path().string() + "/", ExportsFolder());
    EXPECT_NE(first, second);
    workbooks.insert(first);
    workbooks.insert(second);
  }
  EXPECT_EQ(workbooks.size(), 14u);
  for (const std::string& path : workbooks) EXPECT_GT(fs::file_size(path), 0u) << path;
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
}  // namespace vtest
