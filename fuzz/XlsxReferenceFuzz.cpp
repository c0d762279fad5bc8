// Fuzz target: cell references, ranges and formulas of a workbook, as the row insertion
// reads and rewrites them.
#include <cstdint>
#include <string>

#include "XlsxReference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace Ref = Platform::XlsxReference;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto cell = Ref::ParseCell(text)) {
    // A cell that was read is written so that it reads back the same.
    const auto again = Ref::ParseCell(Ref::FormatCell(cell->row, cell->column));
    if (!again || again->row != cell->row || again->column != cell->column) __builtin_trap();
  }
  for (const int row : {1, 2, 1000}) {
    Ref::ShiftRange(text, row);
    Ref::ShiftRangeList(text, row);
    Ref::ShiftFormula(text, "Sheet1", true, row);
    Ref::ShiftFormula(text, "My Sheet", false, row);
  }
  return 0;
}
