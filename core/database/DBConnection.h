#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace QUOR {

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
