/*
 * Byte-wise text helpers that change only ASCII letters and blanks, so UTF-8 sequences pass
 * through unchanged.
 */
#include "TextUtil.h"

namespace QUOR::TextUtil {

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    // The search resumes after the matched text, so replaced text is never searched again:
    // ReplaceAll("aaa", "aa", "b") gives "ba".
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// Bytes are compared as unsigned, so control characters are removed but the bytes of UTF-8
// sequences, 0x80 and up, stay.
std::string Trim(const std::string& text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

bool SameText(const std::string& a, const std::string& b) {
  // Checking the length first avoids making lowered copies of texts that cannot match.
  return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

// Splitting "a;b;c" by ";" gives "a" and "b", and "a;;" gives "a" and an empty piece; an empty
// separator gives no pieces.
std::vector<std::string> SplitTerminated(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) return pieces;
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(separator, pos);
    if (hit == std::string::npos) break;
    pieces.push_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  return pieces;
}

}  // namespace QUOR::TextUtil
