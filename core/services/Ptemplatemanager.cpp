/*
 * Finds the document templates in the program's Templates/ folder. GetTemplates turns a direction
 * and a kind into a file name prefix and extension, and lists the regular files whose names carry
 * both. It sorts those names, keeps at most kMaxTemplates of them, and gives each one its display
 * name from DisplayNameOf.
 */
#include "Ptemplatemanager.h"

#include <algorithm>
#include <filesystem>

#include "TGlobal.h"
#include "TextUtil.h"

namespace QUOR {
namespace {

const char* PrefixOf(TTEMPLATE direction) {
  switch (direction) {
    case TT_IN:
      return "DocumentTemplate_In";
    case TT_OUT:
      return "DocumentTemplate_Out";
  }
  return nullptr;
}

// Our workbook layer reads Office Open XML workbooks only.
const char* ExtensionOf(TTEMPLATE_KIND kind) {
  switch (kind) {
    case TK_HTM:
      return ".htm";
    case TK_XLS:
      return ".xlsx";
  }
  return nullptr;
}

// prefix + anything + extension, without regard to letter case.
bool Matches(const std::string& fileName, const std::string& prefix, const std::string& extension) {
  const std::string name = TextUtil::LowerAscii(fileName);
  // The length test keeps the prefix and the extension from sharing characters: with
  // "DocumentTemplate_In" and ".htm" a name needs at least 23 characters.
  return name.size() >= prefix.size() + extension.size() &&
         name.starts_with(TextUtil::LowerAscii(prefix)) &&
         name.ends_with(TextUtil::LowerAscii(extension));
}

std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& prefix,
                                       const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error from the listing, or from a file's type check, ends the loop and returns the names
  // gathered so far; a missing folder gives none.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && Matches(name, prefix, extension)) names.push_back(name);
  }
  // The sort is by byte order, so upper case comes before lower case. It runs before GetTemplates
  // cuts the list, so the templates kept are the first ones by name.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string PTemplate::DisplayNameOf(const std::string& fileName) {
  // "DocumentTemplate_In_Invoice.htm" gives "Invoice" and "DocumentTemplate_Out.xlsx" gives "Out".
  // When the first dot comes before the last underscore, as in "a.b_c", the result is empty.
  const size_t underscore = fileName.rfind('_');
  const size_t dot = fileName.find('.');
  const size_t start = underscore == std::string::npos ? 0 : underscore + 1;
  if (dot == std::string::npos) return fileName.substr(start);
  return dot > start ? fileName.substr(start, dot - start) : std::string();
}

std::vector<PTemplate> PTemplate::GetTemplates(TTEMPLATE direction, TTEMPLATE_KIND kind) {
  std::vector<PTemplate> templates;
  const char* prefix = PrefixOf(direction);
  const char* extension = ExtensionOf(kind);
  // A direction or kind outside the switches gives a null text, and the result is an empty list
  // with no folder search.
  if (!prefix || !extension) return templates;
  std::vector<std::string> names = MatchingFiles(g.m_AppPath + "Templates/", prefix, extension);
  if (names.size() > kMaxTemplates) names.resize(kMaxTemplates);
  for (const std::string& name : names) {
    PTemplate t;
    t.FileName = name;
    t.DisplayName = DisplayNameOf(name);
    t.Direction = direction;
    t.Kind = kind;
    templates.push_back(t);
  }
  return templates;
}

}  // namespace QUOR
