#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "BackupFixture.h"
#include "TBackup.h"
#include "ZipArchive.h"

namespace {

using vtest::BackupFixture;

class RestoreTest : public BackupFixture {
 protected:
  // Leaves committed rows in a write-ahead log beside the database, as a main program that
  // was ended before it could close its connection does.
  void LeaveStaleLog(const std::string& marker) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.DatabaseFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string sql =
        "UPDATE T_SysConfig SET T_KeyValue = '" + marker + "' WHERE T_KeyName = 'Marker'";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(std::filesystem::exists(database.DatabaseFile() + "-wal"));
  }

  std::string Archive() const { return database.Folder() + "restore.VSBK"; }
};

TEST_F(RestoreTest, SoundArchiveReplacesTheDatabaseAndKeepsADatedCopy) {
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string old = vtest::ReadFile(database.DatabaseFile());
  auto names = FolderNames();

  TBackup backup(Archive());
  ASSERT_TRUE(backup.Restore()) << backup.LastError();

  EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), restored);
  const std::string safety = backup.SafetyCopy();
  ASSERT_FALSE(safety.empty());
  EXPECT_EQ(std::filesystem::path(safety).parent_path().string() + "/", database.Folder());
  EXPECT_EQ(vtest::ReadFile(safety), old);
  // Only the dated copy and the database's lock file are new in the folder: no temporary
  // file is left.
  names.insert(std::filesystem::path(safety).filename().string());
  names.insert("Vantry.db.lock");
  EXPECT_EQ(FolderNames(), names);
  EXPECT_EQ(Marker(database.DatabaseFile()), "new");
}

TEST_F(RestoreTest, StaleLogOfTheOldDatabaseGoesWithItsCopy) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  LeaveStaleLog("changed in the log");

  TBackup backup(Archive());
  ASSERT_TRUE(backup.Restore()) << backup.LastError();

  for (const char* suffix : {"-wal", "-shm", "-journal"})
    EXPECT_FALSE(std::filesystem::exists(database.DatabaseFile() + suffix)) << suffix;
  EXPECT_EQ(Marker(database.DatabaseFile()), "new");
  EXPECT_EQ(Query(database.DatabaseFile(), "PRAGMA integrity_check"), "ok");
  // The old database's last committed change, still in its log, is kept in the copy.
  EXPECT_EQ(Marker(backup.SafetyCopy()), "changed in the log");
}

TEST_F(RestoreTest, RefusedArchivesLeaveTheDatabaseAsItWas) {
  // Each case writes its archive; the database and the folder must not change.
  const std::string textFile = database.Folder() + "notes.txt";
  const struct {
    const char* label;
    std::function<void()> make;
  } cases[] = {
      {"not a ZIP archive", [&] { vtest::WriteFile(Archive(), "plain text, no archive"); }},
      {"entry is no database",
       [&] {
         vtest::WriteFile(textFile, std::string(5000, 'z'));
         ArchiveFile(textFile, Archive());
         std::filesystem::remove(textFile);
       }},
      {"truncated archive",
       [&] {
         ArchiveNewDatabase(MarkerSql("new"), Archive());
         const std::string bytes = vtest::ReadFile(Archive());
         vtest::WriteFile(Archive(), bytes.substr(0, bytes.size() * 2 / 3));
       }},
      {"newer structure version",
       [&] {
         ArchiveNewDatabase(
             "UPDATE T_SysConfig SET T_KeyValue = '107' WHERE T_KeyName = "
             "'DBVersion';",
             Archive());
       }},
      {"database of another program",
       [&] {
         const std::string other = database.Folder() + "other.db";
         sqlite3* db = nullptr;
         sqlite3_open(other.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         ArchiveFile(other, Archive());
         std::filesystem::remove(other);
       }},
      {"missing archive", [&] { std::filesystem::remove(Archive()); }},
  };
  for (const bool staleLog : {false, true}) {
    if (staleLog) LeaveStaleLog("in the log");
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (staleLog ? " with a stale log" : ""));
      c.make();
      const std::string old = vtest::ReadFile(database.DatabaseFile());
      const std::string log =
          staleLog ? vtest::ReadFile(database.DatabaseFile() + "-wal") : std::string();
      auto names = FolderNames();
      names.insert("Vantry.db.lock");

      TBackup backup(Archive());
      EXPECT_FALSE(backup.Restore());
      EXPECT_FALSE(backup.LastError().empty());
      EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), old);
      if (staleLog) {
        EXPECT_EQ(vtest::ReadFile(database.DatabaseFile() + "-wal"), log);
      }
      EXPECT_EQ(FolderNames(), names);
    }
  }
}

TEST_F(RestoreTest, ArchiveOfTheAutomaticBackupIsReadWhateverItsEntryName) {
  const std::string daily = database.Folder() + "AutoBackup_20070115.VSBK";
  const std::string restored = ArchiveNewDatabase(MarkerSql("daily"), daily);
  std::filesystem::rename(daily, Archive());
  TBackup backup(Archive());
  ASSERT_TRUE(backup.Restore()) << backup.LastError();
  EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), restored);
}

}  // namespace
