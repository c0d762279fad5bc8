#pragma once

#include <string>

#include "TestSupport.h"

namespace vtest {

// A fresh database made from the project's schema and initial data in a private folder,
// with a GlobalConfig.ini beside it, and g pointed at that folder so that the core's
// database objects open it. g's folders come back when the object goes. Make it before
// any database object of the test and let it go after them.
class TestDatabase {
 public:
  // extraSql: a script run after the initial data (rows a test needs).
  explicit TestDatabase(const std::string& extraSql = {});
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& Folder() const { return m_Dir.Path(); }
  std::string DatabaseFile() const { return m_Dir.File(kDatabaseName); }
  // Makes another fresh database file in the folder, under the given name.
  std::string CreateDatabase(const std::string& name, const std::string& extraSql = {}) const;
  // Makes a file of the current version made before the structure's additions: without
  // them, holding 400 goods with opening stock and documents of `lines` lines in all (with
  // tens of thousands, building the additions takes a while).
  std::string CreateDatabaseWithoutAdditions(const std::string& name, int lines) const;
  // Points GlobalConfig.ini at another file name in the folder.
  void UseDatabase(const std::string& name) const;

  static constexpr const char* kDatabaseName = "Vantry.db";

 private:
  TempDir m_Dir;
  std::string m_SavedConfigFile;
  std::string m_SavedAppPath;
  std::string m_SavedAppRoot;
  std::string m_SavedDBFile;
};

// Runs the script on the database file with a connection of its own; throws with SQLite's
// message when it fails.
void RunOnFile(const std::string& path, const std::string& sql);
// Takes every object of the structure's additions out of the file, as in a file of the
// current version made before them.
void RemoveAdditions(const std::string& path);

}  // namespace vtest
