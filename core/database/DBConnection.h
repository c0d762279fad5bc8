#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace QUOR {

// What a connection can see of its file's changes: SQLite's data version, which changes with
// every commit of another connection (of this process or another), and the rows that the
// connection itself has written. Two equal marks taken on one connection mean that nothing
// was written to the file in between. Unknown (-1) when the file could not be asked.
struct DataMark {
  int64_t others = -1;
  int64_t own = -1;
  bool Known() const { return others >= 0; }
  bool operator==(const DataMark&) const = default;
};

// The database connection of the calling thread. All database objects of one thread share
// it, so the entities of one operation can run inside one transaction; a worker thread has
// a connection of its own. It opens on first use, is reopened on another file when the
// configured path changed (never inside an open transaction), and closes when the
// thread's last database object goes.
class DBConnection {
 public:
  DBConnection() = delete;

  // A database object of this thread starts or stops using the connection.
  static void AddUser();
  static void RemoveUser();

  // The thread's connection on the given file, opened when needed. Throws EDatabaseError
  // when the file cannot be opened as a database.
  static sqlite3* Open(const std::string& path);
  // The open connection of the thread, or null.
  static sqlite3* Current();
  // How often a connection of this process has found a lock taken and waited for it so far;
  // a writer that sees it grow knows that another connection waits for it.
  static uint64_t LockWaits();
  // The mark of the thread's open connection; unknown without one.
  static DataMark Mark();
  // Whether the thread's open connection reads a file that we may not write, so that
  // nothing can be saved to it.
  static bool ReadOnly();
  // Whether the file is one that we may write in a folder that we may not: SQLite keeps
  // the log and shared-memory index of the file (its "-wal" and "-shm") beside it while it
  // is open, and can neither read nor store anything when it cannot make or write them
  // there. Files of a log that are already there, and that we may write, serve.
  static bool FolderRefusesLog(const std::string& path);
};

}  // namespace QUOR
