#pragma once

#include <optional>
#include <string>

namespace Platform::XlsxReference {

// The sheet's size: rows 1 to kMaxRow, columns A (1) to XFD (kMaxColumn).
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

// A cell address: 1-based row and column.
struct CellAddress {
  int row = 0;
  int column = 0;
};

// A rectangle of cells from its top left to its bottom right cell.
struct CellRange {
  CellAddress first;
  CellAddress last;
};

// "B12" -> {12, 2}; "$B$12" too. Nothing else, and nothing outside the sheet.
std::optional<CellAddress> ParseCell(const std::string& reference);
// "12" -> 12; nothing but digits, and only the sheet's rows.
std::optional<int> ParseRowNumber(const std::string& text);
// "A1:C7" or a single cell "B5"; nullopt for anything else.
std::optional<CellRange> ParseRange(const std::string& range);
// {12, 2} -> "B12".
std::string FormatCell(int row, int column);
std::string ColumnName(int column);

// Where rows move when a row is inserted: every row from `insertedRow` on moves one down,
// except the sheet's last row, which has nowhere to go: a range that reaches the bottom
// of the sheet keeps reaching it. (The workbook refuses an insertion that would push a
// used row off the sheet.)
int ShiftedRow(int row, int insertedRow);

// A cell or range ("B5", "A1:C7", "$A$1:$F$8") with its rows shifted; a range that
// spans the inserted row grows by one. Texts that are not references come back unchanged.
std::string ShiftRange(const std::string& range, int insertedRow);
// A list of ranges separated by blanks (the form of merged-cell and sqref attributes).
std::string ShiftRangeList(const std::string& ranges, int insertedRow);

// The references of a formula that point at sheet `sheetName` with their rows shifted.
// Unqualified references count as that sheet's when `unqualifiedOnSheet` is true (formulas
// on the sheet itself), and are left alone otherwise (formulas on other sheets, defined
// names). String literals, function names and other sheets' references are kept.
std::string ShiftFormula(const std::string& formula, const std::string& sheetName,
                         bool unqualifiedOnSheet, int insertedRow);

}  // namespace Platform::XlsxReference
