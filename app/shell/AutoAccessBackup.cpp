#include "AutoAccessBackup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "BackupArchive.h"
#include "DateTime.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "TextUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDailyPrefix = "AutoBackup";
constexpr const char* kExtension = ".VSBK";

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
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

std::string TAutoAccessBackup::StartupCopyPath() {
  return g.m_TempFolder + QUOR::BackupArchive::FileName(g.m_DBFile);
}

std::string TAutoAccessBackup::BackupFolder() { return g.m_AppPath + "DataBackup/"; }

bool TAutoAccessBackup::MakeStartupCopy() {
  std::error_code ignored;
  fs::create_directories(g.m_TempFolder, ignored);
  // A copy left from an earlier start must not pass for today's.
  RemoveQuietly(StartupCopyPath());
  return QUOR::BackupArchive::CopyLiveDatabase(g.m_DBFile, StartupCopyPath(), nullptr);
}

int TAutoAccessBackup::Backup() { return ArchiveDatabase(); }

int TAutoAccessBackup::ArchiveDatabase() {
  std::error_code ignored;
  fs::create_directories(fs::path(m_ArchivePath).parent_path(), ignored);
  // The start-up copy is a closed file of this run only, so it is archived as it is. The
  // archive takes its name only when it is whole and checked, so an older one is never lost
  // to a half-written file.
  return QUOR::BackupArchive::WriteArchive(StartupCopyPath(), m_ArchivePath, nullptr) ? 1 : 0;
}

int TAutoAccessBackup::BackupAtStartup() {
  const bool copied = MakeStartupCopy();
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
  if (!copied || backup.Backup() == 0) return 0;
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
