#pragma once

#include <optional>
#include <string>

namespace QUOR {

// Dates are day counts since 1899-12-30 with the time of day as the fraction.
struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

namespace DateTime {

// Day count of a calendar date (no range check beyond the proleptic Gregorian calendar).
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int millisecond = 0);
double Encode(const DateParts& parts);
// Splits a date value; the fraction is rounded to whole milliseconds first.
DateParts Decode(double value);
bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);

// "yyyy-mm-dd hh:nn:ss"
std::string ToCanonicalText(double value);
// "yyyy-mm-dd hh:nn:ss", or "yyyy-mm-dd" when the value has no time of day.
std::string ToText(double value);
// "yyyy-mm-dd"
std::string ToDateText(double value);
// Reads "yyyy-m-d", optionally followed by a blank and "h:n" or "h:n:s" (fields may be
// unpadded). Also accepts "/" between the date fields. Nothing else.
std::optional<double> Parse(const std::string& text);

// Formats a date value by a pattern: "yyyy"/"yy" year, "mm"/"m" month, "dd"/"d" day,
// "hh"/"h" hour, "nn"/"n" minute, "ss"/"s" second, "zzz"/"z" millisecond, letters of a
// pattern in either case. "mm"/"m" right after an hour field is the minute. Text in single or
// double quotes and every other character are copied as they stand. The program's one way
// of turning a date into text by a pattern ("yyyy-mm-dd", "yyyymmddHHMM").
std::string FormatDateTime(const std::string& pattern, double value);

// Local time now.
double Now();

}  // namespace DateTime
}  // namespace QUOR
