/*
 * Parses and formats A1-style cell addresses, and shifts row numbers in references when a row is
 * inserted into a sheet. ShiftRange, ShiftRangeList and ShiftFormula all come down to
 * ShiftReferenceAt. It reads a cell, a cell range or a row range at one position and writes it
 * back through ShiftEnd and ShiftedRow. ShiftFormula walks a formula token by token, copying
 * strings, names and other sheets' references as they stand.
 */
#include "XlsxReference.h"

#include <cctype>
#include <sstream>

namespace Platform::XlsxReference {

namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
// Characters that may continue a name, a function or a reference in a formula.
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$'; }

// Sheet names compare without regard to ASCII letter case, so "sheet1" matches "Sheet1".
bool SameSheet(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A row number with an optional "$" in front: "12", "$12".
std::optional<int> ParseRow(const std::string& text) {
  return ParseRowNumber(text.starts_with('$') ? text.substr(1) : text);
}

// The text of a row part ("$12" or "12") with its number shifted; "$" kept.
std::string ShiftRowText(const std::string& text, int insertedRow) {
  const bool absolute = text.starts_with('$');
  const int row = *ParseRow(text);
  return (absolute ? "$" : "") + std::to_string(ShiftedRow(row, insertedRow));
}

// One end of a reference: a cell ("$B$5") or a whole row ("$5"); empty when it is neither.
std::string ShiftEnd(const std::string& end, int insertedRow) {
  if (ParseRow(end)) return ShiftRowText(end, insertedRow);
  if (!ParseCell(end)) return {};
  // For "$B$5" the first digit is at 3, and the '$' before it moves the cut to 2. So "$B" is kept,
  // and "$5" becomes "$6" when row 5 is inserted.
  size_t digits = end.find_first_of("0123456789");
  if (end[digits - 1] == '$') --digits;
  return end.substr(0, digits) + ShiftRowText(end.substr(digits), insertedRow);
}

size_t SkipQuoted(const std::string& text, size_t start, char quote) {
  size_t i = start + 1;
  while (i < text.size()) {
    // A doubled quote stands for one quote inside the text. The result is the index past the
    // closing quote, or the text's end when no quote closes it.
    if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

std::string Unquote(const std::string& quoted) {
  std::string name;
  // Drops the outer quotes and halves doubled ones: 'It''s' gives It's.
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    name += quoted[i];
    if (quoted[i] == '\'') ++i;
  }
  return name;
}

size_t NameEnd(const std::string& text, size_t start) {
  size_t i = start;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  return i;
}

// Reads a reference at `start` ("B5", "B5:C7", "5:7"); returns its end and writes its
// shifted text, or returns `start` when no reference stands there.
size_t ShiftReferenceAt(const std::string& formula, size_t start, bool onSheet, int insertedRow,
                        std::string& out) {
  const size_t firstEnd = NameEnd(formula, start);
  const std::string first = formula.substr(start, firstEnd - start);
  const bool isCell = ParseCell(first).has_value();
  size_t end = firstEnd;
  std::string second;
  if (firstEnd < formula.size() && formula[firstEnd] == ':') {
    const size_t secondEnd = NameEnd(formula, firstEnd + 1);
    second = formula.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    // A row range needs both ends to be bare rows, and a cell range needs both ends to be cells.
    // Otherwise only the first part is taken, and the colon is left for the caller.
    const bool rows = ParseRow(first) && ParseRow(second);
    if (rows || (isCell && ParseCell(second)))
      end = secondEnd;
    else
      second.clear();
  }
  if (end == firstEnd && !isCell) return start;
  // A name that reads as a cell but is followed by '(' is a function, such as LOG10( (column LOG,
  // row 10).
  if (end < formula.size() && formula[end] == '(') return start;
  if (!onSheet) {
    out += formula.substr(start, end - start);
  } else {
    out += ShiftEnd(first, insertedRow);
    if (!second.empty()) out += ":" + ShiftEnd(second, insertedRow);
  }
  return end;
}

}  // namespace

std::optional<CellAddress> ParseCell(const std::string& reference) {
  size_t i = reference.starts_with('$') ? 1 : 0;
  int column = 0;
  size_t letters = 0;
  for (; i < reference.size() && IsLetter(reference[i]); ++i, ++letters) {
    // Refused at the fourth letter, before the number can grow past what an int holds.
    if (letters == 3) return std::nullopt;
    // Letters count in base 26 with A as 1: XFD gives 24*676 + 6*26 + 4 = 16384.
    column = column * 26 + (std::toupper(static_cast<unsigned char>(reference[i])) - 'A' + 1);
  }
  if (letters == 0 || column > kMaxColumn) return std::nullopt;
  const auto row = ParseRow(reference.substr(i));
  if (!row) return std::nullopt;
  return CellAddress{*row, column};
}

std::optional<int> ParseRowNumber(const std::string& text) {
  // Seven digits hold every row of the sheet, and cannot overflow.
  if (text.empty() || text.size() > 7) return std::nullopt;
  int row = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    row = row * 10 + (c - '0');
  }
  // Leading zeros are accepted ("007" is 7); zero itself is not a row.
  if (row < 1 || row > kMaxRow) return std::nullopt;
  return row;
}

std::optional<CellRange> ParseRange(const std::string& range) {
  const size_t colon = range.find(':');
  const auto first = ParseCell(range.substr(0, colon));
  // Without a colon, the single cell is both ends; the two ends are not put in order.
  const auto last = colon == std::string::npos ? first : ParseCell(range.substr(colon + 1));
  if (!first || !last) return std::nullopt;
  return CellRange{*first, *last};
}

std::string ColumnName(int column) {
  std::string name;
  // Bijective base 26: 28 gives (27 % 26) = 'B', then (27 / 26) = 1 gives 'A', so the name is
  // "AB"; zero or less gives the empty name.
  for (; column > 0; column = (column - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

std::string FormatCell(int row, int column) { return ColumnName(column) + std::to_string(row); }

int ShiftedRow(int row, int insertedRow) {
  // With insertedRow 5, row 4 stays, row 5 becomes 6, and row kMaxRow stays where it is.
  return row >= insertedRow && row < kMaxRow ? row + 1 : row;
}

std::string ShiftRange(const std::string& range, int insertedRow) {
  std::string out;
  // The whole text must be one reference; "A1 " or "A1,B2" come back unchanged.
  if (ShiftReferenceAt(range, 0, true, insertedRow, out) != range.size()) return range;
  return out;
}

std::string ShiftRangeList(const std::string& ranges, int insertedRow) {
  std::istringstream in(ranges);
  std::string range;
  std::string out;
  while (in >> range) out += (out.empty() ? "" : " ") + ShiftRange(range, insertedRow);
  return out;
}

std::string ShiftFormula(const std::string& formula, const std::string& sheetName,
                         bool unqualifiedOnSheet, int insertedRow) {
  std::string out;
  size_t i = 0;
  while (i < formula.size()) {
    const char c = formula[i];
    if (c == '"') {
      const size_t end = SkipQuoted(formula, i, '"');
      out += formula.substr(i, end - i);
      i = end;
      continue;
    }
    // Only the start of a run of name characters can begin a reference, so the "5" in "Sheet5" is
    // never read on its own.
    const bool tokenStart = i == 0 || !IsNameChar(formula[i - 1]);
    if (!tokenStart || !(c == '\'' || IsNameChar(c))) {
      out += c;
      ++i;
      continue;
    }
    // An optional sheet qualifier ("Sheet1!" or "'My sheet'!") before a reference.
    size_t refStart = i;
    bool onSheet = unqualifiedOnSheet;
    const size_t nameEnd = c == '\'' ? SkipQuoted(formula, i, '\'') : NameEnd(formula, i);
    if (nameEnd < formula.size() && formula[nameEnd] == '!') {
      const std::string qualifier = formula.substr(i, nameEnd - i);
      onSheet = SameSheet(c == '\'' ? Unquote(qualifier) : qualifier, sheetName);
      // The qualifier is copied unchanged. Only the reference after it is rewritten, and only when
      // the qualifier names this sheet.
      out += formula.substr(i, nameEnd + 1 - i);
      refStart = nameEnd + 1;
    } else if (c == '\'') {
      out += formula.substr(i, nameEnd - i);
      i = nameEnd;
      continue;
    }
    const size_t refEnd = ShiftReferenceAt(formula, refStart, onSheet, insertedRow, out);
    if (refEnd == refStart) {
      // Not a reference: a function, a name or a number, copied as it stands.
      const size_t end = NameEnd(formula, refStart);
      out += formula.substr(refStart, end - refStart);
      i = end;
      continue;
    }
    i = refEnd;
  }
  return out;
}

}  // namespace Platform::XlsxReference
