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
  // The copy is a work file, read at once and removed: it has no journal and is not
  // flushed to disk. `digest`, when given, receives the digest of the finished copy.
  static bool CopyLiveDatabase(const std::string& database, const std::string& copy,
                               std::string* error, const Progress& progress = {},
                               FileDigest* digest = nullptr);
  // The digest of the file's bytes as they are now.
  static bool DigestFile(const std::string& file, FileDigest* digest, std::string* error);
  // Writes `file` as the one entry of a new archive at `archivePath`: the archive is made
  // under a temporary name beside it, checked, flushed to disk and only then renamed into
  // place, so `archivePath` is either untouched or the complete new archive. With
  // `expected`, the entry must have that digest, so the archive holds the file exactly as
  // it was when the digest was taken. Failures name the archive.
  static bool WriteArchive(const std::string& file, const std::string& archivePath,
                           std::string* error, const FileDigest* expected = nullptr,
                           const Progress& progress = {});
  // The database (which may be in use) into a new archive: a work copy beside the archive,
  // kept until the archive is closed, then removed. Failures to read the database name the
  // database; failures to write (a full disk) name the archive.
  static bool ArchiveDatabase(const std::string& database, const std::string& archivePath,
                              std::string* error);
  // Extracts entry 0 of the archive into the existing file `target`, which is removed on
  // failure. Nothing is written unless the entry begins as a SQLite database does and its
  // declared size fits into the free space of the target's folder, and no more than that
  // size is ever written.
  static bool ExtractDatabase(const std::string& archivePath, const std::string& target,
                              const Progress& progress, std::string* error);
  // The bytes that the user may still write into the folder.
  static unsigned long long FreeSpace(const std::string& folder);
  // Temporary files of the backups and the restore are named "~vantry-<pid>-<purpose>.tmp"
  // (pid of the process that made them) and lie in the folder where they are needed, so that
  // what an interrupted run left behind is recognised and removed by the next run.
  static std::string TemporaryName(const std::string& folder, const std::string& purpose);
  // Makes a new, empty temporary file (mode 0600) of that name in the folder, or of that name
  // with a number added to the purpose when a file of the name is there already; empty, with
  // the reason in `error`, when none can be made.
  static std::string MakeTemporaryFile(const std::string& folder, const std::string& purpose,
                                       std::string* error);
  // The name under which a restore's checked database waits beside `database` until it
  // takes the database's name. Left by an ended run, it is put in the database's place when
  // the database is missing (the run ended between the two renames of a swap on a file
  // system without second names), else it is removed like any temporary file.
  static std::string RestoredName(const std::string& database);
  // The beginning of the names of the dated copies that a restore keeps of the database it
  // replaced, beside it: the database's path, then a date and time, then ".bak".
  static std::string SafetyCopyStem(const std::string& database);
  // The id of the process that made a temporary file of that name, or 0 when the name is no
  // name of a temporary file.
  static int TemporaryOwner(const std::string& fileName);
  // Removes the temporary files in the folder whose process is no longer running (files of
  // SQLite beside such a file go with it) and finishes the restores they cut short (see
  // RestoredName); the number removed.
  static int RemoveStaleTemporaries(const std::string& folder);
  // Removes the stale temporary files of both programs (see RemoveStaleTemporaries) from
  // the shared folders of g where they are made: the database's folder and DataBackup/ of
  // the program folder.
  static void RemoveLeftovers();
  // The folder of a path, with a trailing "/".
  static std::string FolderOf(const std::string& path);
  // The file name of a path, without its folder.
  static std::string FileName(const std::string& path);
  // Flushes the folder's entries (a rename) to disk.
  static bool SyncFolder(const std::string& folder);
};

}  // namespace QUOR
