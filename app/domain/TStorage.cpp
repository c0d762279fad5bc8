/*
 * Wraps one warehouse row in a table object whose columns are read and written by name.
 * GetStorageArray fills value holders from a numbered query, row by row, through the setters.
 * GetStorageTotalMoney runs another query with a price column chosen from the database
 * configuration and reads back a single number.
 */
#include "domain/TStorage.h"

#include "Convert.h"
#include "TGlobal.h"

using QUOR::Convert;

namespace {

constexpr int kSqlLiveStorages = 24;
constexpr int kSqlStockValue = 60;

}  // namespace

TStorage::TStorage() = default;

TStorage::TStorage(int id) : storageInfo(id) {}

int TStorage::GetId() const { return Convert::ToInt32(storageInfo["id"]); }

void TStorage::SetId(int id) { storageInfo["id"] = id; }

std::string TStorage::GetName() const { return Convert::ToString(storageInfo["T_Name"]); }

void TStorage::SetName(const std::string& name) { storageInfo["T_Name"] = name; }

void TStorage::SetStorageAdress(const std::string& address) {
  storageInfo["StorageAdress"] = address;
}

void TStorage::SetPrincipal(const std::string& principal) { storageInfo["Principal"] = principal; }

bool TStorage::GetStorageArray(std::vector<TStorage>& array, int& count) {
  // Emptied before the query, so a failed or empty result never leaves old warehouses in the
  // caller's list.
  array.clear();
  count = 0;
  QUOR::TableStorage query;
  const QUOR::DataTable table = query.QueryList(kSqlLiveStorages);
  const int rows = table.RowCount();
  if (rows == 0) return false;
  array.resize(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    TStorage& storage = array[static_cast<size_t>(r)];
    // Columns are read by name, so the query's column order does not matter here.
    storage.SetId(Convert::ToInt32(table.GetCell(r, "id")));
    storage.SetName(Convert::ToString(table.GetCell(r, "T_Name")));
    storage.SetStorageAdress(Convert::ToString(table.GetCell(r, "StorageAdress")));
    storage.SetPrincipal(Convert::ToString(table.GetCell(r, "Principal")));
  }
  count = rows;
  return true;
}

double TStorage::GetStorageTotalMoney() {
  const std::string priceColumn =
      g.m_DBConfig.AdjustPriceMode == 1 ? "GoodsAVGPrice" : "GoodsPrice";
  QUOR::TableStorage query;
  const QUOR::DataTable table = query.QueryList(kSqlStockValue, {priceColumn});
  if (table.RowCount() == 0) return 0;
  // Only the first cell of the first row is read, as the total.
  return Convert::ToDouble(table.GetCell(0, 0));
}
