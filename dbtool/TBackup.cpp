#include "TBackup.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "BackupArchive.h"
#include "TDBMainTain.h"
#include "TGlobal.h"

namespace {

namespace fs = std::filesystem;

// Journal files of SQLite beside a database. A write-ahead log or a rollback journal left
// by a program that was ended belongs to the old database: beside the restored file SQLite
// would apply it to the wrong pages.
constexpr const char* kLogSuffixes[] = {"-wal", "-journal"};
constexpr const char* kIndexSuffix = "-shm";

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

void RemoveWithCompanions(const std::string& file) {
  std::remove(file.c_str());
  for (const char* suffix : kLogSuffixes) std::remove((file + suffix).c_str());
  std::remove((file + kIndexSuffix).c_str());
}

// A "file:" address that opens the file read-only and without any locking or journal: the
// checked file is private to this process, and looking at it must not change it.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  constexpr const char* hex = "0123456789ABCDEF";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// The single text value of a query, or false with SQLite's message.
bool QueryText(sqlite3* db, const char* sql, std::string& value, std::string* error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    if (error) *error = sqlite3_errmsg(db);
    return false;
  }
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    value = text ? reinterpret_cast<const char*>(text) : "";
  } else if (error) {
    *error = rc == SQLITE_DONE ? "no value" : sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW;
}

int ParseVersion(const std::string& text) {
  int version = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
  return ec == std::errc() && end == text.data() + text.size() ? version : 0;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

// A second name for the database's current file: a hard link costs nothing and holds the
// file exactly as it is; where links are not supported the bytes are copied.
std::string MakeSafetyCopy(const std::string& database, std::string* error) {
  const std::string stem = database + ".before-restore-" + Timestamp();
  for (int n = 0; n < 100; ++n) {
    const std::string name = stem + (n == 0 ? "" : "-" + std::to_string(n)) + ".bak";
    if (Exists(name)) continue;
    if (::link(database.c_str(), name.c_str()) == 0) return name;
    std::error_code ec;
    if (errno != EEXIST && fs::copy_file(database, name, ec)) return name;
    if (ec) std::remove(name.c_str());
  }
  if (error) *error = database + ": no safety copy of the database can be made";
  return {};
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
  if (m_Path.empty()) return Fail("No archive file is given"), 0;
  if (IsDatabaseFile(database))
    return Fail(m_Path + ": the archive cannot be written over the database itself"), 0;
  return QUOR::BackupArchive::ArchiveDatabase(database, m_Path, &m_Error) ? 1 : 0;
}

bool TBackup::Restore() { return RestoreDatabase(); }

bool TBackup::RestoreDatabase() {
  m_Error.clear();
  m_SafetyCopy.clear();
  const std::string database = g.m_DBFile;
  if (database.empty()) return Fail("No database file is configured");
  // In the database's own folder, so the final rename stays on one file system.
  const std::string temp = QUOR::BackupArchive::MakeTempFile(
      QUOR::BackupArchive::FolderOf(database) + "DB_Res_Temp_", ".tmp", &m_Error);
  if (temp.empty()) return false;
  const bool ok = QUOR::BackupArchive::ExtractDatabase(m_Path, temp, &m_Error) &&
                  CheckDatabase(temp, &m_Error) && ReplaceDatabase(temp, database);
  if (!ok) RemoveWithCompanions(temp);
  return ok;
}

bool TBackup::CheckDatabase(const std::string& file, std::string* error) {
  sqlite3* db = nullptr;
  const std::string uri = ImmutableUri(file);
  std::string detail;
  std::string value;
  bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK;
  if (!ok) detail = sqlite3_errmsg(db);
  if (ok && (!QueryText(db, "PRAGMA quick_check", value, &detail) || value != "ok")) {
    if (detail.empty()) detail = value;
    ok = false;
  }
  if (!ok) {
    if (error) *error = "The archive holds no sound database (" + detail + ")";
    sqlite3_close(db);
    return false;
  }
  const char* sql = "SELECT T_KeyValue FROM T_SysConfig WHERE T_KeyName = 'DBVersion'";
  const int version = QueryText(db, sql, value, &detail) ? ParseVersion(value) : 0;
  sqlite3_close(db);
  if (version >= kOldestVersion && version <= QUOR::TDBMainTain::kTargetVersion) return true;
  if (error) {
    *error = version > QUOR::TDBMainTain::kTargetVersion
                 ? "The archive's database is of a newer structure version (" + value +
                       ") than this program can open"
                 : "The archive's database is no database of this program";
  }
  return false;
}

bool TBackup::ReplaceDatabase(const std::string& file, const std::string& database) {
  struct stat old;
  const bool exists = ::stat(database.c_str(), &old) == 0;
  std::string safety;
  if (exists) {
    // The restored file keeps the access rights of the file it replaces.
    ::chmod(file.c_str(), old.st_mode & 07777);
    safety = MakeSafetyCopy(database, &m_Error);
    if (safety.empty()) return false;
  }
  // The old database's journals go with its safety copy, so that copy stays complete.
  std::vector<std::string> moved;
  bool ok = true;
  for (const char* suffix : kLogSuffixes) {
    const std::string log = database + suffix;
    if (!Exists(log)) continue;
    if (!exists || std::rename(log.c_str(), (safety + suffix).c_str()) != 0) {
      ok = Fail(log + ": the old database's journal cannot be moved aside");
      break;
    }
    moved.push_back(suffix);
  }
  if (ok && std::rename(file.c_str(), database.c_str()) != 0)
    ok = Fail(database + ": the database file cannot be replaced");
  if (!ok) {
    for (const std::string& suffix : moved)
      std::rename((safety + suffix).c_str(), (database + suffix).c_str());
    if (!safety.empty()) std::remove(safety.c_str());
    return false;
  }
  std::remove((database + kIndexSuffix).c_str());
  QUOR::BackupArchive::SyncFolder(QUOR::BackupArchive::FolderOf(database));
  m_SafetyCopy = safety;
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
