#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ErrorCapture.h"
#include "Exceptions.h"
#include "ScopedErrorFilter.h"
#include "TGlobal.h"

namespace {

using QUOR::EDatabaseError;
using QUOR::ScopedErrorFilter;

// Takes the errors whose text holds `word` and counts them.
QUOR::ErrorFilter Taking(const std::string& word, int& taken) {
  return [word, &taken](const std::exception& e) {
    if (std::string(e.what()).find(word) == std::string::npos) return false;
    ++taken;
    return true;
  };
}

// Counts every error and lets it go on.
QUOR::ErrorFilter Counting(int& seen) {
  return [&seen](const std::exception&) {
    ++seen;
    return false;
  };
}

// An inner filter sees the errors first and passes on what it does not take; when it goes,
// the outer one is in place again, and when that goes, errors reach the box once more.
TEST(ScopedErrorFilterTest, FiltersNestAndTheOneBeforeComesBack) {
  vtest::ErrorCapture errors;
  int seen = 0;
  int taken = 0;
  {
    ScopedErrorFilter outer(Counting(seen));
    {
      ScopedErrorFilter inner(Taking("exists", taken));
      g.ShowException(EDatabaseError("table T_X already exists"));
      g.ShowException(EDatabaseError("disk full"));
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(seen, 1);
    g.ShowException(EDatabaseError("table T_Y already exists"));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(seen, 2);
  }
  g.ShowException(EDatabaseError("no such table"));
  EXPECT_EQ(seen, 2);
  const std::vector<std::string> texts = errors.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("disk full"), std::string::npos);
  EXPECT_NE(texts[1].find("T_Y already exists"), std::string::npos);
  EXPECT_NE(texts[2].find("no such table"), std::string::npos);
}

// Threads report at the same time; each thread's filters take only that thread's errors.
TEST(ScopedErrorFilterTest, EachThreadKeepsItsOwnFilters) {
  vtest::ErrorCapture errors;
  constexpr int kReports = 200;
  auto reporter = [](const std::string& mine, const std::string& other, int& taken) {
    ScopedErrorFilter filter(Taking(mine, taken));
    for (int i = 0; i < kReports; ++i) {
      g.ShowException(EDatabaseError(mine));
      g.ShowException(EDatabaseError(other));
    }
  };
  int takenFirst = 0;
  int takenSecond = 0;
  std::thread first(reporter, "first", "second", std::ref(takenFirst));
  std::thread second(reporter, "second", "first", std::ref(takenSecond));
  first.join();
  second.join();
  EXPECT_EQ(takenFirst, kReports);
  EXPECT_EQ(takenSecond, kReports);
  EXPECT_EQ(errors.Count(), 2 * kReports);
}

}  // namespace
