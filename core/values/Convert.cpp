/*
 * Turns Variant cells and typed text into plain values and doubles single quotes for SQL string
 * literals. The null-safe readers give 0 or empty text for a null cell. The text readers catch
 * EConvertError, so bad input gives 0. The other Variant readers pass the Variant's own conversion
 * errors on to the caller.
 */
#include "Convert.h"

#include "Exceptions.h"

namespace QUOR {

int32_t Convert::ToInt32(const Variant& value) { return value.IsNull() ? 0 : value.AsInt32(); }

int32_t Convert::ToInt32(const std::string& text) {
  // StrToInt: leading blanks, an optional sign and decimal digits, nothing after them.
  size_t pos = text.find_first_not_of(' ');
  // Empty or all-blank text is 0.
  if (pos == std::string::npos) return 0;
  if (text[pos] == '-' || text[pos] == '+') ++pos;
  if (pos == text.size()) return 0;
  // Rejected before any parse: "12a", "+" and "1 2" all give 0, and so do trailing blanks.
  for (size_t i = pos; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  try {
    return Variant(text).AsInt32();
  } catch (const EConvertError&) {
    return 0;  // out of the 32-bit range
  }
}

double Convert::ToDouble(const Variant& value) { return value.IsNull() ? 0 : value.AsDouble(); }

double Convert::ToDouble(const std::string& text) {
  try {
    return Variant(text).AsDouble();
  } catch (const EConvertError&) {
    return 0;
  }
}

std::string Convert::ToString(const Variant& value) {
  return value.IsNull() ? std::string() : value.AsString();
}

double Convert::ToDateTime(const Variant& value) { return value.AsDate(); }

double Convert::ToFloat(const Variant& value) { return value.AsDouble(); }

int64_t Convert::ToInt64(const Variant& value) { return value.AsInt64(); }

bool Convert::ToBoolean(const Variant& value) { return value.AsBoolean(); }

char Convert::ToChar(const Variant& value) {
  if (value.Type() == VarType::Text) {
    const std::string s = value.AsString();
    // Empty text gives the NUL character; other types are read as an integer and cut to a char.
    return s.empty() ? '\0' : s[0];
  }
  return static_cast<char>(value.AsInt32());
}

std::string Convert::ToQuoteString(const std::string& text) {
  // Text without a quote is returned as it is, with no copy built.
  if (text.find('\'') == std::string::npos) return text;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    out += c;
    // Each quote is doubled, so "it's" becomes "it''s", the form an SQL string literal needs.
    if (c == '\'') out += '\'';
  }
  return out;
}

std::string Convert::ToQuoteString(const TVarRec& value) {
  // The record is first rendered as text with "%s", then quoted like any other text.
  return ToQuoteString(Format("%s", {value}));
}

std::string Convert::ToQuoteKeyword(const std::string& keyword) {
  std::string text = keyword;
  std::erase(text, '\0');
  return ToQuoteString(text);
}

}  // namespace QUOR
