#pragma once

#include <string>

#include "Convert.h"
#include "DataTable.h"

namespace QUOR::CacheLookup {

// The first row of a cached table whose column holds exactly the text; -1 when none.
inline int FindRow(const DataTable& table, const char* column, const std::string& text) {
  const int index = table.GetColIndexByFieldName(column);
  for (int row = 0; row < table.RowCount(); ++row) {
    if (Convert::ToString(table.GetCell(row, index)) == text) return row;
  }
  return -1;
}

}  // namespace QUOR::CacheLookup
