/*
 * Reads the loaded language file's value for a key; otherwise empty.
 */
#include "domain/LanguageText.h"

#include "TGlobal.h"
#include "TLanguageIni.h"

std::string LanguageText(const std::string& key) {
  return g.m_Language ? g.m_Language->GetValue(key) : std::string();
}
