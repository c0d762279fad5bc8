#include "DBConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "Convert.h"
#include "DBAdditions.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "LanguageText.h"
#include "TDBMainTain.h"
#include "TGlobal.h"

namespace QUOR {
namespace {

// Long enough for a writer on another thread or process to finish a transaction.
constexpr auto kBusyTimeout = std::chrono::seconds(30);
// How often a connection that waits for a lock tries again: a writer that yields between
// short transactions lets the waiting one in within this time.
constexpr auto kBusyPoll = std::chrono::milliseconds(1);

std::atomic<uint64_t> s_lockWaits{0};

struct ThreadConnection {
  sqlite3* db = nullptr;
  std::string path;
  // The file is one that we may not write, opened for reading only.
  bool readOnly = false;
  int users = 0;
  bool threadEnded = false;

  void Close() {
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    readOnly = false;
  }
};

// The state is reached through a plain pointer, which has no destructor: a database object
// of static storage is destroyed after the thread's thread-local objects, and must still
// find the state in one piece. The state goes with the thread's end or with its last
// database object, whichever comes later.
thread_local ThreadConnection* t_connection = nullptr;

void FreeState() {
  if (t_connection == nullptr) return;
  t_connection->Close();
  delete t_connection;
  t_connection = nullptr;
}

struct ThreadEnd {
  bool armed = false;
  ~ThreadEnd() {
    if (t_connection == nullptr) return;
    t_connection->threadEnded = true;
    if (t_connection->users <= 0) FreeState();
  }
};

thread_local ThreadEnd t_threadEnd;

ThreadConnection& State() {
  if (t_connection == nullptr) {
    t_connection = new ThreadConnection;
    // Touching the thread's end object makes it exist, so its destructor runs.
    t_threadEnd.armed = true;
  }
  return *t_connection;
}

// Now(): local time in the fixed-width text that date columns hold.
void NowFunction(sqlite3_context* context, int, sqlite3_value**) {
  const std::string now = DateTime::ToCanonicalText(DateTime::Now());
  sqlite3_result_text(context, now.c_str(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
}

// Busy handler of every connection: tries again every kBusyPoll until kBusyTimeout has
// passed, and counts each wait. A connection belongs to one thread, so the thread keeps
// when its present wait began.
int WaitForLock(void*, int count) {
  thread_local std::chrono::steady_clock::time_point began;
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) began = now;
  if (now - began >= kBusyTimeout) return 0;
  s_lockWaits.fetch_add(1, std::memory_order_relaxed);
  std::this_thread::sleep_for(kBusyPoll);
  return 1;
}

void Check(sqlite3* db, int rc, const std::string& path) {
  if (rc == SQLITE_OK) return;
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw EDatabaseError(LanguageMessage("DB_OpenFailed", "%2: %1", {path, message}));
}

int FirstCellAsNumber(void* out, int columns, char** values, char**) {
  if (columns > 0 && values[0] != nullptr)
    *static_cast<int*>(out) = Convert::ToInt32(std::string(values[0]));
  return 0;
}

// The structure version the file records in T_SysConfig; 0 when it records none. The
// catalogue is read first, so a file that is no database fails here with its own message.
int StoredVersion(sqlite3* db, const std::string& path) {
  int tables = 0;
  Check(db,
        sqlite3_exec(db,
                     "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                     "name = 'T_SysConfig' COLLATE NOCASE",
                     FirstCellAsNumber, &tables, nullptr),
        path);
  if (tables == 0) return 0;
  int version = 0;
  Check(db,
        sqlite3_exec(db, "SELECT T_KeyValue FROM T_SysConfig WHERE T_KeyName = 'DBVersion'",
                     FirstCellAsNumber, &version, nullptr),
        path);
  return version;
}

// A file of no bytes would open as a new, empty database on which every statement fails
// with "no such table".
void RefuseEmptyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    throw EDatabaseError(
        LanguageMessage("DB_EmptyFile", "The database file is empty (0 bytes): %1", {path}));
}

// A structure newer than this program knows is left alone: writing to it could damage
// what the newer program keeps there.
void RefuseNewerStructure(sqlite3* db, const std::string& path) {
  const int version = StoredVersion(db, path);
  if (version > TDBMainTain::kTargetVersion)
    throw EDatabaseError(LanguageMessage(
        "DB_NewerStructure",
        "The database has structure version %2, newer than the version %3 this program knows; "
        "it is not opened: %1",
        {path, std::to_string(version), std::to_string(TDBMainTain::kTargetVersion)}));
}

// Nothing is written before the file has passed its checks, and nothing at all to a file
// opened for reading only.
void Configure(sqlite3* db, const std::string& path, bool readOnly) {
  Check(db, sqlite3_busy_handler(db, WaitForLock, nullptr), path);
  RefuseNewerStructure(db, path);
  if (!readOnly)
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

// A file that exists and that we may not write (its mode, its owner, a read-only disk).
bool ReadOnlyFile(const std::string& path) {
  if (::access(path.c_str(), W_OK) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

bool Writable(const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0; }

// The file's header names write-ahead logging as its journal (bytes 18 and 19 are 2); a
// file in another mode would have to make its journal beside it.
bool InWalMode(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char versions[2] = {0, 0};
  const bool read = ::pread(fd, versions, sizeof versions, 18) == sizeof versions;
  ::close(fd);
  return read && versions[0] == 2 && versions[1] == 2;
}

// "file:" + the path with every byte that a URI gives a meaning to percent-encoded.
std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

// Whether a write-ahead log or a rollback journal with content lies beside the file: it
// is part of the database, and reading the file alone would miss it.
bool HasPendingLog(const std::string& path) {
  struct stat st {};
  for (const char* suffix : {"-wal", "-journal"})
    if (::stat((path + suffix).c_str(), &st) == 0 && st.st_size > 0) return true;
  return false;
}

// A connection belongs to one thread (see t_connection), so SQLite need not lock it on
// every call; sqlite3_interrupt from another thread takes no lock in either mode.
sqlite3* OpenConnection(const std::string& name, int flags, const std::string& path,
                        bool readOnly) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    Check(db, rc, path);
    Configure(db, path, readOnly);
    if (!readOnly) DBAdditions::CompleteOnOpen(db);
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

// A file that we may not write is read as a file that nobody changes: that takes no lock
// and makes no shared-memory file beside it, which a reader may not be able to make and
// which, made by us, could keep the file's owner from writing. Only a log or journal left
// beside the file needs the ordinary way, which reads it with the file.
sqlite3* OpenForReading(const std::string& path) {
  if (HasPendingLog(path)) return OpenConnection(path, SQLITE_OPEN_READONLY, path, true);
  return OpenConnection(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        path, true);
}

// The program says at its start that the file is read only; the connections of its
// threads open it without a word.
sqlite3* OpenFile(const std::string& path, bool* readOnly) {
  if (path.empty())
    throw EDatabaseError(LanguageMessage("DB_NotConfigured", "No database file is configured"));
  RefuseEmptyFile(path);
  *readOnly = ReadOnlyFile(path);
  if (!*readOnly) return OpenConnection(path, SQLITE_OPEN_READWRITE, path, false);
  return OpenForReading(path);
}

}  // namespace

void DBConnection::AddUser() { ++State().users; }

void DBConnection::RemoveUser() {
  ThreadConnection& c = State();
  if (--c.users > 0) return;
  c.users = 0;
  c.Close();
  if (c.threadEnded) FreeState();
}

sqlite3* DBConnection::Open(const std::string& path) {
  ThreadConnection& c = State();
  if (c.db != nullptr) {
    // A transaction in progress keeps its file even when the configuration changed.
    if (c.path == path || sqlite3_get_autocommit(c.db) == 0) return c.db;
    c.Close();
  }
  bool readOnly = false;
  c.db = OpenFile(path, &readOnly);
  c.path = path;
  c.readOnly = readOnly;
  return c.db;
}

bool DBConnection::ReadOnly() { return t_connection != nullptr && t_connection->readOnly; }

bool DBConnection::FolderRefusesLog(const std::string& path) {
  if (path.empty() || ::access(path.c_str(), W_OK) != 0) return false;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return false;
  return !(InWalMode(path) && Writable(path + "-wal") && Writable(path + "-shm"));
}

sqlite3* DBConnection::Current() { return t_connection != nullptr ? t_connection->db : nullptr; }

uint64_t DBConnection::LockWaits() { return s_lockWaits.load(std::memory_order_relaxed); }

DataMark DBConnection::Mark() {
  sqlite3* db = Current();
  DataMark mark;
  if (db == nullptr) return mark;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    mark.others = sqlite3_column_int64(statement, 0);
    mark.own = sqlite3_total_changes64(db);
  }
  sqlite3_finalize(statement);
  return mark;
}

}  // namespace QUOR
