// Fuzz target: the workbook package. The bytes are opened as an .xlsx file and read,
// changed and saved the way the Excel template engine does.
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "XlsxPackage.h"
#include "XlsxWorkbook.h"

namespace {

// Cells read from the corner of the used range; walking the whole range is the template
// engine's business, not the package's.
constexpr int kCorner = 16;

void ReadCorner(const Platform::XlsxWorkbook& book) {
  const Platform::XlsxWorkbook::Range used = book.UsedRange();
  for (int r = used.firstRow; r <= used.lastRow && r < used.firstRow + kCorner; ++r) {
    book.RowHeight(r);
    for (int c = used.firstColumn; c <= used.lastColumn && c < used.firstColumn + kCorner; ++c) {
      book.CellText(r, c);
      book.IsNumber(r, c);
      book.CellFormula(r, c);
      book.CellStyle(r, c);
    }
  }
  book.MergedRanges();
  book.DefinedName("_xlnm.Print_Area");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzInputFile::Write(data, size, "input.xlsx");
  if (path.empty()) return 0;
  std::string error;
  Platform::XlsxPackage package;
  if (package.Load(path, &error)) package.Names();

  Platform::XlsxWorkbook book;
  if (!book.Open(path, &error)) return 0;
  ReadCorner(book);
  const int row = book.UsedRange().firstRow;
  book.InsertRow(row);
  book.CopyRowFormats(row + 1, row);
  book.SetText(row, 1, "<a & \"b\">");
  book.SetNumber(row, 2, 12.5);
  ReadCorner(book);
  book.Save(&error);
  return 0;
}
