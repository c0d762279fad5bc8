#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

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

  // Goods whose name index is declared over their codes: the index no longer matches the
  // rows, which only a full integrity check finds.
  static std::string DamagedIndexSql() {
    return "INSERT INTO T_GoodsInfo (T_Name, T_Code, Deleted) VALUES ('b', 'z', 0), ('c', 'y', 0);"
           "PRAGMA writable_schema = ON;"
           "UPDATE sqlite_master SET sql = 'CREATE INDEX IX_GoodsInfo_Name ON T_GoodsInfo "
           "(T_Code)' WHERE name = 'IX_GoodsInfo_Name';"
           "PRAGMA writable_schema = OFF;";
  }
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
  // Each case writes its archive; the database and the folder must not change, and the
  // reason names the archive once.
  const std::string textFile = database.Folder() + "notes.txt";
  using QUOR::BackupText;
  using vtest::TextPart;
  const struct {
    const char* label;
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"not a ZIP archive", [&] { vtest::WriteFile(Archive(), "plain text, no archive"); },
       "Not a zip archive"},
      {"entry is no database",
       [&] {
         vtest::WriteFile(textFile, std::string(5000, 'z'));
         ArchiveFile(textFile, Archive());
         std::filesystem::remove(textFile);
       },
       BackupText("Bak_NoSQLiteDatabase", {Archive()})},
      {"truncated archive",
       [&] {
         ArchiveNewDatabase(MarkerSql("new"), Archive());
         const std::string bytes = vtest::ReadFile(Archive());
         vtest::WriteFile(Archive(), bytes.substr(0, bytes.size() * 2 / 3));
       },
       ""},
      {"newer structure version",
       [&] {
         ArchiveNewDatabase(
             "UPDATE T_SysConfig SET T_KeyValue = '107' WHERE T_KeyName = "
             "'DBVersion';",
             Archive());
       },
       BackupText("Bak_NewerVersion", {"107"})},
      {"database of another program",
       [&] {
         const std::string other = database.Folder() + "other.db";
         sqlite3* db = nullptr;
         sqlite3_open(other.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         ArchiveFile(other, Archive());
         std::filesystem::remove(other);
       },
       BackupText("Bak_VersionUnreadable", {"no such table: T_SysConfig"})},
      {"missing archive", [&] { std::filesystem::remove(Archive()); }, "No such file"},
      {"archive without an entry",
       [&] { vtest::WriteFile(Archive(), std::string("PK\5\6", 4) + std::string(18, '\0')); },
       BackupText("Bak_NoDatabaseInArchive", {Archive()})},
      // Weaker than the program's own open: each passed a quick check and a version read.
      {"only the configuration table, saying 106",
       [&] {
         const std::string file = database.Folder() + "config-only.db";
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE T_SysConfig (id INTEGER PRIMARY KEY, T_KeyName TEXT, "
                      "T_KeyValue TEXT); INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) "
                      "VALUES ('DBVersion', '106');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         ArchiveFile(file, Archive());
         std::filesystem::remove(file);
       },
       BackupText("Bak_TableMissing", {"T_Storage", "106"})},
      {"two version rows",
       [&] {
         ArchiveNewDatabase(
             "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('DBVersion', '105');",
             Archive());
       },
       BackupText("Bak_VersionRepeated", {"2"})},
      // The programs write to the dictionary: a view that reads like it is no table.
      {"dictionary that is a view",
       [&] {
         ArchiveNewDatabase(
             "ALTER TABLE T_Dict RENAME TO T_DictRows;"
             "CREATE VIEW T_Dict AS SELECT * FROM T_DictRows;",
             Archive());
       },
       BackupText("Bak_TableMissing", {"T_Dict", "106"})},
      {"damaged index",
       [&] {
         const std::string file = database.CreateDatabase("damaged.db", DamagedIndexSql());
         ASSERT_EQ(Query(file, "PRAGMA quick_check"), "ok");
         ArchiveFile(file, Archive());
         std::filesystem::remove(file);
       },
       TextPart("Bak_Damaged", 0)},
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
      EXPECT_NE(backup.LastError().find(c.reason), std::string::npos) << backup.LastError();
      EXPECT_EQ(vtest::Occurrences(backup.LastError(), Archive()), 1) << backup.LastError();
      EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), old);
      if (staleLog) {
        EXPECT_EQ(vtest::ReadFile(database.DatabaseFile() + "-wal"), log);
      }
      EXPECT_EQ(FolderNames(), names);
    }
  }
}

// A zip bomb: nothing is written unless the declared size fits, and never more than it.
TEST_F(RestoreTest, ArchiveThatUnpacksBeyondTheDiskIsRefusedBeforeItFillsIt) {
  vtest::SmallFilesystem disk("8m");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const std::string databaseFile = disk.Path() + "Vantry.db";
  std::filesystem::copy_file(database.DatabaseFile(), databaseFile);
  g.m_DBFile = databaseFile;
  const std::string old = vtest::ReadFile(databaseFile);
  const auto free = QUOR::BackupArchive::FreeSpace(disk.Path());

  const struct {
    const char* label;
    uint32_t declared;
    std::string reason;
  } cases[] = {
      {"declares its true size", 0, vtest::TextPart("Bak_NoSpace", 1)},
      {"declares less than it holds", 1 << 20,
       QUOR::BackupText("Bak_UnpacksTooLarge", {Archive(), "1048576"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ArchiveBomb(Archive(), 64 << 20, c.declared);
    ASSERT_LT(std::filesystem::file_size(Archive()), 1u << 20);
    int highest = 0;
    TBackup backup(Archive());
    backup.SetProgress([&highest](TBackup::Stage, int percent) {
      highest = std::max(highest, percent);
      return true;
    });
    EXPECT_FALSE(backup.Restore());
    EXPECT_NE(backup.LastError().find(c.reason), std::string::npos) << backup.LastError();
    EXPECT_LE(highest, 100);
    EXPECT_EQ(vtest::ReadFile(databaseFile), old);
    EXPECT_EQ(QUOR::BackupArchive::FreeSpace(disk.Path()), free);
  }
}

// SQLite reads no byte past the size the database's header gives, so padding behind a sound
// database passes every check, and a bomb whose first page is real fails only once all of
// it is written. Both declare more than their header gives and are refused at the header.
TEST_F(RestoreTest, EntryLargerThanItsDatabaseHeaderSaysIsRefusedBeforeItIsWritten) {
  const std::string sound = database.CreateDatabase("sound.db", MarkerSql("new"));
  const std::string soundBytes = vtest::ReadFile(sound);
  const int pageSize = std::stoi(Query(sound, "PRAGMA page_size"));
  const long long padded = 64 << 20;
  const struct {
    const char* label;
    std::string head;
  } cases[] = {
      {"sound database, then zeros", soundBytes},
      {"first page of a database, then zeros", soundBytes.substr(0, pageSize)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bomb = database.Folder() + "bomb.db";
    vtest::WriteFile(bomb, c.head);
    std::filesystem::resize_file(bomb, padded);
    ArchiveFile(bomb, Archive());
    std::filesystem::remove(bomb);
    const std::string old = vtest::ReadFile(database.DatabaseFile());
    int highest = -1;
    TBackup backup(Archive());
    backup.SetProgress([&highest](TBackup::Stage, int percent) {
      highest = std::max(highest, percent);
      return true;
    });
    EXPECT_FALSE(backup.Restore());
    EXPECT_EQ(backup.LastError(),
              QUOR::BackupText("Bak_SizeMismatch", {Archive(), std::to_string(padded),
                                                    std::to_string(soundBytes.size())}));
    EXPECT_LE(highest, 0) << "extraction went on";
    EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), old);
  }
}

// Another program that has the database open (any SQLite program, or a main program of an
// earlier version, which takes no lock file) would go on writing its log under the
// database's name, beside the restored file, which then reads as damaged. Here the sqlite3
// shell, fed its statements through a pipe.
TEST_F(RestoreTest, DatabaseThatAnotherProgramHasOpenIsNotReplaced) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  std::vector<std::string> arguments = {"sqlite3", file};
  char* argv[] = {arguments[0].data(), arguments[1].data(), nullptr};
  pid_t shell = 0;
  ASSERT_EQ(posix_spawnp(&shell, "sqlite3", &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  const auto write = [&input](const std::string& marker) {
    const std::string sql =
        "UPDATE T_SysConfig SET T_KeyValue = '" + marker + "' WHERE T_KeyName = 'Marker';\n";
    ASSERT_EQ(::write(input[1], sql.data(), sql.size()), static_cast<ssize_t>(sql.size()));
  };
  const std::string patient = ".timeout 10000\n";
  ASSERT_EQ(::write(input[1], patient.data(), patient.size()),
            static_cast<ssize_t>(patient.size()));
  write("before");
  for (int wait = 0; wait < 500 && Marker(file) != "before"; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Marker(file), "before");

  TBackup backup(Archive());
  EXPECT_FALSE(backup.Restore());
  EXPECT_EQ(backup.LastError(), QUOR::BackupText("Bak_OpenElsewhere", {file}));

  write("after");
  ::close(input[1]);
  int status = 0;
  ::waitpid(shell, &status, 0);
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Marker(file), "after");
  // Once the other program has ended, the restore goes through.
  EXPECT_TRUE(backup.Restore()) << backup.LastError();
  EXPECT_EQ(Marker(file), "new");
  EXPECT_EQ(Marker(backup.SafetyCopy()), "after");
}

// The restore is needed most when the database is gone or damaged: a log it left is set
// aside with the old file's name, never applied to the restored file.
TEST_F(RestoreTest, MissingOrDamagedDatabaseWithALeftLogIsRestoredAndTheLogSetAside) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged database" : "missing database");
    const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
    LeaveStaleLog("in the log");
    const std::string log = vtest::ReadFile(database.DatabaseFile() + "-wal");
    std::filesystem::remove(database.DatabaseFile());
    const std::string garbage(8192, 'x');
    if (damaged) vtest::WriteFile(database.DatabaseFile(), garbage);

    TBackup backup(Archive());
    ASSERT_TRUE(backup.Restore()) << backup.LastError();

    EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), restored);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(std::filesystem::exists(database.DatabaseFile() + suffix)) << suffix;
    EXPECT_EQ(Marker(database.DatabaseFile()), "new");
    int setAside = 0;
    for (const std::string& name : FolderNames()) {
      if (!name.starts_with("Vantry.db.before-restore-") || !name.ends_with("-wal")) continue;
      EXPECT_EQ(vtest::ReadFile(database.Folder() + name), log);
      if (damaged) {
        EXPECT_EQ(database.Folder() + name, backup.SafetyCopy() + "-wal");
      }
      std::filesystem::remove(database.Folder() + name);
      ++setAside;
    }
    EXPECT_EQ(setAside, 1);
    if (damaged) {
      EXPECT_EQ(vtest::ReadFile(backup.SafetyCopy()), garbage);
    }
  }
}

TEST_F(RestoreTest, RestoredDatabaseHasTheModeOfTheOldOne) {
  for (const auto mode : {0640, 0600, 0664}) {
    SCOPED_TRACE(mode);
    ArchiveNewDatabase(MarkerSql("new"), Archive());
    ::chmod(database.DatabaseFile().c_str(), mode);
    TBackup backup(Archive());
    ASSERT_TRUE(backup.Restore()) << backup.LastError();
    struct stat restored {};
    ::stat(database.DatabaseFile().c_str(), &restored);
    EXPECT_EQ(restored.st_mode & 07777, static_cast<mode_t>(mode));
    // The copy is the old file under a new name, not a second name of it.
    struct stat safety {};
    ::stat(backup.SafetyCopy().c_str(), &safety);
    EXPECT_EQ(safety.st_nlink, 1u);
    EXPECT_EQ(restored.st_nlink, 1u);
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
