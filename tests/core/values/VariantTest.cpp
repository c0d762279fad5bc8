/*
 * Checks how Variant values print as text and convert to numbers and dates, and how the Convert
 * helpers differ from them. Variant conversions raise on Null or unreadable text. Convert on a
 * Variant maps Null to zero values, except for dates, and still raises on bad text. The Convert
 * overloads on plain text return 0 instead of raising. Tables of cases let one loop check a rule
 * over many inputs.
 */
#include <gtest/gtest.h>

#include "Convert.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "Variant.h"

using QUOR::Convert;
using QUOR::Variant;

// The table fixes the text form. Whole values print with no decimal point, and 1/3 shows fifteen
// significant digits. A capital-E exponent appears from 1e15 up and below 0.0001: 0.00001 prints
// as 1E-5, while 0.0001 and 123456789012345 stay plain.
TEST(VariantText, DoublesPrintLikeThePlatform) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{14.0, "14"},       {0.1, "0.1"},
               {2.5, "2.5"},       {-3.25, "-3.25"},
               {0.0, "0"},         {1.0 / 3, "0.333333333333333"},
               {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
               {0.0001, "0.0001"}, {0.00001, "1E-5"}};
  // Streaming the value names the failing case in the report.
  for (const auto& c : cases) EXPECT_EQ(Variant(c.value).AsString(), c.text) << c.value;
}

// A value with no fractional day prints only as year-month-day. Adding EncodeTime's fraction of a
// day adds hh:mm:ss.
TEST(VariantText, DatesPrintWithTimeOnlyWhenPresent) {
  const double day = QUOR::DateTime::EncodeDate(2024, 2, 29);
  EXPECT_EQ(Variant::FromDate(day).AsString(), "2024-02-29");
  EXPECT_EQ(Variant::FromDate(day + QUOR::DateTime::EncodeTime(23, 59, 30)).AsString(),
            "2024-02-29 23:59:30");
}

// Ties go to the even neighbour: 2.5→2, 3.5→4, -2.5→-2. Text is parsed first, and leading spaces
// are allowed.
TEST(VariantConversion, IntegersRoundHalfToEven) {
  EXPECT_EQ(Variant(2.5).AsInt32(), 2);
  EXPECT_EQ(Variant(3.5).AsInt32(), 4);
  EXPECT_EQ(Variant(-2.5).AsInt32(), -2);
  EXPECT_EQ(Variant("2.5").AsInt32(), 2);
  EXPECT_EQ(Variant(" 42").AsInt32(), 42);
}

// Variant::Null() and a default Variant() differ. Null raises a type-cast error on any conversion,
// while Variant() gives 0 and empty text. 1e30 does not fit 32 bits, so it raises a convert error.
TEST(VariantConversion, NullAndBadTextRaise) {
  EXPECT_THROW(Variant::Null().AsInt32(), QUOR::EVariantTypeCastError);
  EXPECT_THROW(Variant::Null().AsString(), QUOR::EVariantTypeCastError);
  EXPECT_THROW(Variant("12a").AsInt32(), QUOR::EConvertError);
  EXPECT_THROW(Variant("abc").AsDouble(), QUOR::EConvertError);
  EXPECT_THROW(Variant(1e30).AsInt32(), QUOR::EConvertError);
  EXPECT_EQ(Variant().AsInt32(), 0);
  EXPECT_EQ(Variant().AsString(), "");
}

// Day 1.0 is 1899-12-31, so dates count whole days with the time as a fraction: 6:00 adds 0.25.
// Single-digit month, day and hour are accepted.
TEST(VariantConversion, TextReadsAsDate) {
  EXPECT_DOUBLE_EQ(Variant("1899-12-31").AsDate(), 1.0);
  EXPECT_DOUBLE_EQ(Variant("2000-1-2 6:00").AsDate(),
                   QUOR::DateTime::EncodeDate(2000, 1, 2) + 0.25);
}

// Null gives 0, 0.0 and empty text here, but a date still raises. Bad text inside a Variant raises
// just as the Variant's own conversion does.
TEST(ConvertTable, NullSafeAndPlainConversions) {
  EXPECT_EQ(Convert::ToInt32(Variant::Null()), 0);
  EXPECT_EQ(Convert::ToDouble(Variant::Null()), 0.0);
  EXPECT_EQ(Convert::ToString(Variant::Null()), "");
  EXPECT_THROW(Convert::ToDateTime(Variant::Null()), QUOR::EConvertError);
  EXPECT_THROW(Convert::ToInt32(Variant("12a")), QUOR::EConvertError);
  EXPECT_EQ(Convert::ToString(Variant(0.1)), "0.1");
  EXPECT_EQ(Convert::ToString(Variant(2.5)), "2.5");
  EXPECT_EQ(Convert::ToString(Variant(14.0)), "14");
  // 2^40 checks that 64-bit values pass through without being cut to 32 bits.
  EXPECT_EQ(Convert::ToInt64(Variant(int64_t{1} << 40)), int64_t{1} << 40);
  EXPECT_TRUE(Convert::ToBoolean(Variant("true")));
}

TEST(ConvertTable, TextToNumbersNeverRaise) {
  struct Case {
    const char* text;
    int asInt;
    double asDouble;
  } cases[] = {{"12a", 0, 0},    {"-7", -7, -7},  {"+3", 3, 3},
               {"", 0, 0},       {"1.5", 0, 1.5}, {"99999999999", 0, 99999999999.0},
               {"1e3", 0, 1000}, {"abc", 0, 0},   {"0x10", 0, 0},
               {"inf", 0, 0},    {"  5", 5, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(Convert::ToInt32(std::string(c.text)), c.asInt) << c.text;
    EXPECT_DOUBLE_EQ(Convert::ToDouble(std::string(c.text)), c.asDouble) << c.text;
  }
}

// Each apostrophe is doubled, as inside an SQL string literal, and no surrounding quotes are
// added. A TVarRec holding text works; one holding a number raises.
TEST(ConvertTable, QuoteStringDoublesApostrophes) {
  EXPECT_EQ(Convert::ToQuoteString(std::string("O'Brien's")), "O''Brien''s");
  EXPECT_EQ(Convert::ToQuoteString(std::string("'")), "''");
  EXPECT_EQ(Convert::ToQuoteString(std::string("plain")), "plain");
  EXPECT_EQ(Convert::ToQuoteString(std::string("   ")), "   ");
  EXPECT_EQ(Convert::ToQuoteString(QUOR::TVarRec("a'b")), "a''b");
  EXPECT_THROW(Convert::ToQuoteString(QUOR::TVarRec(5)), QUOR::EConvertError);
}
