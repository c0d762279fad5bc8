#include <gtest/gtest.h>

#include <clocale>

#include "Exceptions.h"
#include "Format.h"
#include "Variant.h"

using QUOR::Format;

TEST(FormatText, SpecifiersAndIndexes) {
  EXPECT_EQ(Format("select * from %s where id= %d ", {"T_User", 7}),
            "select * from T_User where id= 7 ");
  EXPECT_EQ(Format("%.10f", {0.5}), "0.5000000000");
  EXPECT_EQ(Format("%1:s-%0:s-%s", {"a", "b", "c"}), "b-a-b");
  EXPECT_EQ(Format("%0:d %0:d %d", {4, 5}), "4 4 5");
  EXPECT_EQ(Format("100%% of %s", {"x"}), "100% of x");
  EXPECT_EQ(Format("%s", {"only", "surplus", 3}), "only");
  EXPECT_EQ(Format("[%5d][%-3s]", {42, "a"}), "[   42][a  ]");
}

TEST(FormatText, TooFewOrWrongArgumentsRaise) {
  EXPECT_THROW(Format("%s %s", {"one"}), QUOR::EConvertError);
  EXPECT_THROW(Format("%d", {"text"}), QUOR::EConvertError);
  EXPECT_THROW(Format("%s", {3}), QUOR::EConvertError);
  EXPECT_THROW(Format("%.2f", {3}), QUOR::EConvertError);
  EXPECT_THROW(Format("trailing %", {}), QUOR::EConvertError);
}

// Message texts come from exchanged language files: a width or precision above the limit
// stands as text (taking no argument), and digits beyond any integer do not overflow.
TEST(FormatText, WidthsAndPrecisionsAboveTheLimitStandAsText) {
  struct Case {
    const char* format;
    QUOR::TVarRecs args;
    std::string expected;
  };
  const Case cases[] = {
      {"[%-99999999999999999999s]", {"x"}, "[%-99999999999999999999s]"},
      {"[%1999999999s]", {"x"}, "[%1999999999s]"},
      {"[%.99999999999999999999f]", {0.5}, "[%.99999999999999999999f]"},
      {"[%1001d] %d", {7}, "[%1001d] 7"},
      {"%0:1001s%s", {"a", "b"}, "%0:1001sa"},
      {"[%.1001s]", {"x"}, "[%.1001s]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
  // At the limit a specifier still works.
  EXPECT_EQ(Format("%1000s", {"x"}), std::string(999, ' ') + "x");
  EXPECT_EQ(Format("%.1000f", {1e308}).size(), 309u + 1 + 1000);
  EXPECT_THROW(Format("%99999999999999999999:s", {"x"}), QUOR::EConvertError);
}

// The program's windows switch the C library to the desktop's locale; numbers written into
// statements and read from cells must keep "." whatever it is.
TEST(FormatText, NumbersIgnoreTheProcessLocale) {
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      comma = name;
      break;
    }
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(Format("%.10f", {2.5}), "2.5000000000");
  EXPECT_EQ(QUOR::Variant(2.5).AsString(), "2.5");
  EXPECT_DOUBLE_EQ(QUOR::Variant("2.5").AsDouble(), 2.5);
  std::setlocale(LC_NUMERIC, "C");
}
