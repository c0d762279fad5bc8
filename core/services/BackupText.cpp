#include "BackupText.h"

#include "LanguageText.h"

namespace QUOR {

std::string BackupText(const std::string& key, std::initializer_list<std::string> details) {
  std::string text = LanguageText(key);
  auto detail = details.begin();
  if (text.empty()) {
    text = key;
    for (; detail != details.end(); ++detail) text += " (" + *detail + ")";
    return text;
  }
  // Replaced from left to right, and never inside a detail already put in.
  for (size_t at = text.find("%s"); at != std::string::npos && detail != details.end();
       at = text.find("%s", at)) {
    text.replace(at, 2, *detail);
    at += detail->size();
    ++detail;
  }
  return text;
}

}  // namespace QUOR
