#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TIniConfiguration.h"

namespace QUOR {

// The language file: [Info] identifies it, [Resource] holds the texts by key (the message
// table among them), and one section per window holds its captions and hints. "[_]" in a
// value stands for a blank and "[^p]" for a line break.
class TLanguageIni : public TIniConfiguration {
 public:
  explicit TLanguageIni(const std::string& path);
  ~TLanguageIni() override;

  // [Resource] key, with "[_]" and "[^p]" replaced.
  std::string GetValue(const std::string& key) const;
  // section / name + "." + property, with "[_]" replaced ("[^p]" stays).
  std::string GetValue(const std::string& section, const std::string& name,
                       const std::string& property) const;
  // Language and Version both present.
  bool Valid() const;

  // The valid language files ("QNLanguage_*.ini") of the program folder, sorted by name;
  // empty when there are none or more than 255 candidates.
  static std::vector<std::unique_ptr<TLanguageIni>> GetValidLanguages();
  static std::vector<std::unique_ptr<TLanguageIni>> GetValidLanguages(const std::string& folder);

  std::string Language;
  std::string Translator;
  std::string Version;
  std::string FileName;
  std::string Font;
};

}  // namespace QUOR
