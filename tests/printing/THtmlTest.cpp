#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "ErrorCapture.h"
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

// The bytes of address space the process holds now (VmSize).
rlim_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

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

// Every way a template can make a page longer than its bound, at a bound of 1,000 bytes: the
// step that would pass it is refused, and no page is made or written; a page of exactly the
// bound is made. A row is "<i>" + the value + "</i>\r\n".
TEST_F(THtmlTest, APageBeyondItsBoundIsRefused) {
  constexpr std::uint64_t kBound = 1000;
  const std::string block = "[$DataTemplate]<i>[$Name]</i>[/$DataTemplate]";
  std::string repeatedName;
  std::string repeatedTitle;
  for (int k = 0; k < 200; ++k) repeatedName += kName, repeatedTitle += "[$Title]";
  const std::string ten = "0123456789";
  const struct {
    const char* what;
    std::string page;
    int rows;           // rows added, each with its value
    std::string value;  // of [$Name], and of [$Title] when that is set
    bool setTitle;
    bool made;
  } cases[] = {
      {"rows beyond the bound", "[$Records]" + block, 60, ten, false, false},
      {"a row that repeats its placeholder",
       "[$Records][$DataTemplate]" + repeatedName + "[/$DataTemplate]", 1, "xxxxxx", false, false},
      {"a single value repeated", repeatedTitle + "[$Records]" + block, 0, "xxxxxx", true, false},
      {"the rows at a repeated marker", "[$Records][$Records][$Records]" + block, 20, ten, false,
       false},
      {"a byte beyond the bound", std::string(811, '.') + "[$Records]" + block, 10, ten, false,
       false},
      {"exactly the bound", std::string(810, '.') + "[$Records]" + block, 10, ten, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    THtml html(Template(c.page), kBound);
    for (int k = 0; k < c.rows; ++k) {
      std::string values[] = {c.value};
      html.AddRecord(&kName, values, 1, 1);
    }
    if (c.setTitle) {
      const std::string name[] = {"[$Title]"};
      EXPECT_FALSE(html.SetValues(name, &c.value, 1));
    }
    const std::string out = m_Dir.File("bound.htm");
    std::filesystem::remove(out);
    EXPECT_EQ(html.SaveToFile(out), c.made);
    EXPECT_EQ(html.TooLarge(), !c.made);
    EXPECT_EQ(std::filesystem::exists(out), c.made);
    if (c.made) {
      EXPECT_EQ(vtest::ReadFile(out).size(), kBound);
    }
    EXPECT_EQ(html.GetHtml().size(), c.made ? kBound : 0u);
  }
}

// A template that repeats "[$Records]" 100,000 times, filled with the 2,000 lines of a large
// document, would make a page of gigabytes: in a process whose memory is limited to 1 GiB
// more than it holds, the print is refused, and the process goes on. The refusal is kept
// with the template's name for the preview to tell, and the page of an earlier print at
// the same path is gone, so that it cannot be shown in place of the refused one.
TEST_F(THtmlTest, ATemplateBombIsRefusedByNameWithoutExhaustingTheMemory) {
  std::string page = "<html><table>";
  for (int k = 0; k < 100000; ++k) page += "[$Records]";
  page += "</table>[$DataTemplate]<tr><td>[$Name]</td><td>[$Count]</td></tr>[/$DataTemplate]";
  const std::string bomb = Template(page);
  const std::string output = m_Dir.File("bomb-page.htm");
  vtest::WriteFile(output, "<html>an earlier print</html>");
  const vtest::ChildResult child = vtest::RunInChild(
      [&] {
        g.SetErrorSink(nullptr);
        g.m_TempFolder = m_Dir.Path();
        // The limit counts the address space already reserved (a sanitizer reserves
        // terabytes it never uses); only what the print takes is limited.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + (1ull << 30);
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::puts("no limit");
        THtml html(bomb);
        const std::string names[] = {"[$Name]", "[$Count]"};
        for (int line = 0; line < 2000; ++line) {
          std::string values[] = {"M8 螺丝 不锈钢 " + std::to_string(line), "12.50"};
          html.AddRecord(names, values, 2, 1);
        }
        if (!SavePrintPage(html, bomb, output) && RefusedPageTemplate(output) == bomb)
          std::puts("refused");
      },
      std::chrono::seconds(60));
  ASSERT_TRUE(child.finished) << "the child hung";
  EXPECT_EQ(child.signal, 0) << child.output;
  EXPECT_EQ(child.exitCode, 0) << child.output;
  EXPECT_NE(child.output.find("refused"), std::string::npos) << child.output;
  EXPECT_EQ(child.output.find("no limit"), std::string::npos) << child.output;
  EXPECT_FALSE(std::filesystem::exists(output));
}

// A refusal holds until the next print at its path: a page written there, or one that
// fails otherwise, ends it.
TEST_F(THtmlTest, ARefusalHoldsUntilTheNextPrintAtItsPath) {
  const std::string path = m_Dir.File("page-out.htm");
  const std::string savedTempFolder = g.m_TempFolder;
  g.m_TempFolder = m_Dir.Path();
  RefusePage(path, "Bomb.htm");
  EXPECT_EQ(RefusedPageTemplate(path), "Bomb.htm");
  EXPECT_EQ(RefusedPageTemplate(m_Dir.File("other.htm")), "");
  THtml written(Template(kPage));
  EXPECT_EQ(SavePreviewPage(written, "page.htm", path), path);
  EXPECT_EQ(RefusedPageTemplate(path), "");

  RefusePage(path, "Bomb.htm");
  const vtest::ErrorCapture errors;
  THtml missing(m_Dir.File("none.htm"));
  EXPECT_EQ(SavePreviewPage(missing, "none.htm", path), "");
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(RefusedPageTemplate(path), "");
  g.m_TempFolder = savedTempFolder;
}

}  // namespace
