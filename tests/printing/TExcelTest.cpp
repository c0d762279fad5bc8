/*
 * Tests the template export, which copies an xlsx template into the global temporary folder, fills
 * record rows and single placeholders, and shows the copy. SetUp points the temporary folder,
 * error sink, opener and notice shower at this fixture, so messages, notices and opened paths land
 * in vectors; TearDown restores all four. The tests reopen the filled copy with XlsxWorkbook and
 * check cell texts, number types, styles, merges, formulas, row heights and the print area. Broken
 * templates must give message 12 once and leave no copy. Two filled workbooks are republished for
 * a separate openpyxl check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ErrorCapture.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "XlsxPackage.h"
#include "XlsxWorkbook.h"
#include "ZipFixtures.h"
#include "printing/ExportNotice.h"
#include "printing/Texcel.h"

namespace {

// Read by the openpyxl check (tests/reports/check_workbook.py) after this program ran.
const char* kIndependentCheckFile = "texcel-three-records.xlsx";
const char* kMendedTextsCheckFile = "texcel-mended-texts.xlsx";

// Copies a filled workbook where the openpyxl check reads it. Renamed into place, so a reader
// never sees a half-copied file while tests run in parallel.
void PublishForIndependentCheck(const std::string& file, const std::string& name) {
  // The partial name carries the process id, so parallel test processes never write the same
  // partial file, and the rename replaces the published file in one step.
  const std::string partial = name + "." + std::to_string(getpid());
  std::filesystem::copy_file(file, partial, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::rename(partial, name);
}

// Record placeholders in column order; each row of kRecords gives four values in this same order.
const std::string kRecordNames[] = {"[$QUORRECORD:Name]", "[$QUORRECORD:Quantity]",
                                    "[$QUORRECORD:Price]", "[$QUORRECORD:Remark]"};
const std::vector<std::vector<std::string>> kRecords = {
    {"Bolt <M6> & \"nut\"", "3", "12.50",
     "a\x01"
     "b\tc"},
    {"Washer", "10", "0.25", ""},
    {"Screw", "007", "-1.5", "=cmd"},
};
const std::string kSingleNames[] = {"[$QUOREXCEL:CompanyName]", "[$QUOREXCEL:Title]",
                                    "[$QUOREXCEL:Operator]", "[$QUOREXCEL:Footer]"};
// Paired by index with kSingleNames.
const std::string kSingleValues[] = {"ACME", "T1", "Ann", "Total"};

// Each export goes into a private temporary folder; messages are counted and nothing is
// launched.
class TExcelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The exported copy lands in the test's own folder, so FilesInTempFolder counts only this
    // test's files.
    m_SavedTempFolder = g.m_TempFolder;
    g.m_TempFolder = m_Dir.Path();
    g.SetErrorSink(
        [this](const std::string&, const std::string& text) { m_Messages.push_back(text); });
    // The opener only records the path and reports success, so Show launches no program; the
    // previous opener is kept for TearDown.
    m_SavedOpener = TExcel::SetOpener([this](const std::string& path) {
      m_Opened.push_back(path);
      return true;
    });
    // A notice is stored as the text of its message id, a newline and the detail, so tests can
    // search for either part.
    TExportNotice::SetShower([this](int messageId, const std::string& detail) {
      m_Notices.push_back(g.GetMessageInfo(messageId) + "\n" + detail);
    });
  }
  void TearDown() override {
    // Restores in the reverse order of SetUp.
    TExportNotice::SetShower(nullptr);
    TExcel::SetOpener(m_SavedOpener);
    g.SetErrorSink(nullptr);
    g.m_TempFolder = m_SavedTempFolder;
  }

  static std::string TestTemplate() { return g.m_AppPath + "Templates/ExcelTestTemplate.xlsx"; }

  struct PlacedText {
    int row, column;
    std::string text;
  };
  // Fills one single value, shows the workbook and returns the filled copy.
  static std::string SetOneValueAndShow(TExcel& excel, const std::string& name,
                                        const std::string& value) {
    EXPECT_TRUE(excel.SetValues(&name, &value, 1));
    excel.Show();
    return excel.FileName();
  }

  // A copy of the test template named `name`, with `texts` written into their cells.
  std::string EditedTemplate(const std::string& name, const std::vector<PlacedText>& texts) {
    const std::string path = m_Dir.File(name);
    // copy_file with default options fails when the target exists, so each test uses a name only
    // once.
    std::filesystem::copy_file(TestTemplate(), path);
    Platform::XlsxWorkbook book;
    EXPECT_TRUE(book.Open(path));
    // Row and column are 1-based; the last-cell test passes 1048576 and 16384.
    for (const PlacedText& placed : texts) book.SetText(placed.row, placed.column, placed.text);
    EXPECT_TRUE(book.Save());
    return path;
  }

  // Exports `records` of the standard records and reopens the result.
  std::string Export(size_t records) {
    // Adds the first records rows of kRecords, then all four single values, and shows the result.
    TExcel excel(TestTemplate());
    EXPECT_TRUE(excel.IsReady());
    for (size_t i = 0; i < records; ++i)
      EXPECT_TRUE(excel.AddRecord(kRecordNames, kRecords[i].data(), 4));
    EXPECT_TRUE(excel.SetValues(kSingleNames, kSingleValues, 4));
    excel.Show();
    return excel.FileName();
  }

  size_t FilesInTempFolder() const {
    // Counts every entry directly in the test folder, files and folders alike, without recursion.
    const auto entries = std::filesystem::directory_iterator(m_Dir.Path());
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
  }

  vtest::TempDir m_Dir;
  std::vector<std::string> m_Messages;
  std::vector<std::string> m_Notices;
  std::vector<std::string> m_Opened;

 private:
  std::string m_SavedTempFolder;
  TExcel::TOpener m_SavedOpener;
};

TEST_F(TExcelTest, MissingTemporaryFolderIsMade) {
  // Points at a folder that does not exist yet; the constructor must create it without any
  // message.
  g.m_TempFolder = m_Dir.File("made/");
  TExcel excel(TestTemplate());
  EXPECT_TRUE(excel.IsReady());
  EXPECT_TRUE(std::filesystem::is_directory(m_Dir.File("made")));
  EXPECT_TRUE(m_Messages.empty());
}

// No program opens the saved workbook (none is installed for it): a notice, not an error
// box, says so, with the place where the workbook was saved, so that the user can find it.
TEST_F(TExcelTest, AWorkbookNoProgramOpensIsNamedInTheMessage) {
  // Overrides the fixture's opener for this test only; TearDown restores the one saved in SetUp.
  TExcel::SetOpener([](const std::string&) { return false; });
  const std::string file = Export(1);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(m_Messages.empty());
  ASSERT_EQ(m_Notices.size(), 1u);
  EXPECT_NE(m_Notices[0].find(g.GetMessageInfo(12)), std::string::npos) << m_Notices[0];
  EXPECT_NE(m_Notices[0].find(file), std::string::npos) << m_Notices[0];
}

TEST_F(TExcelTest, CopyIsNamedAfterTheTemplateStemAndOpenedOnShow) {
  const std::string file = Export(0);
  const std::string name = std::filesystem::path(file).filename();
  EXPECT_TRUE(name.starts_with("ExcelTest_")) << name;
  // Only the length is checked: the stem, an underscore, a 14-character timestamp and .xlsx.
  EXPECT_EQ(name.size(), std::string("ExcelTest_yyyymmddHHMMss.xlsx").size()) << name;
  EXPECT_EQ(m_Opened, std::vector<std::string>{file});
  EXPECT_TRUE(vtest::NoErrorBox(m_Messages));
}

TEST_F(TExcelTest, CellsStandWhereTheRecordCountPutsThem) {
  for (const int n : {0, 1, 3}) {
    SCOPED_TRACE("records: " + std::to_string(n));
    Platform::XlsxWorkbook book;
    ASSERT_TRUE(book.Open(Export(static_cast<size_t>(n))));
    // Each record pushes the template row down one row: n = 0 leaves it at row 5 and n = 3 puts it
    // at row 8. Rows below move the same way, so Total goes from row 7 to row 10, the SUM range
    // ends at row 9 and the print area at row 11.
    const int templateRow = 5 + n;
    EXPECT_EQ(book.CellText(1, 1), "ACME") << "single cell above stays";
    EXPECT_EQ(book.CellText(2, 1), "Title: T1");
    EXPECT_EQ(book.CellText(7 + n, 1), "Total") << "single cell below moves down";
    const std::vector<std::string> merged = book.MergedRanges();
    EXPECT_NE(std::find(merged.begin(), merged.end(),
                        "A" + std::to_string(7 + n) + ":C" + std::to_string(7 + n)),
              merged.end());
    EXPECT_EQ(book.CellFormula(8 + n, 2), "SUM(B4:B" + std::to_string(6 + n) + ")");
    EXPECT_EQ(book.DefinedName("_xlnm.Print_Area"), "Sheet1!$A$1:$F$" + std::to_string(8 + n));
    EXPECT_EQ(book.CellText(templateRow, 7), "fixed") << "template row keeps plain content";
    // With no record the template row's single placeholder in column F gets Ann; once records are
    // added, the value goes to the first record row and this cell keeps the placeholder text.
    EXPECT_EQ(book.CellText(templateRow, 6), n == 0 ? "Ann" : "[$QUOREXCEL:Operator]");
    EXPECT_EQ(book.CellText(templateRow, 1), "") << "no placeholder is left to the user";
    EXPECT_EQ(book.CellStyle(templateRow, 3), 3) << "template row keeps its formats";
    EXPECT_EQ(book.RowHeight(templateRow), "24");
    // The calcChain part is expected only when no row was inserted.
    EXPECT_EQ(book.HasPart("xl/calcChain.xml"), n == 0);
  }
}

TEST_F(TExcelTest, RecordRowsCarryValuesAndTheTemplateRowFormats) {
  const std::string file = Export(3);
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(file));
  struct Expected {
    int row;
    std::string name, quantity, price, remark;
    bool quantityIsNumber;
  };
  // Expected values after writing: 12.50 read back as 12.5, the control character dropped from the
  // remark, and 007 still text.
  const Expected rows[] = {
      {5, "Bolt <M6> & \"nut\"", "3", "12.5", "ab\tc", true},
      {6, "Washer", "10", "0.25", "", true},
      {7, "Screw", "007", "-1.5", "=cmd", false},
  };
  for (const Expected& e : rows) {
    SCOPED_TRACE("row " + std::to_string(e.row));
    EXPECT_EQ(book.CellText(e.row, 1), e.name);
    EXPECT_FALSE(book.IsNumber(e.row, 1));
    EXPECT_EQ(book.CellText(e.row, 2), e.quantity);
    EXPECT_EQ(book.IsNumber(e.row, 2), e.quantityIsNumber) << "codes with leading zeros stay text";
    EXPECT_EQ(book.CellText(e.row, 3), e.price);
    EXPECT_TRUE(book.IsNumber(e.row, 3));
    EXPECT_EQ(book.CellText(e.row, 4), e.remark) << "control characters removed, no formula";
    EXPECT_EQ(book.CellFormula(e.row, 4), "");
    EXPECT_EQ(book.CellStyle(e.row, 1), 2);
    EXPECT_EQ(book.CellStyle(e.row, 3), 3);
    EXPECT_EQ(book.RowHeight(e.row), "24");
    const std::vector<std::string> merged = book.MergedRanges();
    const std::string remarkMerge = "D" + std::to_string(e.row) + ":E" + std::to_string(e.row);
    EXPECT_NE(std::find(merged.begin(), merged.end(), remarkMerge), merged.end());
  }
  EXPECT_EQ(book.CellText(5, 6), "Ann") << "a single cell on the record row fills the first record";
  // Cell references in this formula sit at rows 8 and 9 after three records, while the quoted text
  // B5:B6 is expected exactly as written, so only references, not string literals, follow the
  // inserted rows.
  EXPECT_EQ(book.CellFormula(11, 3), "IF(COUNT(B$8:B9)>0,\"B5:B6 \"&B8,LOG10(100))");
  EXPECT_TRUE(book.IsNumber(11, 8));
  // Copied out for the openpyxl check, which reads the same workbook through an independent
  // parser.
  PublishForIndependentCheck(file, kIndependentCheckFile);
}

// Texts that XML cannot carry or that pass the format's cell limit are mended on the way
// into the workbook; the openpyxl check reads the result back.
TEST_F(TExcelTest, TextsTheFormatCannotCarryAreMendedForReaders) {
  // The first value carries byte sequences that XML text cannot hold, and the last value is 40,000
  // characters, longer than the 32,767 that a cell is expected to hold.
  const std::vector<std::string> record = {
      "Bad\xFF\xEF\xBF\xBE\xED\xA0\x80"
      "end",
      "1", "2", std::string(40000, 'x')};
  TExcel excel(TestTemplate());
  ASSERT_TRUE(excel.AddRecord(kRecordNames, record.data(), 4));
  excel.Show();
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(excel.FileName()));
  EXPECT_EQ(book.CellText(5, 1),
            "Bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "end");
  // The long value is cut to the cell limit, not refused.
  EXPECT_EQ(book.CellText(5, 4).size(), 32767u);
  PublishForIndependentCheck(excel.FileName(), kMendedTextsCheckFile);
}

// The scan visits the cells that exist; a template that uses the sheet's last cell is filled
// without walking the whole sheet, and no record row can push that cell off the sheet.
TEST_F(TExcelTest, TemplateUsingTheLastCellIsScannedByItsCells) {
  // The template holds a placeholder in the sheet's last cell, at row 1048576 and column 16384.
  TExcel excel(EditedTemplate("FarTemplate.xlsx", {{1048576, 16384, "[$QUOREXCEL:Far]"}}));
  ASSERT_TRUE(excel.IsReady());
  // AddRecord must refuse, since inserting a record row would push the last cell off the sheet.
  EXPECT_FALSE(excel.AddRecord(kRecordNames, kRecords[0].data(), 4));
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(SetOneValueAndShow(excel, "[$QUOREXCEL:Far]", "far")));
  EXPECT_EQ(book.CellText(1048576, 16384), "far");
  EXPECT_EQ(book.CellText(5, 1), "") << "no record was added, and no placeholder is shown";
}

TEST_F(TExcelTest, OnlyTheFirstCellOfADuplicatedPlaceholderGetsTheValue) {
  // A template with the same single placeholder in B2 and B3.
  TExcel excel(EditedTemplate("DuplicateTemplate.xlsx",
                              {{2, 2, "[$QUOREXCEL:Dup]"}, {3, 2, "again [$QUOREXCEL:Dup]"}}));
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(SetOneValueAndShow(excel, "[$QUOREXCEL:Dup]", "v")));
  EXPECT_EQ(book.CellText(2, 2), "v");
  // Only the first cell found gets the value; the second keeps its placeholder text.
  EXPECT_EQ(book.CellText(3, 2), "again [$QUOREXCEL:Dup]");
}

// A value is put into its cell once: a placeholder text inside it stays as typed, and the
// cell that holds that placeholder in the template still gets its own value.
TEST_F(TExcelTest, PlaceholderTextsInsideValuesAreWrittenAsTheyAre) {
  // Values that contain placeholder texts of their own and of the other columns; each must be
  // written once as typed, not filled again.
  const std::vector<std::string> record = {"N [$QUORRECORD:Price] [$QUOREXCEL:Operator]",
                                           "3 [$QUORRECORD:Quantity]", "12.5",
                                           "[$QUORRECORD:Remark]"};
  const std::string singles[] = {"[$QUOREXCEL:Title] [$QUOREXCEL:Footer]", "T1",
                                 "[$QUOREXCEL:CompanyName]", "Total"};
  TExcel excel(TestTemplate());
  ASSERT_TRUE(excel.AddRecord(kRecordNames, record.data(), 4));
  ASSERT_TRUE(excel.SetValues(kSingleNames, singles, 4));
  excel.Show();
  Platform::XlsxWorkbook book;
  ASSERT_TRUE(book.Open(excel.FileName()));
  EXPECT_EQ(book.CellText(5, 1), record[0]);
  EXPECT_EQ(book.CellText(5, 2), record[1]);
  EXPECT_EQ(book.CellText(5, 3), "12.5");
  EXPECT_TRUE(book.IsNumber(5, 3));
  EXPECT_EQ(book.CellText(5, 4), record[3]);
  EXPECT_EQ(book.CellText(1, 1), singles[0]);
  EXPECT_EQ(book.CellText(2, 1), "Title: T1");
  EXPECT_EQ(book.CellText(5, 6), singles[2]);
  EXPECT_EQ(book.CellText(8, 1), "Total");
}

TEST_F(TExcelTest, TemplateThatIsNoWorkbookGivesMessage12OnceAndNoFile) {
  Platform::XlsxPackage notAWorkbook;
  notAWorkbook.Set("readme.txt", "hello");
  ASSERT_TRUE(notAWorkbook.Save(m_Dir.File("ZipTemplate.xlsx"), nullptr));
  vtest::WriteFile(m_Dir.File("TextTemplate.xlsx"), "not a zip");
  // An archive that declares an entry size of 2^40 bytes; the export must refuse it as a template,
  // not try to read it.
  vtest::WriteFile(m_Dir.File("HugeTemplate.xlsx"),
                   vtest::ZipDeclaringSize(std::uint64_t{1} << 40));
  // MissingTemplate.xlsx is never created, so it covers the absent file.
  for (const std::string name :
       {"MissingTemplate.xlsx", "ZipTemplate.xlsx", "TextTemplate.xlsx", "HugeTemplate.xlsx"}) {
    SCOPED_TRACE(name);
    m_Messages.clear();
    const size_t filesBefore = FilesInTempFolder();
    TExcel excel(m_Dir.File(name));
    EXPECT_FALSE(excel.IsReady());
    EXPECT_FALSE(excel.AddRecord(kRecordNames, kRecords[0].data(), 4));
    EXPECT_FALSE(excel.SetValues(kSingleNames, kSingleValues, 4));
    excel.Show();
    ASSERT_EQ(m_Messages.size(), 1u);
    // The single message holds the text of message 12, a CRLF and the template's full path.
    EXPECT_NE(m_Messages[0].find(g.GetMessageInfo(12) + "\r\n" + m_Dir.File(name)),
              std::string::npos)
        << m_Messages[0];
    EXPECT_FALSE(g.GetMessageInfo(12).empty());
    EXPECT_EQ(FilesInTempFolder(), filesBefore) << "no copy is left behind";
    EXPECT_TRUE(m_Opened.empty());
  }
}

TEST_F(TExcelTest, SharedStepsRefuseUnknownSelectors) {
  TExcel excel(TestTemplate());
  // Selector values 3 and 0 must be refused; selector 1 with a placeholder that the template lacks
  // still gives true.
  EXPECT_FALSE(excel.ReplaceCellText("[$QUOREXCEL:Title]", "x", 3));
  EXPECT_FALSE(excel.WriteCells(0));
  EXPECT_TRUE(excel.ReplaceCellText("[$QUOREXCEL:Nowhere]", "x", 1));
}

}  // namespace
