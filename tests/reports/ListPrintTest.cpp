/*
 * Tests the list prints and ExportListToExcel. Each print returns the path of the page it wrote,
 * "" for null or empty input, and "" when the page cannot be written. Pages land in the temporary
 * folder under a timestamped name and are checked for escaped values, per-row cells and sums.
 * Exports go through the recording opener into the Exports folder. The workbooks are read back
 * with XlsxWorkbook. The item kind in ExportListToExcel's second argument decides whether, and
 * which, export runs for the given rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "XlsxWorkbook.h"
#include "reports/ListPrint.h"

namespace vtest {
namespace {

// Storage times price gives 25, -6 and -4. G2 has a markup name, an empty model and a markup
// category.
std::vector<viGoodsInfo> FixtureGoods() {
  return {GoodsRow("007", "螺丝", "M6", 10, 2.5, "五金", "备注007"),
          GoodsRow("G2", "<b>&", "", -2, 3, "<i>", "备注G2"),
          GoodsRow("G3", "垫片", "Φ8", 4, -1, "五金", "备注G3")};
}

// Money 100, -30.5 and 20 totals 89.5. The paid rows sum to 120 and the unpaid row to -30.5. Every
// company name carries a script tag that must be escaped.
std::vector<DOCUMENT_LIST_ITEM> FixtureDocuments() {
  return {ListedDocument(1, "RK-1", 100, true, "甲公司<script>"),
          ListedDocument(2, "RK-2", -30.5, false, "甲公司<script>"),
          ListedDocument(3, "RK-3", 20, true, "甲公司<script>")};
}

class ListPrintTest : public PrintFixture {
 protected:
  // The file name of a list print: "~$Print_yyyy-mm-dd_HH_MM_SS.htm" in the temporary folder.
  void ExpectListPath(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename();
    EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/", temp.Path());
    EXPECT_TRUE(name.starts_with("~$Print_20")) << name;
    // The length check pins the timestamp to its fixed width.
    EXPECT_EQ(name.size(), std::string("~$Print_yyyy-mm-dd_HH_MM_SS.htm").size()) << name;
    // Neither spaces nor colons may appear, so the time part must use underscores.
    EXPECT_EQ(name.find_first_of(" :"), std::string::npos) << name;
  }
};

TEST_F(ListPrintTest, GoodsListPrintsRowsEscapedAndCountsThem) {
  // A null goods list writes nothing and returns "".
  EXPECT_EQ(PrintGoodsList("货品", "全部", nullptr), "");
  const std::string path = PrintGoodsList(
      "货品清单", "五金<类>", std::make_unique<std::vector<viGoodsInfo>>(FixtureGoods()));
  ExpectListPath(path);
  const std::string page = ReadFile(path);
  // An empty model prints as "无". The storage -2 and the money -6 and -4 keep their sign with two
  // decimals.
  for (const char* text : {"<h1>货品清单</h1>", ">五金&lt;类&gt;<", ">共 3 种货品<",
                           ">星光&lt;b&gt;&amp;商贸<", ">007<", ">&lt;b&gt;&amp;<", ">无<",
                           ">-2.00<", ">-6.00<", ">-4.00<", ">&lt;i&gt;<", ">备注G3<"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  // Nine cells per row times three rows.
  EXPECT_EQ(CountOf(page, "<td class=\"CellText"), 27);
  // The header's category "五金<类>" is escaped and does not match, so only rows 007 and G3 count.
  EXPECT_EQ(CountOf(page, ">五金<"), 2) << "rows keep their own category";
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("[$"), std::string::npos);

  // An empty, non-null list still writes a page with a zero count.
  const std::string empty =
      PrintGoodsList("货品", "全部", std::make_unique<std::vector<viGoodsInfo>>());
  EXPECT_NE(ReadFile(empty).find(">共 0 种货品<"), std::string::npos);
}

TEST_F(ListPrintTest, DocumentListSumsAllUnpaidAndPaidMoney) {
  EXPECT_EQ(PrintDocumentList({}), "");
  const std::string page = ReadFile(PrintDocumentList(FixtureDocuments()));
  for (const char* text : {"<h1>单据列表</h1>", ">RK-2<", ">2024-03-05<", ">甲公司&lt;script&gt;<",
                           ">89.50<", ">-30.50<", ">120.00<", ">已收<", ">未收<"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_EQ(page.find("<script>"), std::string::npos);

  // With every row unpaid, 89.50 shows as both the total and the unpaid money. The paid money
  // prints as a plain 0 without decimals.
  std::vector<DOCUMENT_LIST_ITEM> unpaid = FixtureDocuments();
  for (DOCUMENT_LIST_ITEM& item : unpaid) item.checkOut = false;
  const std::string none = ReadFile(PrintDocumentList(unpaid));
  EXPECT_EQ(CountOf(none, ">未收<"), 3);
  EXPECT_EQ(CountOf(none, ">89.50<"), 2) << "the total and the not received money";
  EXPECT_NE(none.find("已收金额：</span><span class=\"value\">0<"), std::string::npos);
}

// The page shows the details of the company given, with the kind 客户, and the caller's object keeps
// its name.
TEST_F(ListPrintTest, CompanyDocumentListShowsTheCompany) {
  TCompany company(kClientYi);
  EXPECT_EQ(PrintCompanyDocList(company, {}), "");
  const std::string page = ReadFile(PrintCompanyDocList(company, FixtureDocuments()));
  for (const char* text : {"<h1>公司单据列表</h1>", ">乙公司<", ">客户<", ">李四<", ">021-1<",
                           ">021-2<", ">b@yi.cn<", ">上海路2号<", ">89.50<", ">120.00<"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_EQ(company.GetName(), "乙公司") << "the caller's company stays";
}

TEST_F(ListPrintTest, CompanyListNamesTheKind) {
  EXPECT_EQ(PrintCompanyList({}), "");
  // Of the four CustomerType values, two must print as 供应商 and two as 客户. Every name carries "<&>"
  // to check escaping.
  std::vector<TCOMPANY_ITEM> companies(4);
  const char* types[] = {"0", "1", "2", "供应商"};
  for (int i = 0; i < 4; ++i) {
    companies[i].T_Name = "公司" + std::to_string(i) + "<&>";
    companies[i].CustomerType = types[i];
  }
  const std::string page = ReadFile(PrintCompanyList(companies));
  EXPECT_EQ(CountOf(page, "\">供应商</td>"), 2);
  EXPECT_EQ(CountOf(page, "\">客户</td>"), 2);
  EXPECT_NE(page.find(">公司2&lt;&amp;&gt;<"), std::string::npos);
  EXPECT_NE(page.find("<div class=\"company\">星光&lt;b&gt;&amp;商贸</div>"), std::string::npos)
      << "the header's business name is not the rows' company name";
}

TEST_F(ListPrintTest, DetailListEmbedsEachDocumentTable) {
  TDepotDoc first = FixtureDocument();
  first.SetUserId(kAdmin);
  first.SetInvType(kPurchaseIn);
  ASSERT_TRUE(first.Save());
  TDepotDoc second = FixtureDocument(1);
  second.SetCode("CK-9");
  second.SetCompanyId(kClientYi);
  second.SetUserId(kAdmin);
  second.SetInvType(kSaleOut);
  ASSERT_TRUE(second.Save());
  // The list items carry only the saved ids, so the page's documents come from what Save stored,
  // not from the list entries.
  std::vector<DOCUMENT_LIST_ITEM> list = {ListedDocument(first.GetId(), "", 0, false, ""),
                                           ListedDocument(second.GetId(), "", 0, false, "")};

  const std::string page = ReadFile(PrintDocumentListDetail(list));
  EXPECT_EQ(CountOf(page, "<table class=\"lines\">"), 2);
  EXPECT_NE(page.find("<h2>入库单 RK/2024&lt;01&gt;</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>出库单 CK-9</h2>"), std::string::npos);
  // 螺母 appears though no fixture line carries it, so the lines come from the stored documents.
  EXPECT_NE(page.find(">螺母<"), std::string::npos) << "lines as stored";
  // Both documents have the same remark, so it appears once per embedded table.
  EXPECT_EQ(CountOf(page, ">急件 &amp; &quot;加急&quot;<"), 2);
  EXPECT_EQ(page.find("[$"), std::string::npos);
}

TEST_F(ListPrintTest, FailedWriteGivesNoPath) {
  // A file holds the temporary folder's name, so the folder cannot be made again.
  WriteFile(temp.File("blocked"), "");
  g.m_TempFolder = temp.File("blocked/");
  EXPECT_EQ(PrintDocumentList(FixtureDocuments()), "");
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_NE(errors.Texts()[0].find(temp.File("blocked/")), std::string::npos);
}

TEST_F(ListPrintTest, GoodsExportKeepsCodesAsTextAndSumsTheLines) {
  // Goods rows with the document kind export nothing.
  ExportListToExcel(FixtureGoods(), {0, "", "", ikDocument});
  EXPECT_TRUE(opened.empty()) << "goods rows export only for a goods item";
  ExportListToExcel(FixtureGoods(), {1, "", "", ikGoods});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]).parent_path().string() + "/", ExportsFolder());
  EXPECT_TRUE(std::filesystem::path(opened[0]).filename().string().starts_with("GoodsList_"));
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(opened[0]));
  EXPECT_EQ(book.CellText(2, 1), "货物列表");
  // Row 3 column 8 holds the row count. The data starts at row 5, and G9 sums G4:G8.
  EXPECT_EQ(book.CellText(3, 8), "3");
  // Codes stay text, so the leading zeros of 007 survive.
  EXPECT_FALSE(book.IsNumber(5, 1)) << "the code 007 stays text";
  EXPECT_EQ(book.CellText(5, 1), "007");
  EXPECT_EQ(book.CellText(6, 2), "<b>&");
  EXPECT_EQ(book.CellText(6, 3), "") << "no 无 in the workbook";
  EXPECT_TRUE(book.IsNumber(7, 7));
  EXPECT_EQ(book.CellText(7, 7), "-4");
  EXPECT_EQ(book.CellFormula(9, 7), "SUM(G4:G8)");
}

TEST_F(ListPrintTest, EmptyGoodsExportFillsTheHeaderAndShowsNoPlaceholder) {
  // Even with no rows, the header is filled with a count of 0, and row 5 shows no placeholder
  // text.
  ExportListToExcel(std::vector<viGoodsInfo>{}, {1, "", "", ikGoods});
  ASSERT_EQ(opened.size(), 1u);
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(opened[0]));
  EXPECT_EQ(book.CellText(3, 8), "0");
  EXPECT_EQ(book.CellText(5, 2), "");
}

TEST_F(ListPrintTest, DocumentExportsByKind) {
  // Document rows with the goods or period kind open nothing. Only the document and company kinds
  // each open one workbook.
  ExportListToExcel(FixtureDocuments(), {0, "", "", ikGoods});
  ExportListToExcel(FixtureDocuments(), {0, "", "", ikPeriod});
  EXPECT_TRUE(opened.empty());
  ExportListToExcel(FixtureDocuments(), {0, "", "", ikDocument});
  ExportListToExcel(FixtureDocuments(), {kSupplierJia, "", "", ikCompany});
  ASSERT_EQ(opened.size(), 2u);
  Platform::XlsxWorkbook list, company;
  ASSERT_TRUE(list.Open(opened[0]));
  ASSERT_TRUE(company.Open(opened[1]));
  EXPECT_EQ(list.CellText(2, 1), "单据列表");
  EXPECT_EQ(list.CellText(5, 9), "已收");
  EXPECT_EQ(list.CellText(6, 6), "-30.5");
  EXPECT_EQ(list.CellFormula(9, 6), "SUM(F4:F8)");
  // Row 10 holds the total, the unpaid money and the paid money: 89.5, -30.5 and 120.
  EXPECT_EQ(list.CellText(10, 2), "89.5");
  EXPECT_EQ(list.CellText(10, 4), "-30.5");
  EXPECT_EQ(list.CellText(10, 6), "120");
  EXPECT_EQ(company.CellText(2, 1), "公司单据列表");
  // The company workbook fills the name, kind and address of kSupplierJia, given in the second
  // argument.
  EXPECT_EQ(company.CellText(3, 2), "甲公司");
  EXPECT_EQ(company.CellText(3, 6), "供应商");
  EXPECT_EQ(company.CellText(5, 2), "北京路1号");
}

}  // namespace
}  // namespace vtest
