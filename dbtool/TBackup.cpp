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
#include "DatabaseCheck.h"
#include "DatabaseLock.h"
#include "TGlobal.h"

namespace {

namespace fs = std::filesystem;
using QUOR::BackupArchive;

// Journal files of SQLite beside a database. A write-ahead log or a rollback journal left
// by a program that was ended belongs to the old database: beside the restored file SQLite
// would apply it to the wrong pages.
constexpr const char* kLogSuffixes[] = {"-wal", "-journal"};
constexpr const char* kIndexSuffix = "-shm";

// How long the old database may be busy with a last writer before the restore gives up.
constexpr int kBusyTimeoutMs = 5000;

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// True for a file that holds something: an empty log is no log.
bool HoldsData(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && info.st_size > 0;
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
  const std::string stem = database + ".before-restore-" + Timestamp();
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

std::string Reason() { return std::strerror(errno); }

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
  if (m_Path.empty()) return Fail("No archive file is given"), 0;
  if (IsDatabaseFile(database))
    return Fail(m_Path + ": the archive cannot be written over the database itself"), 0;
  return BackupArchive::ArchiveDatabase(database, m_Path, &m_Error) ? 1 : 0;
}

bool TBackup::Restore() { return RestoreDatabase(); }

bool TBackup::RestoreDatabase() {
  m_Error.clear();
  m_SafetyCopy.clear();
  const std::string database = g.m_DBFile;
  if (database.empty()) return Fail("No database file is configured");
  // Held until the new file is in place: a main program started meanwhile finds it taken
  // and ends instead of opening the file that is being replaced.
  QUOR::DatabaseLock lock(database);
  switch (lock.TakeAlone()) {
    case QUOR::DatabaseLock::kHeld:
      break;
    case QUOR::DatabaseLock::kTaken:
      return Fail(database + ": the database is in use by a running program or another restore");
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

bool TBackup::MergeLog(const std::string& database, bool& readable) {
  readable = true;
  // Without a log the main file is the whole database already.
  if (!HoldsData(database + kLogSuffixes[0]) && !HoldsData(database + kLogSuffixes[1])) return true;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Reading rolls back a transaction that a killed writer left in a rollback journal.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  const int detail = rc == SQLITE_OK ? SQLITE_OK : sqlite3_errcode(db);
  const std::string reason = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
  // The last connection to close deletes an empty log.
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_BUSY;
  if (detail == SQLITE_NOTADB || detail == SQLITE_CORRUPT) {
    readable = false;
    return true;
  }
  if (rc != SQLITE_OK) return Fail(database + ": " + reason);
  for (const char* suffix : kLogSuffixes) {
    if (HoldsData(database + suffix))
      return Fail(database + ": the database is in use by another program (its log " + database +
                  suffix + " cannot be merged)");
  }
  return true;
}

bool TBackup::SetLogsAside(const std::string& database, const std::string& safety) {
  for (const char* suffix : kLogSuffixes) {
    const std::string log = database + suffix;
    if (Exists(log) && std::rename(log.c_str(), (safety + suffix).c_str()) != 0)
      return Fail(log + ": the old database's log cannot be set aside (" + Reason() + ")");
  }
  return true;
}

bool TBackup::Swap(const std::string& file, const std::string& safety,
                   const std::string& database) {
  if (std::rename(file.c_str(), safety.c_str()) != 0)
    return Fail(database + ": the restored file cannot be put beside the database (" + Reason() +
                ")");
  if (::renameat2(AT_FDCWD, safety.c_str(), AT_FDCWD, database.c_str(), RENAME_EXCHANGE) == 0)
    return true;
  const int reason = errno;
  // A file system that cannot exchange two names: the old file goes aside first, so the
  // database is missing for the moment between the two renames.
  const bool exchangeMissing = reason == EINVAL || reason == ENOSYS || reason == ENOTSUP;
  // Back to where it was, so a failure leaves the old file in place and the new one to go.
  std::rename(safety.c_str(), file.c_str());
  if (exchangeMissing && std::rename(database.c_str(), safety.c_str()) == 0) {
    if (std::rename(file.c_str(), database.c_str()) == 0) return true;
    std::rename(safety.c_str(), database.c_str());
  }
  return Fail(database + ": the database file cannot be replaced (" + std::strerror(reason) + ")");
}

bool TBackup::ReplaceDatabase(const std::string& file, const std::string& database) {
  struct stat old {};
  const bool exists = ::stat(database.c_str(), &old) == 0;
  // The restored file keeps the access rights of the file it replaces.
  ::chmod(file.c_str(), exists ? old.st_mode & 07777 : NewFileMode());
  const std::string safety = SafetyName(database);
  bool readable = false;
  if (exists && !MergeLog(database, readable)) return false;
  // A log that could not be merged (the database is gone or unreadable) goes with the old
  // file's name, never beside the restored one.
  if (!(exists && readable) && !SetLogsAside(database, safety)) return false;
  if (exists) {
    if (!Swap(file, safety, database)) return false;
    m_SafetyCopy = safety;
  } else if (std::rename(file.c_str(), database.c_str()) != 0) {
    return Fail(database + ": the restored file cannot take the database's name (" + Reason() +
                ")");
  }
  // The old database's shared-memory index would describe a log that is not there.
  std::remove((database + kIndexSuffix).c_str());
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
