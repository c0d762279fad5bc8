#include "BackupArchive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "BackupText.h"
#include "PlatformText.h"
#include "ProcessControl.h"
#include "TGlobal.h"
#include "ZipArchive.h"

namespace QUOR {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryPrefix = "~vantry-";
constexpr const char* kTemporarySuffix = ".tmp";
// The purpose of a restore's checked database, followed by the name of the database.
constexpr std::string_view kRestoredPurpose = "restored-";
// The dated copy that a restore keeps of the database it replaces.
constexpr const char* kSafetyInfix = ".before-restore-";

// How long the copy waits for a writer that holds the database locked.
constexpr int kBusyTimeoutMs = 30000;

// Every SQLite database file begins with these 16 bytes; its header is 100 bytes long.
constexpr char kSQLiteHeader[] = "SQLite format 3";
constexpr size_t kSQLiteHeaderSize = 100;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

std::string Reason(int rc) { return DatabaseReason(rc, sqlite3_errstr(rc)); }

// True when a failed copy could not write its target (rather than read its source).
bool WritingFailed(int extendedRc) {
  switch (extendedRc) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
      return true;
    default:
      return false;
  }
}

// Where a copy goes: the file, the name its failures are reported under, and whether it
// must be on disk when the copy is done (a work copy that is read at once and removed need
// not be, and needs no journal).
struct CopyTarget {
  std::string file;
  std::string name;
  bool durable = true;
};

// Pages copied per step: small enough for a progress that moves, large enough to cost
// nothing.
constexpr int kPagesPerStep = 1024;

int PercentDone(sqlite3_backup* backup) {
  const int pages = sqlite3_backup_pagecount(backup);
  return pages > 0 ? 100 - sqlite3_backup_remaining(backup) * 100 / pages : 0;
}

// Copies in steps inside one read transaction of the source: the copy is one snapshot of
// it, so rows committed by another connection meanwhile are either all in it or all out,
// and the steps let the progress show. The SQLite code of a failure, else SQLITE_OK.
int RunBackup(sqlite3* source, sqlite3* target, const BackupArchive::Progress& progress) {
  int rc =
      sqlite3_exec(source, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlite3_extended_errcode(source);
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    rc = sqlite3_extended_errcode(target);
    sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  do {
    rc = sqlite3_backup_step(backup, kPagesPerStep);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    else if (rc == SQLITE_OK && progress && !progress(PercentDone(backup)))
      rc = SQLITE_ABORT;
  } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
                               std::chrono::steady_clock::now() < deadline));
  sqlite3_backup_finish(backup);
  sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc == SQLITE_DONE) return SQLITE_OK;
  const int detail = sqlite3_extended_errcode(target);
  return rc != SQLITE_ABORT && detail != SQLITE_OK ? detail : rc;
}

// A new empty file at `path`, made by this call alone: false, with the reason, when the
// name is taken.
bool CreateExclusively(const std::string& path, std::string* reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *reason = Platform::SystemReason(errno);
    return false;
  }
  ::close(fd);
  return true;
}

int OpenDatabase(const std::string& path, int flags, sqlite3** db) {
  const int rc = sqlite3_open_v2(path.c_str(), db, flags, nullptr);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(*db, kBusyTimeoutMs);
  return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(*db);
}

void RemoveCopy(const std::string& file) {
  std::remove(file.c_str());
  std::remove((file + "-journal").c_str());
}

// Copies the database into the target, a new file that this call creates exclusively (an
// older file of the name goes first), so that a file another process puts there meanwhile
// is never written to or removed; with `digest`, the digest of the finished copy.
bool CopyDatabase(const std::string& database, const CopyTarget& target,
                  const BackupArchive::Progress& progress, BackupArchive::FileDigest* digest,
                  std::string* error) {
  sqlite3* source = nullptr;
  sqlite3* copy = nullptr;
  RemoveCopy(target.file);
  bool created = false;
  std::string reason;
  // The source is opened for writing as the programs open it: a database in WAL mode needs
  // its shared-memory file, which a read-only connection may not be able to make. Opening
  // never creates it.
  int rc = OpenDatabase(database, SQLITE_OPEN_READWRITE, &source);
  if (rc != SQLITE_OK) {
    SetError(error, database + ": " + Reason(rc));
  } else if (!(created = CreateExclusively(target.file, &reason))) {
    SetError(error, target.name + ": " + reason);
    rc = SQLITE_CANTOPEN;
  } else if ((rc = OpenDatabase(target.file, SQLITE_OPEN_READWRITE, &copy)) != SQLITE_OK) {
    SetError(error, target.name + ": " + Reason(rc));
  } else {
    if (!target.durable)
      sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                   nullptr);
    rc = RunBackup(source, copy, progress);
    if (rc != SQLITE_OK)
      SetError(error, (WritingFailed(rc) ? target.name : database) + ": " + Reason(rc));
  }
  if (sqlite3_close(copy) != SQLITE_OK && rc == SQLITE_OK) {
    SetError(error, BackupText("Bak_CopyNotClosed", {target.name}));
    rc = SQLITE_ERROR;
  }
  sqlite3_close(source);
  if (rc == SQLITE_OK && target.durable && !SyncFile(target.file)) {
    SetError(error, target.name + ": " + Platform::SystemReason(errno));
    rc = SQLITE_IOERR;
  }
  if (rc == SQLITE_OK && digest && !BackupArchive::DigestFile(target.file, digest, error))
    rc = SQLITE_IOERR;
  if (rc != SQLITE_OK && created) RemoveCopy(target.file);
  return rc == SQLITE_OK;
}

// The archive just written must read back with one entry of the file's size, and of the
// expected digest when there is one.
bool CheckArchive(const std::string& partial, const std::string& file,
                  const BackupArchive::FileDigest* expected, std::string* error) {
  Platform::ZipArchive archive;
  if (!archive.Open(partial, error)) return false;
  std::error_code ec;
  const long long size =
      expected ? expected->size : static_cast<long long>(fs::file_size(file, ec));
  bool sound = !ec && archive.EntryCount() == 1 && archive.EntrySize(0) == size;
  if (sound && expected) sound = archive.EntryCrc(0) == static_cast<long long>(expected->crc);
  if (!sound) {
    SetError(error, expected ? BackupText("Bak_ArchiveChanged", {file})
                             : BackupText("Bak_ArchiveIncomplete"));
    return false;
  }
  return archive.Close(error);
}

unsigned long BigEndian(const std::string& bytes, size_t at, size_t length) {
  unsigned long value = 0;
  for (size_t i = 0; i < length; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The size of the database as its 100-byte header gives it: page size times page count.
// The count is only valid when the header's "version valid for" number equals its change
// counter (SQLite before 3.7.0 did not keep it); 0 when it gives none or no sound one.
long long HeaderDatabaseSize(const std::string& header) {
  const unsigned long pageSize = BigEndian(header, 16, 2) == 1 ? 65536 : BigEndian(header, 16, 2);
  const bool powerOfTwo = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const unsigned long pages = BigEndian(header, 28, 4);
  const bool countValid = pages > 0 && BigEndian(header, 24, 4) == BigEndian(header, 92, 4);
  return powerOfTwo && countValid ? static_cast<long long>(pageSize) * pages : 0;
}

// Writes the entry into the open file: the header first, which must be a database's,
// then the rest, never more than declared.
class DatabaseWriter {
 public:
  DatabaseWriter(int fd, long long declared, const BackupArchive::Progress& progress)
      : m_Fd(fd), m_Declared(declared), m_Progress(progress) {}

  bool Write(const char* data, size_t size) {
    if (m_Header.size() < kSQLiteHeaderSize) {
      const size_t take = std::min(size, kSQLiteHeaderSize - m_Header.size());
      m_Header.append(data, take);
      if (m_Header.size() < kSQLiteHeaderSize) return true;
      if (m_Header.compare(0, sizeof kSQLiteHeader, kSQLiteHeader, sizeof kSQLiteHeader) != 0) {
        m_NoDatabase = true;
        return false;
      }
      // SQLite reads no byte past the size its header gives: an entry that declares more
      // is padding at best and a bomb at worst, one that declares less is cut short.
      m_HeaderSize = HeaderDatabaseSize(m_Header);
      if (m_HeaderSize > 0 && m_HeaderSize != m_Declared) return false;
      if (!WriteAll(m_Header.data(), m_Header.size())) return false;
      m_Written += static_cast<long long>(m_Header.size());
      data += take;
      size -= take;
    }
    if (!WriteAll(data, size)) return false;
    m_Written += static_cast<long long>(size);
    return Report();
  }

  bool NoDatabase() const { return m_NoDatabase; }
  // The size the header gives when it disagrees with the declared one, else 0.
  long long SizeMismatch() const {
    return m_HeaderSize > 0 && m_HeaderSize != m_Declared ? m_HeaderSize : 0;
  }
  int WriteError() const { return m_WriteError; }
  bool Stopped() const { return m_Stopped; }

 private:
  bool WriteAll(const char* data, size_t size) {
    while (size > 0) {
      const ssize_t written = ::write(m_Fd, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) {
        m_WriteError = errno;
        return false;
      }
      data += written;
      size -= static_cast<size_t>(written);
    }
    return true;
  }

  bool Report() {
    if (!m_Progress) return true;
    const int percent = static_cast<int>(m_Written * 100 / std::max(m_Declared, 1LL));
    if (percent == m_Percent) return true;
    m_Percent = percent;
    m_Stopped = !m_Progress(percent);
    return !m_Stopped;
  }

  int m_Fd;
  long long m_Declared;
  const BackupArchive::Progress& m_Progress;
  std::string m_Header;
  long long m_Written = 0;
  long long m_HeaderSize = 0;
  int m_Percent = -1;
  int m_WriteError = 0;
  bool m_NoDatabase = false;
  bool m_Stopped = false;
};

// The database a restore's checked file left in `folder` was made for, or empty when the
// file name is none of those.
std::string RestoredDatabase(const std::string& folder, const std::string& fileName) {
  const size_t dash = fileName.find('-', std::strlen(kTemporaryPrefix));
  const std::string_view suffix = kTemporarySuffix;
  if (dash == std::string::npos || !fileName.ends_with(suffix)) return {};
  const std::string_view rest = std::string_view(fileName).substr(dash + 1);
  if (!rest.starts_with(kRestoredPurpose) || rest.size() <= kRestoredPurpose.size() + suffix.size())
    return {};
  const std::string_view name =
      rest.substr(kRestoredPurpose.size(), rest.size() - kRestoredPurpose.size() - suffix.size());
  std::string path = folder.empty() ? std::string("./") : folder;
  if (path.back() != '/') path += '/';
  return path + std::string(name);
}

// Dated copies of the database that are second names of the database file itself: a restore
// cut short before its file took the database's name leaves one, which would change with
// every later write to the database.
void RemoveSecondNames(const std::string& database, const struct stat& file) {
  const std::string prefix = BackupArchive::FileName(BackupArchive::SafetyCopyStem(database));
  std::error_code ec;
  for (fs::directory_iterator it(BackupArchive::FolderOf(database), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    struct stat copy {};
    if (!name.starts_with(prefix) || ::lstat(it->path().c_str(), &copy) != 0) continue;
    if (copy.st_dev == file.st_dev && copy.st_ino == file.st_ino) ::unlink(it->path().c_str());
  }
}

// Finishes what a restore that ended with its checked file still in `file` began: true when
// the file took the missing database's name, false when it is to be removed.
bool FinishRestore(const std::string& file, const std::string& database) {
  struct stat info {};
  if (::lstat(database.c_str(), &info) != 0)
    return errno == ENOENT && std::rename(file.c_str(), database.c_str()) == 0;
  RemoveSecondNames(database, info);
  return false;
}

}  // namespace

std::string BackupArchive::RestoredName(const std::string& database) {
  return TemporaryName(FolderOf(database), std::string(kRestoredPurpose) + FileName(database));
}

std::string BackupArchive::SafetyCopyStem(const std::string& database) {
  return database + kSafetyInfix;
}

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
  SetError(error, BackupText("Bak_NoTemporaryFile", {Platform::SystemReason(reason)}));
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
    const std::string database = RestoredDatabase(folder, it->path().filename().string());
    if (!database.empty() && FinishRestore(it->path().string(), database)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

void BackupArchive::RemoveLeftovers() {
  // The temporary folder is the process's own; those of ended processes go as a whole.
  for (const std::string& folder : {FolderOf(g.m_DBFile), g.m_AppRoot + "DataBackup/"})
    RemoveStaleTemporaries(folder);
}

std::string BackupArchive::FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string BackupArchive::FileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool BackupArchive::CopyLiveDatabase(const std::string& database, const std::string& copy,
                                     std::string* error, const Progress& progress,
                                     FileDigest* digest) {
  return CopyDatabase(database, {copy, copy, false}, progress, digest, error);
}

bool BackupArchive::DigestFile(const std::string& file, FileDigest* digest, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, file + ": " + Platform::SystemReason(errno));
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
    SetError(error, file + ": " + Platform::SystemReason(readError));
    return false;
  }
  digest->size = size;
  digest->crc = crc;
  return true;
}

bool BackupArchive::WriteArchive(const std::string& file, const std::string& archivePath,
                                 std::string* error, const FileDigest* expected,
                                 const Progress& progress) {
  std::string reason;
  const std::string partial = MakeTemporaryFile(FolderOf(archivePath), "archive", &reason);
  if (partial.empty()) {
    SetError(error, archivePath + ": " + reason);
    return false;
  }
  Platform::ZipArchive archive;
  if (progress)
    archive.SetProgress([&progress](double done) { progress(static_cast<int>(done * 100)); });
  bool ok = archive.Create(partial, &reason) &&
            archive.AddFile(file, FileName(archivePath), &reason) && archive.Close(&reason) &&
            CheckArchive(partial, file, expected, &reason);
  if (ok && !SyncFile(partial)) {
    reason = Platform::SystemReason(errno);
    ok = false;
  }
  if (ok && std::rename(partial.c_str(), archivePath.c_str()) != 0) {
    reason = Platform::SystemReason(errno);
    ok = false;
  }
  if (!ok) {
    std::remove(partial.c_str());
    SetError(error, archivePath + ": " + reason);
    return false;
  }
  SyncFolder(FolderOf(archivePath));
  return true;
}

bool BackupArchive::ArchiveDatabase(const std::string& database, const std::string& archivePath,
                                    std::string* error) {
  const std::string folder = FolderOf(archivePath);
  RemoveStaleTemporaries(folder);
  std::string reason;
  const std::string work = MakeTemporaryFile(folder, "work", &reason);
  if (work.empty()) {
    SetError(error, archivePath + ": " + reason);
    return false;
  }
  const bool ok = CopyDatabase(database, {work, archivePath, false}, {}, nullptr, error) &&
                  WriteArchive(work, archivePath, error);
  RemoveCopy(work);
  return ok;
}

unsigned long long BackupArchive::FreeSpace(const std::string& folder) {
  struct statvfs info {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return 0;
  return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
}

bool BackupArchive::ExtractDatabase(const std::string& archivePath, const std::string& target,
                                    const Progress& progress, std::string* error) {
  Platform::ZipArchive archive;
  std::string reason;
  if (!archive.Open(archivePath, &reason)) {
    SetError(error, archivePath + ": " + reason);
    return false;
  }
  const long long declared = archive.EntrySize(0);
  if (declared < static_cast<long long>(kSQLiteHeaderSize)) {
    SetError(error, BackupText("Bak_NoDatabaseInArchive", {archivePath}));
    return false;
  }
  const std::string folder = FolderOf(target);
  const unsigned long long free = FreeSpace(folder);
  if (static_cast<unsigned long long>(declared) > free) {
    SetError(error,
             BackupText("Bak_NoSpace", {folder, std::to_string(declared), std::to_string(free)}));
    return false;
  }
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, target + ": " + Platform::SystemReason(errno));
    return false;
  }
  DatabaseWriter writer(fd, declared, progress);
  const int result = archive.ReadEntry(
      0, [&writer](const char* data, size_t size) { return writer.Write(data, size); }, &reason);
  archive.Close(nullptr);
  int written = writer.WriteError();
  if (result == 0 && ::fsync(fd) != 0) written = errno;
  if (::close(fd) != 0 && written == 0 && result == 0) written = errno;
  if (result == 0 && written == 0) return true;
  if (writer.NoDatabase()) {
    SetError(error, BackupText("Bak_NoSQLiteDatabase", {archivePath}));
  } else if (writer.SizeMismatch() != 0) {
    SetError(error, BackupText("Bak_SizeMismatch", {archivePath, std::to_string(declared),
                                                    std::to_string(writer.SizeMismatch())}));
  } else if (result == Platform::ZipArchive::kTooLarge) {
    SetError(error, BackupText("Bak_UnpacksTooLarge", {archivePath, std::to_string(declared)}));
  } else if (result == Platform::ZipArchive::kEndsEarly) {
    SetError(error, BackupText("Bak_EndsEarly", {archivePath, std::to_string(declared)}));
  } else if (written != 0) {
    SetError(error, folder + ": " + Platform::SystemReason(written));
  } else if (writer.Stopped()) {
    SetError(error, BackupText("Bak_Stopped", {archivePath}));
  } else {
    SetError(error, archivePath + ": " + reason);
  }
  std::remove(target.c_str());
  return false;
}

bool BackupArchive::SyncFolder(const std::string& folder) {
  return SyncFile(folder.empty() ? std::string(".") : folder);
}

}  // namespace QUOR
