#pragma once

#include <mutex>

#include "DataTable.h"

namespace QUOR {

// A table that one thread may replace while others read it, such as the dictionary and
// user caches of g. Readers get their own copy, which shares the rows and stays unchanged
// whatever later replaces the table here.
class SharedDataTable {
 public:
  DataTable Get() const;
  void Set(const DataTable& table);
  // Sets the table only while the one held is empty (ISNull); true when it did. A lazy fill
  // uses it, so it never replaces a newer table that a reload set in the meantime.
  bool SetIfNull(const DataTable& table);

 private:
  mutable std::mutex m_Mutex;
  DataTable m_Table;
};

}  // namespace QUOR
