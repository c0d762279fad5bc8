#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "DBConnection.h"

namespace vtest {

// The file's data version as this thread's connection sees it: it changes with every commit
// of another connection. -1 when it cannot be read.
inline int64_t DataVersion() {
  sqlite3_stmt* statement = nullptr;
  int64_t version = -1;
  if (sqlite3_prepare_v2(QUOR::DBConnection::Current(), "PRAGMA data_version", -1, &statement,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    version = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return version;
}

}  // namespace vtest
