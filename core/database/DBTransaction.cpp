#include "DBTransaction.h"

namespace QUOR {
namespace {

thread_local int t_transactionCount = 0;

}  // namespace

DBTransaction::DBTransaction() : m_Name("vantry_txn_" + std::to_string(++t_transactionCount)) {
  m_Active = m_Door.Exec("SAVEPOINT " + m_Name) == 0;
}

DBTransaction::~DBTransaction() { Rollback(); }

bool DBTransaction::Commit() {
  if (!m_Active) return false;
  if (m_Door.Exec("RELEASE " + m_Name) == 0) {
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
  m_Door.Exec("ROLLBACK TO " + m_Name + "; RELEASE " + m_Name);
}

}  // namespace QUOR
