/*
 * Tests Platform::XlsxPackage, the zip container whose entries are read with Find and replaced
 * with Set, and Platform::XlsxWorkbook, which opens a workbook, reads and writes cells, inserts
 * rows and saves. Most tests make a variant of the template workbook by editing one entry's XML
 * through XlsxPackage, open it as a workbook, act on it and save. They then check either the saved
 * XML or the cell values read back from a fresh open. Other tests check that input outside the
 * sheet's bounds or declaring huge sizes is refused, with an error that names the file or buffer.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "TGlobal.h"
#include "TestSupport.h"
#include "TextUtil.h"
#include "XlsxPackage.h"
#include "XlsxWorkbook.h"
#include "ZipFixtures.h"

namespace {

using QUOR::TextUtil::ReplaceAll;

// The template is found through the application path held in the global g.
std::string TestTemplate() { return g.m_AppPath + "Templates/ExcelTestTemplate.xlsx"; }

// The test template with `from` replaced by `to` in the XML of its first sheet.
std::string EditedSheetBook(const vtest::TempDir& dir, const std::string& from,
                            const std::string& to) {
  Platform::XlsxPackage package;
  EXPECT_TRUE(package.Load(TestTemplate(), nullptr));
  const std::string sheet = *package.Find("xl/worksheets/sheet1.xml");
  // Fails the test when from is absent, because ReplaceAll would then leave the sheet unchanged
  // and the case would test nothing.
  EXPECT_NE(sheet.find(from), std::string::npos) << from;
  package.Set("xl/worksheets/sheet1.xml", ReplaceAll(sheet, from, to));
  // Every call writes to the same name, so each case needs its own TempDir. Several tests look for
  // book.xlsx in the error text.
  const std::string path = dir.File("book.xlsx");
  EXPECT_TRUE(package.Save(path, nullptr));
  return path;
}

// ru_maxrss is the process's peak resident size, in kilobytes on Linux. It only grows, so a
// difference shows how far a step raised the peak.
long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The test template with its first sheet renamed: the name as it stands in the XML of the
// workbook, and as a quoted sheet qualifier in the XML of the second sheet's formula.
std::string RenamedSheetBook(const vtest::TempDir& dir, const std::string& xmlName,
                             const std::string& xmlQualifier) {
  Platform::XlsxPackage package;
  EXPECT_TRUE(package.Load(TestTemplate(), nullptr));
  // Both the quoted sheet name and every Sheet1! qualifier in workbook.xml are rewritten, so the
  // defined names there follow the new name.
  const std::string workbook = *package.Find("xl/workbook.xml");
  package.Set("xl/workbook.xml", ReplaceAll(ReplaceAll(workbook, "\"Sheet1\"", '"' + xmlName + '"'),
                                            "Sheet1!", xmlQualifier + "!"));
  // The second sheet's formula reads first-sheet cells under two spellings of its name. It becomes
  // one reference with the new qualifier, so the test can look for one exact formula.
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
  // xmlName is written as it stands in XML, so &amp; is an escaped ampersand. DefinedName is
  // expected to return R&D unescaped, while Tom's keeps its doubled apostrophe inside the quotes.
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
    // Inserting at row 5 moves every reference at or below it down one, so B8 becomes B9 and the
    // print area's end becomes $F$9.
    EXPECT_EQ(book.DefinedName("_xlnm.Print_Area"), c.printArea);
  }
}

// A few hundred bytes that declare a gigantic entry: refused, without allocating what the
// headers claim.
TEST(XlsxPackageLoad, EntriesDeclaringHugeSizesAreRefusedWithoutTakingTheMemory) {
  // 2^40 needs more than 32 bits, while 4000000000 still fits in 32, so both kinds of size are
  // tried.
  for (const std::uint64_t declared : {std::uint64_t{1} << 40, std::uint64_t{4000000000}}) {
    SCOPED_TRACE(declared);
    vtest::TempDir dir;
    vtest::WriteFile(dir.File("huge.xlsx"), vtest::ZipDeclaringSize(declared));
    const long peakBefore = PeakMemoryKiB();
    Platform::XlsxPackage package;
    std::string error;
    EXPECT_FALSE(package.Load(dir.File("huge.xlsx"), &error));
    EXPECT_NE(error.find("huge.xlsx"), std::string::npos) << error;
    // 256 * 1024 KiB is 256 MiB, far below either declared size, so the entry must be refused
    // before its size is allocated.
    EXPECT_LT(PeakMemoryKiB() - peakBefore, 256 * 1024) << "KiB taken";
  }
}

// The decoders work on bytes in memory as on files; such a workbook has no file to save to.
TEST(XlsxWorkbookOpen, WorkbooksReadFromMemory) {
  Platform::XlsxWorkbook book;
  // The second argument names the buffer in errors. It is the name the failed Save reports below.
  ASSERT_TRUE(book.OpenBuffer(vtest::ReadFile(TestTemplate()), "memory"));
  // Row 5, column 1 of the template holds the placeholder that the insert-row tests also look for.
  EXPECT_EQ(book.CellText(5, 1), "[$QUORRECORD:Name]");
  std::string error;
  EXPECT_FALSE(book.Save(&error));
  EXPECT_NE(error.find("memory"), std::string::npos) << error;
  Platform::XlsxWorkbook huge;
  EXPECT_FALSE(huge.OpenBuffer(vtest::ZipDeclaringSize(std::uint64_t{1} << 40), "huge", &error));
  EXPECT_NE(error.find("huge"), std::string::npos) << error;
}

TEST(XlsxWorkbookOpen, RowsCellsAndRangesOutsideTheSheetAreRefused) {
  struct Case {
    const char* from;
    const char* to;
  };
  // Row numbers of 0, negative, past 1048576 or past the int range are all refused. An unnumbered
  // row after row 1048576 or 2147483647 would take the next number, which is outside too. A row 4
  // appended after the template's rows goes backwards. Cells with a column past XFD, row 0, or an
  // unnumbered cell after XFD, and ranges ending past the last column or row, are also refused.
  const Case cases[] = {
      {"</sheetData>", "<row r=\"0\"/></sheetData>"},
      {"</sheetData>", "<row r=\"-3\"/></sheetData>"},
      {"</sheetData>", "<row r=\"1048577\"/></sheetData>"},
      {"</sheetData>", "<row r=\"99999999999\"/></sheetData>"},
      {"</sheetData>", "<row r=\"1048576\"/><row/></sheetData>"},
      {"</sheetData>", "<row r=\"2147483647\"/><row/></sheetData>"},
      {"</sheetData>", "<row r=\"4\"/></sheetData>"},
      {"</sheetData>", "<row r=\"20\"><c r=\"AAAA20\"/></row></sheetData>"},
      {"</sheetData>", "<row r=\"20\"><c r=\"XFD20\"/><c/></row></sheetData>"},
      {"</sheetData>", "<row r=\"20\"><c r=\"A0\"/></row></sheetData>"},
      {"A7:C7", "A7:AAAA7"},
      {"A7:C7", "A7:C2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    vtest::TempDir dir;
    Platform::XlsxWorkbook book;
    std::string error;
    EXPECT_FALSE(book.Open(EditedSheetBook(dir, c.from, c.to), &error));
    EXPECT_NE(error.find("book.xlsx"), std::string::npos) << error;
  }
  vtest::TempDir dir;
  Platform::XlsxWorkbook book;
  // The very last row and column together are still accepted.
  ASSERT_TRUE(book.Open(
      EditedSheetBook(dir, "</sheetData>",
                      "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData>")));
  EXPECT_EQ(book.CellText(1048576, 16384), "1") << "the last cell of the sheet is a cell";
}

// A row whose cells a file gives out of order, one of them as "$d$20": writing finds each
// cell that is there and adds the missing one, and no address ends up twice.
TEST(XlsxWorkbookWrite, CellsOutOfOrderAreFoundAndNotDoubled) {
  vtest::TempDir dir;
  // $d$20 is lower case with absolute markers, so it has to be matched to column 4 by parsing the
  // address, not by its text. The cells are given as D, C, A.
  const std::string path =
      EditedSheetBook(dir, "</sheetData>",
                      "<row r=\"20\"><c r=\"$d$20\"><v>4</v></c><c r=\"C20\"><v>3</v></c>"
                      "<c r=\"A20\"><v>1</v></c></row></sheetData>");
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(path));
  book.SetNumber(20, 3, 30);
  book.SetNumber(20, 4, 40);
  book.SetNumber(20, 5, 50);
  ASSERT_TRUE(book.Save());
  Platform::XlsxPackage package;
  ASSERT_TRUE(package.Load(path, nullptr));
  const std::string sheet = *package.Find("xl/worksheets/sheet1.xml");
  // Each address must occur exactly once, which holds when find and rfind land on the same
  // position.
  for (const char* address : {"A20", "C20", "D20", "E20"}) {
    const std::string attribute = std::string("r=\"") + address + "\"";
    EXPECT_NE(sheet.find(attribute), std::string::npos) << address;
    EXPECT_EQ(sheet.find(attribute), sheet.rfind(attribute)) << address << " twice";
  }
  Platform::XlsxWorkbook again;
  ASSERT_TRUE(again.Open(path));
  // A20 is kept, C20 and D20 are overwritten and E20 is added, so the texts 1, 30, 40 and 50 join
  // to 1304050.
  EXPECT_EQ(
      again.CellText(20, 1) + again.CellText(20, 3) + again.CellText(20, 4) + again.CellText(20, 5),
      "1304050");
}

TEST(XlsxWorkbookInsertRow, RefusedWhenAUsedRowWouldLeaveTheSheet) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    bool refused;
  };
  // Inserting at row 5 pushes every used row from 5 on down by one. A cell or merged range in row
  // 1048576 would reach row 1048577, so InsertRow returns false. A cell in row 1048575 can still
  // move to the last row.
  const Case cases[] = {
      {"cell in the last row", "</sheetData>",
       "<row r=\"1048576\"><c r=\"B1048576\"><v>1</v></c></row></sheetData>", true},
      {"merged range to the last row", "A7:C7", "A1048575:C1048576", true},
      {"cell one row above the last", "</sheetData>",
       "<row r=\"1048575\"><c r=\"B1048575\"><v>1</v></c></row></sheetData>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtest::TempDir dir;
    Platform::XlsxWorkbook book;
    ASSERT_TRUE(book.Open(EditedSheetBook(dir, c.from, c.to)));
    EXPECT_EQ(book.InsertRow(5), !c.refused);
    // When the insert is refused the placeholder stays in row 5; when it is accepted it moves to
    // row 6.
    EXPECT_EQ(book.CellText(c.refused ? 5 : 6, 1), "[$QUORRECORD:Name]");
    ASSERT_TRUE(book.Save());
    Platform::XlsxWorkbook saved;
    // Open refuses rows and ranges outside the sheet, so a successful reopen shows the save kept
    // everything in bounds.
    ASSERT_TRUE(saved.Open(dir.File("book.xlsx"))) << "every row and range stays on the sheet";
  }
}

// Formulas of other sheets may read the cells that moved or were written; a reader that
// shows cached results as they stand must compute them again.
TEST(XlsxWorkbookSave, FormulasOnOtherSheetsLoseTheirCachedValues) {
  for (const bool insert : {true, false}) {
    SCOPED_TRACE(insert ? "row inserted" : "value written");
    vtest::TempDir dir;
    const std::string path = dir.File("book.xlsx");
    std::filesystem::copy_file(TestTemplate(), path);
    Platform::XlsxWorkbook book;
    ASSERT_TRUE(book.Open(path));
    if (insert)
      book.InsertRow(5);
    else
      book.SetNumber(8, 8, 7);
    ASSERT_TRUE(book.Save());
    Platform::XlsxPackage saved;
    ASSERT_TRUE(saved.Load(path, nullptr));
    const std::string notes = *saved.Find("xl/worksheets/sheet2.xml");
    // No <v> element is left in the second sheet's XML, while its <f> formulas remain.
    EXPECT_EQ(notes.find("<v>"), std::string::npos) << notes;
    EXPECT_NE(notes.find("<f>"), std::string::npos) << notes;
  }
}

// Texts are stored so that every reader can read them: undecodable bytes become U+FFFD,
// characters XML cannot carry are dropped, and the text stops at the format's 32,767
// characters (counted in UTF-16 units, as the spreadsheet program counts them).
TEST(XlsxWorkbookText, TextsAreMendedIntoWhatTheFormatCarries) {
  const std::string replacement = "\xEF\xBF\xBD";
  const std::string cjk = "\xE4\xB8\xAD";
  const std::string emoji = "\xF0\x9F\x98\x80";
  std::string cjkText;
  // The expected value keeps exactly 32767 of the three-byte pieces, so each of them counts as one
  // unit toward the cap.
  for (int i = 0; i < 40000; ++i) cjkText += cjk;
  struct Case {
    std::string what, text, expected;
  };
  // In the last case, 32766 units plus a character that needs two would make 32768, one over the
  // cap. The pair is not split, so the whole character is dropped. Control bytes below space other
  // than tab are dropped, while 0x7F is kept.
  const Case cases[] = {
      {"byte that is not UTF-8",
       "a\xFF"
       "b",
       "a" + replacement + "b"},
      {"U+FFFE and U+FFFF",
       "a\xEF\xBF\xBE\xEF\xBF\xBF"
       "b",
       "ab"},
      {"encoded surrogate",
       "a\xED\xA0\x80"
       "b",
       "a" + replacement + replacement + replacement + "b"},
      {"overlong form", "\xC0\xAF", replacement + replacement},
      {"cut sequence", "x\xE4\xB8", "x" + replacement + replacement},
      {"control characters", "x\x01\x1F\x7Fy\tz", "x\x7Fy\tz"},
      {"valid text", cjk + emoji + "\xEF\xBF\xBD", cjk + emoji + "\xEF\xBF\xBD"},
      {"long text", std::string(40000, 'a'), std::string(32767, 'a')},
      {"long Chinese text", cjkText, cjkText.substr(0, 32767 * cjk.size())},
      {"pair at the limit", std::string(32766, 'a') + emoji, std::string(32766, 'a')},
  };
  vtest::TempDir dir;
  const std::string path = dir.File("book.xlsx");
  std::filesystem::copy_file(TestTemplate(), path);
  {
    Platform::XlsxWorkbook book;
    ASSERT_TRUE(book.Open(path));
    // Case i goes to row 20 + i of column 1. The book is destroyed at the end of the block, before
    // the file is opened again to read the values back.
    for (size_t i = 0; i < std::size(cases); ++i)
      book.SetText(20 + static_cast<int>(i), 1, cases[i].text);
    ASSERT_TRUE(book.Save());
  }
  Platform::XlsxWorkbook saved;
  ASSERT_TRUE(saved.Open(path));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(saved.CellText(20 + static_cast<int>(i), 1), cases[i].expected) << cases[i].what;
}

}  // namespace
