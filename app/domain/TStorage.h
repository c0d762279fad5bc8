#pragma once

#include <string>
#include <vector>

#include "TableStorage.h"

// One warehouse (T_Storage row). The program only reads warehouses; the setters fill
// value holders for filters and lists and are never saved.
class TStorage {
 public:
  // A new row (id -1) with its defaults.
  TStorage();
  // Loads that warehouse.
  explicit TStorage(int id);

  int GetId() const;
  void SetId(int id);
  std::string GetName() const;
  void SetName(const std::string& name);
  void SetStorageAdress(const std::string& address);
  void SetPrincipal(const std::string& principal);

  // All live warehouses in the database's order. The caller's list is emptied (count 0)
  // before the query, whatever its outcome; false when there are none.
  static bool GetStorageArray(std::vector<TStorage>& array, int& count);
  // The value of all stock on hand, priced by reference price, or by average price in
  // price-adjust mode 1; 0 when there is none. Not limited by the price right: the
  // caller decides whether to show it.
  static double GetStorageTotalMoney();

 private:
  QUOR::TableStorage storageInfo;
};
