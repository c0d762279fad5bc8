/*
 * Loads a language file through TIniConfiguration and copies its [Info] identity into fields at
 * construction. Stored texts are turned into display text by expanding the "[_]" and "[^p]"
 * markers. GetValidLanguages scans a folder for matching file names, sorts them, opens each one
 * and keeps only those whose Language and Version are set. Its no-argument form scans the folder
 * held in g.m_AppPath.
 */
#include "TLanguageIni.h"

#include <algorithm>
#include <filesystem>

#include "TGlobal.h"
#include "TextUtil.h"

namespace QUOR {
namespace {

bool MatchesLanguagePattern(const std::string& name) {
  // "QNLanguage_*.ini", letter case ignored, so "qnlanguage_en.INI" counts too.
  const std::string prefix = "qnlanguage_";
  const std::string suffix = ".ini";
  const std::string lower = TextUtil::LowerAscii(name);
  // The size check comes first so the suffix compare never starts before the string;
  // "qnlanguage_.ini", 15 characters, is the shortest name that matches.
  return lower.size() >= prefix.size() + suffix.size() &&
         lower.compare(0, prefix.size(), prefix) == 0 &&
         lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TLanguageIni::TLanguageIni(const std::string& path) : TIniConfiguration(path) {
  Language = GetStringValue("Info", "Language");
  Translator = GetStringValue("Info", "Translator");
  Version = GetStringValue("Info", "Version");
  Font = GetStringValue("Info", "Font");
  // Only the last path part is kept, so "/opt/app/QNLanguage_en.ini" gives "QNLanguage_en.ini".
  FileName = std::filesystem::path(path).filename().string();
}

TLanguageIni::~TLanguageIni() = default;

std::string TLanguageIni::GetValue(const std::string& key) const {
  std::string text = GetStringValue("Resource", key);
  text = TextUtil::ReplaceAll(text, "[_]", " ");
  return TextUtil::ReplaceAll(text, "[^p]", "\r\n");
}

std::string TLanguageIni::GetValue(const std::string& section, const std::string& name,
                                   const std::string& property) const {
  return TextUtil::ReplaceAll(GetStringValue(section, name + "." + property), "[_]", " ");
}

bool TLanguageIni::Valid() const { return !Language.empty() && !Version.empty(); }

std::vector<std::unique_ptr<TLanguageIni>> TLanguageIni::GetValidLanguages() {
  return GetValidLanguages(g.m_AppPath);
}

std::vector<std::unique_ptr<TLanguageIni>> TLanguageIni::GetValidLanguages(
    const std::string& folder) {
  std::vector<std::unique_ptr<TLanguageIni>> result;
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened yields the end iterator with ec set, so the list comes back
  // empty instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (!MatchesLanguagePattern(name)) continue;
    // Reaching 255 names discards all of them: result is still empty at this point.
    if (names.size() == 255) return result;  // more candidates than the list may hold
    names.push_back(name);
  }
  // Sorting fixes the list order, which directory iteration leaves unspecified.
  std::sort(names.begin(), names.end());
  std::string base = folder;
  // The slash is added only when missing, so "app" and "app/" both give "app/QNLanguage_en.ini".
  if (!base.empty() && base.back() != '/') base += '/';
  for (const auto& name : names) {
    auto language = std::make_unique<TLanguageIni>(base + name);
    if (language->Valid()) result.push_back(std::move(language));
  }
  return result;
}

}  // namespace QUOR
