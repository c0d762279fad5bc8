/*
 * Opens a savepoint whose name is unique within the thread; Commit releases it, while Rollback or
 * the destructor rolls back to it and releases it unless already committed.
 */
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
  m_Active = false;
  return m_Door.Exec("RELEASE " + m_Name) == 0;
}

void DBTransaction::Rollback() {
  if (!m_Active) return;
  m_Active = false;
  m_Door.Exec("ROLLBACK TO " + m_Name + "; RELEASE " + m_Name);
}

}  // namespace QUOR
