/*
 * Checks THtml, which loads a template page, fills its row block and single placeholders, and
 * writes the result. The text between [$DataTemplate] and [/$DataTemplate] is the row pattern and
 * is dropped from the output. Each AddRecord inserts a filled row plus CRLF before [$Records], and
 * completing the page removes the marker. Values are HTML-escaped unless passed as vkMarkup, and
 * an empty row value is turned into &nbsp; in the caller's own array. A missing template makes
 * every call fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "THtml.h"
#include "TestSupport.h"

namespace {

const std::string kName = "[$Name]";
const std::string kRow = "<tr><td class=\"[$TDCellClass]\">[$Name]</td></tr>";
// [$Title] stays in the output unless SetValues fills it, and the row block sits after [$Records]
// yet never reaches the page.
const std::string kPage =
    "<html>[$Title]<table>[$Records]</table>[$DataTemplate]" + kRow + "[/$DataTemplate]</html>";

class THtmlTest : public ::testing::Test {
 protected:
  std::string Template(const std::string& content) {
    const std::string path = m_Dir.File("page.htm");
    vtest::WriteFile(path, content);
    return path;
  }
  vtest::TempDir m_Dir;
};

TEST_F(THtmlTest, RowsStandAtRecordsWithClassAndNbspForEmptyValues) {
  THtml html(Template(kPage));
  std::string first[] = {"Bolt"};
  std::string second[] = {""};
  ASSERT_TRUE(html.AddRecord(&kName, first, 1, 1));
  ASSERT_TRUE(html.AddRecord(&kName, second, 1, 2));
  // AddRecord takes a non-const array because it writes &nbsp; back into it. Row number 1 gave
  // CellText, and row 2 gives RedCellText.
  EXPECT_EQ(second[0], "&nbsp;") << "the caller's empty value becomes &nbsp;";
  EXPECT_EQ(html.GetHtml(),
            "<html>[$Title]<table><tr><td class=\"CellText\">Bolt</td></tr>\r\n"
            "<tr><td class=\"RedCellText\">&nbsp;</td></tr>\r\n</table></html>");
}

TEST_F(THtmlTest, RowPatternSubstitutionRules) {
  struct Case {
    const char* label;
    std::string pattern;
    int count;
    std::string expectedRow;
  };
  // With count 0 no name is substituted, and [$TDCellClass] is left as well, so the pattern comes
  // out verbatim.
  const Case cases[] = {
      {"same name twice", "<td>[$Name]|[$Name]</td>", 1, "<td>x|x</td>"},
      {"count 0 keeps the pattern", "<td class=\"[$TDCellClass]\">[$Name]</td>", 0,
       "<td class=\"[$TDCellClass]\">[$Name]</td>"},
  };
  for (const Case& c : cases) {
    THtml html(Template("[$Records][$DataTemplate]" + c.pattern + "[/$DataTemplate]"));
    std::string values[] = {"x"};
    ASSERT_TRUE(html.AddRecord(&kName, values, c.count, 1)) << c.label;
    EXPECT_EQ(html.GetHtml(), c.expectedRow + "\r\n") << c.label;
  }
}

TEST_F(THtmlTest, EverySpecialCharacterIsEscapedInSingleAndRowValues) {
  const std::string raw = "<b>\"Tom\" & 'Jerry'</b>";
  const std::string escaped = "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;";
  THtml html(Template(kPage));
  std::string rowValues[] = {raw};
  const std::string title[] = {raw};
  const std::string titleName[] = {"[$Title]"};
  html.AddRecord(&kName, rowValues, 1, 1);
  html.SetValues(titleName, title, 1);
  // Escaping works on a copy, unlike the &nbsp; replacement, which changes the caller's value.
  EXPECT_EQ(rowValues[0], raw) << "the caller's value stays as typed";
  EXPECT_EQ(html.GetHtml(), "<html>" + escaped + "<table><tr><td class=\"CellText\">" + escaped +
                                "</td></tr>\r\n</table></html>");
}

TEST_F(THtmlTest, MarkupBuiltByTheWriterIsSubstitutedUnchanged) {
  THtml html(Template(kPage));
  const std::string table = "<table><tr><td>&amp;</td></tr></table>";
  std::string rowValues[] = {table};
  const std::string titleName[] = {"[$Title]"};
  html.AddRecord(&kName, rowValues, 1, 1, THtml::vkMarkup);
  html.SetValues(titleName, &table, 1, THtml::vkMarkup);
  EXPECT_EQ(html.GetHtml(), "<html>" + table + "<table><tr><td class=\"CellText\">" + table +
                                "</td></tr>\r\n</table></html>");
}

TEST_F(THtmlTest, SetValuesWithEmptyValueRemovesThePlaceholder) {
  THtml html(Template("<p>[$Title]</p>"));
  const std::string name[] = {"[$Title]"};
  const std::string value[] = {""};
  EXPECT_TRUE(html.SetValues(name, value, 1));
  EXPECT_EQ(html.GetHtml(), "<p></p>");
}

TEST_F(THtmlTest, TemplateWithoutRecordsMarkerIsWrittenWithoutRows) {
  THtml html(Template("<p>[$DataTemplate]<i>[$Name]</i>[/$DataTemplate]</p>"));
  std::string values[] = {"x"};
  EXPECT_TRUE(html.AddRecord(&kName, values, 1, 1));
  const std::string out = m_Dir.File("out.htm");
  EXPECT_TRUE(html.SaveToFile(out));
  EXPECT_EQ(vtest::ReadFile(out), "<p></p>");
}

TEST_F(THtmlTest, TextAfterAZeroByteIsLost) {
  // The explicit length 24 keeps the zero byte and the text after it in the file, yet the page
  // ends at the zero byte.
  THtml html(Template(std::string("<p>kept</p>\0<p>lost</p>", 24)));
  EXPECT_EQ(html.GetHtml(), "<p>kept</p>");
}

TEST_F(THtmlTest, CompletionConsumesRecordsSoLaterRowsReachNoFile) {
  THtml html(Template(kPage));
  std::string first[] = {"one"};
  std::string later[] = {"two"};
  html.AddRecord(&kName, first, 1, 1);
  const std::string a = m_Dir.File("a.htm");
  const std::string b = m_Dir.File("b.htm");
  ASSERT_TRUE(html.SaveToFile(a));
  html.AddRecord(&kName, later, 1, 1);
  ASSERT_TRUE(html.SaveToFile(b));
  // After the first save, later rows change neither file, so both saved pages are identical.
  EXPECT_EQ(vtest::ReadFile(a), vtest::ReadFile(b));
  EXPECT_EQ(vtest::ReadFile(a).find("two"), std::string::npos);
}

TEST_F(THtmlTest, WithoutCompleteRowBlockRowsAreRefusedAndRecordsEmpties) {
  for (const std::string page : {"<p>[$Records]</p>[$DataTemplate]<i></i>",
                                 "<p>[$Records]</p>[/$DataTemplate]<i></i>[$DataTemplate]"}) {
    THtml html(Template(page));
    std::string values[] = {"x"};
    EXPECT_FALSE(html.AddRecord(&kName, values, 1, 1)) << page;
    // For the first page, substr(0, 3) is "<p>" and substr(13) skips the 10 characters of
    // "[$Records]". The expected page is therefore the template with only that marker removed and
    // the incomplete block kept.
    const std::string expected = page.substr(0, 3) + page.substr(13);
    EXPECT_EQ(html.GetHtml(), expected) << page;
  }
}

TEST_F(THtmlTest, MissingTemplateGivesFalseEverywhereAndNoFile) {
  THtml html(m_Dir.File("missing.htm"));
  std::string values[] = {"x"};
  const std::string out = m_Dir.File("out.htm");
  EXPECT_FALSE(html.AddRecord(&kName, values, 1, 1));
  EXPECT_FALSE(html.SetValues(&kName, values, 1));
  EXPECT_FALSE(html.SaveToFile(out));
  EXPECT_EQ(html.GetHtml(), "");
  // SaveToFile creates no file when the template did not load.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(THtmlTest, OutputThatCannotBeCreatedGivesFalse) {
  THtml html(Template(kPage));
  // Missing parent folders are not created, so the save fails.
  EXPECT_FALSE(html.SaveToFile(m_Dir.File("no/such/folder/out.htm")));
}

}  // namespace
