#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "ProcessControl.h"

struct sqlite3;

// Backs the database file of g up into a backup archive and restores it from one; finds and
// ends the running main program, which must be gone before the database file is replaced.
class TBackup {
 public:
  // The main program's executable name, in the tool's own folder.
  static constexpr const char* kMainProgram = "Vantry";

  // What a long operation is doing while it reports how far it is.
  enum Stage { kExtracting, kChecking };
  // Told now and then how far the stage is (0 to 100); returning false stops the restore
  // before the database is touched.
  using Progress = std::function<bool(Stage stage, int percent)>;

  explicit TBackup(const std::string& path);

  // 1 when a sound archive of the database exists at the path, else 0 (LastError says why).
  int Backup();
  // True when the database file now is the archive's database. On false the database file
  // is as it was and nothing of the attempt is left behind.
  bool Restore();

  int ArchiveDatabase();
  bool RestoreDatabase();

  void SetProgress(Progress progress) { m_Progress = std::move(progress); }

  const std::string& LastError() const { return m_Error; }
  // The dated copy of the database that the last successful restore replaced (empty when
  // there was no database file).
  const std::string& SafetyCopy() const { return m_SafetyCopy; }

  // The first running main program of the program folder (with a trailing "/").
  static bool FindMainProgram(const std::string& programFolder, Platform::ProcessEntry& entry);
  // Asks every running main program of the folder to quit, waits up to `grace` for each,
  // then ends it. True when none is left.
  static bool EndMainProgram(const std::string& programFolder, std::chrono::milliseconds grace);

 private:
  bool Fail(const std::string& error);
  bool Extract(const std::string& temp);
  bool Check(const std::string& temp);
  // Puts the checked file in the database's place. The path names the whole old database or
  // the whole new one at every moment; the old one stays as a dated copy beside it.
  bool ReplaceDatabase(const std::string& file, const std::string& database);
  // Makes sure that no other connection is on the old database and keeps it so until
  // ReleaseOldDatabase: its lock is held alone, its last commits are brought from its
  // write-ahead log into its main file and the log is removed, and the file is switched to
  // a rollback journal (false where the file on disk did not switch). `readable` is false
  // for a file that is no sound database any more.
  bool HoldOldDatabase(const std::string& database, bool& readable);
  // Lets the old database go; where the restore did not replace it, it gets its journal
  // mode back.
  void ReleaseOldDatabase(bool replaced);
  // False, with the programs named, while another process has the file open.
  bool NoOtherProgramHasOpen(const std::string& database);
  bool PutInPlace(const std::string& file, const std::string& safety, const std::string& database,
                  bool replacing);
  // Moves the old database's logs to the safety copy's name.
  bool SetLogsAside(const std::string& database, const std::string& safety);
  // Removes what is left beside the old database once its logs are merged or set aside (an
  // emptied journal, the index of the log); false, with the reason, when one of them stays.
  bool RemoveOldFiles(const std::string& database);
  bool Swap(const std::string& ready, const std::string& safety, const std::string& database);
  bool IsDatabaseFile(const std::string& database) const;

  std::string m_Path;
  std::string m_Error;
  std::string m_SafetyCopy;
  Progress m_Progress;
  // The connection that holds the old database during the swap, and the journal mode the
  // old database had.
  sqlite3* m_OldDatabase = nullptr;
  std::string m_OldJournalMode;
};
