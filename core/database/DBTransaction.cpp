#include "DBTransaction.h"

#include <sqlite3.h>

#include "DBConnection.h"

namespace QUOR {
namespace {

thread_local int t_transactionCount = 0;

}  // namespace

// The outermost transaction takes the write lock at once, waiting for other writers through
// the busy timeout. A deferred one that read first could not take it later while another
// connection writes: it would fail at once with "database is locked".
DBTransaction::DBTransaction() : m_Name("vantry_txn_" + std::to_string(++t_transactionCount)) {
  if (!m_Door.ConnectDB()) return;
  m_Outermost = sqlite3_get_autocommit(DBConnection::Current()) != 0;
  m_Active = m_Door.Exec(m_Outermost ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + m_Name) == 0;
}

DBTransaction::~DBTransaction() { Rollback(); }

bool DBTransaction::InTransaction() {
  sqlite3* db = DBConnection::Current();
  return db != nullptr && sqlite3_get_autocommit(db) == 0;
}

bool DBTransaction::IsOpen() const { return m_Active && InTransaction(); }

bool DBTransaction::Commit() {
  if (!m_Active) return false;
  if (m_Door.Exec(m_Outermost ? std::string("COMMIT") : "RELEASE " + m_Name) == 0) {
    m_Active = false;
    return true;
  }
  // A commit that failed leaves the savepoint open; undo it, or the thread's later writes
  // would run inside it and be lost with the connection.
  Rollback();
  return false;
}

void DBTransaction::Rollback() {
  if (!m_Active) return;
  m_Active = false;
  // Some errors end the whole transaction by themselves, and its savepoints with it; there
  // is nothing left to undo.
  if (!InTransaction()) return;
  m_Door.Exec(m_Outermost ? std::string("ROLLBACK")
                          : "ROLLBACK TO " + m_Name + "; RELEASE " + m_Name);
}

}  // namespace QUOR
