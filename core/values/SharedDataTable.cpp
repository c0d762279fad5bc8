/*
 * All three calls take the same mutex, so a copy handed out by Get never meets a half-done
 * replacement by Set or SetIfNull.
 */
#include "SharedDataTable.h"

namespace QUOR {

DataTable SharedDataTable::Get() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Table;
}

void SharedDataTable::Set(const DataTable& table) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Table = table;
}

bool SharedDataTable::SetIfNull(const DataTable& table) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (!m_Table.ISNull()) return false;
  m_Table = table;
  return true;
}

}  // namespace QUOR
