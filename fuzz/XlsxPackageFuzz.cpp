// Fuzz target: the workbook package. The bytes are opened as an .xlsx workbook and read,
// changed and saved the way the Excel template engine does.
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "XlsxPackage.h"
#include "XlsxWorkbook.h"

namespace {

void ReadCells(const Platform::XlsxWorkbook& book) {
  book.UsedRange();
  book.VisitCells([&book](int row, int column, const std::string&) {
    book.IsNumber(row, column);
    book.CellFormula(row, column);
    book.CellStyle(row, column);
    book.RowHeight(row);
  });
  book.MergedRanges();
  book.DefinedName("_xlnm.Print_Area");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  Platform::XlsxPackage package;
  if (package.LoadBuffer(bytes, "input.xlsx", &error)) {
    const std::string saved = FuzzInputFile::Path("saved.xlsx");
    if (!saved.empty()) package.Save(saved, &error);
  }

  Platform::XlsxWorkbook book;
  if (!book.OpenBuffer(bytes, "input.xlsx", &error)) return 0;
  ReadCells(book);
  const int row = book.UsedRange().firstRow;
  if (book.InsertRow(row)) book.CopyRowFormats(row + 1, row);
  book.SetText(row, 1, "<a & \"b\">");
  book.SetNumber(row, 2, 12.5);
  ReadCells(book);
  return 0;
}
