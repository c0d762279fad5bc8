/*
 * Builds a print page from an HTML template in three steps. The constructor reads the file and
 * cuts out the row block, AddRecord fills one copy of the row pattern per record into m_Rows, and
 * SetValues fills the page's single placeholders. SaveToFile or GetHtml then puts the rows in at
 * "[$Records]" and returns the bytes. Each step checks the page bound first, and once m_TooLarge
 * is set every later step declines, so a page that grew too large is never written or returned.
 */
#include "printing/THtml.h"

#include <fstream>

#include "RegularFile.h"

namespace {

const std::string kRowBlockOpen = "[$DataTemplate]";
const std::string kRowBlockClose = "[/$DataTemplate]";
const std::string kRecordsMarker = "[$Records]";
const std::string kCellClassMarker = "[$TDCellClass]";
const std::string kEmptyCell = "&nbsp;";

// The file's text up to its first zero byte; empty when it cannot be read.
std::string ReadTemplateText(const std::string& path) {
  std::string bytes;
  Platform::ReadRegularFile(path, THtml::kMaxTemplateBytes, bytes);
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

std::string Substituted(const std::string& value, THtml::TValueKind kind) {
  return kind == THtml::vkMarkup ? value : THtml::EscapeHtml(value);
}

}  // namespace

// The initializer of m_Html reads m_MaxPageBytes, which works because m_MaxPageBytes is declared
// before m_Html in the class; without a template nothing is parsed and every fill call returns
// false.
THtml::THtml(const std::string& templatePath, std::uint64_t maxPageBytes)
    : m_MaxPageBytes(static_cast<size_t>(maxPageBytes)),
      m_Html(ReadTemplateText(templatePath), m_MaxPageBytes) {
  if (!m_Html.Empty()) ParseTemplate();
}

bool THtml::ParseTemplate() {
  m_RowTemplate.clear();
  m_Rows.clear();
  std::string html = m_Html.Text();
  // When either marker is missing the page stays as read with no row pattern: each AddRecord then
  // returns false, and a "[$Records]" in the page is simply removed on completion.
  const size_t open = html.find(kRowBlockOpen);
  const size_t close = html.find(kRowBlockClose);
  if (open == std::string::npos || close == std::string::npos) return false;
  // A closing tag before the opening one leaves no pattern and the page as it was read.
  if (close < open) return true;
  const size_t patternStart = open + kRowBlockOpen.size();
  if (close > patternStart) m_RowTemplate = html.substr(patternStart, close - patternStart);
  // Both markers go with the block: "a[$DataTemplate]<tr>x</tr>[/$DataTemplate]b" leaves the page
  // "ab" and the pattern "<tr>x</tr>"; the cut page becomes a fresh template text.
  html.erase(open, close + kRowBlockClose.size() - open);
  m_Html = TTemplateText(std::move(html), m_MaxPageBytes);
  return true;
}

bool THtml::AddRecord(const std::string names[], std::string values[], int count,
                      unsigned char style, TValueKind kind) {
  if (m_RowTemplate.empty() || m_TooLarge) return false;
  const std::string cellClass = style == 2 ? "RedCellText" : "CellText";
  TTemplateText row(m_RowTemplate, m_MaxPageBytes - m_Rows.size());
  for (int i = 0; i < count; ++i) {
    // "&nbsp;" keeps an empty cell's borders; it is our own markup, never escaped.
    const bool empty = values[i].empty();
    if (empty) values[i] = kEmptyCell;
    row.Replace(names[i], empty ? kEmptyCell : Substituted(values[i], kind));
    // The pattern's class markers take the class once the first value is in; a pattern
    // filled with no values at all keeps them.
    if (i == 0) row.Replace(kCellClassMarker, cellClass);
  }
  // A row may use only the room the rows have left: with a largest page of 100 bytes and 90 bytes
  // of rows, a 9-byte row plus "\r\n" needs 11 of the 10 bytes left, so the list is too large.
  if (row.TooLarge() || row.Size() + 2 > m_MaxPageBytes - m_Rows.size()) {
    m_TooLarge = true;
    return false;
  }
  // Rows join the page only in CompletePage, after the single values; as a value there, their text
  // is not searched by any later Replace.
  m_Rows += row.Text() + "\r\n";
  return true;
}

bool THtml::SetValues(const std::string names[], const std::string values[], int count,
                      TValueKind kind) {
  if (m_Html.Empty() || m_TooLarge) return false;
  for (int i = 0; i < count; ++i) m_Html.Replace(names[i], Substituted(values[i], kind));
  // A failed Replace leaves the text too large and changes nothing after it; copying the flag here
  // stops AddRecord and completion as well.
  m_TooLarge = m_Html.TooLarge();
  return !m_TooLarge;
}

void THtml::CompletePage() {
  if (m_TooLarge) return;
  // Once "[$Records]" is replaced it no longer stands in the template's own text, so a second
  // completion (GetHtml after SaveToFile) changes nothing.
  m_Html.Replace(kRecordsMarker, m_Rows);
  m_TooLarge = m_Html.TooLarge();
}

bool THtml::SaveToFile(const std::string& path) {
  if (m_Html.Empty()) return false;
  CompletePage();
  if (m_TooLarge) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string page = m_Html.Text();
  out.write(page.data(), static_cast<std::streamsize>(page.size()));
  out.close();
  // The stream's state after close also reports a failed write or flush, not only a failed open.
  return static_cast<bool>(out);
}

std::string THtml::GetHtml() {
  if (m_Html.Empty()) return {};
  CompletePage();
  if (m_TooLarge) return {};
  return m_Html.Text();
}

// Works byte by byte: the bytes of UTF-8 characters beyond ASCII are all 0x80 or more and pass
// unchanged; "a<b" gives "a&lt;b".
std::string THtml::EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}
