/*
 * Tests TIDCreator, which draws serial numbers from a per-series counter row in T_IDS_Value and
 * formats them by a rule text. The rule tests call the static FormatSN and GetSNSample directly,
 * with a fixed date or today's date. The fixture tests seed a TestDatabase with extra counter and
 * rule rows, draw through GetValidSN, and read the stored counter back with Counter. The last test
 * starts child processes of the drawnumbers program on the same database folder and draws beside
 * them from threads here. It then gathers every number to check that none failed or came twice.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DBAccess.h"
#include "DateTime.h"
#include "ErrorCapture.h"
#include "TIDCreator.h"
#include "TestDatabase.h"

// The process environment, handed unchanged to each spawned child.
extern char** environ;

namespace {

using QUOR::TIDCreator;

// Today's date as eight digits, YYYYMMDD, the form the date part of a rule takes; for example
// 2024-03-05 gives "20240305". The modulo keeps each field to its digit count so the text fits the
// buffer.
std::string Today() {
  const QUOR::DateParts today = QUOR::DateTime::Decode(QUOR::DateTime::Now());
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", today.year % 10000, today.month % 100,
                today.day % 100);
  return text;
}

// The rule is split on '+'. 日期 becomes the date as YYYYMMDD, and 顺序号 becomes the counter, padded
// with zeros when the text after ':' is a positive width. Any other part is copied as it stands,
// and empty parts vanish. For example, "SN+顺序号:8" with 42 gives "SN00000042". Only an exact part
// is replaced, as "日期X" shows.
TEST(IDCreatorRuleTest, FormatsTheCounterByTheRule) {
  // A date plus three quarters of a day, so the cases also show that the time of day leaves the
  // date text unchanged.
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

// GetSNSample formats the rule with counter 88 and today's date, so "顺序号:5" pads 88 to five
// digits.
TEST(IDCreatorRuleTest, SampleUsesCounter88AndToday) {
  EXPECT_EQ(TIDCreator::GetSNSample("顺序号:5"), "00088");
  EXPECT_EQ(TIDCreator::GetSNSample("D+日期+顺序号"), "D" + Today() + "88");
}

class IDCreatorTest : public testing::Test {
 protected:
  // Each test gets its own database with two extra counters, Step at 10 stepping by 5 and Bare at
  // 0 stepping by 1. It also gets two rules: Step's, and one for Lost, which has no counter row.
  // Bare has no rule.
  IDCreatorTest()
      : database(
            "INSERT INTO T_IDS_Value (T_Name, T_Value, T_Inc) VALUES ('Step.Global', 10, 5);"
            "INSERT INTO T_IDS_Value (T_Name, T_Value, T_Inc) VALUES ('Bare.Global', 0, 1);"
            "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('Step.Rule', 'S+顺序号:4');"
            "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('Lost.Rule', '顺序号');") {}

  // Reads the stored counter of a series; counter rows are named by the series plus ".Global".
  int Counter(const std::string& name) {
    return db.ExecScalar("select T_Value from T_IDS_Value where T_Name='" + name + ".Global'")
        .AsInt32();
  }

  // Members are built in declaration order, so the test database is set up before errors starts
  // capturing and before db connects.
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  QUOR::DBAccess db;
};

// Two creators of different series keep separate counters. Each draw raises its stored counter by
// one, so two GoodsID draws leave it at 2.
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

// After GetCurrentValue returns 15, the draw yields 20 and stores it, so each step adds 5 to the
// seeded 10.
TEST_F(IDCreatorTest, CounterAdvancesByItsStep) {
  TIDCreator step("Step");
  EXPECT_EQ(step.GetCurrentValue(), 15);
  EXPECT_EQ(step.GetValidSN(), "S0020");
  EXPECT_EQ(Counter("Step"), 20);
}

// A series with a counter but no rule still succeeds: the counter moves from 0 to 1 and the output
// is cleared to empty.
TEST_F(IDCreatorTest, MissingRuleGivesAnEmptyNumberButUsesTheCounter) {
  TIDCreator bare("Bare");
  std::string number = "old";
  EXPECT_TRUE(bare.GetValidSN(number));
  EXPECT_EQ(number, "");
  EXPECT_EQ(Counter("Bare"), 1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// Without a counter row the current value is -1, both draw overloads fail with empty text, and no
// error box appears.
TEST_F(IDCreatorTest, MissingCounterRowIsAFailure) {
  TIDCreator lost("Lost");
  EXPECT_EQ(lost.GetCurrentValue(), -1);
  std::string number = "old";
  EXPECT_FALSE(lost.GetValidSN(number));
  EXPECT_EQ(number, "");
  EXPECT_EQ(lost.GetValidSN(), "");
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// Once the counter table is dropped, the draw reports failure, clears its output and raises
// exactly one captured error.
TEST_F(IDCreatorTest, DatabaseErrorIsAFailureShownOnce) {
  ASSERT_EQ(db.Exec("DROP TABLE T_IDS_Value"), 0);
  TIDCreator goods("GoodsID");
  std::string number = "old";
  EXPECT_FALSE(goods.GetValidSN(number));
  EXPECT_EQ(number, "");
  EXPECT_EQ(errors.Count(), 1);
}

// Several processes with several threads each draw at once; each draw is one step under
// the write lock, so no number comes twice and none fails on a locked database.
TEST_F(IDCreatorTest, ProcessesAndThreadsDrawingAtOnceGetUniqueNumbers) {
  constexpr int kProcesses = 3;
  constexpr int kThreads = 2;
  constexpr int kDraws = 250;
  const std::string threads = std::to_string(kThreads);
  const std::string draws = std::to_string(kDraws);
  std::vector<pid_t> children;
  std::vector<std::string> outputs;
  // Each child gets its own output file in the test database folder, plus the arguments
  // drawnumbers expects: folder, series, thread count, draws per thread and output path.
  for (int p = 0; p < kProcesses; ++p) {
    outputs.push_back(database.Folder() + "drawn" + std::to_string(p) + ".txt");
    std::vector<std::string> args = {
        VANTRY_DRAW_NUMBERS, database.Folder(), "GoodsID", threads, draws, outputs.back()};
    std::vector<char*> argv;
    // argv points into args, which outlives the spawn call. data() gives the writable chars
    // posix_spawn's argv type needs, and the list ends with a null pointer.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VANTRY_DRAW_NUMBERS, nullptr, nullptr, argv.data(), environ), 0);
    children.push_back(pid);
  }
  // The parent draws from kThreads threads of its own while the children run, giving up to (3 + 1)
  // × 2 = 8 drawers at once.
  std::vector<std::vector<std::string>> here(kThreads);
  std::vector<std::thread> workers;
  for (auto& drawn : here)
    workers.emplace_back([&drawn] {
      QUOR::DBAccess connection;  // kept open, as the windows do
      TIDCreator creator("GoodsID");
      for (int i = 0; i < kDraws; ++i) drawn.push_back(creator.GetValidSN());
    });
  for (std::thread& worker : workers) worker.join();
  // Each child must exit with 0, which drawnumbers returns only when its output stream is still
  // good after writing.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  std::vector<std::string> all;
  for (const auto& drawn : here) all.insert(all.end(), drawn.begin(), drawn.end());
  // A "-" line marks a child's failed draw and is turned back into an empty string, so the empty
  // count below catches failures from every process.
  for (const std::string& output : outputs) {
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) all.push_back(line == "-" ? "" : line);
  }
  // (3 + 1) × 2 × 250 = 2000 draws. Since the GoodsID counter starts at 0 and steps by one here,
  // 2000 distinct numbers must come out and the stored counter must end at exactly 2000.
  const int total = (kProcesses + 1) * kThreads * kDraws;
  ASSERT_EQ(static_cast<int>(all.size()), total);
  EXPECT_EQ(std::count(all.begin(), all.end(), std::string()), 0);
  EXPECT_EQ(static_cast<int>(std::set<std::string>(all.begin(), all.end()).size()), total);
  EXPECT_EQ(Counter("GoodsID"), total);
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
