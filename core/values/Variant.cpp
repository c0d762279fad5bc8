/*
 * Implements Variant's conversions. Each As method switches on Type, which maps the std::variant's
 * alternative index to VarType. It then reads the held value, parses text with the strict helpers
 * here, or throws EVariantTypeCastError through CastError, naming both types. Integer reads round
 * through RoundHalfEven, AsInt32 and AsDate build on AsInt64 and AsDouble, and FormatFloat is how
 * a double becomes text.
 */
#include "Variant.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "DateTime.h"
#include "Exceptions.h"
#include "TextUtil.h"

namespace QUOR {
namespace {

using TextUtil::Trim;

// These labels appear in the cast error's message, so Integer reads as "Int64" and Text as
// "String".
const char* TypeName(VarType type) {
  switch (type) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::Integer:
      return "Int64";
    case VarType::Double:
      return "Double";
    case VarType::Text:
      return "String";
    case VarType::Date:
      return "Date";
    case VarType::Boolean:
      return "Boolean";
  }
  return "Unknown";
}

[[noreturn]] void CastError(VarType from, const char* to) {
  throw EVariantTypeCastError(std::string("Could not convert variant of type (") + TypeName(from) +
                              ") into type (" + to + ")");
}

bool ParseInteger(const std::string& text, int64_t& out) {
  const std::string s = Trim(text);
  if (s.empty()) return false;
  // A lone sign, an inner blank or any non-digit is refused before strtoll runs, so strtoll never
  // stops early; ERANGE then refuses values beyond the 64-bit range.
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

bool ParseFloat(const std::string& text, double& out) {
  std::string s = Trim(text);
  if (s.empty()) return false;
  // Plain decimal notation only: no hexadecimal, infinity or NaN spellings.
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  }
  // from_chars takes a leading '-' but not '+', so the plus is dropped here and "+1.5" reads as
  // 1.5.
  if (s[0] == '+') s.erase(0, 1);
  // from_chars reads "." as the decimal separator whatever the process locale is.
  double v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed, so "1.2.3" is refused because ".2.3" is left over. A value
  // too large to hold, such as "1e400", is refused too.
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

int64_t RoundHalfEven(double v, VarType from, const char* to) {
  // The bounds are plus and minus 2^63: doubles at or above 2^63 cannot be cast to int64_t, while
  // -2^63 itself still can.
  if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
    CastError(from, to);
  return static_cast<int64_t>(std::nearbyint(v));  // default rounding mode: half to even
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.m_Value = NullTag{};
  return v;
}

Variant Variant::FromDate(double dayCount) {
  Variant v;
  v.m_Value = DateTag{dayCount};
  return v;
}

VarType Variant::Type() const {
  // The case numbers follow the order of the alternatives in m_Value, so reordering those
  // alternatives needs the same change here.
  switch (m_Value.index()) {
    case 0:
      return VarType::Empty;
    case 1:
      return VarType::Null;
    case 2:
      return VarType::Integer;
    case 3:
      return VarType::Double;
    case 4:
      return VarType::Text;
    case 5:
      return VarType::Date;
    default:
      return VarType::Boolean;
  }
}

bool Variant::IsNumeric() const {
  const VarType t = Type();
  return t == VarType::Integer || t == VarType::Double;
}

int64_t Variant::AsInt64() const {
  switch (Type()) {
    case VarType::Empty:
      return 0;
    case VarType::Integer:
      return std::get<int64_t>(m_Value);
    case VarType::Double:
      return RoundHalfEven(std::get<double>(m_Value), Type(), "Int64");
    case VarType::Date:
      return RoundHalfEven(std::get<DateTag>(m_Value).value, Type(), "Int64");
    case VarType::Boolean:
      // True reads as -1 and false as 0.
      return std::get<bool>(m_Value) ? -1 : 0;
    case VarType::Text: {
      const std::string& s = std::get<std::string>(m_Value);
      int64_t i = 0;
      // Integer text is tried first so that long numbers keep every digit instead of passing
      // through a double. Then "2.5" reads through ParseFloat and rounds to 2, and "3.5" rounds to
      // 4.
      if (ParseInteger(s, i)) return i;
      double d = 0;
      if (ParseFloat(s, d)) return RoundHalfEven(d, Type(), "Int64");
      CastError(Type(), "Int64");
    }
    case VarType::Null:
      break;
  }
  CastError(Type(), "Int64");
}

int32_t Variant::AsInt32() const {
  const int64_t v = AsInt64();
  // The range check reports the target as "Integer", the 32-bit type's label.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    CastError(Type(), "Integer");
  return static_cast<int32_t>(v);
}

double Variant::AsDouble() const {
  switch (Type()) {
    case VarType::Empty:
      return 0;
    case VarType::Integer:
      return static_cast<double>(std::get<int64_t>(m_Value));
    case VarType::Double:
      return std::get<double>(m_Value);
    case VarType::Date:
      return std::get<DateTag>(m_Value).value;
    case VarType::Boolean:
      return std::get<bool>(m_Value) ? -1 : 0;
    case VarType::Text: {
      double d = 0;
      if (ParseFloat(std::get<std::string>(m_Value), d)) return d;
      break;
    }
    case VarType::Null:
      break;
  }
  CastError(Type(), "Double");
}

double Variant::AsDate() const {
  switch (Type()) {
    case VarType::Text: {
      const std::string& s = std::get<std::string>(m_Value);
      // Text in DateTime::Parse's form is tried first, then a plain day count such as "45000.5".
      if (auto d = DateTime::Parse(s)) return *d;
      double v = 0;
      if (ParseFloat(s, v)) return v;
      CastError(Type(), "Date");
    }
    case VarType::Null:
      CastError(Type(), "Date");
    default:
      // Empty gives day 0, a Boolean gives -1 or 0, and numbers and dates give their value.
      return AsDouble();
  }
}

bool Variant::AsBoolean() const {
  switch (Type()) {
    case VarType::Empty:
      return false;
    case VarType::Boolean:
      return std::get<bool>(m_Value);
    case VarType::Text: {
      const std::string s = Trim(std::get<std::string>(m_Value));
      // After trimming, "true" and "false" are accepted in any case; any other text must be a
      // number, which reads as true when it is not zero.
      if (s.size() == 4 && (s[0] == 't' || s[0] == 'T') && (s[1] | 0x20) == 'r' &&
          (s[2] | 0x20) == 'u' && (s[3] | 0x20) == 'e')
        return true;
      if (s.size() == 5 && (s[0] | 0x20) == 'f' && (s[1] | 0x20) == 'a' && (s[2] | 0x20) == 'l' &&
          (s[3] | 0x20) == 's' && (s[4] | 0x20) == 'e')
        return false;
      double d = 0;
      if (ParseFloat(s, d)) return d != 0;
      CastError(Type(), "Boolean");
    }
    case VarType::Null:
      CastError(Type(), "Boolean");
    default:
      // Integers, doubles and dates reduce to AsDouble, so 0.0 and day 0 read as false.
      return AsDouble() != 0;
  }
}

std::string Variant::AsString() const {
  switch (Type()) {
    case VarType::Empty:
      return {};
    case VarType::Integer:
      return std::to_string(std::get<int64_t>(m_Value));
    case VarType::Double:
      return FormatFloat(std::get<double>(m_Value));
    case VarType::Text:
      return std::get<std::string>(m_Value);
    case VarType::Date:
      return DateTime::ToText(std::get<DateTag>(m_Value).value);
    case VarType::Boolean:
      return std::get<bool>(m_Value) ? "True" : "False";
    case VarType::Null:
      break;
  }
  CastError(Type(), "String");
}

std::string Variant::FormatFloat(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Zero returns early, which also writes -0.0 as "0".
  if (value == 0) return "0";
  char buf[64];
  // With the general format and 15 digits, to_chars drops trailing zeros and switches to exponent
  // form for large or small magnitudes.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, result.ptr);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  // "1e+15" -> "1E15", "1e-05" -> "1E-5"
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  // Leading zeros of the exponent are removed, so "05" becomes "5".
  exponent.erase(0, exponent.find_first_not_of('0'));
  return mantissa + "E" + sign + exponent;
}

}  // namespace QUOR
