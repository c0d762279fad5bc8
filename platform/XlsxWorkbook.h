#pragma once

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "XlsxPackage.h"

namespace Platform {

// An .xlsx workbook opened for filling in: the cells of its active sheet are read and
// written, rows inserted and formatted like other rows, and the result saved in place.
// Rows and columns are 1-based.
class XlsxWorkbook {
 public:
  struct Range {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
  };

  XlsxWorkbook();
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // False, with the reason in `error`, when the file is not a readable workbook.
  bool Open(const std::string& path, std::string* error = nullptr);
  // Writes the workbook back to the file it was opened from, atomically.
  bool Save(std::string* error = nullptr);

  const std::string& SheetName() const { return m_SheetName; }
  // The rectangle of the cells present on the sheet; A1 alone for an empty sheet.
  Range UsedRange() const;
  // What the cell shows as typed: its text, its number, "=" + its formula; empty when
  // the cell is missing.
  std::string CellText(int row, int column) const;

  // A new empty row at `row`: every later row moves down with its cells, and merged
  // ranges, the dimension, formulas, defined names and print areas follow them. The
  // calculation chain is dropped and the workbook recalculates when it is next opened.
  void InsertRow(int row);
  // Gives row `toRow` the cell formats, the height and the one-row merged ranges of row
  // `fromRow`; values stay as they are.
  void CopyRowFormats(int fromRow, int toRow);
  void SetNumber(int row, int column, double value);
  // Stores the text as a string; control characters other than tab, line feed and carriage
  // return are removed (XML cannot carry them). An empty text leaves the cell empty with its
  // format.
  void SetText(int row, int column, const std::string& text);

  bool IsNumber(int row, int column) const;
  std::string CellFormula(int row, int column) const;
  // The cell's format index; 0 when the cell is missing or has the default format.
  int CellStyle(int row, int column) const;
  // The row height as stored; empty when the row has the default height.
  std::string RowHeight(int row) const;
  std::vector<std::string> MergedRanges() const;
  // The text of a defined name (a print area, for example); empty when missing.
  std::string DefinedName(const std::string& name) const;
  bool HasPart(const std::string& name) const { return m_Package.Find(name) != nullptr; }

 private:
  struct OtherSheet {
    std::string part;
    std::unique_ptr<pugi::xml_document> document;
    std::vector<pugi::xml_node> formulas;
  };

  bool LoadWorkbookPart(std::string* error);
  bool LoadActiveSheet(std::string* error);
  void LoadSharedStrings();
  void LoadOtherSheets();
  void IndexSheet();
  pugi::xml_node CellNode(int row, int column) const;
  pugi::xml_node RowNode(int row) const;
  pugi::xml_node GetOrCreateRow(int row);
  pugi::xml_node GetOrCreateCell(int row, int column);
  pugi::xml_node ClearedCell(int row, int column);
  void ShiftRows(int insertedRow);
  void ShiftFormulas(int insertedRow);
  void AddMergedRange(const std::string& range);
  void DropCalculationChain();
  void PrepareRecalculation();

  std::string m_Path;
  XlsxPackage m_Package;
  std::string m_WorkbookPart;
  std::string m_SheetPart;
  std::string m_SheetName;
  std::string m_CalcChainPart;
  pugi::xml_document m_Workbook;
  pugi::xml_document m_WorkbookRels;
  pugi::xml_document m_Sheet;
  std::vector<OtherSheet> m_OtherSheets;
  std::vector<std::string> m_SharedStrings;
  std::map<int, pugi::xml_node> m_Rows;
  // The formula elements of the sheet, kept so inserting a row does not walk every cell.
  std::vector<pugi::xml_node> m_Formulas;
  bool m_Changed = false;
};

}  // namespace Platform
