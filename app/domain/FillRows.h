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

// Statement n (without arguments) read straight into items, one item per row made by
// make(cells) and handed to onItem in the order of the rows: no result table is held beside
// them. False when the statement gave no row or failed (after its error box); items handed
// over before a failure are the caller's to drop.
template <typename MakeItem, typename OnItem>
bool ReadRowsFromCells(int n, MakeItem make, OnItem onItem) {
  QUOR::DBAccess database;
  return database.QueryCells(n, {}, [&make, &onItem](const QUOR::RowCells& cells) {
    onItem(make(cells));
    return true;
  }) > 0;
}

// The same gathered into the caller's list: a statement that fails part way leaves the list
// and count as they were.
template <typename Item, typename MakeItem>
bool FillRowsFromCells(int n, std::vector<Item>& list, int& count, MakeItem make) {
  std::vector<Item> rows;
  if (!ReadRowsFromCells(n, make, [&rows](Item&& item) { rows.push_back(std::move(item)); }))
    return false;
  list = std::move(rows);
  count = static_cast<int>(list.size());
  return true;
}
