/*
 * Tests the date functions that count days from 1899-12-30 as day 0 and keep the time of day as
 * the fraction: encoding, leap years, canonical text rounded to milliseconds, parsing of accepted
 * and refused forms, and the program's format patterns.
 */
#include <gtest/gtest.h>

#include "DateTime.h"

namespace dt = QUOR::DateTime;

TEST(DateTimeCalendar, EpochAndKnownDays) {
  EXPECT_EQ(dt::EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(dt::EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(dt::EncodeDate(2000, 1, 1), 36526);
  // -1.25: the whole part -1 is 1899-12-29 and the fraction .25 of a day counts forward, giving
  // 06:00.
  EXPECT_EQ(dt::ToCanonicalText(-1.25), "1899-12-29 06:00:00");
  EXPECT_EQ(dt::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(dt::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(dt::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeCalendar, FractionsRoundToMilliseconds) {
  // A value a hair below midnight is 23:59:59.999..., not 23:59:60 or the next day.
  const double almost = dt::EncodeDate(2024, 1, 31) + dt::EncodeTime(23, 59, 59, 999);
  EXPECT_EQ(dt::ToCanonicalText(almost), "2024-01-31 23:59:59");
  // 0.99999999999 of a day is less than half a millisecond short of midnight, so rounding to
  // milliseconds carries into the next day.
  const double rounding = dt::EncodeDate(2024, 1, 31) + 0.99999999999;
  EXPECT_EQ(dt::ToCanonicalText(rounding), "2024-02-01 00:00:00");
}

TEST(DateTimeParse, AcceptedAndRefusedForms) {
  const double d = dt::EncodeDate(2024, 3, 5);
  EXPECT_EQ(dt::Parse("2024-03-05"), d);
  EXPECT_EQ(dt::Parse("2024-3-5"), d);
  EXPECT_EQ(dt::Parse("2024/3/5 1:02:03"), d + dt::EncodeTime(1, 2, 3));
  EXPECT_EQ(dt::Parse("2024-03-05 10:30"), d + dt::EncodeTime(10, 30, 0));
  for (const char* bad :
       {"", "2024-02-30", "2024-13-01", "05.03.2024", "2024-03-05 24:00:00", "2024-03-05x", "abc"})
    EXPECT_FALSE(dt::Parse(bad).has_value()) << bad;
}

TEST(DateTimeFormat, PatternsOfTheProgram) {
  const double value = dt::Encode({2026, 3, 7, 9, 5, 4, 12});
  // "mm" after an hour is read as minutes and otherwise as the month; text in single quotes is
  // copied as is; "zzz" gives milliseconds padded to three digits.
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd", "2026-03-07"},
      {"yyyymmddHHMM", "202603070905"},
      {"yyyymmdd", "20260307"},
      {"hh:mm:ss", "09:05:04"},
      {"hh:nn", "09:05"},
      {"yy/m/d h:n:s", "26/3/7 9:5:4"},
      {"hh:nn mm", "09:05 03"},
      {"yyyy年m月", "2026年3月"},
      {"yyyy'mm'dd", "2026mm07"},
      {"zzz", "012"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dt::FormatDateTime(c.pattern, value), c.text) << c.pattern;
}
