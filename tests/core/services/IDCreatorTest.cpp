#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DBAccess.h"
#include "DateTime.h"
#include "ErrorCapture.h"
#include "TIDCreator.h"
#include "TestDatabase.h"

namespace {

using QUOR::TIDCreator;

std::string Today() {
  const QUOR::DateParts today = QUOR::DateTime::Decode(QUOR::DateTime::Now());
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", today.year % 10000, today.month % 100,
                today.day % 100);
  return text;
}

TEST(IDCreatorRuleTest, FormatsTheCounterByTheRule) {
  const double march5 = QUOR::DateTime::EncodeDate(2024, 3, 5) + 0.75;
  struct Case {
    const char* rule;
    const char* counter;
    const char* number;
  };
  const Case cases[] = {
      {"日期+顺序号:4", "7", "202403050007"},
      {"顺序号:2", "123", "123"},
      {"日期+-+顺序号:4", "7", "20240305-0007"},
      {"T+日期+_+顺序号", "15", "T20240305_15"},
      {"SN+顺序号:8", "42", "SN00000042"},
      {"顺序号", "7", "7"},
      {"顺序号:", "7", "7"},
      {"顺序号:abc", "7", "7"},
      {"顺序号:-3", "7", "7"},
      // The whole part stands for the counter; the width is all the text after the first ":".
      {"No.顺序号:3", "5", "005"},
      {"顺序号:3:9", "5", "5"},
      {"A++B+", "1", "AB"},
      {"日期X+日期 ", "1", "日期X日期 "},
      {"", "1", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TIDCreator::FormatSN(c.rule, c.counter, march5), c.number) << c.rule;
  }
}

TEST(IDCreatorRuleTest, SampleUsesCounter88AndToday) {
  EXPECT_EQ(TIDCreator::GetSNSample("顺序号:5"), "00088");
  EXPECT_EQ(TIDCreator::GetSNSample("D+日期+顺序号"), "D" + Today() + "88");
}

class IDCreatorTest : public testing::Test {
 protected:
  IDCreatorTest()
      : database(
            "INSERT INTO T_IDS_Value (T_Name, T_Value, T_Inc) VALUES ('Step.Global', 10, 5);"
            "INSERT INTO T_IDS_Value (T_Name, T_Value, T_Inc) VALUES ('Bare.Global', 0, 1);"
            "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('Step.Rule', 'S+顺序号:4');"
            "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('Lost.Rule', '顺序号');") {}

  int Counter(const std::string& name) {
    return db.ExecScalar("select T_Value from T_IDS_Value where T_Name='" + name + ".Global'")
        .AsInt32();
  }

  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  QUOR::DBAccess db;
};

TEST_F(IDCreatorTest, DrawsNumbersOfTheSeriesInTurn) {
  TIDCreator goods("GoodsID");
  EXPECT_EQ(goods.GetValidSN(), "SN00000001");
  EXPECT_EQ(goods.GetValidSN(), "SN00000002");
  TIDCreator documents("DocumentID");
  std::string number;
  EXPECT_TRUE(documents.GetValidSN(number));
  EXPECT_EQ(number, "T" + Today() + "_1");
  EXPECT_EQ(Counter("GoodsID"), 2);
  EXPECT_EQ(Counter("DocumentID"), 1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(IDCreatorTest, CounterAdvancesByItsStep) {
  TIDCreator step("Step");
  EXPECT_EQ(step.GetCurrentValue(), 15);
  EXPECT_EQ(step.GetValidSN(), "S0020");
  EXPECT_EQ(Counter("Step"), 20);
}

TEST_F(IDCreatorTest, MissingRuleGivesAnEmptyNumberButUsesTheCounter) {
  TIDCreator bare("Bare");
  std::string number = "old";
  EXPECT_TRUE(bare.GetValidSN(number));
  EXPECT_EQ(number, "");
  EXPECT_EQ(Counter("Bare"), 1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(IDCreatorTest, MissingCounterRowIsAFailure) {
  TIDCreator lost("Lost");
  EXPECT_EQ(lost.GetCurrentValue(), -1);
  std::string number = "old";
  EXPECT_FALSE(lost.GetValidSN(number));
  EXPECT_EQ(number, "");
  EXPECT_EQ(lost.GetValidSN(), "");
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(IDCreatorTest, DatabaseErrorIsAFailureShownOnce) {
  ASSERT_EQ(db.Exec("DROP TABLE T_IDS_Value"), 0);
  TIDCreator goods("GoodsID");
  std::string number = "old";
  EXPECT_FALSE(goods.GetValidSN(number));
  EXPECT_EQ(number, "");
  EXPECT_EQ(errors.Count(), 1);
}

}  // namespace
