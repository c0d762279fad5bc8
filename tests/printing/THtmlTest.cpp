#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "printing/PrintOutput.h"
#include "printing/THtml.h"
#include "printing/Texcel.h"

namespace {

const std::string kName = "[$Name]";
const std::string kRow = "<tr><td class=\"[$TDCellClass]\">[$Name]</td></tr>";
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

// A value is put in once: placeholder and marker texts inside it are printed as they are,
// and the placeholders of the template are still filled where the template has them.
TEST_F(THtmlTest, MarkerTextsInsideValuesArePrintedAsTheyAre) {
  const std::string rowNames[] = {"[$Name]", "[$Count]"};
  const std::string pageNames[] = {"[$Title]", "[$Note]"};
  const std::string page =
      "<h1>[$Title]</h1><p>[$Note]</p><table>[$Records]</table>"
      "[$DataTemplate]<tr><td class=\"[$TDCellClass]\">[$Name]</td><td>[$Count]</td></tr>"
      "[/$DataTemplate]";
  struct Case {
    const char* label;
    std::string name, count, title, note;
  };
  const Case cases[] = {
      {"records marker in a page value", "a", "1", "[$Records]", "n"},
      {"row placeholder in a row value", "N [$Count]", "1", "t", "n"},
      {"class marker in a row value", "[$TDCellClass]", "1", "t", "n"},
      {"row tags in a row value", "[$DataTemplate]x[/$DataTemplate]", "1", "t", "n"},
      {"later page placeholder in a page value", "a", "1", "[$Note]", "n"},
      {"page placeholder in a row value", "[$Title]", "1", "t", "n"},
  };
  for (const Case& c : cases) {
    THtml html(Template(page));
    std::string row[] = {c.name, c.count};
    const std::string values[] = {c.title, c.note};
    ASSERT_TRUE(html.AddRecord(rowNames, row, 2, 1)) << c.label;
    ASSERT_TRUE(html.SetValues(pageNames, values, 2)) << c.label;
    EXPECT_EQ(html.GetHtml(), "<h1>" + c.title + "</h1><p>" + c.note + "</p><table>" +
                                  "<tr><td class=\"CellText\">" + c.name + "</td><td>" + c.count +
                                  "</td></tr>\r\n</table>")
        << c.label;
  }
}

// A template that is a folder, a pipe or a link to /dev/zero is not read: the print and
// the export each show their box naming the file, without waiting or running out of
// memory. Each case runs in a child, so that a hang or an abort ends only the child.
TEST_F(THtmlTest, TemplatesThatAreNotFilesAreReportedByName) {
  for (const vtest::NotAFile kind : vtest::kNotAFileKinds) {
    SCOPED_TRACE(vtest::NotAFileName(kind));
    const std::string page = m_Dir.File("Bad.htm");
    const std::string book = m_Dir.File("Bad.xlsx");
    vtest::MakeNotAFile(page, kind);
    vtest::MakeNotAFile(book, kind);
    const vtest::ChildResult child = vtest::RunInChild(
        [&] {
          g.SetErrorSink(nullptr);
          g.m_TempFolder = m_Dir.Path();
          THtml html(page);
          if (SavePrintPage(html, page, m_Dir.File("out.htm"))) std::puts("printed");
          TExcel excel(book, m_Dir.File("out.xlsx"));
          if (excel.IsReady()) std::puts("exported");
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(child.finished) << "the child hung";
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find(page), std::string::npos) << child.output;
    EXPECT_NE(child.output.find(g.GetMessageInfo(12) + "\r\n" + book), std::string::npos)
        << child.output;
    EXPECT_EQ(child.output.find("printed"), std::string::npos);
    EXPECT_EQ(child.output.find("exported"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_Dir.File("out.xlsx")));
    EXPECT_TRUE(vtest::IsStillNotAFile(page, kind));
  }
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
  EXPECT_EQ(vtest::ReadFile(a), vtest::ReadFile(b));
  EXPECT_EQ(vtest::ReadFile(a).find("two"), std::string::npos);
}

TEST_F(THtmlTest, WithoutCompleteRowBlockRowsAreRefusedAndRecordsEmpties) {
  for (const std::string page : {"<p>[$Records]</p>[$DataTemplate]<i></i>",
                                 "<p>[$Records]</p>[/$DataTemplate]<i></i>[$DataTemplate]"}) {
    THtml html(Template(page));
    std::string values[] = {"x"};
    EXPECT_FALSE(html.AddRecord(&kName, values, 1, 1)) << page;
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
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(THtmlTest, OutputThatCannotBeCreatedGivesFalse) {
  THtml html(Template(kPage));
  EXPECT_FALSE(html.SaveToFile(m_Dir.File("no/such/folder/out.htm")));
}

}  // namespace
