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

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    unsigned cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::optional<std::string> GbkToUtf8(const std::string& bytes) {
  return Iconv("UTF-8", "GBK", bytes, false, "");
}

std::string Utf8ToGbk(const std::string& text) {
  return Iconv("GBK//TRANSLIT", "UTF-8", text, true, "?").value_or(std::string());
}

std::string DecodeUtf8OrGbk(const std::string& bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  return Iconv("UTF-8", "GBK", bytes, true, "").value_or(std::string());
}

}  // namespace Platform
