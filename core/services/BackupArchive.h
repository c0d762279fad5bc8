#pragma once

#include <functional>
#include <string>

namespace QUOR {

// The system's backup archive: a ZIP archive with exactly one entry, named like the archive
// file itself (extension included), that holds the database file byte for byte. Both the
// main program's automatic backup and the backup tool write it; readers take entry 0
// whatever its name. Every operation reports its failure with the reason in `error`.
class BackupArchive {
 public:
  BackupArchive() = delete;

  // Size and CRC-32 of a file's bytes, as a ZIP entry records them.
  struct FileDigest {
    long long size = -1;
    unsigned long crc = 0;
  };
  // Told now and then how far a long operation is (0 to 100); returning false stops it.
  using Progress = std::function<bool(int percent)>;

  // Copies the database into a new file at `copy` with SQLite's online backup API, so the
  // copy is one committed state of the database even while another connection or process
  // writes to it. An existing file at `copy` is replaced; the new one is created
  // exclusively, so a file that another process puts there meanwhile is never written to.
  // `digest`, when given, receives the digest of the finished copy.
  static bool CopyLiveDatabase(const std::string& database, const std::string& copy,
                               std::string* error, const Progress& progress = {},
                               FileDigest* digest = nullptr);
  // The digest of the file's bytes as they are now.
  static bool DigestFile(const std::string& file, FileDigest* digest, std::string* error);
  // Writes `file` as the one entry of a new archive at `archivePath`: the archive is made
  // under a temporary name beside it, checked, flushed to disk and only then renamed into
  // place, so `archivePath` is either untouched or the complete new archive. With
  // `expected`, the entry must have that digest, so the archive holds the file exactly as
  // it was when the digest was taken.
  static bool WriteArchive(const std::string& file, const std::string& archivePath,
                           std::string* error, const FileDigest* expected = nullptr,
                           const Progress& progress = {});
  // The database (which may be in use) into a new archive: a work copy beside the archive,
  // kept until the archive is closed, then removed.
  static bool ArchiveDatabase(const std::string& database, const std::string& archivePath,
                              std::string* error);
  // Extracts entry 0 of the archive to `target`; on failure `target` does not exist.
  static bool ExtractDatabase(const std::string& archivePath, const std::string& target,
                              std::string* error);
  // A new empty file (mode 0600) whose path starts with `prefix` and ends with `suffix`,
  // with a unique part between them; empty on failure.
  static std::string MakeTempFile(const std::string& prefix, const std::string& suffix,
                                  std::string* error);
  // The folder of a path, with a trailing "/".
  static std::string FolderOf(const std::string& path);
  // The file name of a path, without its folder.
  static std::string FileName(const std::string& path);
  // Flushes the folder's entries (a rename) to disk.
  static bool SyncFolder(const std::string& folder);
};

}  // namespace QUOR
