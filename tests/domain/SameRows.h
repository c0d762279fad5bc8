#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DataTable.h"

namespace vtest {

// Two cells are the same when they have the same kind and the same value; numbers and dates
// must agree to the last bit.
inline bool SameCell(const QUOR::Variant& a, const QUOR::Variant& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case QUOR::VarType::Double:
    case QUOR::VarType::Date: {
      const double x = a.Type() == QUOR::VarType::Date ? a.AsDate() : a.AsDouble();
      const double y = b.Type() == QUOR::VarType::Date ? b.AsDate() : b.AsDouble();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QUOR::VarType::Empty:
    case QUOR::VarType::Null:
      return true;
    default:
      return a.AsString() == b.AsString();
  }
}

inline std::string Shown(const QUOR::Variant& v) { return v.IsNull() ? "Null" : v.AsString(); }

// The same columns under the same names, and the same rows in the same order.
inline void ExpectSameRows(const QUOR::DataTable& expected, const QUOR::DataTable& actual,
                           const std::string& what) {
  ASSERT_EQ(actual.ColumnCount(), expected.ColumnCount()) << what;
  for (int c = 0; c < expected.ColumnCount(); ++c)
    ASSERT_EQ(actual.GetColulmnName(c), expected.GetColulmnName(c)) << what;
  ASSERT_EQ(actual.RowCount(), expected.RowCount()) << what;
  for (int r = 0; r < expected.RowCount(); ++r)
    for (int c = 0; c < expected.ColumnCount(); ++c)
      if (!SameCell(expected.GetCell(r, c), actual.GetCell(r, c))) {
        ADD_FAILURE() << what << ": row " << r << ", column " << expected.GetColulmnName(c)
                      << ": expected " << Shown(expected.GetCell(r, c)) << ", got "
                      << Shown(actual.GetCell(r, c));
        return;
      }
}

}  // namespace vtest
