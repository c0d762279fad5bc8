/*
 * Reads the texts of the language file held by g, giving empty text while none is loaded, and
 * hands formatted messages to the platform layer.
 */
#include "LanguageText.h"

#include "PlatformText.h"
#include "TGlobal.h"
#include "TLanguageIni.h"

std::string LanguageText(const std::string& key) {
  return g.m_Language ? g.m_Language->GetValue(key) : std::string();
}

std::string LanguageText(const std::string& section, const std::string& name,
                         const std::string& property) {
  return g.m_Language ? g.m_Language->GetValue(section, name, property) : std::string();
}

std::string LanguageMessage(const std::string& key, const std::string& fallback,
                            const std::vector<std::string>& args) {
  // The platform layer fetches key texts through the source TGlobal registers, which calls
  // LanguageText.
  return Platform::Message(key, fallback, args);
}
