#pragma once

#include <string>

// The text of a [Resource] key of the language file the program has loaded; the empty
// text while none is loaded, so the model also works without the windows' start-up.
std::string LanguageText(const std::string& key);
