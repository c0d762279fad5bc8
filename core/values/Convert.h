#pragma once

#include <cstdint>
#include <string>

#include "Format.h"
#include "Variant.h"

namespace QUOR {

// Null-safe reads of Variant cells, error-free reads of typed text, and the quoting of
// text for SQL string literals.
class Convert {
 public:
  Convert() = delete;

  static int32_t ToInt32(const Variant& value);
  static int32_t ToInt32(const std::string& text);
  static double ToDouble(const Variant& value);
  static double ToDouble(const std::string& text);
  static std::string ToString(const Variant& value);
  static double ToDateTime(const Variant& value);
  static double ToFloat(const Variant& value);
  static int64_t ToInt64(const Variant& value);
  static bool ToBoolean(const Variant& value);
  static char ToChar(const Variant& value);
  static std::string ToQuoteString(const std::string& text);
  static std::string ToQuoteString(const TVarRec& value);
  // A search keyword quoted as ToQuoteString does, without NUL characters: one cannot be
  // meant in a search, and it would cut the statement text short.
  static std::string ToQuoteKeyword(const std::string& keyword);
};

}  // namespace QUOR
