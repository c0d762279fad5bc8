#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace QUOR {

// One typed argument of a format call: integer, floating point or text.
class TVarRec {
 public:
  TVarRec(int value) : m_Value(static_cast<int64_t>(value)) {}
  TVarRec(int64_t value) : m_Value(value) {}
  TVarRec(double value) : m_Value(value) {}
  TVarRec(const char* value) : m_Value(std::string(value)) {}
  TVarRec(std::string value) : m_Value(std::move(value)) {}

  bool IsInteger() const { return m_Value.index() == 0; }
  bool IsFloat() const { return m_Value.index() == 1; }
  bool IsText() const { return m_Value.index() == 2; }
  int64_t Integer() const { return std::get<int64_t>(m_Value); }
  double Float() const { return std::get<double>(m_Value); }
  const std::string& Text() const { return std::get<std::string>(m_Value); }

 private:
  std::variant<int64_t, double, std::string> m_Value;
};

using TVarRecs = std::vector<TVarRec>;

// Formats a text from a pattern: "%d" an integer, "%s" a text, "%.Nf" / "%f" a floating point
// number, "%g" / "%e" floating point, "%x" an integer in hexadecimal, an index before a
// colon ("%1:s") takes the argument with that index and the next plain specifier the
// argument after it, "%%" a literal "%". Width and "-" are honoured. A specifier whose width
// or precision is above kFormatNumberLimit is copied as text and takes no argument.
// Surplus arguments are ignored; too few arguments or a wrong argument type raise
// EConvertError.
std::string Format(const std::string& format, const TVarRecs& args);

// The largest width or precision a specifier may ask for. Message texts come from language
// files that are exchanged between users, so a specifier must not be able to ask for a
// text of any size.
constexpr int kFormatNumberLimit = 1000;

}  // namespace QUOR
