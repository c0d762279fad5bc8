#pragma once

#include <chrono>
#include <string>

#include "ProcessControl.h"

// Backs the database file of g up into a backup archive and restores it from one; finds and
// ends the running main program, which must be gone before the database file is replaced.
class TBackup {
 public:
  // The main program's executable name, in the tool's own folder.
  static constexpr const char* kMainProgram = "Vantry";
  // The oldest structure version the main program can still upgrade.
  static constexpr int kOldestVersion = 100;

  explicit TBackup(const std::string& path);

  // 1 when a sound archive of the database exists at the path, else 0 (LastError says why).
  int Backup();
  // True when the database file now is the archive's database. On false the database file
  // is as it was and nothing of the attempt is left behind.
  bool Restore();

  int ArchiveDatabase();
  bool RestoreDatabase();

  const std::string& LastError() const { return m_Error; }
  // The dated copy of the database that the last successful restore replaced (empty when
  // there was no database file).
  const std::string& SafetyCopy() const { return m_SafetyCopy; }

  // A file the main program can use: a SQLite database that passes its quick check and
  // whose structure version the main program can open or upgrade.
  static bool CheckDatabase(const std::string& file, std::string* error);
  // The first running main program of the program folder (with a trailing "/").
  static bool FindMainProgram(const std::string& programFolder, Platform::ProcessEntry& entry);
  // Asks every running main program of the folder to quit, waits up to `grace` for each,
  // then ends it. True when none is left.
  static bool EndMainProgram(const std::string& programFolder, std::chrono::milliseconds grace);

 private:
  bool Fail(const std::string& error);
  // Replaces the database with the checked file in one rename; the old database stays as a
  // dated copy beside it, together with its journal files.
  bool ReplaceDatabase(const std::string& file, const std::string& database);
  bool IsDatabaseFile(const std::string& database) const;

  std::string m_Path;
  std::string m_Error;
  std::string m_SafetyCopy;
};
