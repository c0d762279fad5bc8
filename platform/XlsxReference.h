#pragma once

#include <optional>
#include <string>

namespace Platform::XlsxReference {

// A cell address: 1-based row and column.
struct CellAddress {
  int row = 0;
  int column = 0;
};

// "B12" -> {12, 2}; "$B$12" too. Nothing else.
std::optional<CellAddress> ParseCell(const std::string& reference);
// {12, 2} -> "B12".
std::string FormatCell(int row, int column);
std::string ColumnName(int column);

// Where rows move when a row is inserted: every row from `insertedRow` on moves one down.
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
