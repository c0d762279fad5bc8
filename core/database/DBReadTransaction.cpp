#include "DBReadTransaction.h"

#include <sqlite3.h>

#include "DBConnection.h"

namespace QUOR {
namespace {

// The data version of the file as the connection's current transaction sees it; -1 when it
// cannot be read. Reading it opens the read snapshot when none is open yet.
int64_t DataVersion(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int64_t version = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    version = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return version;
}

bool Run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// A deferred transaction takes no lock until it reads; the data version is read at once, so
// the snapshot starts here and not at the first statement of the caller.
DBReadTransaction::DBReadTransaction() {
  if (!m_Door.ConnectDB() || m_Door.Exec("BEGIN") != 0) return;
  m_Active = true;
  m_Started = true;
  m_DataVersion = DataVersion(DBConnection::Current());
}

DBReadTransaction::~DBReadTransaction() { End(); }

void DBReadTransaction::End() {
  if (!m_Active) return;
  m_Active = false;
  sqlite3* db = DBConnection::Current();
  // An interrupted statement may have ended the transaction already.
  if (db != nullptr && sqlite3_get_autocommit(db) == 0) Run(db, "COMMIT");
}

bool DBReadTransaction::WriteIfUnchanged(const std::function<bool(sqlite3*)>& write) {
  sqlite3* db = DBConnection::Current();
  if (!m_Started || m_Active || m_DataVersion < 0 || db == nullptr || m_WriterWaited) return false;
  const uint64_t waits = DBConnection::LockWaits();
  if (!Run(db, "BEGIN IMMEDIATE")) return false;
  if (DataVersion(db) == m_DataVersion && write(db) && Run(db, "COMMIT")) {
    // A connection that waited meanwhile is about to write: it goes first, and once it has
    // committed nothing more can be written from this snapshot anyway.
    m_WriterWaited = DBConnection::LockWaits() != waits;
    return true;
  }
  if (sqlite3_get_autocommit(db) == 0) Run(db, "ROLLBACK");
  return false;
}

}  // namespace QUOR
