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

}  // namespace Platform
