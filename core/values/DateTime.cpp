/*
 * Holds date-times as a day count from 1899-12-30, with the time of day as the fraction. Encode
 * and Decode go through day numbers counted from 1970-01-01, using the civil-date algorithms, and
 * shift them by kEpochOffset. Parse accepts year-month-day text with an optional time.
 * FormatDateTime renders a pattern of letter runs. Now reads the local clock into the same form.
 * DataTable relies on Parse to turn date columns into date Variants.
 */
#include "DateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace QUOR::DateTime {
namespace {

// Day number of the civil date counted from 1970-01-01 (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March so that the leap day falls last: January and February belong to
  // the previous year.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of that March-based year: March 1 gives (2)/5 = 0, and January 1 gives (153*10+2)/5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked example: for 1970-01-01, era 4 and doe 135080 give 584388 + 135080 = 719468, and
  // subtracting 719468 gives 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 move back into the next calendar year, undoing the March start.
  year = static_cast<int>(y + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr long long kEpochOffset = -25569;
constexpr long long kMsPerDay = 86400000LL;

bool ReadNumber(const std::string& s, size_t& pos, int maxDigits, int& out) {
  size_t start = pos;
  long value = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' &&
         pos - start < static_cast<size_t>(maxDigits)) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
  }
  // No digit at pos fails, and the caller rejects the text.
  if (pos == start) return false;
  out = static_cast<int>(value);
  return true;
}

bool Expect(const std::string& s, size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Gregorian rule: 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

double EncodeDate(int year, int month, int day) {
  // 1970-01-01 gives 0 - (-25569) = 25569, and 1899-12-30 gives 0.
  return static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset);
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
  // For example, 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
}

double Encode(const DateParts& p) {
  const double day = EncodeDate(p.year, p.month, p.day);
  const double time = EncodeTime(p.hour, p.minute, p.second, p.millisecond);
  // Before the epoch the fraction counts away from zero, as the day count does.
  return day < 0 ? day - time : day + time;
}

DateParts Decode(double value) {
  DateParts parts;
  long long days = static_cast<long long>(std::trunc(value));
  // The integer part is the day and the absolute fraction is the time.
  long long ms = std::llround(std::fabs(value - static_cast<double>(days)) * kMsPerDay);
  // Rounding to whole milliseconds can reach a full day: a fraction of 0.9999999999 rounds to
  // 86400000 ms, which rolls over to the next day, away from zero.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += value < 0 ? -1 : 1;
  }
  // Shifts back to 1970-based day numbers, so 25569 becomes 0, which is 1970-01-01.
  CivilFromDays(days + kEpochOffset, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(ms / 3600000);
  parts.minute = static_cast<int>(ms / 60000 % 60);
  parts.second = static_cast<int>(ms / 1000 % 60);
  parts.millisecond = static_cast<int>(ms % 1000);
  return parts;
}

std::string ToCanonicalText(double value) {
  const DateParts p = Decode(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

std::string ToDateText(double value) {
  const DateParts p = Decode(value);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

std::string ToText(double value) {
  const DateParts p = Decode(value);
  // Milliseconds are not checked, so 00:00:00.500 also shows only the date.
  if (p.hour == 0 && p.minute == 0 && p.second == 0) return ToDateText(value);
  return ToCanonicalText(value);
}

namespace {

// The number padded with zeros to the given width.
std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

size_t RunLength(const std::string& pattern, size_t pos) {
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[pos])));
  // Letters compare without case, so "Mm" is one run of length 2.
  size_t end = pos;
  while (end < pattern.size() &&
         std::tolower(static_cast<unsigned char>(pattern[end])) == static_cast<unsigned char>(c))
    ++end;
  return end - pos;
}

}  // namespace

std::string FormatDateTime(const std::string& pattern, double value) {
  const DateParts p = Decode(value);
  std::string out;
  bool afterHour = false;
  size_t pos = 0;
  while (pos < pattern.size()) {
    const char raw = pattern[pos];
    // Quoted text is copied without its quotes; an unclosed quote copies the rest of the pattern.
    if (raw == '\'' || raw == '"') {
      const size_t close = pattern.find(raw, pos + 1);
      const size_t end = close == std::string::npos ? pattern.size() : close;
      out += pattern.substr(pos + 1, end - pos - 1);
      pos = end == pattern.size() ? end : end + 1;
      continue;
    }
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    const size_t run = RunLength(pattern, pos);
    // Runs longer than 2 still pad to 2; y and z choose their own width.
    const int width = run >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        // Three or more y give the 4-digit year; fewer give its last two digits, zero-padded.
        out += run >= 3 ? Padded(p.year, 4) : Padded(p.year % 100, 2);
        break;
      case 'm':
        // m means minutes when the last letter run was h. Literal characters such as ':' do not
        // reset that, because they skip the assignment below. So "hh:mm" shows minutes, while "mm"
        // alone shows the month.
        out += Padded(afterHour ? p.minute : p.month, width);
        break;
      case 'd':
        out += Padded(p.day, width);
        break;
      case 'h':
        out += Padded(p.hour, width);
        break;
      case 'n':
        out += Padded(p.minute, width);
        break;
      case 's':
        out += Padded(p.second, width);
        break;
      case 'z':
        // zzz pads to 3 digits; a shorter run prints the milliseconds unpadded.
        out += Padded(p.millisecond, run >= 3 ? 3 : 1);
        break;
      default:
        // Any other character, including letters with no meaning here, is copied one at a time.
        out += raw;
        ++pos;
        continue;
    }
    afterHour = c == 'h';
    pos += run;
  }
  return out;
}

std::optional<double> Parse(const std::string& text) {
  // Only blanks and tabs are trimmed, at both ends.
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const std::string s = text.substr(b, e - b + 1);
  DateParts p;
  size_t pos = 0;
  if (!ReadNumber(s, pos, 4, p.year)) return std::nullopt;
  // The separator after the year, '-' or '/', must also sit between month and day, so "1-2/3"
  // fails.
  const char sep = pos < s.size() ? s[pos] : '\0';
  if (sep != '-' && sep != '/') return std::nullopt;
  ++pos;
  if (!ReadNumber(s, pos, 2, p.month) || !Expect(s, pos, sep) || !ReadNumber(s, pos, 2, p.day))
    return std::nullopt;
  if (!IsValidDate(p.year, p.month, p.day)) return std::nullopt;
  if (pos < s.size()) {
    // A time needs one ' ' or 'T' after the date, and more blanks may follow.
    if (!Expect(s, pos, ' ') && !Expect(s, pos, 'T')) return std::nullopt;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (!ReadNumber(s, pos, 2, p.hour) || !Expect(s, pos, ':') || !ReadNumber(s, pos, 2, p.minute))
      return std::nullopt;
    if (Expect(s, pos, ':')) {
      if (!ReadNumber(s, pos, 2, p.second)) return std::nullopt;
      if (Expect(s, pos, '.')) {
        int ms = 0;
        size_t start = pos;
        if (!ReadNumber(s, pos, 3, ms)) return std::nullopt;
        // Short fractions are scaled: ".5" is 500 ms and ".05" is 50 ms.
        for (size_t digits = pos - start; digits < 3; ++digits) ms *= 10;
        p.millisecond = ms;
      }
    }
    // Trailing text, or an hour, minute or second out of range, rejects the whole text. A
    // single-digit hour or minute is accepted.
    if (pos != s.size() || p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
  }
  return Encode(p);
}

double Now() {
  timespec ts{};
  // The calendar parts come from the local time of the whole seconds, and the milliseconds from
  // the nanoseconds of the same reading.
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  DateParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = local.tm_mday;
  p.hour = local.tm_hour;
  p.minute = local.tm_min;
  p.second = local.tm_sec;
  p.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return Encode(p);
}

}  // namespace QUOR::DateTime
