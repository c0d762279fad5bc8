#pragma once

#include <string>

// The text of a [Resource] key of the language file the program has loaded; the empty
// text while none is loaded, so the models and tools also work without the windows' start-up.
std::string LanguageText(const std::string& key);
// The text of a property of a control in a window's own section of the language file;
// empty while none is loaded.
std::string LanguageText(const std::string& section, const std::string& name,
                         const std::string& property);
