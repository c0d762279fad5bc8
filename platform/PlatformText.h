#pragma once

#include <string>
#include <vector>

namespace Platform {

// Where the messages of this layer and of the layers above take their wording: the
// program's language file, which the core names as the source when it loads. The source
// gives the text of a key, or the empty text when it has none.
using TextSource = std::string (*)(const std::string& key);
void SetTextSource(TextSource source);

// The wording of `key` with "%1", "%2", ... filled from `args` in one pass. While the
// source gives no wording (no language file loaded yet, or one that cannot be read),
// `fallback`, with the same marks, still says what happened.
std::string Message(const std::string& key, const std::string& fallback,
                    const std::vector<std::string>& args = {});

// A reason as the user reads it: the language file's words for it, with the words of the
// system or a library after them as detail; those words alone while there is no wording.
std::string Reason(const std::string& key, const std::string& words);

// The reason of a failed call of the system (an errno value), in the words of `Reason`;
// `words` are the detail when given (a library's own account of it), else the system's.
std::string SystemReason(int errnum, const std::string& words = {});

}  // namespace Platform
