/*
 * Tests the TUtil helpers: number formatting and parsing, amounts in capital Chinese words, pinyin
 * initials, splitting, id lookups, day and month ranges, folder handling, and the dictionary and
 * password wrappers. Most tests run tables of inputs against expected outputs. Tests that change
 * g.m_DBConfig.FloatDigital or g.m_DictTable set them back before they end, and the last test
 * needs a TestDatabase for the dictionary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "DateTime.h"
#include "Dict.h"
#include "Exceptions.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TextEncoding.h"

using QUOR::TUtil;

namespace {

struct FormatCase {
  double value;
  int digits;
  const char* expected;
};

// Ties round away from zero, even for values a double cannot hold exactly, such as 1.005 and
// 2.675. The text carries exactly the requested number of decimals, and a carry can add a digit,
// as 9.995 becoming "10.00".
TEST(UtilFormatDouble, RoundsHalfAwayFromZeroWithExactDecimals) {
  const FormatCase cases[] = {{2.5, 2, "2.50"},
                              {2.5, 0, "3"},
                              {0.5, 0, "1"},
                              {1.5, 0, "2"},
                              {-2.5, 0, "-3"},
                              {0.125, 2, "0.13"},
                              {-0.125, 2, "-0.13"},
                              {1.005, 2, "1.01"},
                              {2.675, 2, "2.68"},
                              {9.995, 2, "10.00"},
                              {99.5, 0, "100"},
                              {-1.25, 1, "-1.3"},
                              {3, 4, "3.0000"},
                              {1.23456, 0, "1"},
                              {1.23456, 1, "1.2"},
                              {1.23456, 2, "1.23"},
                              {1.23456, 3, "1.235"},
                              {1.23456, 4, "1.2346"},
                              {0.0001234, 4, "0.0001"},
                              {123456.789, 1, "123456.8"},
                              {1e15, 2, "1000000000000000.00"},
                              {-7, 0, "-7"}};
  for (const FormatCase& c : cases)
    EXPECT_EQ(TUtil::FormatDouble(c.value, c.digits), c.expected) << c.value << " @" << c.digits;
}

// A result that rounds to zero prints as a bare "0", with no sign and no decimals. -0.005 at two
// decimals is a tie, so it rounds away to "-0.01".
TEST(UtilFormatDouble, ZeroAndValuesRoundingToZeroAreUnsignedZero) {
  const FormatCase cases[] = {{0, 3, "0"},      {0, 0, "0"},     {-0.0, 2, "0"},
                              {-0.004, 2, "0"}, {0.004, 2, "0"}, {-0.4, 0, "0"}};
  for (const FormatCase& c : cases)
    EXPECT_EQ(TUtil::FormatDouble(c.value, c.digits), c.expected) << c.value << " @" << c.digits;
  EXPECT_EQ(TUtil::FormatDouble(-0.005, 2), "-0.01");
}

// Digits of -1 take g.m_DBConfig.FloatDigital. The saved value is put back because g is shared by
// every later test, and the failures here are non-fatal, so the restore still runs.
TEST(UtilFormatDouble, MinusOneTakesTheConfiguredDecimals) {
  const int saved = g.m_DBConfig.FloatDigital;
  g.m_DBConfig.FloatDigital = 3;
  EXPECT_EQ(TUtil::FormatDouble(1.23456, -1), "1.235");
  EXPECT_EQ(TUtil::FormatDouble(2, -1), "2.000");
  g.m_DBConfig.FloatDigital = 0;
  EXPECT_EQ(TUtil::FormatDouble(2.5, -1), "3");
  g.m_DBConfig.FloatDigital = saved;
}

// Surrounding spaces and exponents are accepted, and every rejected text sets value to 0.
TEST(UtilIsDigital, AcceptsNumbersOnly) {
  double value = -1;
  EXPECT_TRUE(TUtil::bIsDigital(" 12.5 ", value));
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_TRUE(TUtil::bIsDigital("-3e2", value));
  EXPECT_DOUBLE_EQ(value, -300);
  for (const char* text : {"", "abc", "1.2.3", "12x"}) {
    value = -1;
    EXPECT_FALSE(TUtil::bIsDigital(text, value)) << text;
    EXPECT_EQ(value, 0) << text;
  }
}

struct MoneyCase {
  int64_t fen;
  const char* expected;
};

// Each amount is in fen and is checked both as a number and as its decimal text. The expected
// words show 零 filling gaps and 整 closing amounts without fen, over the whole int64 range, minimum
// included.
TEST(UtilShowBigMoney, WritesAmountsInCapitalWords) {
  const MoneyCase cases[] = {
      {0, "零元零角整"},
      {5, "伍分"},
      {50, "伍角整"},
      {1234, "壹拾贰圆叁角肆分"},
      {1005, "壹拾圆零伍分"},
      {100500, "壹仟零伍圆整"},
      {100000000, "壹佰万圆整"},
      {100000001, "壹佰万圆零壹分"},
      {1000010000, "壹仟万零壹佰圆整"},
      {1000000000000, "壹佰亿圆整"},
      {2147483647, "贰仟壹佰肆拾柒万肆仟捌佰叁拾陆圆肆角柒分"},
      {-1234, "负壹拾贰圆叁角肆分"},
      {std::numeric_limits<int64_t>::max(),
       "玖亿贰仟贰佰叁拾叁万柒仟贰佰零叁亿陆仟捌佰伍拾肆万柒仟柒佰伍拾捌圆零柒分"},
      {std::numeric_limits<int64_t>::min(),
       "负玖亿贰仟贰佰叁拾叁万柒仟贰佰零叁亿陆仟捌佰伍拾肆万柒仟柒佰伍拾捌圆零捌分"}};
  for (const MoneyCase& c : cases) {
    EXPECT_EQ(TUtil::ShowBigMoney(c.fen), c.expected) << c.fen;
    EXPECT_EQ(TUtil::ShowBigMoney(std::to_string(c.fen)), c.expected) << c.fen;
  }
}

// Text is read as whole fen, so a fraction is dropped rather than rounded: "12.9" gives 12 fen and
// "0.4" gives none. "abc" and "1e20" throw EConvertError.
TEST(UtilShowBigMoney, ReadsNumberTextsAndRefusesOthers) {
  EXPECT_EQ(TUtil::ShowBigMoney("0.00"), "零元零角整");
  EXPECT_EQ(TUtil::ShowBigMoney("12.9"), "壹角贰分");
  EXPECT_EQ(TUtil::ShowBigMoney("0.4"), "零元零角整");
  EXPECT_EQ(TUtil::ShowBigMoney(" 9223372036854775807 "),
            TUtil::ShowBigMoney(std::numeric_limits<int64_t>::max()));
  EXPECT_THROW(TUtil::ShowBigMoney("abc"), QUOR::EConvertError);
  EXPECT_THROW(TUtil::ShowBigMoney("1e20"), QUOR::EConvertError);
}

// Turns GBK bytes into the UTF-8 text GetPYChar takes.
std::string FromGbk(const char* bytes) { return Platform::GbkToUtf8(bytes).value(); }

// ASCII passes through, outer spaces are trimmed, and characters with no initial become "U".
TEST(UtilPinyin, InitialsOfChineseAsciiAndMixedNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"中国A1", "ZGA1"},
      {"  Abc 12  ", "Abc 12"},
      {"苹果iPhone 15", "PGiPhone 15"},
      {"阿", "A"},
      {"座", "Z"},
      {"亍", "U"},  // level-2 character: no initial
      {"，", "U"},  // full-width symbol
      {"", ""}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(TUtil::GetPYString(text), expected) << text;
}

// Pairs of GBK codes on each side of a range border, each checked against the initial it should
// give; a lone ASCII letter also yields "U".
TEST(UtilPinyin, CharacterInitialsAtRangeBorders) {
  EXPECT_EQ(TUtil::GetPYChar(FromGbk("\xCB\xF5")), "S");
  EXPECT_EQ(TUtil::GetPYChar(FromGbk("\xCB\xF9")), "S");
  EXPECT_EQ(TUtil::GetPYChar(FromGbk("\xCB\xFA")), "T");
  EXPECT_EQ(TUtil::GetPYChar(FromGbk("\xB0\xA1")), "A");
  EXPECT_EQ(TUtil::GetPYChar(FromGbk("\xD7\xF9")), "Z");
  EXPECT_EQ(TUtil::GetPYChar(FromGbk("\xB0\xA0")), "U");
  EXPECT_EQ(TUtil::GetPYChar("a"), "U");
}

// Only text followed by a separator forms a piece, so a trailing piece without one is dropped and
// text with no separator gives none; "||" works the same way. The counted overload replaces the
// vector's old contents.
TEST(UtilSplit, PiecesEndAtTheSeparator) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"a;b;c", {"a", "b"}}, {"a;b;c;", {"a", "b", "c"}}, {";;", {"", ""}}, {"abc", {}}, {"", {}}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(TUtil::Split(text, ";"), expected) << text;
  EXPECT_EQ(TUtil::Split("1||22||3", "||"), (std::vector<std::string>{"1", "22"}));

  std::vector<std::string> pieces{"old"};
  int count = -1;
  EXPECT_TRUE(TUtil::Split("x,y,", pieces, count, ","));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(pieces, (std::vector<std::string>{"x", "y"}));
}

// Width counts GBK bytes, two per Chinese character. A character that would straddle the width
// moves whole to the next piece, a width below one character still yields that character, and
// width 0 gives nothing.
TEST(UtilSplit, WidthPiecesCountGbkBytesAndKeepCharactersWhole) {
  const std::tuple<std::string, int, std::vector<std::string>> cases[] = {
      {"abcdefg", 3, {"abc", "def", "g"}},
      {"abcdef", 3, {"abc", "def"}},
      {"中国人", 4, {"中国", "人"}},
      {"a中b", 2, {"a", "中", "b"}},
      {"中", 1, {"中"}},
      {"abc", 0, {}},
      {"", 3, {}}};
  for (const auto& [text, width, expected] : cases)
    EXPECT_EQ(TUtil::Split(text, width), expected) << text << " / " << width;

  std::vector<std::string> pieces;
  int count = 0;
  EXPECT_TRUE(TUtil::Split("abcde", pieces, count, 2));
  EXPECT_EQ(count, 3);
}

// Only the first count entries are compared, so the 3 at index 2 is missed with count 2.
TEST(UtilIdInList, ComparesTheFirstCountEntries) {
  const std::vector<std::string> texts{"1", "x", "3"};
  EXPECT_TRUE(TUtil::IdInList(texts, 3, 3));
  EXPECT_FALSE(TUtil::IdInList(texts, 2, 3));
  EXPECT_TRUE(TUtil::IdInList(texts, 3, 0));  // a text that is no number reads as 0
  EXPECT_FALSE(TUtil::IdInList(texts, 10, 4));
  const std::vector<int> ids{4, 5, 6};
  EXPECT_TRUE(TUtil::IdInList(ids, 3, 6));
  EXPECT_FALSE(TUtil::IdInList(ids, 2, 6));
  EXPECT_FALSE(TUtil::IdInList(ids, -1, 4));
}

using QUOR::DateTime::EncodeDate;
using QUOR::DateTime::EncodeTime;
using QUOR::DateTime::ToCanonicalText;

// The range runs from midnight to 23:59:59 of the same day, so the next day starts exactly one
// second after it; 2024-02-29 checks a leap day.
TEST(UtilRanges, DayRangeHoldsEverySecondOfTheDay) {
  double from = 0;
  double to = 0;
  const double day = EncodeDate(2024, 2, 29);
  TUtil::GetDayRange(day + EncodeTime(15, 30, 12), from, to);
  EXPECT_EQ(ToCanonicalText(from), "2024-02-29 00:00:00");
  EXPECT_EQ(ToCanonicalText(to), "2024-02-29 23:59:59");
  EXPECT_LE(day + EncodeTime(23, 59, 59), to);
  EXPECT_GT(day + EncodeTime(23, 59, 30), from);

  double nextFrom = 0;
  double nextTo = 0;
  TUtil::GetDayRange(day + 1, nextFrom, nextTo);
  EXPECT_EQ(ToCanonicalText(nextFrom), "2024-03-01 00:00:00");
  EXPECT_NEAR(nextFrom - to, EncodeTime(0, 0, 1), 1e-9);

  // Just below midnight by less than a millisecond counts as the next day.
  TUtil::GetDayRange(EncodeDate(2024, 3, 1) - 1e-10, from, to);
  EXPECT_EQ(ToCanonicalText(from), "2024-03-01 00:00:00");
}

// The cases follow the century leap-year rules: 2000 has February 29 and 1900 does not. The last
// part checks, across a year change, that the next month starts one second after the previous
// range ends.
TEST(UtilRanges, MonthRangeEndsAtTheLastSecondOfTheMonth) {
  const std::tuple<int, int, const char*, const char*> cases[] = {
      {2024, 2, "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
      {2023, 2, "2023-02-01 00:00:00", "2023-02-28 23:59:59"},
      {2000, 2, "2000-02-01 00:00:00", "2000-02-29 23:59:59"},
      {1900, 2, "1900-02-01 00:00:00", "1900-02-28 23:59:59"},
      {2023, 12, "2023-12-01 00:00:00", "2023-12-31 23:59:59"},
      {2023, 4, "2023-04-01 00:00:00", "2023-04-30 23:59:59"}};
  for (const auto& [year, month, first, last] : cases) {
    double from = 0;
    double to = 0;
    TUtil::GetMonthRange(EncodeDate(year, month, 15) + EncodeTime(8, 0, 0), from, to);
    EXPECT_EQ(ToCanonicalText(from), first);
    EXPECT_EQ(ToCanonicalText(to), last);
  }
  double from = 0;
  double to = 0;
  double nextFrom = 0;
  double nextTo = 0;
  TUtil::GetMonthRange(EncodeDate(2023, 12, 31) + EncodeTime(23, 59, 59), from, to);
  TUtil::GetMonthRange(to + EncodeTime(0, 0, 1), nextFrom, nextTo);
  EXPECT_EQ(ToCanonicalText(nextFrom), "2024-01-01 00:00:00");
  EXPECT_NEAR(nextFrom - to, EncodeTime(0, 0, 1), 1e-9);
}

// CreateFolder makes only the last folder and fails if it already exists. EmptyFolder, given a
// path ending in "/", removes the folder with all its contents, and fails on a missing folder or
// an empty path.
TEST(UtilFolders, CreateAndDelete) {
  vtest::TempDir temp;
  const std::string folder = temp.File("work");
  EXPECT_TRUE(TUtil::CreateFolder(folder));
  EXPECT_FALSE(TUtil::CreateFolder(folder));            // already there
  EXPECT_FALSE(TUtil::CreateFolder(temp.File("a/b")));  // no parents are made
  vtest::WriteFile(folder + "/x.txt", "x");
  std::filesystem::create_directory(folder + "/sub");
  vtest::WriteFile(folder + "/sub/y.txt", "y");

  EXPECT_TRUE(TUtil::EmptyFolder(folder + "/"));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(TUtil::EmptyFolder(folder + "/"));
  EXPECT_FALSE(TUtil::EmptyFolder(""));

  ASSERT_TRUE(TUtil::CreateFolder(folder));
  vtest::WriteFile(folder + "/x.txt", "x");
  // The folder goes with EmptyFolder; the removal that follows finds nothing left.
  EXPECT_FALSE(TUtil::DeleteFolder(folder + "/"));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// A POSIX path's disk symbol is the root "/", and FileVersion for "/any" gives four dot-separated
// parts.
TEST(UtilPlatform, DiskSymbolAndFileVersion) {
  EXPECT_EQ(TUtil::GetDiskSymbol("/home/user/file"), "/");
  const std::string version = TUtil::FileVersion("/any");
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
}

}  // namespace

// GetDictWord reads the dictionary loaded into memory from the test database and gives empty text
// for an unknown id; the global dictionary cache is emptied afterwards. The password helpers store
// an empty password as "0000", as SetPassword does, and other text survives a round trip.
TEST(UtilLookupsTest, DictWordAndPasswordsGoThroughDictionaryAndCipher) {
  vtest::TestDatabase database;
  ASSERT_TRUE(QUOR::Dict::LoadDictToMemory());
  EXPECT_EQ(QUOR::TUtil::GetDictWord(5), "个");
  EXPECT_EQ(QUOR::TUtil::GetDictWord(99999), "");
  g.m_DictTable.Set(QUOR::DataTable());

  EXPECT_EQ(QUOR::TUtil::EncryptPassword(""), "0000");
  const std::string cipher = QUOR::TUtil::EncryptPassword("秘密 pass");
  EXPECT_NE(cipher, "秘密 pass");
  EXPECT_EQ(QUOR::TUtil::DecryptPassword(cipher), "秘密 pass");
}
