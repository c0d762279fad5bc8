/*
 * Fills an HTML template. The constructor reads the page, and the block between [$DataTemplate]
 * and [/$DataTemplate] is cut out to become the row pattern. AddRecord appends filled copies of
 * that pattern to m_Rows, and SetValues replaces placeholders in the rest of the page. SaveToFile
 * or GetHtml then puts the rows in place of [$Records]. That marker is gone after the first
 * completion, so rows added later never appear.
 */
#include "THtml.h"

#include <fstream>
#include <iterator>

#include "TextUtil.h"

using QUOR::TextUtil::ReplaceAll;

namespace {

const std::string kRowBlockOpen = "[$DataTemplate]";
const std::string kRowBlockClose = "[/$DataTemplate]";
const std::string kRecordsMarker = "[$Records]";
const std::string kCellClassMarker = "[$TDCellClass]";
const std::string kEmptyCell = "&nbsp;";

// The file's text up to its first zero byte; empty when it cannot be read.
std::string ReadTemplateText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

std::string Substituted(const std::string& value, THtml::TValueKind kind) {
  return kind == THtml::vkMarkup ? value : THtml::EscapeHtml(value);
}

}  // namespace

THtml::THtml(const std::string& templatePath) {
  m_Html = ReadTemplateText(templatePath);
  if (!m_Html.empty()) ParseTemplate();
}

// Missing tags return false and keep the page whole, with no pattern, so AddRecord refuses rows.
// For example, "a[$DataTemplate]<tr>[/$DataTemplate]b" gives the pattern "<tr>" and the page "ab".
bool THtml::ParseTemplate() {
  m_RowTemplate.clear();
  m_Rows.clear();
  const size_t open = m_Html.find(kRowBlockOpen);
  const size_t close = m_Html.find(kRowBlockClose);
  if (open == std::string::npos || close == std::string::npos) return false;
  // A closing tag before the opening one leaves no pattern and the page as it was read.
  if (close < open) return true;
  const size_t patternStart = open + kRowBlockOpen.size();
  if (close > patternStart) m_RowTemplate = m_Html.substr(patternStart, close - patternStart);
  m_Html.erase(open, close + kRowBlockClose.size() - open);
  return true;
}

// Style 2 gives cells the class RedCellText and any other style gives CellText. When count is 0,
// the class marker stays in the row.
bool THtml::AddRecord(const std::string names[], std::string values[], int count,
                      unsigned char style, TValueKind kind) {
  if (m_RowTemplate.empty()) return false;
  const std::string cellClass = style == 2 ? "RedCellText" : "CellText";
  std::string row = m_RowTemplate;
  for (int i = 0; i < count; ++i) {
    // "&nbsp;" keeps an empty cell's borders; it is our own markup, never escaped.
    const bool empty = values[i].empty();
    // The caller's array is changed in place, so the caller sees "&nbsp;" in place of each empty
    // value.
    if (empty) values[i] = kEmptyCell;
    row = ReplaceAll(row, names[i], empty ? kEmptyCell : Substituted(values[i], kind));
    row = ReplaceAll(row, kCellClassMarker, cellClass);
  }
  m_Rows += row + "\r\n";
  return true;
}

// Only the page is changed here; the rows stay separate until CompletePage, so row placeholders
// are never filled by this call.
bool THtml::SetValues(const std::string names[], const std::string values[], int count,
                      TValueKind kind) {
  if (m_Html.empty()) return false;
  for (int i = 0; i < count; ++i)
    m_Html = ReplaceAll(m_Html, names[i], Substituted(values[i], kind));
  return true;
}

void THtml::CompletePage() { m_Html = ReplaceAll(m_Html, kRecordsMarker, m_Rows); }

bool THtml::SaveToFile(const std::string& path) {
  if (m_Html.empty()) return false;
  CompletePage();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(m_Html.data(), static_cast<std::streamsize>(m_Html.size()));
  out.close();
  // The result is false when the file cannot be opened or the write or close fails.
  return static_cast<bool>(out);
}

std::string THtml::GetHtml() {
  if (m_Html.empty()) return {};
  CompletePage();
  return m_Html;
}

// Escapes the five characters that can break markup or attributes, so "a<b" becomes "a&lt;b".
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
