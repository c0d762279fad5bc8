#pragma once

#include <cstdint>
#include <string>

#include "printing/TTemplateText.h"

// Turns an HTML template file into a finished page by plain text substitution: one row
// pattern ("[$DataTemplate]" ... "[/$DataTemplate]") repeated per record at "[$Records]",
// and single values anywhere in the page. Templates and pages are UTF-8 bytes, copied as
// they stand apart from the substituted values. Placeholders and markers are looked for in
// the template's own text only: a value, once in the row or the page, is never scanned
// again.
class THtml {
 public:
  // A print template is a page of a few kilobytes; a larger file is not taken as one.
  static constexpr std::uint64_t kMaxTemplateBytes = 16u << 20;
  // The largest page a template may make, far above any real print: a template that
  // repeats its markers would otherwise build a page of gigabytes and exhaust the memory.
  static constexpr std::uint64_t kMaxPageBytes = 256u << 20;

  // How a value is substituted. Values typed by users (names, remarks, addresses) are
  // text and are HTML-escaped, so they can neither break the page nor run as markup in the
  // preview; markup that a writer built itself (an embedded document table) is passed as
  // markup and substituted unchanged.
  enum TValueKind : unsigned char { vkText, vkMarkup };

  // Reads the template only when it is a regular file of at most kMaxTemplateBytes; any
  // other (a folder, a pipe, a device) leaves the object empty, as a missing file does.
  // The page and its rows may grow to `maxPageBytes`.
  explicit THtml(const std::string& templatePath, std::uint64_t maxPageBytes = kMaxPageBytes);

  // Cuts the row block out of the template as read; the constructor calls it.
  bool ParseTemplate();
  // Appends one row. An empty value is set to "&nbsp;" in the caller's array itself. Style
  // 2 gives the row's cells the class "RedCellText", every other style "CellText". False,
  // with nothing added, when the rows would grow beyond the largest page.
  bool AddRecord(const std::string names[], std::string values[], int count, unsigned char style,
                 TValueKind kind = vkText);
  // Substitutes single values into the page; an empty value just removes its placeholder.
  bool SetValues(const std::string names[], const std::string values[], int count,
                 TValueKind kind = vkText);
  // Completes the page (rows at "[$Records]") and writes its bytes to the file; false, with
  // no file written, when the page is too large.
  bool SaveToFile(const std::string& path);
  // Completes the page and returns it; empty when the template could not be read or the
  // page is too large.
  std::string GetHtml();
  // False when the template could not be read: nothing can be filled or written.
  bool HasTemplate() const { return !m_Html.Empty(); }
  // The page or its rows would have grown beyond the largest page: from then on nothing is
  // added, and no page is made.
  bool TooLarge() const { return m_TooLarge; }

  // "<", ">", "&", '"' and "'" as character references.
  static std::string EscapeHtml(const std::string& text);

 private:
  void CompletePage();

  size_t m_MaxPageBytes;
  TTemplateText m_Html;
  std::string m_RowTemplate;
  std::string m_Rows;
  bool m_TooLarge = false;
};
