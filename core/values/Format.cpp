/*
 * Expands a printf-like pattern into text. Format walks the pattern once and copies plain
 * characters; for each specifier it reads the index, alignment, width and precision with
 * ReadDigits, FormatOne converts the chosen TVarRec, and Pad widens the result. A running argument
 * position advances after each specifier and jumps when an index is given. A missing argument or
 * an argument type that the conversion letter does not take ends in FormatError's EConvertError.
 */
#include "Format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "Exceptions.h"

namespace QUOR {
namespace {

[[noreturn]] void FormatError(const std::string& format) {
  throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

// Reads a run of digits; a number beyond kFormatNumberLimit reads as kFormatNumberLimit + 1,
// however many digits follow.
bool ReadDigits(const std::string& f, size_t& pos, int& value) {
  const size_t start = pos;
  value = 0;
  for (; pos < f.size() && f[pos] >= '0' && f[pos] <= '9'; ++pos)
    value = std::min(value * 10 + (f[pos] - '0'), kFormatNumberLimit + 1);
  return pos > start;
}

// A width at or below the text's length leaves the text as it is; only the shortfall is filled
// with blanks.
std::string Pad(std::string text, int width, bool leftAlign) {
  if (width > 0 && static_cast<int>(text.size()) < width) {
    const std::string fill(static_cast<size_t>(width) - text.size(), ' ');
    text = leftAlign ? text + fill : fill + text;
  }
  return text;
}

std::string FormatFloatArg(double value, char conv, int precision) {
  // to_chars writes "." as the decimal separator whatever the process locale is.
  const std::chars_format format = conv == 'e'   ? std::chars_format::scientific
                                   : conv == 'g' ? std::chars_format::general
                                                 : std::chars_format::fixed;
  // The widest fixed text: 309 integer digits, the point and the precision.
  std::string out(400 + static_cast<size_t>(precision), '\0');
  const auto result = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
  if (result.ec != std::errc()) throw EConvertError("number out of range for Format");
  out.resize(static_cast<size_t>(result.ptr - out.data()));
  return out;
}

std::string FormatOne(const std::string& format, const TVarRec& arg, char conv, int precision) {
  switch (conv) {
    case 'd':
    case 'u':
      if (!arg.IsInteger()) FormatError(format);
      {
        std::string digits = std::to_string(arg.Integer());
        // For integers the precision is a minimum digit count.
        const bool negative = !digits.empty() && digits[0] == '-';
        // The sign is taken off so that the zeros go between it and the digits: -5 with precision
        // 3 gives "-005".
        if (negative) digits.erase(0, 1);
        if (precision > static_cast<int>(digits.size()))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
      }
    case 'x': {
      if (!arg.IsInteger()) FormatError(format);
      char buf[32];
      // The value is written as its 64-bit unsigned pattern in upper-case hex digits, so -1 gives
      // sixteen F's.
      std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(arg.Integer()));
      return buf;
    }
    case 's':
      if (!arg.IsText()) FormatError(format);
      // Here the precision is a maximum length: "%.3s" of "abcdef" gives "abc".
      return precision >= 0 ? arg.Text().substr(0, static_cast<size_t>(precision)) : arg.Text();
    case 'f':
    case 'e':
    case 'g':
    case 'n':
      if (!arg.IsFloat()) FormatError(format);
      // Without a precision, floats get two decimals; 'n' is written in fixed notation like 'f'.
      return FormatFloatArg(arg.Float(), conv == 'n' ? 'f' : conv, precision < 0 ? 2 : precision);
    default:
      FormatError(format);
  }
}

}  // namespace

std::string Format(const std::string& format, const TVarRecs& args) {
  std::string out;
  size_t next = 0;
  size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    if (c != '%') {
      out += c;
      ++pos;
      continue;
    }
    ++pos;
    if (pos < format.size() && format[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    // %[index:][-][width][.precision]type
    const size_t specStart = pos - 1;
    size_t save = pos;
    int index = -1;
    // Digits count as an index only when a colon follows. Otherwise the position is rewound and
    // the same digits are read again as the width, so "%12d" has width 12 and "%1:d" takes
    // argument 1.
    if (ReadDigits(format, pos, index) && pos < format.size() && format[pos] == ':') {
      ++pos;
    } else {
      index = -1;
      pos = save;
    }
    bool leftAlign = false;
    if (pos < format.size() && format[pos] == '-') {
      leftAlign = true;
      ++pos;
    }
    int width = 0;
    ReadDigits(format, pos, width);
    int precision = -1;
    if (pos < format.size() && format[pos] == '.') {
      ++pos;
      // A point with no digits after it means precision 0.
      if (!ReadDigits(format, pos, precision)) precision = 0;
    }
    // A pattern that ends inside a specifier has no conversion letter.
    if (pos >= format.size()) FormatError(format);
    // OR-ing 0x20 folds an upper-case letter to lower case, so "%D" and "%d" behave alike.
    const char conv = static_cast<char>(format[pos] | 0x20);
    ++pos;
    // A width or precision beyond the limit is no specifier: it stands as text and takes
    // no argument, so a message text cannot ask for a text of any size.
    if (width > kFormatNumberLimit || precision > kFormatNumberLimit) {
      out.append(format, specStart, pos - specStart);
      continue;
    }
    // After "%2:s" the next plain specifier takes argument 3, because next is set to the index and
    // then advanced.
    if (index >= 0) next = static_cast<size_t>(index);
    if (next >= args.size()) FormatError(format);
    out += Pad(FormatOne(format, args[next], conv, precision), width, leftAlign);
    ++next;
  }
  return out;
}

}  // namespace QUOR
