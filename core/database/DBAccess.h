#pragma once

#include "DBBase.h"

namespace QUOR {

// The database object of the system: the SQLite file named by GlobalConfig.ini.
class DBAccess : public DBBase {
 public:
  DBAccess();
  ~DBAccess() override;

  // Re-reads the configured path on every call; an object that is not connected opens the
  // thread's connection on it.
  bool ConnectDB() override;
  // Connects and tells whether the configured file is one that we may not write, opened
  // for reading only; false when it cannot be opened at all.
  bool ReadOnly();
};

}  // namespace QUOR
