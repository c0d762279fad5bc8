#pragma once

#include <utility>
#include <vector>

#include "DBAccess.h"
#include "DataTable.h"
#include "RowCells.h"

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

// The same for statement n (without arguments) read straight into the items, one item per
// row made by make(cells): no result table is held beside the list. A statement that fails
// part way leaves the list and count as they were.
template <typename Item, typename MakeItem>
bool FillRowsFromCells(int n, std::vector<Item>& list, int& count, MakeItem make) {
  std::vector<Item> rows;
  QUOR::DBAccess database;
  const int read = database.QueryCells(n, {}, [&rows, &make](const QUOR::RowCells& cells) {
    rows.push_back(make(cells));
    return true;
  });
  if (read <= 0) return false;
  list = std::move(rows);
  count = static_cast<int>(list.size());
  return true;
}
