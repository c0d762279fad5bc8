/*
 * Reads a shelf's name and warehouse id from its loaded row. GetShelfList builds the shelf list
 * from one numbered query and reads its four columns by position: shelf id, warehouse id, shelf
 * name and warehouse name. Each result row becomes one SHELFTREEITEM.
 */
#include "domain/TGoodsShelf.h"

#include "Convert.h"

using QUOR::Convert;

namespace {

constexpr int kSqlShelvesWithStorages = 23;

}  // namespace

TGoodsShelf::TGoodsShelf(int id) : shelfInfo(id) {}

std::string TGoodsShelf::GetName() const { return Convert::ToString(shelfInfo["T_Name"]); }

int TGoodsShelf::GetStorageId() const { return Convert::ToInt32(shelfInfo["idstorage"]); }

bool TGoodsShelf::GetShelfList(std::vector<SHELFTREEITEM>& items, int& count) {
  QUOR::TableGoodsShelf query;
  const QUOR::DataTable table = query.QueryList(kSqlShelvesWithStorages);
  const int rows = table.RowCount();
  // Returning here, before anything is assigned, is what leaves the caller's vector and count as
  // they were.
  if (rows == 0) return false;
  std::vector<SHELFTREEITEM> list(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    SHELFTREEITEM& item = list[static_cast<size_t>(r)];
    // Both names are selected as T_Name, so the columns are read by position.
    item.ShelfID = Convert::ToInt32(table.GetCell(r, 0));
    item.StorageID = Convert::ToInt32(table.GetCell(r, 1));
    item.ShelfName = Convert::ToString(table.GetCell(r, 2));
    item.StorageName = Convert::ToString(table.GetCell(r, 3));
  }
  // The list is built in a local vector and moved in only once it is complete, and the count is
  // set from the same row number.
  items = std::move(list);
  count = rows;
  return true;
}
