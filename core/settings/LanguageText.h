#pragma once

#include <string>
#include <vector>

// The text of a [Resource] key of the language file the program has loaded; the empty
// text while none is loaded, so the models and tools also work without the windows' start-up.
std::string LanguageText(const std::string& key);
// The text of a property of a control in a window's own section of the language file;
// empty while none is loaded.
std::string LanguageText(const std::string& section, const std::string& name,
                         const std::string& property);
// The text of a [Resource] key with "%1", "%2", ... filled from `args`. While no language
// file gives the key (none loaded yet, or it cannot be read) `fallback`, with the same
// marks, says what happened instead.
std::string LanguageMessage(const std::string& key, const std::string& fallback,
                            const std::vector<std::string>& args = {});
