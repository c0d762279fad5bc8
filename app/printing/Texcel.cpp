#include "printing/Texcel.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "DesktopOpen.h"
#include "Exceptions.h"
#include "RegularFile.h"
#include "TGlobal.h"
#include "printing/ExportNotice.h"
#include "printing/PrintOutput.h"

namespace {

const std::string kSingleMarker = "[$QUOREXCEL:";
const std::string kRecordMarker = "[$QUORRECORD:";
// Digits a double holds exactly; longer digit strings (bar codes, account numbers) stay text.
constexpr size_t kMaxNumberDigits = 15;

TExcel::TOpener& Opener() {
  static TExcel::TOpener opener = [](const std::string& path) {
    return Platform::OpenWithDesktop(path);
  };
  return opener;
}

// "GoodsListTemplate.xlsx" -> "GoodsList", "DocumentTemplate_In.xlsx" -> "Document".
std::string CopyStem(const std::string& templatePath) {
  std::string stem = templatePath.substr(templatePath.find_last_of('/') + 1);
  stem = stem.substr(0, stem.find("Template"));
  return stem.substr(0, stem.find('.'));
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "_%Y%m%d%H%M%S", &local);
  return text;
}

// A plain decimal ("12", "-3.50") becomes a number, as the spreadsheet program would read
// it when typed; codes with leading zeros, longer digit strings and everything else
// (including texts that start with "=") stay text.
std::optional<double> AsNumber(const std::string& text) {
  const size_t start = text.starts_with('-') ? 1 : 0;
  const size_t point = text.find('.');
  const std::string whole = text.substr(start, point == std::string::npos ? point : point - start);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (whole.empty() || !digits(whole) || !digits(fraction) ||
      (point != std::string::npos && fraction.empty()) ||
      (whole.size() > 1 && whole.front() == '0') ||
      whole.size() + fraction.size() > kMaxNumberDigits)
    return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The reason of an error text that begins with the name of a file.
std::string ReasonAfter(const std::string& error, const std::string& file) {
  const std::string prefix = file + ": ";
  return error.starts_with(prefix) ? error.substr(prefix.size()) : error;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

TExcel::TOpener TExcel::SetOpener(TOpener opener) {
  TOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

TExcel::TExcel(const std::string& templatePath, const std::string& copyPath) {
  if (copyPath.empty() && !g.EnsureTempFolder()) return;
  m_FileName =
      copyPath.empty() ? g.m_TempFolder + CopyStem(templatePath) + TimeStamp() + ".xlsx" : copyPath;
  std::string error;
  if (!OpenCopy(templatePath, error)) {
    g.ShowException(QUOR::Exception(g.GetMessageInfo(12) + "\r\n" + error));
    return;
  }
  const Platform::XlsxWorkbook::Range used = m_Book.UsedRange();
  m_RowCount = used.lastRow - used.firstRow + 1;
  m_ColumnCount = used.lastColumn - used.firstColumn + 1;
  Scan();
  m_Ready = true;
}

// The template is read whole, as a regular file only, and written out as the copy. A copy
// that failed or is no workbook is removed again (with the file that took its name), so a
// failed export leaves nothing behind.
bool TExcel::OpenCopy(const std::string& templatePath, std::string& error) {
  if (FillCopy(templatePath, error)) return true;
  std::error_code ignored;
  std::filesystem::remove(m_FileName, ignored);
  return false;
}

bool TExcel::FillCopy(const std::string& templatePath, std::string& error) {
  std::string bytes;
  switch (Platform::ReadRegularFile(templatePath, kMaxTemplateBytes, bytes, &error)) {
    case Platform::TFileRead::kMissing:
      error = templatePath + ": no such file";
      return false;
    case Platform::TFileRead::kRefused:
      return false;
    case Platform::TFileRead::kRead:
      break;
  }
  if (!WriteFile(m_FileName, bytes)) {
    error = m_FileName + ": the copy of the template cannot be written";
    return false;
  }
  std::string openError;
  if (m_Book.Open(m_FileName, &openError)) return true;
  // The copy is a file of ours; the user knows the template.
  error = templatePath + ": " + ReasonAfter(openError, m_FileName);
  return false;
}

// The scan covers the rectangle from A1 as large as the used range, wherever the used range
// starts, and visits only the cells that exist in it.
void TExcel::Scan() {
  m_Book.VisitCells([this](int r, int c, const std::string& content) {
    if (r > m_RowCount || c > m_ColumnCount) return;
    if (content.find(kSingleMarker) != std::string::npos) {
      m_SingleCells.push_back({c, r, content, TTemplateText(content)});
    } else if (content.find(kRecordMarker) != std::string::npos) {
      m_RecordCells.push_back({c, r, content, TTemplateText(content)});
      m_RecordRow = r;
    }
  });
}

bool TExcel::AddRecord(const std::string names[], const std::string values[], int count) {
  if (!m_Ready || m_RecordCells.empty()) return false;
  const int row = m_RecordCells.front().row;
  // A sheet whose last row is used has no room for another record.
  if (!m_Book.InsertRow(row)) return false;
  m_Book.CopyRowFormats(row + 1, row);
  m_WorkCells = m_RecordCells;
  for (EXCEL_CELL& cell : m_WorkCells) cell.row = row;
  for (int i = 0; i < count; ++i) ReplaceCellText(names[i], values[i], 2);
  WriteCells(2);
  for (EXCEL_CELL& cell : m_SingleCells)
    if (cell.row > m_RecordRow) ++cell.row;
  return true;
}

bool TExcel::SetValues(const std::string names[], const std::string values[], int count) {
  if (!m_Ready) return false;
  for (int i = 0; i < count; ++i) ReplaceCellText(names[i], values[i], 1);
  WriteCells(1);
  return true;
}

std::vector<EXCEL_CELL>* TExcel::CellList(int selector) {
  if (selector == 1) return &m_SingleCells;
  if (selector == 2) return &m_WorkCells;
  return nullptr;
}

bool TExcel::ReplaceCellText(const std::string& name, const std::string& value, int selector) {
  std::vector<EXCEL_CELL>* cells = CellList(selector);
  if (!cells) return false;
  for (EXCEL_CELL& cell : *cells) {
    if (cell.text.Replace(name, value) > 0) break;
  }
  return true;
}

bool TExcel::WriteCells(int selector) {
  std::vector<EXCEL_CELL>* cells = CellList(selector);
  if (!cells) return false;
  if (selector == 2)
    for (EXCEL_CELL& cell : m_RecordCells) ++cell.row;
  for (EXCEL_CELL& cell : *cells) {
    WriteCell(cell.row, cell.column, cell.text.Text());
    if (selector != 2) continue;
    ++cell.row;
    WriteCell(cell.row, cell.column, "");
  }
  return true;
}

void TExcel::WriteCell(int row, int column, const std::string& text) {
  if (const auto number = AsNumber(text))
    m_Book.SetNumber(row, column, *number);
  else
    m_Book.SetText(row, column, text);
}

void TExcel::Show() {
  if (!m_Ready) return;
  // The record row is the template's own: once records were added it is blank already, and
  // without any it would show its placeholders to the user.
  for (const EXCEL_CELL& cell : m_RecordCells) WriteCell(cell.row, cell.column, "");
  std::string error;
  if (!m_Book.Save(&error)) {
    g.ShowException(QUOR::Exception(error));
    return;
  }
  // Without a program to open it the workbook stays where it was saved: the user is told
  // where that is, as a notice, not as an error of the program.
  if (!Opener()(m_FileName)) TExportNotice::Show(12, Described("Export_SavedAt", m_FileName));
}
