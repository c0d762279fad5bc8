/*
 * Table tests for the pure helpers in EditorRules: whole-number parsing, the backup-days check,
 * the 31-byte password limit and category summaries. No window or database is needed. Each case
 * lists the input and the expected outcome.
 */
#include <gtest/gtest.h>

#include "editors/rules/EditorRules.h"

TEST(EditorRules, WholeNumbers) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"12", true, 12},   {" 7 ", true, 7},          {"+3", true, 3},     {"-4", true, -4},
      {"0", true, 0},     {"1.5", false, 0},         {"1,5", false, 0},   {"abc", false, 0},
      {"", false, 0},     {"  ", false, 0},          {"12abc", false, 0}, {"1e3", false, 0},
      {"0x10", false, 0}, {"99999999999", false, 0},
  };
  // Surrounding spaces and a sign are accepted. Decimals, hex, exponents, trailing text and the
  // 11-digit value, which is beyond int range, are refused.
  for (const auto& c : cases) {
    // The -99 sentinel shows whether a refused text writes to value.
    int value = -99;
    EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(value, c.value) << c.text;
    else
      EXPECT_EQ(value, -99) << c.text << ": a refused text leaves the value alone";
  }
}

TEST(EditorRules, BackupDaysAreWholeNumbersOfAtLeastOne) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"1", true},   {"10", true},   {" 30 ", true}, {"0", false},
               {"-1", false}, {"2.5", false}, {"", false},    {"十", false}};
  // Zero, negatives, decimals, empty text and the Chinese numeral are all refused; only 1 and up
  // in digits pass.
  for (const auto& c : cases) EXPECT_EQ(BackupDaysValid(c.text), c.ok) << c.text;
}

TEST(EditorRules, PasswordsUpTo31Bytes) {
  EXPECT_TRUE(PasswordFits(""));
  EXPECT_TRUE(PasswordFits(std::string(31, 'a')));
  EXPECT_FALSE(PasswordFits(std::string(32, 'a')));
  std::string ten;
  // Each of these characters is 3 bytes in UTF-8, so ten of them make 30 bytes and an eleventh
  // makes 33.
  for (int i = 0; i < 10; ++i) ten += "密";
  EXPECT_TRUE(PasswordFits(ten)) << "30 bytes";
  EXPECT_FALSE(PasswordFits(ten + "码")) << "33 bytes";
}

TEST(EditorRules, CategorySummary) {
  const struct {
    std::vector<CategoryChoice> checked;
    int count;
    const char* names;
    const char* ids;
  } cases[] = {
      {{}, 0, "", ""},
      {{{3, "数据线"}, {7, "文具"}}, 2, "数据线;文具;", "3,7"},
      {{{5, "A"}}, 1, "A;", "5"},
      // A checked root stands for the whole tree, whatever else is checked below it.
      {{{-1, "全部货品"}, {1, "电子产品"}, {2, "手机"}}, 1, "全部货品;", "-1"},
      // A root that is not first counts like any category.
      {{{2, "手机"}, {-1, "全部货品"}}, 2, "手机;全部货品;", "2,-1"},
  };
  for (const auto& c : cases) {
    // The names are joined with ";" after each name, and the ids with "," between them. A root id
    // of -1 absorbs the rest only when it comes first.
    const CategorySummary summary = SummariseCategories(c.checked);
    EXPECT_EQ(summary.count, c.count) << c.names;
    EXPECT_EQ(summary.names, c.names);
    EXPECT_EQ(summary.ids, c.ids);
  }
}
