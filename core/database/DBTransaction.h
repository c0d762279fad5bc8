#pragma once

#include <string>

#include "DBAccess.h"

namespace QUOR {

// A transaction on the calling thread's connection, so that the entities of one operation
// store all of their rows or none. The outermost one holds the write lock from its start;
// an inner transaction is a savepoint inside the outer one. Rolled back when the object
// goes without Commit.
class DBTransaction {
 public:
  DBTransaction();
  ~DBTransaction();
  DBTransaction(const DBTransaction&) = delete;
  DBTransaction& operator=(const DBTransaction&) = delete;

  // False when the transaction could not be started (the error box has been shown).
  bool IsActive() const { return m_Active; }
  // False as well once SQLite has ended the transaction by itself (some errors, such as a
  // full disk, roll back all of it): what was written in it is gone, and later writes
  // would be stored on their own.
  bool IsOpen() const;
  // Makes the changes part of the outer transaction, or of the file when there is none.
  bool Commit();
  // Undoes every change made since the start.
  void Rollback();

 private:
  // Whether the thread's connection is inside a transaction.
  static bool InTransaction();

  DBAccess m_Door;
  std::string m_Name;
  bool m_Active = false;
  bool m_Outermost = false;
};

}  // namespace QUOR
