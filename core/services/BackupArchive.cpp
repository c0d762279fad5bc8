#include "BackupArchive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "ZipArchive.h"

namespace QUOR {

namespace {

namespace fs = std::filesystem;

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

// Pages copied per step: small enough for a progress that moves, large enough to cost
// nothing.
constexpr int kPagesPerStep = 1024;

// Whether a failed copy failed on writing the copy (a full or read-only disk), not on
// reading the database.
bool FailedOnCopy(sqlite3* target, int rc) {
  const int extended = sqlite3_extended_errcode(target);
  return rc == SQLITE_FULL || rc == SQLITE_READONLY || extended == SQLITE_IOERR_WRITE ||
         extended == SQLITE_IOERR_FSYNC || extended == SQLITE_IOERR_TRUNCATE;
}

// The reason of SQLite's failure `rc`, with the system's own reason when there is one.
std::string FailureText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (const int code = sqlite3_system_errno(db); code != 0)
    text += std::string(" (") + std::strerror(code) + ")";
  return text;
}

int PercentDone(sqlite3_backup* backup) {
  const int pages = sqlite3_backup_pagecount(backup);
  return pages > 0 ? 100 - sqlite3_backup_remaining(backup) * 100 / pages : 0;
}

// Copies in steps inside one read transaction of the source: the copy is one snapshot of
// it, so rows committed by another connection meanwhile are either all in it or all out,
// and the steps let the progress show.
bool RunBackup(sqlite3* source, sqlite3* target, const BackupArchive::Progress& progress, int* rc) {
  *rc =
      sqlite3_exec(source, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (*rc != SQLITE_OK) return false;
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    *rc = sqlite3_errcode(target);
    sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  do {
    *rc = sqlite3_backup_step(backup, kPagesPerStep);
    if (*rc == SQLITE_BUSY || *rc == SQLITE_LOCKED)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    else if (*rc == SQLITE_OK && progress && !progress(PercentDone(backup)))
      *rc = SQLITE_ABORT;
  } while (*rc == SQLITE_OK || ((*rc == SQLITE_BUSY || *rc == SQLITE_LOCKED) &&
                                std::chrono::steady_clock::now() < deadline));
  const int finished = sqlite3_backup_finish(backup);
  sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
  if (*rc == SQLITE_DONE && finished != SQLITE_OK) *rc = finished;
  return *rc == SQLITE_DONE;
}

// A new empty file at `path`, made by this call alone; false when the name is taken.
bool CreateExclusively(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetError(error, path + ": " + std::strerror(errno));
    return false;
  }
  ::close(fd);
  return true;
}

// The archive just written must read back with one entry of the file's size, and of the
// expected digest when there is one.
bool CheckArchive(const std::string& archivePath, const std::string& file,
                  const BackupArchive::FileDigest* expected, std::string* error) {
  Platform::ZipArchive archive;
  if (!archive.Open(archivePath, error)) return false;
  std::error_code ec;
  const long long size =
      expected ? expected->size : static_cast<long long>(fs::file_size(file, ec));
  bool sound = !ec && archive.EntryCount() == 1 && archive.EntrySize(0) == size;
  if (sound && expected) sound = archive.EntryCrc(0) == static_cast<long long>(expected->crc);
  if (!sound) {
    SetError(error, archivePath + ": the written archive does not hold " + file +
                        " as it was copied (it changed meanwhile)");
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
    SetError(error, pattern + ": a temporary file cannot be made there: " + std::strerror(errno));
    return {};
  }
  ::close(fd);
  return std::string(buffer.data());
}

bool BackupArchive::SyncFolder(const std::string& folder) {
  return SyncFile(folder.empty() ? std::string(".") : folder);
}

bool BackupArchive::CopyLiveDatabase(const std::string& database, const std::string& copy,
                                     std::string* error, const Progress& progress,
                                     FileDigest* digest) {
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  // The source is opened for writing as the programs open it: a database in WAL mode needs
  // its shared-memory file, which a read-only connection may not be able to make. Opening
  // never creates it.
  bool ok = OpenDatabase(database, SQLITE_OPEN_READWRITE, &source, error);
  bool created = false;
  if (ok) {
    std::remove(copy.c_str());
    ok = created = CreateExclusively(copy, error);
  }
  // The copy needs no journal of its own: it is flushed once when complete, and a copy
  // that fails halfway is removed.
  ok = ok && OpenDatabase(copy, SQLITE_OPEN_READWRITE, &target, error);
  if (ok && sqlite3_exec(target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr,
                         nullptr, nullptr) != SQLITE_OK) {
    SetError(error, copy + ": " + sqlite3_errmsg(target));
    ok = false;
  }
  if (ok) {
    int rc = SQLITE_OK;
    ok = RunBackup(source, target, progress, &rc);
    if (!ok) {
      const bool onCopy = FailedOnCopy(target, rc);
      SetError(error,
               (onCopy ? copy : database) + ": " + FailureText(onCopy ? target : source, rc));
    }
  }
  if (sqlite3_close(target) != SQLITE_OK && ok) {
    SetError(error, copy + ": the copy cannot be closed");
    ok = false;
  }
  sqlite3_close(source);
  if (ok && !SyncFile(copy)) {
    SetError(error, copy + ": the copy cannot be flushed to disk: " + std::strerror(errno));
    ok = false;
  }
  if (ok && digest) ok = DigestFile(copy, digest, error);
  if (!ok && created) std::remove(copy.c_str());
  return ok;
}

bool BackupArchive::DigestFile(const std::string& file, FileDigest* digest, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, file + ": " + std::strerror(errno));
    return false;
  }
  std::vector<unsigned char> buffer(1 << 20);
  unsigned long crc = ::crc32(0, nullptr, 0);
  long long size = 0;
  ssize_t read = 0;
  while ((read = ::read(fd, buffer.data(), buffer.size())) != 0) {
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) break;
    crc = ::crc32(crc, buffer.data(), static_cast<unsigned>(read));
    size += read;
  }
  const int readError = read < 0 ? errno : 0;
  ::close(fd);
  if (readError != 0) {
    SetError(error, file + ": " + std::strerror(readError));
    return false;
  }
  digest->size = size;
  digest->crc = crc;
  return true;
}

bool BackupArchive::WriteArchive(const std::string& file, const std::string& archivePath,
                                 std::string* error, const FileDigest* expected,
                                 const Progress& progress) {
  const std::string partial = MakeTempFile(archivePath + ".", ".partial", error);
  if (partial.empty()) return false;
  Platform::ZipArchive archive;
  if (progress)
    archive.SetProgress([&progress](double done) { progress(static_cast<int>(done * 100)); });
  bool ok = archive.Create(partial, error) && archive.AddFile(file, FileName(archivePath), error) &&
            archive.Close(error) && CheckArchive(partial, file, expected, error);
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
