/*
 * Tests how a stock document prints to an HTML page and table and exports to a workbook, plus the
 * helpers MoneyInWords and SafeFileName. Each fixture test starts from PrintFixture's three-line
 * document, its private temporary folder, the `opened` list and `progressTitles` filled by the
 * recording opener and progress factory, and the `errors` recorder. Pages are read back as text
 * and checked by substring search and CountOf. Values carrying markup must come out escaped, and
 * no "[$" placeholder may be left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "QNutil.h"
#include "XlsxWorkbook.h"
#include "printing/PrintOutput.h"

namespace vtest {
namespace {

class DocumentPrintTest : public PrintFixture {};

// Line money is 3*2.5=7.5, 1*-20=-20 and 2*1=2, so the total count is 6.00 and the money is
// -10.50, which is "负壹拾圆伍角整" in words.
TEST_F(DocumentPrintTest, PageCarriesEveryValueAsTextWithTotalsAndMoneyInWords) {
  TDepotDoc document = FixtureDocument();
  std::string path;
  ASSERT_TRUE(document.PrintToHtml(path, kScrew));
  // The slash of the code "RK/2024<01>" becomes "_" in the file name, while the angle brackets
  // stay.
  EXPECT_EQ(path, temp.File("~$DocumentList_RK_2024<01>.htm"));
  const std::string page = ReadFile(path);

  for (const char* text : {"<h1>入库单</h1>",
                           ">采购入库<",
                           ">RK/2024&lt;01&gt;<",
                           ">2024-03-05<",
                           ">PO-7<",
                           ">甲公司<",
                           ">张三<",
                           ">010-1<",
                           ">北京路1号<",
                           ">管理员<",
                           ">急件 &amp; &quot;加急&quot;<",
                           ">星光&lt;b&gt;&amp;商贸<",
                           ">&lt;b&gt;&amp;<",
                           ">007<",
                           ">螺丝<",
                           ">Φ8<",
                           ">7.50<",
                           ">-20.00<",
                           ">6.00<",
                           ">-10.50<",
                           ">负壹拾圆伍角整<"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_EQ(page.find("<b>"), std::string::npos) << "a value became markup";
  EXPECT_EQ(page.find("[$"), std::string::npos) << "a placeholder was left";
  // Passing kScrew marks that line, so its 8 cells use RedCellText. The other two lines give 8
  // CellText cells each; the search text needs class=" directly before CellText, so red cells are
  // not counted twice.
  EXPECT_EQ(CountOf(page, "<td class=\"RedCellText"), 8) << "only the screw's line is marked";
  EXPECT_EQ(CountOf(page, "<td class=\"CellText"), 16);
  EXPECT_EQ(CountOf(page, ">&nbsp;</td>"), 3) << "empty model text, unit and code";
}

TEST_F(DocumentPrintTest, DirectionPicksTheTemplateAndTheTitle) {
  // Only ioType 0 prints as inbound; 1 and 7 both give the outbound title. Passing -1 marks no
  // line.
  for (const int ioType : {0, 1, 7}) {
    SCOPED_TRACE(ioType);
    TDepotDoc document = FixtureDocument(ioType);
    std::string path, table;
    ASSERT_TRUE(document.PrintToHtml(path, -1));
    const std::string page = ReadFile(path);
    const std::string word = ioType == 0 ? "入库单" : "出库单";
    EXPECT_NE(page.find("<h1>" + word + "</h1>"), std::string::npos);
    EXPECT_EQ(CountOf(page, "RedCellText\""), 0);
    ASSERT_TRUE(document.GetHtmlTable(table, -1));
    EXPECT_NE(table.find(word + "(" + document.InvTypeWord + ")"), std::string::npos);
    EXPECT_NE(table.find("<h2>" + word + " RK/2024&lt;01&gt;</h2>"), std::string::npos);
  }
}

// A failed print must leave the caller's path untouched and record one error naming the template.
TEST_F(DocumentPrintTest, PathIsGivenOnlyForAWrittenPage) {
  TDepotDoc document = FixtureDocument();
  std::string path = "before";
  EXPECT_FALSE(document.PrintToHtmlTemplate(path, "DocumentTemplate_None.htm", -1));
  EXPECT_EQ(path, "before");
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_NE(errors.Texts()[0].find("无法读取打印模板"), std::string::npos);
  EXPECT_NE(errors.Texts()[0].find("DocumentTemplate_None.htm"), std::string::npos);

  // A temporary folder that went is made again.
  g.m_TempFolder = temp.File("missing/");
  ASSERT_TRUE(document.PrintToHtml(path, -1));
  EXPECT_EQ(path, temp.File("missing/~$DocumentList_RK_2024<01>.htm"));
  // A page that cannot be written: a folder holds its name.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  path = "before";
  EXPECT_FALSE(document.PrintToHtml(path, -1));
  EXPECT_EQ(path, "before");
  ASSERT_EQ(errors.Count(), 2);
  EXPECT_NE(errors.Texts()[1].find("无法写入打印文件"), std::string::npos);
  // The error carries the page's full path in the recreated folder.
  EXPECT_NE(errors.Texts()[1].find(temp.File("missing/~$DocumentList_")), std::string::npos);

  std::string table = "before";
  EXPECT_TRUE(document.GetHtmlTable(table, -1));
  EXPECT_NE(table.find("<table"), std::string::npos) << "the table needs no file";
}

// A default document with only a code has no line cells; both totals print as 0 and the money in
// words as zero.
TEST_F(DocumentPrintTest, DocumentWithoutLinesPrintsZeroTotals) {
  TDepotDoc document;
  document.SetCode("E1");
  std::string path;
  ASSERT_TRUE(document.PrintToHtml(path, -1));
  const std::string page = ReadFile(path);
  EXPECT_EQ(CountOf(page, "CellText\""), 0);
  EXPECT_NE(page.find("<td class=\"num\">0</td><td></td><td class=\"num\">0</td>"),
            std::string::npos);
  EXPECT_NE(page.find(">零元零角整<"), std::string::npos);
}

// MoneyInWords rounds to whole fen before converting: 0.1+0.2 is slightly above 0.3 and gives 30
// fen. 50000000000.07 gives 5000000000007 fen, which is past 32 bits. -3e16 gives -3e18 fen, which
// still fits int64. 1e17 would need 1e19 fen, beyond int64, and is expected to give an empty
// string.
TEST(MoneyInWordsTest, RoundsToFenAndKeepsSixtyFourBits) {
  struct Case {
    double money;
    std::string words;
  };
  const Case cases[] = {
      {0.1 + 0.2, QUOR::TUtil::ShowBigMoney(int64_t{30})},
      {-10.5, "负壹拾圆伍角整"},
      {50000000000.07, QUOR::TUtil::ShowBigMoney(int64_t{5000000000007})},
      {-3e16, QUOR::TUtil::ShowBigMoney(int64_t{-3000000000000000000})},
      {1e17, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MoneyInWords(c.money), c.words) << c.money;
  EXPECT_NE(MoneyInWords(50000000000.07).find("伍佰亿"), std::string::npos);
}

// Separators and control characters (0x01, tab, 0x7f) become "_". "." in "../x" is kept, but ".."
// alone and the empty name both become "_". Spaces and CJK text pass through.
TEST(SafeFileNameTest, KeepsTheNameInsideItsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"RK-2024-001", "RK-2024-001"}, {"a/b\\c", "a_b_c"}, {"../x", ".._x"}, {"..", "_"}, {"", "_"},
      {"t\x01\tz\x7f", "t__z_"},      {"单据 1", "单据 1"}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
}

// Rows 10 to 12 hold the three lines, and row 13, the template row, is emptied. G14 sums G9:G13,
// row 15 holds the total money and row 16 the words. Cells hold raw text, not HTML escapes.
TEST_F(DocumentPrintTest, WorkbookGoesToExportsWithNumbersAsNumbers) {
  TDepotDoc document = FixtureDocument();
  ASSERT_TRUE(document.ExportToExcel());
  ASSERT_EQ(opened.size(), 1u);
  const std::filesystem::path file(opened[0]);
  EXPECT_EQ(file.parent_path().string() + "/", ExportsFolder());
  EXPECT_TRUE(file.filename().string().starts_with("RK_2024<01>_")) << file;
  EXPECT_EQ(progressTitles, std::vector<std::string>{"Excel数据导出进度"});
  EXPECT_EQ(errors.Count(), 0);

  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(opened[0]));
  EXPECT_EQ(book.CellText(1, 1), kUserCompany);
  EXPECT_EQ(book.CellText(2, 1), "入库单(采购入库)");
  EXPECT_EQ(book.CellText(3, 2), "RK/2024<01>");
  EXPECT_EQ(book.CellText(10, 2), "螺丝");
  EXPECT_EQ(book.CellText(11, 2), "<b>&");
  EXPECT_EQ(book.CellText(11, 3), "");
  EXPECT_TRUE(book.IsNumber(11, 7));
  EXPECT_EQ(book.CellText(11, 7), "-20");
  EXPECT_EQ(book.CellText(13, 1), "") << "the template row is emptied";
  EXPECT_EQ(book.CellFormula(14, 7), "SUM(G9:G13)");
  EXPECT_EQ(book.CellText(15, 4), "-10.5");
  EXPECT_EQ(book.CellText(16, 2), "负壹拾圆伍角整");
}

// An unreadable template still returns true but opens nothing. It records one error carrying
// message 12's text and writes no file to Exports.
TEST_F(DocumentPrintTest, UnreadableWorkbookTemplateOpensNothing) {
  TDepotDoc document = FixtureDocument();
  EXPECT_TRUE(document.ExportToExcelTemplate("DocumentTemplate_None.xlsx"));
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_NE(errors.Texts()[0].find(g.GetMessageInfo(12)), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(ExportsFolder()));
}

}  // namespace
}  // namespace vtest
