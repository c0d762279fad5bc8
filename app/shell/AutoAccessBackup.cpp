#include "AutoAccessBackup.h"

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "DateTime.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "TextUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDailyPrefix = "AutoBackup";
constexpr const char* kExtension = ".VSBK";

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Copies a database file page by page through SQLite's online backup into a fresh file.
bool BackupDatabaseFile(const std::string& source, const std::string& target) {
  // SQLite would make an empty database of a missing file; that is no copy.
  std::error_code error;
  if (!fs::is_regular_file(source, error)) return false;
  const std::string partial = target + ".partial";
  RemoveQuietly(partial);
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  bool done = false;
  if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(partial.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
          SQLITE_OK) {
    sqlite3_busy_timeout(from, 5000);
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main")) {
      const int step = sqlite3_backup_step(backup, -1);
      const int pages = sqlite3_backup_pagecount(backup);
      done = sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE && pages > 0;
    }
  }
  sqlite3_close(from);
  done = sqlite3_close(to) == SQLITE_OK && done;
  if (done) done = std::rename(partial.c_str(), target.c_str()) == 0;
  if (!done) RemoveQuietly(partial);
  return done;
}

// A ZIP archive with the one file under the entry name, checked after it was written.
bool WriteArchive(const std::string& archive, const std::string& file, const std::string& entry) {
  int code = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) return false;
  zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
  if (!source ||
      zip_file_add(zip, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    if (source) zip_source_free(source);
    zip_discard(zip);
    return false;
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    return false;
  }
  zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  std::error_code error;
  const auto size = fs::file_size(file, error);
  const bool sound = zip_get_num_entries(zip, 0) == 1 && zip_stat_index(zip, 0, 0, &stat) == 0 &&
                     !error && stat.size == size && entry == stat.name;
  zip_discard(zip);
  return sound;
}

// The whole number of the text, or 0 when it is none.
int WholeNumber(const std::string& text) {
  const std::string trimmed = QUOR::TextUtil::Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size()) return 0;
  return value;
}

bool IsDailyArchive(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  return entry.is_regular_file() && name.starts_with(kDailyPrefix) && name.ends_with(kExtension);
}

std::string ArchivePath(const char* prefix, const char* pattern) {
  return TAutoAccessBackup::BackupFolder() + prefix +
         QUOR::DateTime::FormatDateTime(pattern, QUOR::DateTime::Now()) + kExtension;
}

}  // namespace

TAutoAccessBackup::TAutoAccessBackup(const std::string& archivePath) : m_ArchivePath(archivePath) {}

std::string TAutoAccessBackup::StartupCopyPath() { return g.m_TempFolder + FileName(g.m_DBFile); }

std::string TAutoAccessBackup::BackupFolder() { return g.m_AppPath + "DataBackup/"; }

bool TAutoAccessBackup::MakeStartupCopy() {
  std::error_code ignored;
  fs::create_directories(g.m_TempFolder, ignored);
  // A copy left from an earlier start must not pass for today's.
  RemoveQuietly(StartupCopyPath());
  return BackupDatabaseFile(g.m_DBFile, StartupCopyPath());
}

int TAutoAccessBackup::Backup() { return ArchiveDatabase(); }

int TAutoAccessBackup::ArchiveDatabase() {
  const std::string work = m_ArchivePath + "_";
  std::error_code error;
  fs::create_directories(fs::path(m_ArchivePath).parent_path(), error);
  if (!fs::copy_file(StartupCopyPath(), work, fs::copy_options::overwrite_existing, error))
    return 0;
  // The archive takes its name only when it is whole, so an older one is never lost to a
  // half-written file.
  const std::string partial = m_ArchivePath + ".partial";
  bool sound = WriteArchive(partial, work, FileName(m_ArchivePath));
  if (sound) sound = std::rename(partial.c_str(), m_ArchivePath.c_str()) == 0;
  RemoveQuietly(partial);
  RemoveQuietly(work);
  return sound ? 1 : 0;
}

int TAutoAccessBackup::BackupAtStartup() {
  MakeStartupCopy();
  QUOR::TableSysConfig config;
  const double today = std::floor(QUOR::DateTime::Now());
  const std::optional<double> last = QUOR::DateTime::Parse(config.GetValueString("LastStartup"));
  // No date at all (a missing key or text that is no date) means no backup was made yet.
  const bool due = !last || std::trunc(today - std::floor(*last)) > 0;
  if (!due) {
    RemoveQuietly(StartupCopyPath());
    return 0;
  }
  TAutoAccessBackup backup(ArchivePath("AutoBackup_", "yyyymmdd"));
  if (backup.Backup() == 0) return 0;
  config.StoreValue("LastStartup", QUOR::DateTime::FormatDateTime("yyyy-mm-dd", today));
  PruneAutoBackups();
  return 1;
}

bool TAutoAccessBackup::BackupBeforeUpdate() {
  // Always from a fresh copy: the start-up copy may be gone (no daily archive was due).
  if (!MakeStartupCopy()) return false;
  TAutoAccessBackup backup(ArchivePath("BKUpdate_", "yyyymmddHHMM"));
  return backup.Backup() != 0;
}

int TAutoAccessBackup::PruneAutoBackups() {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(BackupFolder(), error), end; !error && it != end;
       it.increment(error)) {
    if (IsDailyArchive(*it)) names.push_back(it->path().filename().string());
  }
  if (error || names.empty()) return 0;
  std::sort(names.begin(), names.end());
  QUOR::TableSysConfig config;
  const int kept = WholeNumber(config.GetValueString("AutoBackupDays"));
  // Below 1 would delete every daily archive, today's too: such a number keeps them all.
  if (kept < 1) return 1;
  const size_t excess = names.size() > static_cast<size_t>(kept) ? names.size() - kept : 0;
  for (size_t i = 0; i < excess; ++i) RemoveQuietly(BackupFolder() + names[i]);
  return 1;
}
