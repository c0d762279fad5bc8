#pragma once

#include <memory>
#include <string>

#include "Variant.h"

namespace QUOR {

class Entity;

// Key and value access to T_SysConfig, and the database configuration of g.
class TableSysConfig {
 public:
  TableSysConfig();
  ~TableSysConfig();
  TableSysConfig(const TableSysConfig&) = delete;
  TableSysConfig& operator=(const TableSysConfig&) = delete;

  // Null when no row has that key.
  Variant ReadValue(const std::string& key);
  // The empty text for a missing key.
  std::string GetValueString(const std::string& key);
  // Updates an existing key; a key without a row is not created.
  void SetValue(const std::string& key, const std::string& value);
  // Stores the value under the key, adding the key when no row has it; false when nothing
  // was written.
  bool StoreValue(const std::string& key, const std::string& value);

  // Fills m_DBConfig of g from the table.
  static void InitDbConfigValue();

 private:
  // Runs the statements; any entity would do.
  std::unique_ptr<Entity> m_Door;
};

}  // namespace QUOR
