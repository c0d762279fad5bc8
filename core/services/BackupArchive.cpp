#include "BackupArchive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "ProcessControl.h"
#include "ZipArchive.h"

namespace QUOR {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryPrefix = "~vantry-";
constexpr const char* kTemporarySuffix = ".tmp";

// How long the copy waits for a writer that holds the database locked.
constexpr int kBusyTimeoutMs = 30000;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// Runs the whole copy as one step: it reads one snapshot of the source, so rows committed
// by another connection meanwhile are either all in it or all out.
bool RunBackup(sqlite3* source, sqlite3* target, std::string* error) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    SetError(error, sqlite3_errmsg(target));
    return false;
  }
  int rc = SQLITE_OK;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  do {
    rc = sqlite3_backup_step(backup, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
           std::chrono::steady_clock::now() < deadline);
  const int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE || finished != SQLITE_OK) {
    SetError(error, sqlite3_errstr(rc != SQLITE_DONE ? rc : finished));
    return false;
  }
  return true;
}

// The archive just written must read back with one entry of the work copy's size.
bool CheckArchive(const std::string& archivePath, const std::string& file, std::string* error) {
  Platform::ZipArchive archive;
  if (!archive.Open(archivePath, error)) return false;
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || archive.EntryCount() != 1 || archive.EntrySize(0) != static_cast<long long>(size)) {
    SetError(error, archivePath + ": the written archive does not hold the file");
    return false;
  }
  return archive.Close(error);
}

bool OpenDatabase(const std::string& path, int flags, sqlite3** db, std::string* error) {
  if (sqlite3_open_v2(path.c_str(), db, flags, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(*db, kBusyTimeoutMs);
    return true;
  }
  SetError(error, path + ": " + sqlite3_errmsg(*db));
  return false;
}

}  // namespace

std::string BackupArchive::TemporaryName(const std::string& folder, const std::string& purpose) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  return name + kTemporaryPrefix + std::to_string(::getpid()) + "-" + purpose + kTemporarySuffix;
}

std::string BackupArchive::MakeTemporaryFile(const std::string& folder, const std::string& purpose,
                                             std::string* error) {
  int reason = 0;
  for (int n = 1; n <= 100; ++n) {
    const std::string path =
        TemporaryName(folder, n == 1 ? purpose : purpose + "-" + std::to_string(n));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    reason = errno;
    if (reason != EEXIST) break;
  }
  SetError(error, folder + ": no temporary file can be made there (" + std::strerror(reason) + ")");
  return {};
}

int BackupArchive::TemporaryOwner(const std::string& fileName) {
  const std::string prefix = kTemporaryPrefix;
  if (!fileName.starts_with(prefix)) return 0;
  const size_t digits = prefix.size();
  const size_t dash = fileName.find('-', digits);
  if (dash == std::string::npos || dash == digits || dash - digits > 9) return 0;
  if (fileName.find_first_not_of("0123456789", digits) != dash) return 0;
  // libzip and SQLite add their own endings to a temporary file's name.
  if (fileName.find(kTemporarySuffix, dash) == std::string::npos) return 0;
  return std::stoi(fileName.substr(digits, dash - digits));
}

int BackupArchive::RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const int owner = TemporaryOwner(it->path().filename().string());
    if (owner == 0 || owner == ::getpid() || Platform::ProcessControl::IsRunning(owner)) continue;
    std::error_code kind;
    if (it->symlink_status(kind).type() != fs::file_type::regular) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

std::string BackupArchive::FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string BackupArchive::FileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BackupArchive::MakeTempFile(const std::string& prefix, const std::string& suffix,
                                        std::string* error) {
  std::string pattern = prefix + "XXXXXX" + suffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkstemps(buffer.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    SetError(error, pattern + ": a temporary file cannot be made there");
    return {};
  }
  ::close(fd);
  return std::string(buffer.data());
}

bool BackupArchive::SyncFolder(const std::string& folder) {
  return SyncFile(folder.empty() ? std::string(".") : folder);
}

bool BackupArchive::CopyLiveDatabase(const std::string& database, const std::string& copy,
                                     std::string* error) {
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  // The source is opened for writing as the programs open it: a database in WAL mode needs
  // its shared-memory file, which a read-only connection may not be able to make. Opening
  // never creates it.
  bool ok = OpenDatabase(database, SQLITE_OPEN_READWRITE, &source, error);
  if (ok) {
    std::remove(copy.c_str());
    ok = OpenDatabase(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &target, error) &&
         RunBackup(source, target, error);
    if (!ok && error && !error->starts_with(copy)) *error = database + ": " + *error;
  }
  if (sqlite3_close(target) != SQLITE_OK && ok) {
    SetError(error, copy + ": the copy cannot be closed");
    ok = false;
  }
  sqlite3_close(source);
  if (ok && !SyncFile(copy)) {
    SetError(error, copy + ": the copy cannot be flushed to disk");
    ok = false;
  }
  if (!ok) {
    std::remove(copy.c_str());
    std::remove((copy + "-journal").c_str());
  }
  return ok;
}

bool BackupArchive::WriteArchive(const std::string& file, const std::string& archivePath,
                                 std::string* error) {
  const std::string partial = MakeTempFile(archivePath + ".", ".partial", error);
  if (partial.empty()) return false;
  Platform::ZipArchive archive;
  bool ok = archive.Create(partial, error) && archive.AddFile(file, FileName(archivePath), error) &&
            archive.Close(error) && CheckArchive(partial, file, error);
  if (ok && !SyncFile(partial)) {
    SetError(error, partial + ": the archive cannot be flushed to disk");
    ok = false;
  }
  if (ok && std::rename(partial.c_str(), archivePath.c_str()) != 0) {
    SetError(error, archivePath + ": the archive cannot take its name");
    ok = false;
  }
  if (!ok) {
    std::remove(partial.c_str());
    return false;
  }
  SyncFolder(FolderOf(archivePath));
  return true;
}

bool BackupArchive::ArchiveDatabase(const std::string& database, const std::string& archivePath,
                                    std::string* error) {
  const std::string work = MakeTempFile(archivePath + "_", "", error);
  if (work.empty()) return false;
  const bool ok = CopyLiveDatabase(database, work, error) && WriteArchive(work, archivePath, error);
  std::remove(work.c_str());
  return ok;
}

bool BackupArchive::ExtractDatabase(const std::string& archivePath, const std::string& target,
                                    std::string* error) {
  Platform::ZipArchive archive;
  if (!archive.Open(archivePath, error)) return false;
  const int result = archive.ExtractEntry(0, target, error);
  archive.Close(nullptr);
  if (result != 0 && error) *error = archivePath + ": " + *error;
  return result == 0;
}

}  // namespace QUOR
