/*
 * Checks the Platform::XlsxReference helpers that move cell references when a row is inserted, and
 * the conversion between A1-style addresses and row and column numbers. ShiftFormula is given the
 * sheet's name and whether the formula lives on that sheet. An unqualified reference moves only
 * when onSheet is true, and a reference qualified with the sheet's name moves either way.
 */
#include <gtest/gtest.h>

#include "XlsxReference.h"

namespace {

using namespace Platform::XlsxReference;

// Every case inserts a row at row 5 of "Sheet1".
TEST(XlsxReferenceTest, FormulaReferencesFollowTheirRows) {
  struct Case {
    const char* formula;
    bool onSheet;
    const char* expected;
  };
  // References already in the last row, 1048576, stay where they are. Quoted text, function names
  // containing digits and numbers with exponents are not treated as references.
  const Case cases[] = {
      {"A4+A5+$B$6", true, "A4+A6+$B$7"},
      {"SUM(B4:B6)", true, "SUM(B4:B7)"},
      {"SUM(B5:B6)", true, "SUM(B6:B7)"},
      {"SUM(5:7)+SUM(A:A)", true, "SUM(6:8)+SUM(A:A)"},
      {"\"A5 & B9\"&A5", true, "\"A5 & B9\"&A6"},
      {"LOG10(100)+ATAN2(1,1)", true, "LOG10(100)+ATAN2(1,1)"},
      {"Other!A5+A5", true, "Other!A5+A6"},
      {"Sheet1!A5+'Sheet1'!B9+A5", false, "Sheet1!A6+'Sheet1'!B10+A5"},
      {"'It''s'!A5", true, "'It''s'!A5"},
      {"Sheet1!$A$1:$F$8", false, "Sheet1!$A$1:$F$9"},
      {"A1*1.5E+3", true, "A1*1.5E+3"},
      {"SUM(B5:B1048576)+XFD1048576", true, "SUM(B6:B1048576)+XFD1048576"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftFormula(c.formula, "Sheet1", c.onSheet, 5), c.expected) << c.formula;
}

TEST(XlsxReferenceTest, RangesGrowWhenTheInsertedRowIsInside) {
  // D5:E5 starts at the inserted row, so it moves down whole. A3:B9 spans the row, so only its end
  // moves. A1:C4 lies above and stays.
  EXPECT_EQ(ShiftRangeList("A1:C4 D5:E5 A3:B9", 5), "A1:C4 D6:E6 A3:B10");
  EXPECT_EQ(ShiftRange("not a range", 5), "not a range");
}

TEST(XlsxReferenceTest, CellAddressesRoundTrip) {
  // Columns 26 and 27, and 702 and 703, are where addresses go from one letter to two and from two
  // to three. 16384 is the last column.
  for (const int column : {1, 26, 27, 702, 703, 16384})
    EXPECT_EQ(ParseCell(FormatCell(7, column))->column, column) << column;
  EXPECT_EQ(ParseCell("$XFD$1048576")->row, 1048576);
  for (const char* outside : {"XFE1", "A0", "A1048577", "AAAA1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1",
                              "A-1", "A2147483648", "A99999999999999999999", "1", "A", ""})
    EXPECT_FALSE(ParseCell(outside)) << outside;
}

}  // namespace
