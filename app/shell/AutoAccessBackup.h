#pragma once

#include <functional>
#include <string>

#include "BackupArchive.h"

// The database backups of the program: once a day, at start, a copy of the database in the
// temporary folder and an archive of it in DataBackup/ ("AutoBackup_yyyymmdd.VSBK"), and an
// archive before a structure upgrade ("BKUpdate_yyyymmddHHMM.VSBK"). An archive is a ZIP
// with one entry, named like the archive file, holding the database file.
class TAutoAccessBackup {
 public:
  // Told how far a backup is, in percent.
  using Progress = std::function<void(int percent)>;

  explicit TAutoAccessBackup(const std::string& archivePath);

  int Backup();
  // Archives the start-up copy: 1 when a sound archive of the copy as it was made is in
  // place, 0 otherwise (nothing half-written is left, an older archive of the same name
  // stays; LastError tells why).
  int ArchiveDatabase();
  const std::string& LastError() const { return m_Error; }

  // When a daily archive is due, the start-up copy and the archive of it; 1 when a daily
  // archive was made. The copy is removed once its archive is checked (or failed); nothing
  // is copied when none is due. A missing or unreadable
  // "LastStartup" counts as a backup due; it is advanced (and created when missing) only
  // after the archive is sound. A failed backup is shown in a message box with its reason,
  // and the caller goes on.
  static int BackupAtStartup(const Progress& progress = {});
  // A fresh start-up copy and the before-upgrade archive of it, the copy removed after;
  // true when made.
  static bool BackupBeforeUpdate();
  // Deletes the oldest daily archives beyond "AutoBackupDays"; a number below 1 or no
  // number prunes nothing. 1 when the folder could be listed and held daily archives.
  static int PruneAutoBackups();

  // The start-up copy in the temporary folder, a file of this process alone:
  // "~vantry-<pid>-startup.tmp".
  static std::string StartupCopyPath();
  // The folder of the archives, with a trailing "/".
  static std::string BackupFolder();

 private:
  // Copies the database file into the start-up copy with SQLite's online backup, so a
  // database that is open meanwhile still gives a sound copy, and keeps its digest.
  static bool MakeStartupCopy(const QUOR::BackupArchive::Progress& progress, std::string* error);
  // Removes the start-up copy that this run made, if there is one.
  static void DropStartupCopy();
  static void ShowFailure(const std::string& reason);

  std::string m_ArchivePath;
  std::string m_Error;
  QUOR::BackupArchive::Progress m_Progress;
  // The digest of the start-up copy taken when it was made; no size when there is none.
  static inline QUOR::BackupArchive::FileDigest s_StartupCopy;
};
