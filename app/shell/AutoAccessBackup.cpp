#include "shell/AutoAccessBackup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "BackupText.h"
#include "DateTime.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "TextUtil.h"
#include "gui/WindowServices.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDailyPrefix = "AutoBackup";
constexpr const char* kExtension = ".VSBK";
// The part of a daily backup's time that the copy takes, in percent; the archive takes the
// rest.
constexpr int kCopyPercent = 25;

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

// The percent done of one step as the percent of the whole within [from, to], told only
// when it changes.
QUOR::BackupArchive::Progress Scaled(const TAutoAccessBackup::Progress& progress, int from,
                                     int to) {
  if (!progress) return {};
  return [progress, from, to, last = -1](int done) mutable {
    const int percent = from + done * (to - from) / 100;
    if (percent != last) progress(last = percent);
    return true;
  };
}

std::string Megabytes(std::uintmax_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// Whether the folder has room for a copy of `size` bytes; the reason when it has not. A
// folder whose free space cannot be read is tried.
bool RoomForCopy(const std::string& copy, std::uintmax_t size, std::string* error) {
  std::error_code ec;
  const fs::space_info space = fs::space(fs::path(copy).parent_path(), ec);
  if (ec || space.available >= size) return true;
  *error = QUOR::BackupText("Bak_NoRoomForCopy",
                            {copy, g.m_DBFile, Megabytes(size), Megabytes(space.available)});
  return false;
}

}  // namespace

TAutoAccessBackup::TAutoAccessBackup(const std::string& archivePath) : m_ArchivePath(archivePath) {}

std::string TAutoAccessBackup::StartupCopyPath() {
  return QUOR::BackupArchive::TemporaryName(g.m_TempFolder, "startup");
}

std::string TAutoAccessBackup::BackupFolder() { return g.m_AppPath + "DataBackup/"; }

bool TAutoAccessBackup::MakeStartupCopy(const QUOR::BackupArchive::Progress& progress,
                                        std::string* error) {
  s_StartupCopy = {};
  if (g.m_TempFolder.empty()) {
    *error = QUOR::BackupText("Bak_NoTempFolderForCopy", {g.m_DBFile});
    return false;
  }
  std::error_code ec;
  fs::create_directories(g.m_TempFolder, ec);
  const std::uintmax_t size = fs::file_size(g.m_DBFile, ec);
  if (!ec && !RoomForCopy(StartupCopyPath(), size, error)) return false;
  QUOR::BackupArchive::FileDigest digest;
  if (!QUOR::BackupArchive::CopyLiveDatabase(g.m_DBFile, StartupCopyPath(), error, progress,
                                             &digest))
    return false;
  s_StartupCopy = digest;
  return true;
}

void TAutoAccessBackup::DropStartupCopy() {
  if (s_StartupCopy.size >= 0) RemoveQuietly(StartupCopyPath());
  s_StartupCopy = {};
}

void TAutoAccessBackup::ShowFailure(const std::string& reason) {
  ShowMessageText(nullptr, ResourceText("AutoBackup_Failed") + ToQ(reason),
                  ResourceText("App_SoftwareName"), MB_ICONWARNING);
}

int TAutoAccessBackup::Backup() { return ArchiveDatabase(); }

int TAutoAccessBackup::ArchiveDatabase() {
  m_Error.clear();
  if (s_StartupCopy.size < 0) {
    m_Error = StartupCopyPath() + ": no copy of the database was made";
    return 0;
  }
  std::error_code ignored;
  fs::create_directories(fs::path(m_ArchivePath).parent_path(), ignored);
  // The archive must hold the start-up copy as it was made: a copy changed or replaced
  // since is refused. It takes its name only when it is whole and checked, so an older
  // archive is never lost to a half-written file.
  return QUOR::BackupArchive::WriteArchive(StartupCopyPath(), m_ArchivePath, &m_Error,
                                           &s_StartupCopy, m_Progress)
             ? 1
             : 0;
}

int TAutoAccessBackup::BackupAtStartup(const Progress& progress) {
  QUOR::TableSysConfig config;
  const double today = std::floor(QUOR::DateTime::Now());
  const std::optional<double> last = QUOR::DateTime::Parse(config.GetValueString("LastStartup"));
  // No date at all (a missing key or text that is no date) means no backup was made yet.
  const bool due = !last || std::trunc(today - std::floor(*last)) > 0;
  // The copy is only the archive's source: none is made when no archive is due, and one
  // that an earlier call of this run made goes.
  if (!due) {
    DropStartupCopy();
    return 0;
  }
  TAutoAccessBackup backup(ArchivePath("AutoBackup_", "yyyymmdd"));
  backup.m_Progress = Scaled(progress, kCopyPercent, 100);
  std::string error;
  if (!MakeStartupCopy(Scaled(progress, 0, kCopyPercent), &error) || backup.Backup() == 0) {
    // A copy that was not archived serves nothing; the next start makes a new one.
    DropStartupCopy();
    ShowFailure(error.empty() ? backup.LastError() : error);
    return 0;
  }
  // The copy is as large as the database, and the temporary folder may be held in memory:
  // it goes as soon as its archive is checked. An upgrade archives a fresh copy.
  DropStartupCopy();
  config.StoreValue("LastStartup", QUOR::DateTime::FormatDateTime("yyyy-mm-dd", today));
  PruneAutoBackups();
  return 1;
}

bool TAutoAccessBackup::BackupBeforeUpdate() {
  // Always from a fresh copy: none is made at start-up when no daily archive is due.
  std::string error;
  if (!MakeStartupCopy({}, &error)) return false;
  TAutoAccessBackup backup(ArchivePath("BKUpdate_", "yyyymmddHHMM"));
  const bool made = backup.Backup() != 0;
  DropStartupCopy();
  return made;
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
