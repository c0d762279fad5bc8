#include "TBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "BackupArchive.h"
#include "BackupText.h"
#include "DBConnection.h"
#include "DatabaseCheck.h"
#include "DatabaseLock.h"
#include "PlatformText.h"
#include "TGlobal.h"

namespace {

namespace fs = std::filesystem;
using QUOR::BackupArchive;
using QUOR::BackupText;

// Journal files of SQLite beside a database. A write-ahead log or a rollback journal left
// by a program that was ended belongs to the old database: beside the restored file SQLite
// would apply it to the wrong pages.
constexpr const char* kLogSuffixes[] = {"-wal", "-journal"};
// Every file that SQLite keeps beside a database: its logs and the index of its log.
constexpr const char* kBesideSuffixes[] = {"-wal", "-journal", "-shm"};

// How long the old database may be busy with a last writer before the restore gives up.
constexpr int kBusyTimeoutMs = 5000;

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

// A name beside the database that neither a file nor its logs use yet.
std::string SafetyName(const std::string& database) {
  const std::string stem = BackupArchive::SafetyCopyStem(database) + Timestamp();
  for (int n = 0;; ++n) {
    const std::string name = stem + (n == 0 ? "" : "-" + std::to_string(n)) + ".bak";
    if (!Exists(name) && !Exists(name + "-wal") && !Exists(name + "-journal")) return name;
  }
}

// The mode a new file of this process gets. The mask is read, not set and set back, as
// that would change it for the other threads for a moment.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  mode_t mask = 022;
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:"))
      mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 0666 & ~mask;
}

std::string Reason() { return Platform::SystemReason(errno); }

// The journal mode ("wal", "delete", ...) that the pragma leaves the database in, or empty
// when it failed.
std::string JournalMode(sqlite3* db, const std::string& pragma) {
  sqlite3_stmt* statement = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  return mode;
}

// Switches the database that the connection holds alone to a rollback journal, and keeps it
// held. A connection that opened the file before the restore but has not read it yet holds
// no lock and is not seen; after the swap it works on the old file, and in WAL mode it
// would find its log by the database's name, beside the restored file. With a rollback
// journal SQLite refuses its writes once the file has another name. Leaving WAL merges the
// log into the file and removes it; `mode` receives the mode to go back to.
int LeaveWriteAheadLog(sqlite3* db, std::string& mode) {
  mode = JournalMode(db, "PRAGMA journal_mode");
  if (JournalMode(db, "PRAGMA journal_mode=DELETE") != "delete")
    return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
  // In exclusive locking mode the connection keeps an emptied journal beside the file; back
  // in the normal mode it removes it at the end of the next read. The lock is then held by
  // a transaction that writes nothing, so no journal is made again.
  return sqlite3_exec(db,
                      "PRAGMA locking_mode=NORMAL; SELECT count(*) FROM sqlite_master;"
                      " BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master",
                      nullptr, nullptr, nullptr);
}

// True when the file on disk is in rollback-journal mode: no log beside it, and its header's
// write and read versions (bytes 18 and 19) are 1, not 2. SQLite answers the switch with
// "delete" even where it could not remove the log; it then writes the switch into that
// log, which goes with the old files before the swap, and the file stays in WAL mode.
bool InRollbackJournalOnDisk(sqlite3* db, const std::string& database) {
  if (Exists(database + "-wal")) return false;
  // Read through the connection's own descriptor: closing another descriptor of the file
  // would drop the locks that the connection holds on it.
  sqlite3_file* file = nullptr;
  unsigned char versions[2] = {};
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->xRead(file, versions, 2, 18) != SQLITE_OK)
    return false;
  return versions[0] == 1 && versions[1] == 1;
}

// Empty for a database file that this user may write, in a folder where its log can be
// kept, or that is not there; else why not.
// Both operations open the database as the programs do, for writing: a database in WAL
// mode keeps its log and index beside it, and the restore changes the old file before it
// sets it aside.
std::string WhyNotWritable(const std::string& database) {
  if (QUOR::DBConnection::FolderRefusesLog(database))
    return BackupText("Bak_FolderNotWritable", {database, BackupArchive::FolderOf(database)});
  if (::access(database.c_str(), W_OK) == 0 || errno == ENOENT) return {};
  return BackupText("Bak_DatabaseNotWritable", {database, Reason()});
}

// True for the refusal of a file system that gives a file no second name.
bool NoSecondNames(int reason) {
  return reason == EPERM || reason == ENOTSUP || reason == EOPNOTSUPP || reason == ENOSYS;
}

}  // namespace

TBackup::TBackup(const std::string& path) : m_Path(path) {}

bool TBackup::Fail(const std::string& error) {
  m_Error = error;
  return false;
}

bool TBackup::IsDatabaseFile(const std::string& database) const {
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(m_Path, ec);
  if (fs::equivalent(m_Path, database, ec)) return true;
  const std::string base = fs::weakly_canonical(database, ec).string();
  for (const std::string suffix : {"", "-wal", "-journal", "-shm"})
    if (target == fs::path(base + suffix)) return true;
  return false;
}

int TBackup::Backup() { return ArchiveDatabase(); }

int TBackup::ArchiveDatabase() {
  m_Error.clear();
  const std::string database = g.m_DBFile;
  if (m_Path.empty()) return Fail(BackupText("Bak_NoArchiveGiven")), 0;
  if (IsDatabaseFile(database)) return Fail(BackupText("Bak_OverDatabase", {m_Path})), 0;
  if (IsFolder(m_Path)) return Fail(BackupText("Bak_ArchiveIsFolder", {m_Path})), 0;
  if (const std::string why = WhyNotWritable(database); !why.empty()) return Fail(why), 0;
  return BackupArchive::ArchiveDatabase(database, m_Path, &m_Error) ? 1 : 0;
}

bool TBackup::Restore() { return RestoreDatabase(); }

bool TBackup::RestoreDatabase() {
  m_Error.clear();
  m_SafetyCopy.clear();
  const std::string database = g.m_DBFile;
  if (m_Path.empty()) return Fail(BackupText("Bak_NoArchiveGiven"));
  if (database.empty()) return Fail(BackupText("Bak_NoDatabaseFile"));
  if (const std::string why = WhyNotWritable(database); !why.empty()) return Fail(why);
  // Held until the new file is in place: a main program started meanwhile finds it taken
  // and ends instead of opening the file that is being replaced.
  QUOR::DatabaseLock lock(database);
  switch (lock.TakeAlone()) {
    case QUOR::DatabaseLock::kHeld:
      break;
    case QUOR::DatabaseLock::kTaken:
      return Fail(BackupText("Bak_InUse", {database}));
    case QUOR::DatabaseLock::kUnavailable:
      return Fail(lock.Error());
  }
  const std::string folder = BackupArchive::FolderOf(database);
  BackupArchive::RemoveStaleTemporaries(folder);
  // In the database's own folder, so the final rename stays on one file system.
  std::string reason;
  const std::string temp = BackupArchive::MakeTemporaryFile(folder, "restore", &reason);
  if (temp.empty()) return Fail(database + ": " + reason);
  const bool ok = Extract(temp) && Check(temp) && ReplaceDatabase(temp, database);
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool TBackup::Extract(const std::string& temp) {
  const BackupArchive::Progress progress = [this](int percent) {
    return !m_Progress || m_Progress(kExtracting, percent);
  };
  return BackupArchive::ExtractDatabase(m_Path, temp, progress, &m_Error);
}

bool TBackup::Check(const std::string& temp) {
  const QUOR::DatabaseCheck::Progress progress = [this](int percent) {
    return !m_Progress || m_Progress(kChecking, percent);
  };
  std::string reason;
  if (QUOR::DatabaseCheck::Check(temp, progress, &reason)) return true;
  return Fail(m_Path + ": " + reason);
}

bool TBackup::HoldOldDatabase(const std::string& database, bool& readable) {
  readable = true;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // In this mode the connection takes the database's exclusive lock with its first
    // transaction and keeps it. Every other connection in WAL mode holds the database shared
    // for as long as it is open, so the lock is only had when no other connection is on the
    // database. Reading also rolls back a transaction that a killed writer left in a rollback
    // journal.
    rc = sqlite3_exec(db,
                      "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                      " SELECT count(*) FROM sqlite_master; COMMIT",
                      nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = LeaveWriteAheadLog(db, m_OldJournalMode);
  if (rc == SQLITE_OK) {
    m_OldDatabase = db;
    if (InRollbackJournalOnDisk(db, database)) return true;
    ReleaseOldDatabase(false);
    return Fail(BackupText("Bak_JournalNotSwitched", {database}));
  }
  const int detail = sqlite3_errcode(db);
  const std::string reason = sqlite3_errmsg(db);
  sqlite3_close(db);
  if (detail == SQLITE_NOTADB || detail == SQLITE_CORRUPT) {
    readable = false;
    return true;
  }
  if (detail == SQLITE_BUSY || detail == SQLITE_LOCKED)
    return Fail(BackupText("Bak_OpenElsewhere", {database}));
  return Fail(database + ": " + QUOR::DatabaseReason(detail, reason));
}

void TBackup::ReleaseOldDatabase(bool replaced) {
  if (!m_OldDatabase) return;
  sqlite3_exec(m_OldDatabase, "COMMIT", nullptr, nullptr, nullptr);
  // Where the restore stopped, the database keeps its own journal mode. Should another
  // program take the lock first, the main program puts it back in WAL when it opens it.
  if (!replaced && !m_OldJournalMode.empty())
    JournalMode(m_OldDatabase, "PRAGMA journal_mode=" + m_OldJournalMode);
  // The database's lock goes with the connection.
  sqlite3_close(m_OldDatabase);
  m_OldDatabase = nullptr;
}

bool TBackup::NoOtherProgramHasOpen(const std::string& database) {
  const auto openers = Platform::ProcessControl::FindOpeners(database);
  if (openers.empty()) return true;
  std::string names;
  for (const auto& process : openers) {
    if (!names.empty()) names += BackupText("Bak_ListSeparator");
    names += BackupText("Bak_Program",
                        {BackupArchive::FileName(process.executable), std::to_string(process.pid)});
  }
  return Fail(BackupText("Bak_OpenBy", {database, names}));
}

bool TBackup::SetLogsAside(const std::string& database, const std::string& safety) {
  for (const char* suffix : kLogSuffixes) {
    const std::string log = database + suffix;
    if (Exists(log) && std::rename(log.c_str(), (safety + suffix).c_str()) != 0)
      return Fail(BackupText("Bak_LogNotSetAside", {log, Reason()}));
  }
  return true;
}

bool TBackup::RemoveOldFiles(const std::string& database) {
  for (const char* suffix : kBesideSuffixes) {
    const std::string file = database + suffix;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
      return Fail(BackupText("Bak_LogNotRemoved", {file, Reason()}));
  }
  return true;
}

bool TBackup::Swap(const std::string& ready, const std::string& safety,
                   const std::string& database) {
  // The old file takes its dated name as a second name, then the checked file takes the
  // database's name in one step: the database's name holds the whole old or the whole new
  // database at every moment, and the dated name the old one from its first moment.
  if (::link(database.c_str(), safety.c_str()) == 0) {
    if (std::rename(ready.c_str(), database.c_str()) == 0) return true;
    const std::string reason = Reason();
    ::unlink(safety.c_str());
    return Fail(BackupText("Bak_NotReplaced", {database, reason}));
  }
  if (!NoSecondNames(errno)) return Fail(BackupText("Bak_NoSafetyCopy", {database, Reason()}));
  // A file system without second names: the old file goes aside first, so the database is
  // missing until the second rename. The checked file's name tells the next run of either
  // program to finish the swap should this one end in between.
  if (std::rename(database.c_str(), safety.c_str()) != 0)
    return Fail(BackupText("Bak_NoSafetyCopy", {database, Reason()}));
  if (std::rename(ready.c_str(), database.c_str()) == 0) return true;
  const std::string reason = Reason();
  std::rename(safety.c_str(), database.c_str());
  return Fail(BackupText("Bak_NotReplaced", {database, reason}));
}

bool TBackup::PutInPlace(const std::string& file, const std::string& safety,
                         const std::string& database, bool replacing) {
  // From here on the file's name says that it is checked and to take the database's name.
  const std::string ready = BackupArchive::RestoredName(database);
  if (std::rename(file.c_str(), ready.c_str()) != 0)
    return Fail(BackupText("Bak_NotReplaced", {database, Reason()}));
  const bool done = replacing ? Swap(ready, safety, database)
                              : std::rename(ready.c_str(), database.c_str()) == 0 ||
                                    Fail(BackupText("Bak_NotReplaced", {database, Reason()}));
  // A failure leaves the file to be removed under the name it came with.
  if (!done) std::rename(ready.c_str(), file.c_str());
  return done;
}

bool TBackup::ReplaceDatabase(const std::string& file, const std::string& database) {
  struct stat old {};
  const bool exists = ::stat(database.c_str(), &old) == 0;
  // The restored file keeps the access rights of the file it replaces.
  ::chmod(file.c_str(), exists ? old.st_mode & 07777 : NewFileMode());
  const std::string safety = SafetyName(database);
  // A program that has the file open goes on using the old file once it has another name,
  // and finds the old file's log by the database's name, beside the restored file; so the
  // restore waits for none, but refuses. Asked before the lock, so that a program that
  // holds it is named at once; asked again under the lock, right before the swap.
  if (exists && !NoOtherProgramHasOpen(database)) return false;
  bool readable = false;
  if (exists && !HoldOldDatabase(database, readable)) return false;
  // A log that could not be merged (the database is gone or unreadable) goes with the old
  // file's name, never beside the restored one. What else is left beside the old file goes
  // before the swap: a file that stays makes the restore stop with the old database whole
  // in its place.
  bool done = (exists && readable) || SetLogsAside(database, safety);
  done = done && RemoveOldFiles(database);
  done = done && (!exists || NoOtherProgramHasOpen(database));
  done = done && PutInPlace(file, safety, database, exists);
  ReleaseOldDatabase(done);
  if (!done) return false;
  if (exists) m_SafetyCopy = safety;
  BackupArchive::SyncFolder(BackupArchive::FolderOf(database));
  return true;
}

bool TBackup::FindMainProgram(const std::string& programFolder, Platform::ProcessEntry& entry) {
  const auto found = Platform::ProcessControl::Find(kMainProgram, programFolder);
  if (found.empty()) return false;
  entry = found.front();
  return true;
}

bool TBackup::EndMainProgram(const std::string& programFolder, std::chrono::milliseconds grace) {
  bool allGone = true;
  for (const auto& process : Platform::ProcessControl::Find(kMainProgram, programFolder))
    allGone = Platform::ProcessControl::End(process, grace) && allGone;
  return allGone;
}
