/*
 * Reads and writes key and value rows of T_SysConfig through numbered statements run on one helper
 * entity, and copies chosen keys into the database configuration of g. ReadValue is the base that
 * GetValueString and StoreValue build on. StoreValue inserts a fresh T_SysConfig row when no row
 * has the key.
 */
#include "TableSysConfig.h"

#include "Convert.h"
#include "Entity.h"
#include "TGlobal.h"

namespace QUOR {

TableSysConfig::TableSysConfig() : m_Door(std::make_unique<Entity>("T_Category", -1)) {}

TableSysConfig::~TableSysConfig() = default;

Variant TableSysConfig::ReadValue(const std::string& key) {
  // The key goes into the statement quoted; an empty result gives Null, otherwise the first cell
  // of the first row.
  const DataTable table = m_Door->QueryList(28, {Convert::ToQuoteString(key)});
  return table.ISNull() ? Variant::Null() : table.GetCell(0, 0);
}

std::string TableSysConfig::GetValueString(const std::string& key) {
  return Convert::ToString(ReadValue(key));
}

void TableSysConfig::SetValue(const std::string& key, const std::string& value) {
  // Both go between quotes in the statement, so their quotes are doubled.
  m_Door->Execute(40, {Convert::ToQuoteString(value), Convert::ToQuoteString(key)});
}

bool TableSysConfig::StoreValue(const std::string& key, const std::string& value) {
  // A key that already has a row is updated, and success means at least one row changed; otherwise
  // a new row is inserted.
  if (!ReadValue(key).IsNull())
    return m_Door->Execute(40, {Convert::ToQuoteString(value), Convert::ToQuoteString(key)}) > 0;
  Entity row("T_SysConfig", -1);
  row["T_KeyName"] = Variant(key);
  row["T_KeyValue"] = Variant(value);
  return row.Insert() > 0;
}

void TableSysConfig::InitDbConfigValue() {
  TableSysConfig config;
  DB_CONFIG& c = g.m_DBConfig;
  c.DBVersion = Convert::ToInt32(config.GetValueString("DBVersion"));
  c.SoftVersion = Convert::ToInt32(config.GetValueString("SoftVersion"));
  c.FloatDigital = Convert::ToInt32(config.GetValueString("FloatDigital"));
  // Set to zero here rather than read from the table.
  c.AdjustPriceMode = 0;
  c.AutoBackupDays = Convert::ToInt32(config.GetValueString("AutoBackupDays"));
  c.GoodsIDRule = config.GetValueString("GoodsID.Rule");
  c.DocumentIDRule = config.GetValueString("DocumentID.Rule");
  c.LastStartup = config.GetValueString("LastStartup");
}

}  // namespace QUOR
