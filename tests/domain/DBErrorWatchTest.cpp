#include <gtest/gtest.h>

#include "ErrorCapture.h"
#include "Exceptions.h"
#include "ScopedErrorFilter.h"
#include "TGlobal.h"
#include "domain/DBErrorWatch.h"

namespace {

// A filter for expected errors made and gone inside a watch leaves the watch in place: it
// sees the next error, and that error still reaches the box.
TEST(DBErrorWatchTest, KeepsWatchingAfterAnInnerFilterHasGone) {
  vtest::ErrorCapture errors;
  DBErrorWatch outer;
  {
    QUOR::ScopedErrorFilter expected([](const std::exception&) { return true; });
    g.ShowException(QUOR::EDatabaseError("expected"));
  }
  EXPECT_FALSE(outer.Failed());
  {
    DBErrorWatch inner;
    EXPECT_FALSE(inner.Failed());
  }
  g.ShowException(QUOR::EDatabaseError("no such table: T_X"));
  EXPECT_TRUE(outer.Failed());
  EXPECT_EQ(errors.Count(), 1);
}

}  // namespace
