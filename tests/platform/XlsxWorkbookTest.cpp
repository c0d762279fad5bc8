#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TGlobal.h"
#include "TestSupport.h"
#include "TextUtil.h"
#include "XlsxPackage.h"
#include "XlsxWorkbook.h"

namespace {

using QUOR::TextUtil::ReplaceAll;

// The test template with its first sheet renamed: the name as it stands in the XML of the
// workbook, and as a quoted sheet qualifier in the XML of the second sheet's formula.
std::string RenamedSheetBook(const vtest::TempDir& dir, const std::string& xmlName,
                             const std::string& xmlQualifier) {
  Platform::XlsxPackage package;
  EXPECT_TRUE(package.Load(g.m_AppPath + "Templates/ExcelTestTemplate.xlsx", nullptr));
  const std::string workbook = *package.Find("xl/workbook.xml");
  package.Set("xl/workbook.xml", ReplaceAll(ReplaceAll(workbook, "\"Sheet1\"", '"' + xmlName + '"'),
                                            "Sheet1!", xmlQualifier + "!"));
  const std::string notes = *package.Find("xl/worksheets/sheet2.xml");
  package.Set("xl/worksheets/sheet2.xml",
              ReplaceAll(notes, "Sheet1!B8+'Sheet1'!H8", xmlQualifier + "!B8"));
  const std::string path = dir.File("book.xlsx");
  EXPECT_TRUE(package.Save(path, nullptr));
  return path;
}

TEST(XlsxWorkbookInsertRow, OtherSheetsFollowASheetNameThatIsEscapedOrQuoted) {
  struct Case {
    std::string xmlName, xmlQualifier, printArea;
  };
  const Case cases[] = {{"R&amp;D", "'R&amp;D'", "'R&D'!$A$1:$F$9"},
                        {"Tom's", "'Tom''s'", "'Tom''s'!$A$1:$F$9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xmlName);
    vtest::TempDir dir;
    const std::string path = RenamedSheetBook(dir, c.xmlName, c.xmlQualifier);
    Platform::XlsxWorkbook book;
    ASSERT_TRUE(book.Open(path));
    book.InsertRow(5);
    ASSERT_TRUE(book.Save());
    Platform::XlsxPackage saved;
    ASSERT_TRUE(saved.Load(path, nullptr));
    EXPECT_NE(saved.Find("xl/worksheets/sheet2.xml")->find("<f>" + c.xmlQualifier + "!B9</f>"),
              std::string::npos)
        << *saved.Find("xl/worksheets/sheet2.xml");
    EXPECT_EQ(book.DefinedName("_xlnm.Print_Area"), c.printArea);
  }
}

}  // namespace
