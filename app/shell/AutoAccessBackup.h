#pragma once

#include <string>

// The database backups of the program: at every start a copy of the database in the
// temporary folder, once a day an archive of it in DataBackup/ ("AutoBackup_yyyymmdd.VSBK"),
// and an archive before a structure upgrade ("BKUpdate_yyyymmddHHMM.VSBK"). An archive is a
// ZIP with one entry, named like the archive file, holding the database file.
class TAutoAccessBackup {
 public:
  explicit TAutoAccessBackup(const std::string& archivePath);

  int Backup();
  // Archives the start-up copy: 1 when a sound archive is in place, 0 otherwise (nothing
  // half-written is left, an older archive of the same name stays).
  int ArchiveDatabase();

  // The start-up copy and, when one is due, the daily archive; 1 when a daily archive was
  // made. A missing or unreadable "LastStartup" counts as a backup due; it is advanced (and
  // created when missing) only after the archive is sound.
  static int BackupAtStartup();
  // A fresh start-up copy and the before-upgrade archive of it; true when made.
  static bool BackupBeforeUpdate();
  // Deletes the oldest daily archives beyond "AutoBackupDays"; a number below 1 or no
  // number prunes nothing. 1 when the folder could be listed and held daily archives.
  static int PruneAutoBackups();

  // The start-up copy: the temporary folder + the database's file name.
  static std::string StartupCopyPath();
  // The folder of the archives, with a trailing "/".
  static std::string BackupFolder();

 private:
  // Copies the database file into the start-up copy with SQLite's online backup, so a
  // database that is open meanwhile still gives a sound copy.
  static bool MakeStartupCopy();

  std::string m_ArchivePath;
};
