#include "DBConnection.h"

#include <sqlite3.h>

#include "DBAdditions.h"
#include "DateTime.h"
#include "Exceptions.h"

namespace QUOR {
namespace {

// Long enough for a writer on another thread or process to finish a transaction.
constexpr int kBusyTimeoutMs = 30000;

struct ThreadConnection {
  sqlite3* db = nullptr;
  std::string path;
  int users = 0;

  void Close() {
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
  }
  ~ThreadConnection() { Close(); }
};

thread_local ThreadConnection t_connection;

// Now(): local time in the fixed-width text that date columns hold.
void NowFunction(sqlite3_context* context, int, sqlite3_value**) {
  const std::string now = DateTime::ToCanonicalText(DateTime::Now());
  sqlite3_result_text(context, now.c_str(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
}

void Check(sqlite3* db, int rc, const std::string& path) {
  if (rc == SQLITE_OK) return;
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw EDatabaseError(message + ": " + path);
}

void Configure(sqlite3* db, const std::string& path) {
  Check(db, sqlite3_busy_timeout(db, kBusyTimeoutMs), path);
  // The first statement reads the file header, so a file that is no database fails here.
  Check(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), path);
  Check(db, sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), path);
  // The stock lists read every line of the database; a page cache of 64 MiB and reads
  // through a memory map keep them from spending their time copying pages.
  Check(db, sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr), path);
  Check(db, sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr), path);
  // The sorts and materialised sub-queries of the reports stay in memory, off the disk.
  Check(db, sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr), path);
  Check(db,
        sqlite3_create_function(db, "Now", 0, SQLITE_UTF8, nullptr, NowFunction, nullptr, nullptr),
        path);
}

sqlite3* OpenFile(const std::string& path) {
  if (path.empty()) throw EDatabaseError("No database file is configured");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  try {
    Check(db, rc, path);
    Configure(db, path);
    DBAdditions::CompleteOnOpen(db);
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

}  // namespace

void DBConnection::AddUser() { ++t_connection.users; }

void DBConnection::RemoveUser() {
  if (--t_connection.users <= 0) {
    t_connection.users = 0;
    t_connection.Close();
  }
}

sqlite3* DBConnection::Open(const std::string& path) {
  ThreadConnection& c = t_connection;
  if (c.db != nullptr) {
    // A transaction in progress keeps its file even when the configuration changed.
    if (c.path == path || sqlite3_get_autocommit(c.db) == 0) return c.db;
    c.Close();
  }
  c.db = OpenFile(path);
  c.path = path;
  return c.db;
}

sqlite3* DBConnection::Current() { return t_connection.db; }

}  // namespace QUOR
