#pragma once

#include <optional>
#include <string>

namespace Platform {

bool IsValidUtf8(const std::string& bytes);
// The character whose UTF-8 sequence starts at `pos` (< size), with the sequence's length;
// nullopt when the bytes there are not UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included).
std::optional<char32_t> DecodeUtf8At(const std::string& bytes, size_t pos, size_t& length);
// GBK (code page 936) bytes to UTF-8; nullopt when the bytes are not valid GBK.
std::optional<std::string> GbkToUtf8(const std::string& bytes);
// UTF-8 to GBK bytes; characters that GBK lacks become "?".
std::string Utf8ToGbk(const std::string& text);
// The text as UTF-8: unchanged when it is valid UTF-8, else read as GBK (invalid bytes
// dropped).
std::string DecodeUtf8OrGbk(const std::string& bytes);

}  // namespace Platform
