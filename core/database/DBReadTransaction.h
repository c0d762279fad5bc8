#pragma once

#include <cstdint>
#include <functional>

#include "DBAccess.h"

struct sqlite3;

namespace QUOR {

// A read transaction on the calling thread's connection: every statement inside it reads
// one snapshot of the file, and it never takes the write lock, so other connections go on
// saving meanwhile. What was worked out from the snapshot can be written back afterwards in
// short write transactions of their own, which skip once another connection has committed
// since the snapshot: what was read may then no longer hold.
class DBReadTransaction {
 public:
  DBReadTransaction();
  ~DBReadTransaction();
  DBReadTransaction(const DBReadTransaction&) = delete;
  DBReadTransaction& operator=(const DBReadTransaction&) = delete;

  // False when the transaction could not be started (the error box has been shown).
  bool IsActive() const { return m_Active; }
  // Ends the read; the snapshot is kept in mind for WriteIfUnchanged.
  void End();
  // After End: runs `write` on the connection in a write transaction of its own and commits
  // it when `write` returns true. False, with nothing written, when another connection
  // committed since the snapshot, when the write lock cannot be had, or when `write` fails.
  // Can be called again for the next part of what is to be written; once a connection of
  // this process waited for the lock while a part was written, it is let in: the next call
  // gives up at once, so a writer waits for one part at most.
  bool WriteIfUnchanged(const std::function<bool(sqlite3*)>& write);

 private:
  DBAccess m_Door;
  bool m_Active = false;
  bool m_Started = false;
  // The file's data version as the snapshot saw it; commits of other connections change it.
  int64_t m_DataVersion = -1;
  // Another connection waited for the lock while the last part was written.
  bool m_WriterWaited = false;
};

}  // namespace QUOR
