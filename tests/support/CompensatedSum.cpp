/*
 * Replaces SQLite's sum() and total() with aggregates that add integers exactly in 64 bits while
 * they fit. After that they switch to a double with a Neumaier compensation term. SumStep keeps
 * one Sum per group in SQLite's aggregate context, which starts zeroed, and both final functions
 * read it.
 */
#include "CompensatedSum.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vtest {
namespace {

struct Sum {
  double sum;
  double error;
  int64_t whole;
  int64_t count;
  bool approximate;
  bool overflow;
};

void Step(Sum& s, double r) {
  // volatile: the compensation is lost where the compiler reorders or widens the steps.
  volatile double before = s.sum;
  volatile double after = before + r;
  // The rounding lost from the smaller operand goes into error. For example, before=1e16 and r=1
  // give after=1e16, so error gains 1.
  s.error += std::fabs(before) > std::fabs(r) ? (before - after) + r : (r - after) + before;
  s.sum = after;
}

// An integer beyond 2^52 is added as a multiple of 16384 and the rest, each exact.
void StepWhole(Sum& s, int64_t value) {
  constexpr int64_t kExact = int64_t{1} << 52;
  if (value <= -kExact || value >= kExact) {
    // The remainder keeps the sign of value, so value-small is a multiple of 16384. Both parts
    // then convert to double without rounding.
    const int64_t small = value % 16384;
    Step(s, static_cast<double>(value - small));
    Step(s, static_cast<double>(small));
  } else {
    Step(s, static_cast<double>(value));
  }
}

// The integer sum so far becomes the start of the compensated one: beyond 2^52 its last
// 14 bits start the compensation term.
void BeginApproximate(Sum& s) {
  constexpr int64_t kExact = int64_t{1} << 52;
  const int64_t small = s.whole <= -kExact || s.whole >= kExact ? s.whole % 16384 : 0;
  s.approximate = true;
  s.sum = static_cast<double>(s.whole - small);
  s.error = static_cast<double>(small);
}

void SumStep(sqlite3_context* context, int, sqlite3_value** argv) {
  auto* s = static_cast<Sum*>(sqlite3_aggregate_context(context, sizeof(Sum)));
  const int type = sqlite3_value_numeric_type(argv[0]);
  if (s == nullptr || type == SQLITE_NULL) return;
  ++s->count;
  if (!s->approximate && type == SQLITE_INTEGER) {
    const int64_t value = sqlite3_value_int64(argv[0]);
    int64_t whole = 0;
    // Integers stay exact until the first overflow. From then on the running total is a double,
    // and the overflow flag makes sum() fail unless a real value clears it later.
    if (!__builtin_add_overflow(s->whole, value, &whole)) {
      s->whole = whole;
      return;
    }
    BeginApproximate(*s);
    s->overflow = true;
    StepWhole(*s, value);
    return;
  }
  if (!s->approximate) BeginApproximate(*s);
  if (type == SQLITE_INTEGER) {
    StepWhole(*s, sqlite3_value_int64(argv[0]));
  } else {
    // Once any real value is added, sum() returns the double rather than reporting an integer
    // overflow.
    s->overflow = false;
    Step(*s, sqlite3_value_double(argv[0]));
  }
}

double Result(const Sum& s) {
  if (!s.approximate) return static_cast<double>(s.whole);
  // A compensation term that became infinite or NaN is dropped, and the plain sum is returned.
  return std::isfinite(s.error) ? s.sum + s.error : s.sum;
}

void SumFinal(sqlite3_context* context) {
  const auto* s = static_cast<Sum*>(sqlite3_aggregate_context(context, 0));
  // With no non-null value no result is set, so sum() yields NULL while total() yields 0.0.
  if (s == nullptr || s->count == 0) return;  // Null
  if (!s->approximate)
    sqlite3_result_int64(context, s->whole);
  else if (s->overflow)
    sqlite3_result_error(context, "integer overflow", -1);
  else
    sqlite3_result_double(context, Result(*s));
}

void TotalFinal(sqlite3_context* context) {
  const auto* s = static_cast<Sum*>(sqlite3_aggregate_context(context, 0));
  sqlite3_result_double(context, s == nullptr ? 0.0 : Result(*s));
}

}  // namespace

void AddWithCompensation(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "sum", 1, flags, nullptr, nullptr, SumStep, SumFinal, nullptr);
  sqlite3_create_function_v2(db, "total", 1, flags, nullptr, nullptr, SumStep, TotalFinal, nullptr);
}

}  // namespace vtest
