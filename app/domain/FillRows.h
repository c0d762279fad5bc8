#pragma once

#include <utility>
#include <vector>

#include "DataTable.h"

// One list item per result row, made by make(table, row). The caller's list and count are
// replaced only when there are rows: a list call that finds nothing leaves them as they
// were and returns false.
template <typename Item, typename MakeItem>
bool FillRows(const QUOR::DataTable& table, std::vector<Item>& list, int& count, MakeItem make) {
  if (table.ISNull()) return false;
  std::vector<Item> rows;
  rows.reserve(static_cast<size_t>(table.RowCount()));
  for (int row = 0; row < table.RowCount(); ++row) rows.push_back(make(table, row));
  list = std::move(rows);
  count = static_cast<int>(list.size());
  return true;
}
