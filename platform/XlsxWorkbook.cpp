#include "XlsxWorkbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "TextEncoding.h"

namespace Platform {

namespace {

using XlsxReference::CellRange;
using XlsxReference::kMaxColumn;
using XlsxReference::kMaxRow;
using XlsxReference::ParseCell;

// The most characters a cell holds, counted in UTF-16 units as the spreadsheet program
// counts them.
constexpr size_t kMaxCellCharacters = 32767;

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool ParsePart(const XlsxPackage& package, const std::string& name, pugi::xml_document& doc) {
  const std::string* bytes = package.Find(name);
  return bytes && doc.load_buffer(bytes->data(), bytes->size(), kParseFlags, pugi::encoding_utf8);
}

// Collects pugixml's output in pieces and joins them once at their full size. Growing one
// string instead copies it again at every doubling, each time into freshly mapped memory,
// which for a sheet of many megabytes costs more than writing it.
class PieceWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    m_Pieces.emplace_back(static_cast<const char*>(data), size);
    m_Size += size;
  }
  std::string Joined() const {
    std::string text;
    text.reserve(m_Size);
    for (const std::string& piece : m_Pieces) text += piece;
    return text;
  }

 private:
  std::vector<std::string> m_Pieces;
  size_t m_Size = 0;
};

std::string Serialize(const pugi::xml_document& doc) {
  PieceWriter writer;
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.Joined();
}

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"
std::string RelationshipsPart(const std::string& part) {
  const size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// A relationship target as a part name: absolute ("/xl/x.xml") or relative to the folder
// of the part that refers to it, ".." allowed.
std::string ResolveTarget(const std::string& fromPart, const std::string& target) {
  if (target.starts_with('/')) return target.substr(1);
  std::vector<std::string> segments;
  std::istringstream folder(fromPart.substr(0, fromPart.rfind('/') + 1) + target);
  for (std::string segment; std::getline(folder, segment, '/');) {
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
  }
  std::string name;
  for (const std::string& segment : segments) name += (name.empty() ? "" : "/") + segment;
  return name;
}

pugi::xml_node FindRelationship(const pugi::xml_document& rels, const char* attribute,
                                const std::string& value, bool typeSuffix = false) {
  for (pugi::xml_node rel : rels.child("Relationships").children("Relationship")) {
    const std::string actual = rel.attribute(attribute).value();
    if (typeSuffix ? actual.ends_with(value) : actual == value) return rel;
  }
  return {};
}

// The text of a shared or inline string: its own text, or its runs' texts joined
// (phonetic hints left out).
std::string StringItemText(pugi::xml_node item) {
  std::string text = item.child("t").text().get();
  for (pugi::xml_node run : item.children("r")) text += run.child("t").text().get();
  return text;
}

// The column of a cell address as the file gives it, checked; 0 when it is no address.
int ParsedCellColumn(pugi::xml_node cell) {
  const auto address = ParseCell(cell.attribute("r").value());
  return address ? address->column : 0;
}

// The column of a cell once the sheet is indexed: every address was checked and written
// again by IndexSheet or written by FormatCell, so its leading letters are the column.
// Reading them alone keeps the walks along a row cheap.
int CellColumn(pugi::xml_node cell) {
  int column = 0;
  for (const char* c = cell.attribute("r").value(); *c >= 'A' && *c <= 'Z'; ++c)
    column = column * 26 + (*c - 'A' + 1);
  return column;
}

std::string FormatNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool XmlCarries(char32_t c) {
  return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == '\t' || c == '\n' || c == '\r';
}

// The text as a cell can store it: bytes that are not UTF-8 become U+FFFD, characters XML
// cannot carry are dropped, and the text ends where the next character would pass the
// cell's limit.
std::string CellStorableText(const std::string& text) {
  const std::string replacement = "\xEF\xBF\xBD";
  std::string clean;
  clean.reserve(std::min(text.size(), kMaxCellCharacters * 4));
  size_t units = 0;
  size_t length = 0;
  for (size_t i = 0; i < text.size(); i += length) {
    const std::optional<char32_t> c = DecodeUtf8At(text, i, length);
    if (!c) length = 1;
    if (c && !XmlCarries(*c)) continue;
    units += c && *c > 0xFFFF ? 2 : 1;
    if (units > kMaxCellCharacters) break;
    if (c)
      clean.append(text, i, length);
    else
      clean += replacement;
  }
  return clean;
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

void CopyAttribute(pugi::xml_node from, pugi::xml_node to, const char* name) {
  if (from.attribute(name))
    SetAttribute(to, name, from.attribute(name).value());
  else
    to.remove_attribute(name);
}

// Inserts an element among `parent`'s children after the last of `predecessors` present
// (the schema fixes the order of a part's top elements), or first when none is.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name,
                             std::initializer_list<const char*> predecessors) {
  pugi::xml_node after;
  for (pugi::xml_node child : parent.children())
    for (const char* predecessor : predecessors)
      if (std::string(child.name()) == predecessor) after = child;
  return after ? parent.insert_child_after(name, after) : parent.prepend_child(name);
}

void CollectFormulas(pugi::xml_node sheetData, std::vector<pugi::xml_node>& formulas) {
  for (pugi::xml_node row : sheetData.children("row"))
    for (pugi::xml_node cell : row.children("c"))
      if (pugi::xml_node formula = cell.child("f")) formulas.push_back(formula);
}

// The cached results of the formulas go: they may be stale.
void ClearCachedValues(const std::vector<pugi::xml_node>& formulas) {
  for (pugi::xml_node formula : formulas) {
    pugi::xml_node cell = formula.parent();
    cell.remove_child("v");
    cell.remove_attribute("t");
  }
}

void ShiftFormulaNodes(const std::vector<pugi::xml_node>& formulas, const std::string& sheet,
                       bool onSheet, int insertedRow) {
  for (pugi::xml_node formula : formulas) {
    const std::string text = formula.text().get();
    if (!text.empty())
      formula.text().set(XlsxReference::ShiftFormula(text, sheet, onSheet, insertedRow).c_str());
    if (onSheet && formula.attribute("ref"))
      SetAttribute(formula, "ref",
                   XlsxReference::ShiftRange(formula.attribute("ref").value(), insertedRow));
  }
}

}  // namespace

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::Open(const std::string& path, std::string* error) {
  m_Path = path;
  m_Saveable = true;
  return m_Package.Load(path, error) && Parse(error);
}

bool XlsxWorkbook::OpenBuffer(const std::string& bytes, const std::string& name,
                              std::string* error) {
  m_Path = name;
  m_Saveable = false;
  return m_Package.LoadBuffer(bytes, name, error) && Parse(error);
}

bool XlsxWorkbook::Parse(std::string* error) {
  if (!LoadWorkbookPart(error) || !LoadActiveSheet(error)) return false;
  if (!IndexSheet(error) || !IndexMergedRanges(error)) return false;
  LoadSharedStrings();
  LoadOtherSheets();
  return true;
}

bool XlsxWorkbook::LoadWorkbookPart(std::string* error) {
  pugi::xml_document packageRels;
  if (!ParsePart(m_Package, "_rels/.rels", packageRels)) {
    SetError(error, m_Path + ": not a workbook (no package relationships)");
    return false;
  }
  const pugi::xml_node office = FindRelationship(packageRels, "Type", "/officeDocument", true);
  m_WorkbookPart = ResolveTarget("", office.attribute("Target").value());
  if (!office || !ParsePart(m_Package, m_WorkbookPart, m_Workbook) ||
      !m_Workbook.child("workbook").child("sheets").child("sheet")) {
    SetError(error, m_Path + ": not a workbook (no workbook part with sheets)");
    return false;
  }
  ParsePart(m_Package, RelationshipsPart(m_WorkbookPart), m_WorkbookRels);
  return true;
}

bool XlsxWorkbook::LoadActiveSheet(std::string* error) {
  const pugi::xml_node workbook = m_Workbook.child("workbook");
  const int active =
      workbook.child("bookViews").child("workbookView").attribute("activeTab").as_int();
  pugi::xml_node sheet = workbook.child("sheets").first_child();
  for (int i = 0; i < active && sheet.next_sibling("sheet"); ++i)
    sheet = sheet.next_sibling("sheet");
  m_SheetName = sheet.attribute("name").value();
  const pugi::xml_node rel =
      FindRelationship(m_WorkbookRels, "Id", sheet.attribute("r:id").value());
  m_SheetPart = ResolveTarget(m_WorkbookPart, rel.attribute("Target").value());
  if (!rel || !ParsePart(m_Package, m_SheetPart, m_Sheet) ||
      !m_Sheet.child("worksheet").child("sheetData")) {
    SetError(error, m_Path + ": the active sheet is not a worksheet");
    return false;
  }
  const pugi::xml_node chain = FindRelationship(m_WorkbookRels, "Type", "/calcChain", true);
  if (chain) m_CalcChainPart = ResolveTarget(m_WorkbookPart, chain.attribute("Target").value());
  return true;
}

void XlsxWorkbook::LoadSharedStrings() {
  const pugi::xml_node rel = FindRelationship(m_WorkbookRels, "Type", "/sharedStrings", true);
  pugi::xml_document strings;
  if (!rel || !ParsePart(m_Package, ResolveTarget(m_WorkbookPart, rel.attribute("Target").value()),
                         strings))
    return;
  for (pugi::xml_node item : strings.child("sst").children("si"))
    m_SharedStrings.push_back(StringItemText(item));
}

// Formulas on the other sheets that name this one must follow its rows as well. Only a
// sheet without any qualified reference ("!") is skipped unparsed: the name itself may
// stand escaped in the XML ("R&amp;D") or quoted in the formula ("'Tom''s'").
void XlsxWorkbook::LoadOtherSheets() {
  for (pugi::xml_node rel : m_WorkbookRels.child("Relationships").children("Relationship")) {
    const std::string part = ResolveTarget(m_WorkbookPart, rel.attribute("Target").value());
    const std::string* bytes = m_Package.Find(part);
    if (part == m_SheetPart ||
        !std::string(rel.attribute("Type").value()).ends_with("/worksheet") || !bytes ||
        bytes->find('!') == std::string::npos)
      continue;
    OtherSheet other{part, std::make_unique<pugi::xml_document>(), {}};
    if (!ParsePart(m_Package, part, *other.document)) continue;
    CollectFormulas(other.document->child("worksheet").child("sheetData"), other.formulas);
    m_OtherSheets.push_back(std::move(other));
  }
}

// Rows and cells may leave their address out and mean "the next one"; every row and
// cell gets its address written so later steps can rely on it. A row or cell outside the
// sheet, or a row given twice, makes the sheet unreadable.
bool XlsxWorkbook::IndexSheet(std::string* error) {
  m_Rows.clear();
  m_Formulas.clear();
  m_CellsInOrder = true;
  const pugi::xml_node sheetData = m_Sheet.child("worksheet").child("sheetData");
  int previousRow = 0;
  for (pugi::xml_node row : sheetData.children("row")) {
    const int number = row.attribute("r")
                           ? XlsxReference::ParseRowNumber(row.attribute("r").value()).value_or(0)
                           : previousRow + 1;
    if (number < 1 || number > kMaxRow || m_Rows.contains(number)) {
      SetError(error, m_Path + ": the sheet holds a row outside the sheet or a row twice");
      return false;
    }
    SetAttribute(row, "r", std::to_string(number));
    int previousColumn = 0;
    for (pugi::xml_node cell : row.children("c")) {
      const int column = cell.attribute("r") ? ParsedCellColumn(cell) : previousColumn + 1;
      if (column < 1 || column > kMaxColumn) {
        SetError(error, m_Path + ": the sheet holds a cell outside the sheet");
        return false;
      }
      if (column <= previousColumn) m_CellsInOrder = false;
      SetAttribute(cell, "r", XlsxReference::FormatCell(number, column));
      previousColumn = column;
    }
    m_Rows[number] = row;
    previousRow = number;
  }
  CollectFormulas(sheetData, m_Formulas);
  return true;
}

bool XlsxWorkbook::IndexMergedRanges(std::string* error) {
  m_MergedRanges.clear();
  for (pugi::xml_node merge :
       m_Sheet.child("worksheet").child("mergeCells").children("mergeCell")) {
    const auto range = XlsxReference::ParseRange(merge.attribute("ref").value());
    if (!range) {
      SetError(error, m_Path + ": the sheet holds a merged range outside the sheet");
      return false;
    }
    m_MergedRanges.emplace(range->last.row, merge);
  }
  return true;
}

XlsxWorkbook::Range XlsxWorkbook::UsedRange() const {
  Range range;
  bool any = false;
  for (const auto& [number, row] : m_Rows) {
    for (pugi::xml_node cell : row.children("c")) {
      const int column = CellColumn(cell);
      if (!any) range = {number, column, number, column};
      range.firstRow = std::min(range.firstRow, number);
      range.lastRow = std::max(range.lastRow, number);
      range.firstColumn = std::min(range.firstColumn, column);
      range.lastColumn = std::max(range.lastColumn, column);
      any = true;
    }
  }
  return range;
}

pugi::xml_node XlsxWorkbook::RowNode(int row) const {
  const auto found = m_Rows.find(row);
  return found == m_Rows.end() ? pugi::xml_node() : found->second;
}

pugi::xml_node XlsxWorkbook::CellNode(int row, int column) const {
  for (pugi::xml_node cell : RowNode(row).children("c"))
    if (CellColumn(cell) == column) return cell;
  return {};
}

pugi::xml_node XlsxWorkbook::GetOrCreateRow(int row) {
  if (pugi::xml_node existing = RowNode(row)) return existing;
  pugi::xml_node sheetData = m_Sheet.child("worksheet").child("sheetData");
  const auto next = m_Rows.upper_bound(row);
  pugi::xml_node node = next == m_Rows.end() ? sheetData.append_child("row")
                                             : sheetData.insert_child_before("row", next->second);
  SetAttribute(node, "r", std::to_string(row));
  m_Rows[row] = node;
  return node;
}

pugi::xml_node XlsxWorkbook::GetOrCreateCell(int row, int column) {
  pugi::xml_node rowNode = GetOrCreateRow(row);
  // Rows are mostly filled from left to right: on a sheet whose cells stand in order, a
  // cell right of the last one is appended without reading the addresses of the others.
  const pugi::xml_node last = rowNode.last_child();
  if (m_CellsInOrder && std::string_view(last.name()) == "c" && CellColumn(last) < column) {
    pugi::xml_node cell = rowNode.append_child("c");
    SetAttribute(cell, "r", XlsxReference::FormatCell(row, column));
    return cell;
  }
  // A file may give a row's cells out of order: the cell is looked for along the whole row
  // before a new one goes in front of the first cell right of it.
  if (pugi::xml_node existing = CellNode(row, column)) return existing;
  pugi::xml_node before;
  for (pugi::xml_node cell : rowNode.children("c")) {
    if (CellColumn(cell) > column) {
      before = cell;
      break;
    }
  }
  pugi::xml_node cell =
      before ? rowNode.insert_child_before("c", before) : rowNode.append_child("c");
  SetAttribute(cell, "r", XlsxReference::FormatCell(row, column));
  return cell;
}

// The cell with its value and formula removed and its format kept.
pugi::xml_node XlsxWorkbook::ClearedCell(int row, int column) {
  pugi::xml_node cell = GetOrCreateCell(row, column);
  if (pugi::xml_node formula = cell.child("f")) std::erase(m_Formulas, formula);
  while (cell.first_child()) cell.remove_child(cell.first_child());
  cell.remove_attribute("t");
  m_Changed = true;
  return cell;
}

std::string XlsxWorkbook::CellText(int row, int column) const {
  return NodeText(CellNode(row, column));
}

void XlsxWorkbook::VisitCells(const CellVisitor& visit) const {
  std::vector<std::pair<int, pugi::xml_node>> cells;
  for (const auto& [number, row] : m_Rows) {
    cells.clear();
    for (pugi::xml_node cell : row.children("c")) cells.emplace_back(CellColumn(cell), cell);
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int previousColumn = 0;
    for (const auto& [column, cell] : cells) {
      // Of two cells with one address, CellText reads the first.
      if (column != previousColumn) visit(number, column, NodeText(cell));
      previousColumn = column;
    }
  }
}

std::string XlsxWorkbook::NodeText(pugi::xml_node cell) const {
  const std::string formula = cell.child("f").text().get();
  if (!formula.empty()) return "=" + formula;
  const std::string type = cell.attribute("t").value();
  const pugi::xml_text value = cell.child("v").text();
  if (type == "s") {
    const size_t index = value.as_uint();
    return index < m_SharedStrings.size() ? m_SharedStrings[index] : std::string();
  }
  if (type == "inlineStr") return StringItemText(cell.child("is"));
  if (type == "b") return value.as_int() ? "TRUE" : "FALSE";
  return value.get();
}

void XlsxWorkbook::SetNumber(int row, int column, double value) {
  if (!std::isfinite(value)) {
    SetText(row, column, FormatNumber(value));
    return;
  }
  ClearedCell(row, column).append_child("v").text().set(FormatNumber(value).c_str());
}

void XlsxWorkbook::SetText(int row, int column, const std::string& text) {
  pugi::xml_node cell = ClearedCell(row, column);
  const std::string clean = CellStorableText(text);
  if (clean.empty()) return;
  SetAttribute(cell, "t", "inlineStr");
  pugi::xml_node t = cell.append_child("is").append_child("t");
  t.append_attribute("xml:space") = "preserve";
  t.text().set(clean.c_str());
}

bool XlsxWorkbook::InsertRow(int row) {
  if (row < 1 || row > kMaxRow || LastUsedRow() == kMaxRow) return false;
  DropCalculationChain();
  ShiftRows(row);
  ShiftMergedRanges(row);
  const pugi::xml_node worksheet = m_Sheet.child("worksheet");
  if (pugi::xml_node dimension = worksheet.child("dimension"))
    SetAttribute(dimension, "ref",
                 XlsxReference::ShiftRange(dimension.attribute("ref").value(), row));
  ShiftFormulas(row);
  m_Changed = true;
  return true;
}

// The last row that holds a row element or a merged range; 0 on an empty sheet.
int XlsxWorkbook::LastUsedRow() const {
  const int lastRow = m_Rows.empty() ? 0 : m_Rows.rbegin()->first;
  const int lastMerged = m_MergedRanges.empty() ? 0 : m_MergedRanges.rbegin()->first;
  return std::max(lastRow, lastMerged);
}

void XlsxWorkbook::ShiftMergedRanges(int insertedRow) {
  const auto first = m_MergedRanges.lower_bound(insertedRow);
  std::vector<std::pair<int, pugi::xml_node>> moving(first, m_MergedRanges.end());
  m_MergedRanges.erase(first, m_MergedRanges.end());
  for (auto& [lastRow, merge] : moving) {
    SetAttribute(merge, "ref",
                 XlsxReference::ShiftRange(merge.attribute("ref").value(), insertedRow));
    m_MergedRanges.emplace(XlsxReference::ShiftedRow(lastRow, insertedRow), merge);
  }
}

void XlsxWorkbook::ShiftRows(int insertedRow) {
  std::vector<std::pair<int, pugi::xml_node>> moving(m_Rows.lower_bound(insertedRow), m_Rows.end());
  m_Rows.erase(m_Rows.lower_bound(insertedRow), m_Rows.end());
  for (auto& [number, node] : moving) {
    SetAttribute(node, "r", std::to_string(number + 1));
    for (pugi::xml_node cell : node.children("c"))
      SetAttribute(cell, "r", XlsxReference::FormatCell(number + 1, CellColumn(cell)));
    m_Rows[number + 1] = node;
  }
}

void XlsxWorkbook::ShiftFormulas(int insertedRow) {
  ShiftFormulaNodes(m_Formulas, m_SheetName, true, insertedRow);
  for (const OtherSheet& other : m_OtherSheets)
    ShiftFormulaNodes(other.formulas, m_SheetName, false, insertedRow);
  for (pugi::xml_node name : m_Workbook.child("workbook").child("definedNames").children()) {
    const std::string text = name.text().get();
    name.text().set(XlsxReference::ShiftFormula(text, m_SheetName, false, insertedRow).c_str());
  }
}

// The chain lists formula cells by address; after rows moved it would point at the wrong
// cells, and the spreadsheet program rebuilds it when it is missing.
void XlsxWorkbook::DropCalculationChain() {
  if (m_CalcChainPart.empty()) return;
  m_Package.Remove(m_CalcChainPart);
  if (pugi::xml_node rel = FindRelationship(m_WorkbookRels, "Type", "/calcChain", true))
    rel.parent().remove_child(rel);
  pugi::xml_document types;
  if (ParsePart(m_Package, "[Content_Types].xml", types)) {
    pugi::xml_node root = types.child("Types");
    const std::string partName = "/" + m_CalcChainPart;
    for (pugi::xml_node entry : root.children("Override")) {
      if (entry.attribute("PartName").value() == partName) {
        root.remove_child(entry);
        break;
      }
    }
    m_Package.Set("[Content_Types].xml", Serialize(types));
  }
  m_Package.Set(RelationshipsPart(m_WorkbookPart), Serialize(m_WorkbookRels));
  m_CalcChainPart.clear();
}

void XlsxWorkbook::CopyRowFormats(int fromRow, int toRow) {
  const pugi::xml_node source = RowNode(fromRow);
  pugi::xml_node target = GetOrCreateRow(toRow);
  for (const char* name : {"s", "customFormat", "ht", "customHeight"})
    CopyAttribute(source, target, name);
  for (pugi::xml_node cell : target.children("c")) cell.remove_attribute("s");
  for (pugi::xml_node cell : source.children("c"))
    CopyAttribute(cell, GetOrCreateCell(toRow, CellColumn(cell)), "s");
  std::vector<CellRange> copies;
  const auto [first, end] = m_MergedRanges.equal_range(fromRow);
  for (auto it = first; it != end; ++it) {
    const auto range = XlsxReference::ParseRange(it->second.attribute("ref").value());
    if (range && range->first.row == fromRow)
      copies.push_back({{toRow, range->first.column}, {toRow, range->last.column}});
  }
  for (const CellRange& range : copies) AddMergedRange(range);
  m_Changed = true;
}

void XlsxWorkbook::AddMergedRange(const CellRange& range) {
  const std::string ref = XlsxReference::FormatCell(range.first.row, range.first.column) + ":" +
                          XlsxReference::FormatCell(range.last.row, range.last.column);
  pugi::xml_node worksheet = m_Sheet.child("worksheet");
  pugi::xml_node merges = worksheet.child("mergeCells");
  if (!merges)
    merges = InsertInOrder(
        worksheet, "mergeCells",
        {"sheetData", "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
         "autoFilter", "sortState", "dataConsolidate", "customSheetViews"});
  const auto [first, end] = m_MergedRanges.equal_range(range.last.row);
  for (auto it = first; it != end; ++it)
    if (it->second.attribute("ref").value() == ref) return;
  pugi::xml_node merge = merges.append_child("mergeCell");
  merge.append_attribute("ref") = ref.c_str();
  m_MergedRanges.emplace(range.last.row, merge);
  SetAttribute(merges, "count", std::to_string(m_MergedRanges.size()));
}

bool XlsxWorkbook::IsNumber(int row, int column) const {
  const pugi::xml_node cell = CellNode(row, column);
  const std::string type = cell.attribute("t").value();
  return cell.child("v") && !cell.child("f") && (type.empty() || type == "n");
}

std::string XlsxWorkbook::CellFormula(int row, int column) const {
  return CellNode(row, column).child("f").text().get();
}

int XlsxWorkbook::CellStyle(int row, int column) const {
  return CellNode(row, column).attribute("s").as_int();
}

std::string XlsxWorkbook::RowHeight(int row) const { return RowNode(row).attribute("ht").value(); }

std::vector<std::string> XlsxWorkbook::MergedRanges() const {
  std::vector<std::string> ranges;
  for (pugi::xml_node merge : m_Sheet.child("worksheet").child("mergeCells").children("mergeCell"))
    ranges.push_back(merge.attribute("ref").value());
  return ranges;
}

std::string XlsxWorkbook::DefinedName(const std::string& name) const {
  for (pugi::xml_node defined : m_Workbook.child("workbook").child("definedNames").children())
    if (defined.attribute("name").value() == name) return defined.text().get();
  return {};
}

// Cached formula results are stale once values were written or rows moved: they are
// dropped and the workbook asks to be recalculated in full when it is opened. That covers
// the other sheets that may refer to this one, since some readers do not recalculate on
// opening and show cached results as they stand.
void XlsxWorkbook::PrepareRecalculation() {
  ClearCachedValues(m_Formulas);
  for (const OtherSheet& other : m_OtherSheets) ClearCachedValues(other.formulas);
  pugi::xml_node workbook = m_Workbook.child("workbook");
  pugi::xml_node calc = workbook.child("calcPr");
  if (!calc)
    calc = InsertInOrder(
        workbook, "calcPr",
        {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
         "functionGroups", "externalReferences", "definedNames"});
  SetAttribute(calc, "fullCalcOnLoad", "1");
}

bool XlsxWorkbook::Save(std::string* error) {
  if (!m_Saveable) {
    SetError(error, m_Path + ": a workbook read from memory has no file to be saved to");
    return false;
  }
  if (m_Changed) PrepareRecalculation();
  m_Package.Set(m_SheetPart, Serialize(m_Sheet));
  m_Package.Set(m_WorkbookPart, Serialize(m_Workbook));
  for (const OtherSheet& other : m_OtherSheets)
    m_Package.Set(other.part, Serialize(*other.document));
  return m_Package.Save(m_Path, error);
}

}  // namespace Platform
