#pragma once

#include <string>
#include <vector>

namespace QUOR::TextUtil {

// Every occurrence of `from` replaced by `to` (case-sensitive); an empty `from` changes nothing.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);
std::string LowerAscii(std::string text);
std::string UpperAscii(std::string text);
// Leading and trailing characters up to and including the blank removed.
std::string Trim(const std::string& text);
// Equal when ASCII letters are compared without regard to case; other bytes must match.
bool SameText(const std::string& a, const std::string& b);

// The pieces of `text` that are each followed by `separator`, in order; text after the
// last separator is dropped.
std::vector<std::string> SplitTerminated(const std::string& text, const std::string& separator);

}  // namespace QUOR::TextUtil
