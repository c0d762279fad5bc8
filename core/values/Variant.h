#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace QUOR {

enum class VarType { Empty, Null, Integer, Double, Text, Date, Boolean };

// The core's value type: the cells of query results and entity rows. Conversions are
// strict: Empty reads as 0 or the empty text, Null refuses every conversion (callers go
// through QUOR::Convert for Null-safe reads), a text that is not a number raises
// EVariantTypeCastError.
class Variant {
 public:
  Variant() = default;
  Variant(int value) : m_Value(static_cast<int64_t>(value)) {}
  Variant(int64_t value) : m_Value(value) {}
  Variant(double value) : m_Value(value) {}
  Variant(bool value) : m_Value(value) {}
  Variant(const char* value) : m_Value(std::string(value)) {}
  Variant(std::string value) : m_Value(std::move(value)) {}

  static Variant Null();
  static Variant FromDate(double dayCount);

  VarType Type() const;
  bool IsEmpty() const { return Type() == VarType::Empty; }
  bool IsNull() const { return Type() == VarType::Null; }
  // Empty or Null.
  bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
  bool IsNumeric() const;

  int64_t AsInt64() const;
  int32_t AsInt32() const;
  double AsDouble() const;
  double AsDate() const;
  bool AsBoolean() const;
  std::string AsString() const;

  // Same type and value.
  bool operator==(const Variant& other) const { return m_Value == other.m_Value; }

  // A double as the system writes it as text: 15 significant digits, no trailing zeros,
  // "." as the decimal separator, "E" notation for very large or small values.
  static std::string FormatFloat(double value);

 private:
  struct NullTag {
    bool operator==(const NullTag&) const { return true; }
  };
  struct DateTag {
    double value;
    bool operator==(const DateTag& o) const { return value == o.value; }
  };
  std::variant<std::monostate, NullTag, int64_t, double, std::string, DateTag, bool> m_Value;
};

}  // namespace QUOR
