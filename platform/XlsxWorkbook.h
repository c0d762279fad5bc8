#pragma once

#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "XlsxPackage.h"
#include "XlsxReference.h"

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

  // What a visit over the sheet's cells receives for each cell: its address and CellText.
  using CellVisitor = std::function<void(int row, int column, const std::string& text)>;

  // False, with the reason in `error`, when the file is not a readable workbook: not a
  // package, too large (XlsxPackage::kMaxUnpackedBytes), no sheet, or a row, cell or
  // merged range addressed outside the sheet.
  bool Open(const std::string& path, std::string* error = nullptr);
  // The same for a workbook file held in memory; `error` names it `name`. Such a workbook
  // has no file to be saved to.
  bool OpenBuffer(const std::string& bytes, const std::string& name, std::string* error = nullptr);
  // Writes the workbook back to the file it was opened from, atomically.
  bool Save(std::string* error = nullptr);

  const std::string& SheetName() const { return m_SheetName; }
  // The rectangle of the cells present on the sheet; A1 alone for an empty sheet.
  Range UsedRange() const;
  // What the cell shows as typed: its text, its number, "=" + its formula; empty when
  // the cell is missing.
  std::string CellText(int row, int column) const;
  // Visits the cells present on the sheet, row by row from the top and left to right within
  // a row; a sheet's empty area costs nothing.
  void VisitCells(const CellVisitor& visit) const;

  // A new empty row at `row`: every later row moves down with its cells, and merged
  // ranges, the dimension, formulas, defined names and print areas follow them. The
  // calculation chain is dropped and the workbook recalculates when it is next opened.
  // False, changing nothing, when `row` is not on the sheet or when a row or merged range
  // already reaches the sheet's last row (it would be pushed off the sheet).
  bool InsertRow(int row);
  // Gives row `toRow` the cell formats, the height and the one-row merged ranges of row
  // `fromRow`; values stay as they are.
  void CopyRowFormats(int fromRow, int toRow);
  void SetNumber(int row, int column, double value);
  // Stores the text as a string, mended into what the format carries: bytes that are not
  // UTF-8 become U+FFFD; characters XML cannot carry (control characters other than tab,
  // line feed and carriage return, U+FFFE, U+FFFF) are removed; the text is cut after the
  // cell's limit of 32,767 characters. An empty text leaves the cell empty with its format.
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

  bool Parse(std::string* error);
  bool LoadWorkbookPart(std::string* error);
  bool LoadActiveSheet(std::string* error);
  void LoadSharedStrings();
  void LoadOtherSheets();
  bool IndexSheet(std::string* error);
  bool IndexMergedRanges(std::string* error);
  std::string NodeText(pugi::xml_node cell) const;
  int LastUsedRow() const;
  pugi::xml_node CellNode(int row, int column) const;
  pugi::xml_node RowNode(int row) const;
  pugi::xml_node GetOrCreateRow(int row);
  pugi::xml_node GetOrCreateCell(int row, int column);
  pugi::xml_node ClearedCell(int row, int column);
  void ShiftRows(int insertedRow);
  void ShiftFormulas(int insertedRow);
  void ShiftMergedRanges(int insertedRow);
  void AddMergedRange(const XlsxReference::CellRange& range);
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
  // The merged ranges by their last row: inserting a row touches only the ranges at or
  // below it, so the ranges of the records filled in above a template row cost nothing.
  std::multimap<int, pugi::xml_node> m_MergedRanges;
  // Every row's cells stand left to right, each address once, as the format requires;
  // cells added keep them so.
  bool m_CellsInOrder = true;
  bool m_Changed = false;
  bool m_Saveable = true;
};

}  // namespace Platform
