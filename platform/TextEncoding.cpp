/*
 * Checks and converts text between UTF-8 and GBK. DecodeUtf8At reads one sequence under all of
 * UTF-8's rules, and IsValidUtf8 steps through a string with it. The GBK conversions share one
 * iconv helper, which either fails on undecodable input or, for the lenient callers, drops or
 * replaces it.
 */
#include "TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace Platform {
namespace {

// Converts with iconv. With `skipInvalid`, undecodable input is dropped (or replaced with
// `replacement`) instead of failing.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& in,
                                 bool skipInvalid, const std::string& replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[4096];
  // Each pass converts into the 4 KB buffer. E2BIG only means the buffer filled, so what was
  // converted is kept and the loop goes on from where iconv stopped.
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, sizeof buf - dstLeft);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!skipInvalid) {
      iconv_close(cd);
      return std::nullopt;
    }
    // EILSEQ or EINVAL (truncated sequence at the end): skip one byte of input.
    out += replacement;
    ++src;
    --srcLeft;
    if (errno == EINVAL) {
      // A truncated multibyte sequence is dropped whole.
      srcLeft = 0;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::optional<char32_t> DecodeUtf8At(const std::string& bytes, size_t pos, size_t& length) {
  const auto c = static_cast<unsigned char>(bytes[pos]);
  char32_t cp = 0;
  // For C3 A9 the length is 2 and cp starts at 0x03, then (0x03 << 6) | 0x29 = 0xE9; C0 80 decodes
  // to 0 and is refused below as overlong.
  if (c < 0x80) {
    length = 1;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    length = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    length = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    length = 4;
    cp = c & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > bytes.size()) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    const auto cc = static_cast<unsigned char>(bytes[pos + k]);
    if ((cc & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
      cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return std::nullopt;
  return cp;
}

bool IsValidUtf8(const std::string& s) {
  size_t length = 0;
  // Each step advances by the length just decoded, and a failure ends the walk; the empty string
  // counts as valid.
  for (size_t i = 0; i < s.size(); i += length)
    if (!DecodeUtf8At(s, i, length)) return false;
  return true;
}

std::optional<std::string> GbkToUtf8(const std::string& bytes) {
  return Iconv("UTF-8", "GBK", bytes, false, "");
}

std::string Utf8ToGbk(const std::string& text) {
  // With skipping on, the result is empty only when iconv cannot open this conversion.
  return Iconv("GBK//TRANSLIT", "UTF-8", text, true, "?").value_or(std::string());
}

std::string DecodeUtf8OrGbk(const std::string& bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  return Iconv("UTF-8", "GBK", bytes, true, "").value_or(std::string());
}

}  // namespace Platform
