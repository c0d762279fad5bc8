#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "XlsxWorkbook.h"
#include "printing/TTemplateText.h"

// One placeholder cell of the sheet.
struct EXCEL_CELL {
  int column = 0;
  // Moves as rows are inserted above it.
  int row = 0;
  // The cell's content as found in the template.
  std::string name;
  // The content to be written, placeholders replaced; values put in are not searched for
  // placeholders again.
  TTemplateText text;
};

// Fills a copy of an .xlsx template: single-value cells ("[$QUOREXCEL:" + name + "]") get one
// value each, the record row ("[$QUORRECORD:" + name + "]" cells) is repeated once per record
// above the template row. The filled copy stays in the temporary folder and is handed to
// the desktop's spreadsheet program by Show.
class TExcel {
 public:
  // A workbook template is a few hundred kilobytes; a larger file is not taken as one.
  static constexpr std::uint64_t kMaxTemplateBytes = 64u << 20;

  // Opens a saved workbook for the user, false when no program opens it (none could be
  // started, or the desktop's opener failed); replaceable so tests launch nothing.
  using TOpener = std::function<bool(const std::string& path)>;

  // The copy is filled at copyPath; without one, in the temporary folder under the
  // template's stem and the current time. Only a regular file of at most kMaxTemplateBytes
  // is taken as the template; the error box of any template that cannot be opened names
  // the file and the reason.
  explicit TExcel(const std::string& templatePath, const std::string& copyPath = {});

  // False, adding nothing, when the template has no record cells or the sheet has no room
  // for another row.
  bool AddRecord(const std::string names[], const std::string values[], int count);
  bool SetValues(const std::string names[], const std::string values[], int count);
  // Saves the workbook and opens it; a notice (message 12) says where it was saved when no
  // program opens it. Exports close their progress window first, so that the notice is
  // never under it.
  void Show();
  // Selector 1: the single cells; 2: the cells of the record being added.
  bool ReplaceCellText(const std::string& name, const std::string& value, int selector);
  bool WriteCells(int selector);

  bool IsReady() const { return m_Ready; }
  // The copy being filled.
  const std::string& FileName() const { return m_FileName; }

  // Sets how Show opens the workbook and returns the opener used so far.
  static TOpener SetOpener(TOpener opener);

 private:
  bool OpenCopy(const std::string& templatePath, std::string& error);
  bool FillCopy(const std::string& templatePath, std::string& error);
  void Scan();
  std::vector<EXCEL_CELL>* CellList(int selector);
  void WriteCell(int row, int column, const std::string& text);

  Platform::XlsxWorkbook m_Book;
  std::string m_FileName;
  bool m_Ready = false;
  int m_RowCount = 0;
  int m_ColumnCount = 0;
  int m_RecordRow = 65535;
  std::vector<EXCEL_CELL> m_SingleCells;
  std::vector<EXCEL_CELL> m_RecordCells;
  std::vector<EXCEL_CELL> m_WorkCells;
};
