#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "BackupFixture.h"
#include "TBackup.h"

namespace {

using vtest::BackupFixture;

// The reasons the tool gives are the language file's texts: every fixed part of the key's
// text, in order, with the paths, sizes and the words of the libraries in between.
class ToolMessagesTest : public BackupFixture {
 protected:
  static bool FollowsKey(const std::string& error, const std::string& key) {
    const std::string text = LanguageText(key);
    if (text.empty()) return false;
    size_t at = 0;
    for (size_t from = 0; from <= text.size();) {
      const size_t to = std::min(text.find("%s", from), text.size());
      const std::string part = text.substr(from, to - from);
      if (!part.empty() && (at = error.find(part, at)) == std::string::npos) return false;
      at += part.size();
      from = to + 2;
    }
    return true;
  }

  std::string Archive() const { return database.Folder() + "tool.VSBK"; }
};

TEST_F(ToolMessagesTest, EachStateOfTheToolSaysWhyInTheLanguageFilesWords) {
  const struct {
    const char* state;
    std::function<std::string()> run;
    const char* key;
  } rows[] = {
      {"backup without an archive",
       [] {
         TBackup backup("");
         backup.Backup();
         return backup.LastError();
       },
       "Bak_NoArchiveGiven"},
      {"restore without an archive",
       [] {
         TBackup backup("");
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NoArchiveGiven"},
      {"backup over the database itself",
       [] {
         TBackup backup(g.m_DBFile);
         backup.Backup();
         return backup.LastError();
       },
       "Bak_OverDatabase"},
      {"restore while a main program runs",
       [this] {
         QUOR::DatabaseLock running(database.DatabaseFile());
         running.Share();
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_InUse"},
      {"no temporary file can be made",
       [this] {
         // Every name the restore would try is taken by this (running) process.
         const std::string folder = database.Folder();
         for (int n = 1; n <= 100; ++n)
           vtest::WriteFile(QUOR::BackupArchive::TemporaryName(
                                folder, n == 1 ? "restore" : "restore-" + std::to_string(n)),
                            "");
         TBackup backup(Archive());
         backup.Restore();
         for (int n = 1; n <= 100; ++n)
           std::filesystem::remove(QUOR::BackupArchive::TemporaryName(
               folder, n == 1 ? "restore" : "restore-" + std::to_string(n)));
         return backup.LastError();
       },
       "Bak_NoTemporaryFile"},
      {"archive that unpacks to more than it declares",
       [this] {
         ArchiveBomb(Archive(), 4 << 20, 1 << 20);
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_UnpacksTooLarge"},
      {"archive that unpacks to less than it declares",
       [this] {
         ArchiveBomb(Archive(), 1 << 20, 2 << 20);
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_EndsEarly"},
      {"archive without a database",
       [this] {
         const std::string text = database.Folder() + "notes.txt";
         vtest::WriteFile(text, std::string(5000, 'z'));
         ArchiveFile(text, Archive());
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NoSQLiteDatabase"},
      {"archive with no entry",
       [this] {
         vtest::WriteFile(Archive(), std::string("PK\5\6", 4) + std::string(18, '\0'));
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NoDatabaseInArchive"},
      {"database of a newer version",
       [this] {
         ArchiveNewDatabase(
             "UPDATE T_SysConfig SET T_KeyValue = '107' WHERE T_KeyName = 'DBVersion';", Archive());
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_NewerVersion"},
      {"database with an empty dictionary",
       [this] {
         ArchiveNewDatabase("DELETE FROM T_Dict;", Archive());
         TBackup backup(Archive());
         backup.Restore();
         return backup.LastError();
       },
       "Bak_DictEmpty"},
      {"restore with no database configured",
       [this] {
         const std::string configured = g.m_DBFile;
         g.m_DBFile.clear();
         TBackup backup(Archive());
         backup.Restore();
         g.m_DBFile = configured;
         return backup.LastError();
       },
       "Bak_NoDatabaseFile"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    const std::string error = row.run();
    EXPECT_TRUE(FollowsKey(error, row.key)) << row.key << ": " << error;
  }
}

}  // namespace
