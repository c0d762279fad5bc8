#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "BackupFixture.h"
#include "PlatformText.h"
#include "TBackup.h"
#include "ZipArchive.h"

namespace {

using vtest::BackupFixture;

// The journal mode that the file's header gives: 2 for a write-ahead log, 1 for a rollback
// journal.
int HeaderJournalMode(const std::string& file) {
  const std::string header = vtest::ReadFile(file).substr(0, 20);
  return header.size() == 20 && header[18] == header[19] ? header[18] : -1;
}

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

  // How many rows a shell's InsertRows left in the database.
  static std::string ShellRows(const std::string& file) {
    return Query(file, "SELECT count(*) FROM T_SysConfig WHERE T_KeyName LIKE 'Shell%'");
  }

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
  // The same database, in a rollback journal now (the header's page changes with that).
  EXPECT_EQ(vtest::ReadFile(safety).substr(100), old.substr(100));
  EXPECT_EQ(HeaderJournalMode(safety), 1);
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
// A sqlite3 shell on the database, as a user runs one beside the programs: it opens the
// file at its start and then runs what it is sent.
class Shell {
 public:
  explicit Shell(const std::string& file) {
    int input[2];
    int output[2];
    EXPECT_EQ(::pipe(input), 0);
    EXPECT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string program = "sqlite3";
    std::string path = file;
    char* argv[] = {program.data(), path.data(), nullptr};
    EXPECT_EQ(posix_spawnp(&m_Pid, "sqlite3", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_Input = input[1];
    m_Output = output[0];
    // It has the file open once it answers.
    Run(".timeout 20000");
  }
  ~Shell() { End(); }

  int Pid() const { return m_Pid; }

  // Runs the statements and returns what the shell printed for them.
  std::string Run(const std::string& sql) {
    const std::string text = sql + "\n.print @done@\n";
    EXPECT_EQ(::write(m_Input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    std::string printed;
    char buffer[4096];
    while (printed.find("@done@\n") == std::string::npos) {
      const ssize_t got = ::read(m_Output, buffer, sizeof buffer);
      if (got <= 0) break;
      printed.append(buffer, static_cast<size_t>(got));
    }
    return printed.substr(0, printed.find("@done@\n"));
  }

  // Inserts the rows in one transaction; what the shell printed (nothing when it worked).
  std::string InsertRows(int rows) {
    return Run("BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(rows) +
               ") INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) SELECT 'Shell' || i, 'row' FROM "
               "n; COMMIT;");
  }

  void End() {
    if (m_Pid == 0) return;
    ::close(m_Input);
    ::close(m_Output);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = 0;
  }

 private:
  pid_t m_Pid = 0;
  int m_Input = -1;
  int m_Output = -1;
};

// A program that has the database open goes on with the old file after a swap and finds the
// old file's log by the database's name: whether it has run something (and so holds the
// database shared) or has only opened it, the restore names it and leaves the database alone.
TEST_F(RestoreTest, DatabaseThatAnotherProgramHasOpenIsNotReplaced) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  const std::string pristine = vtest::ReadFile(file);
  for (const bool ranSomething : {true, false}) {
    SCOPED_TRACE(ranSomething ? "a shell that has written" : "a shell that has run nothing");
    for (const std::string& name : FolderNames())
      if (name.starts_with("Vantry.db")) std::filesystem::remove(database.Folder() + name);
    vtest::WriteFile(file, pristine);
    Shell shell(file);
    if (ranSomething) {
      EXPECT_EQ(shell.Run("UPDATE T_SysConfig SET T_KeyValue = 'shell' WHERE T_KeyName = "
                          "'Marker';"),
                "");
    }
    const std::string before = vtest::ReadFile(file);

    TBackup backup(Archive());
    EXPECT_FALSE(backup.Restore());
    EXPECT_EQ(backup.LastError(),
              QUOR::BackupText("Bak_OpenBy",
                               {file, QUOR::BackupText("Bak_Program",
                                                       {"sqlite3", std::to_string(shell.Pid())})}));
    EXPECT_EQ(vtest::ReadFile(file), before);

    EXPECT_EQ(shell.InsertRows(20000), "");
    shell.End();
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(ShellRows(file), "20000");
    // Once the other program has ended, the restore goes through.
    ASSERT_TRUE(backup.Restore()) << backup.LastError();
    EXPECT_EQ(Marker(file), "new");
    EXPECT_EQ(ShellRows(file), "0");
    EXPECT_EQ(ShellRows(backup.SafetyCopy()), "20000");
  }
}

// A program that opens the database while the restore waits for the lock is found under the
// lock, right before the swap: the restore stops, and the database is as it was, in its own
// journal mode.
TEST_F(RestoreTest, ProgramThatOpensTheDatabaseWhileTheRestoreWaitsStopsIt) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  LeaveStaleLog("in the log");
  // A reader of this process holds the database shared; the restore does not see it as a
  // program, and waits for its lock.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM T_SysConfig", nullptr, nullptr, nullptr),
      SQLITE_OK);
  std::atomic<bool> checked{false};
  TBackup backup(Archive());
  backup.SetProgress([&checked](TBackup::Stage stage, int percent) {
    if (stage == TBackup::kChecking && percent == 100) checked = true;
    return true;
  });
  bool restored = true;
  std::thread restore([&backup, &restored] { restored = backup.Restore(); });
  while (!checked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Shell shell(file);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  restore.join();

  EXPECT_FALSE(restored);
  EXPECT_EQ(backup.LastError(),
            QUOR::BackupText(
                "Bak_OpenBy",
                {file, QUOR::BackupText("Bak_Program", {"sqlite3", std::to_string(shell.Pid())})}));
  EXPECT_EQ(HeaderJournalMode(file), 2);
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
  EXPECT_EQ(shell.InsertRows(20000), "");
  shell.End();
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Marker(file), "in the log");
  EXPECT_EQ(ShellRows(file), "20000");
}

// A connection that opened the database before the restore and has not read it holds no
// lock, and one of this very process is no other program: after the swap it is on the old
// file, whose writes SQLite refuses under its new name. Nothing of it reaches the restored
// file, also when its log would have been found by the database's name.
TEST_F(RestoreTest, ConnectionOpenedBeforeTheRestoreCannotWriteIntoTheRestoredFile) {
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  sqlite3* early = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &early), SQLITE_OK);

  TBackup backup(Archive());
  ASSERT_TRUE(backup.Restore()) << backup.LastError();
  EXPECT_EQ(vtest::ReadFile(file), restored);
  for (const char* suffix : {"-wal", "-journal", "-shm"})
    EXPECT_FALSE(std::filesystem::exists(file + suffix)) << suffix;

  EXPECT_NE(
      sqlite3_exec(early, "UPDATE T_SysConfig SET T_KeyValue = 'late' WHERE T_KeyName = 'Marker'",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  EXPECT_EQ(sqlite3_extended_errcode(early), SQLITE_READONLY_DBMOVED);
  sqlite3_close(early);
  for (const char* suffix : {"-wal", "-journal"})
    EXPECT_FALSE(std::filesystem::exists(file + suffix)) << suffix;
  EXPECT_EQ(vtest::ReadFile(file), restored);
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Marker(file), "new");
  EXPECT_EQ(Marker(backup.SafetyCopy()), "old");
}

// The old database's log is large and a writer starts as the restore sets about merging it:
// whatever the writer manages, the restore either leaves the database as it was or puts the
// restored file in place without anything of the writer in it.
TEST_F(RestoreTest, WriterThatStartsDuringTheMergeOfALargeLogNeverReachesTheRestoredFile) {
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                 nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Filler (b BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                           "ALL SELECT i + 1 FROM n WHERE i < 40000) INSERT INTO Filler SELECT "
                           "randomblob(1000) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(std::filesystem::file_size(file + "-wal"), 30u << 20);
  }
  // The writer starts when the checks are done, so that it opens the database while the
  // restore goes on to take the lock and merge the log.
  std::thread writer;
  int writerPid = 0;
  std::string written = "<never ran>";
  TBackup backup(Archive());
  backup.SetProgress([&](TBackup::Stage stage, int percent) {
    if (stage == TBackup::kChecking && percent == 100 && !writer.joinable()) {
      writer = std::thread([&] {
        Shell shell(file);
        writerPid = shell.Pid();
        written = shell.InsertRows(20000);
      });
    }
    return true;
  });
  const bool done = backup.Restore();
  const bool logBeside =
      std::filesystem::exists(file + "-wal") || std::filesystem::exists(file + "-journal");
  ASSERT_TRUE(writer.joinable());
  writer.join();

  if (done) {
    // The writer was done before the restore looked, or came after the last look: its
    // rows are in the old database, or were refused.
    EXPECT_FALSE(logBeside);
    EXPECT_EQ(vtest::ReadFile(file), restored);
    EXPECT_EQ(ShellRows(file), "0");
    if (written.empty()) {
      EXPECT_EQ(ShellRows(backup.SafetyCopy()), "20000");
    }
  } else {
    EXPECT_EQ(backup.LastError(),
              QUOR::BackupText(
                  "Bak_OpenBy",
                  {file, QUOR::BackupText("Bak_Program", {"sqlite3", std::to_string(writerPid)})}));
    EXPECT_EQ(HeaderJournalMode(file), 2);
    EXPECT_EQ(written, "");
    EXPECT_EQ(Marker(file), "old");
    EXPECT_EQ(ShellRows(file), "20000");
  }
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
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

// What a switch of the old database to a rollback journal leaves when the tool is ended
// before the journal's removal: the journal with its header zeroed, beside the database in
// rollback mode, and perhaps the index and log of before.
class LeftOldFilesTest : public RestoreTest {
 protected:
  // The database as it was in the fixture, alone in its folder.
  void FreshOldDatabase(const std::string& bytes) {
    for (const std::string& name : FolderNames())
      if (name.starts_with("Vantry.db")) std::filesystem::remove_all(database.Folder() + name);
    vtest::WriteFile(database.DatabaseFile(), bytes);
  }

  void SwitchToRollbackJournal() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.DatabaseFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(HeaderJournalMode(database.DatabaseFile()), 1);
  }

  // SQLite empties a journal that it keeps by zeroing its 28-byte header; the pages after
  // it stay.
  void LeaveEmptiedJournal() {
    vtest::WriteFile(database.DatabaseFile() + "-journal",
                     std::string(28, '\0') + std::string(4096, 'p'));
  }
};

TEST_F(LeftOldFilesTest, NothingOfTheOldFileLiesBesideTheRestoredOne) {
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string pristine = vtest::ReadFile(database.DatabaseFile());
  const std::string file = database.DatabaseFile();
  const struct {
    const char* label;
    std::function<void()> leave;
    const char* oldMarker;
  } cases[] = {
      {"emptied journal", [&] { SwitchToRollbackJournal(); }, "old"},
      {"emptied journal and the index of the log",
       [&] {
         SwitchToRollbackJournal();
         vtest::WriteFile(file + "-shm", std::string(32768, '\0'));
       },
       "old"},
      {"emptied journal and a log with the last commit", [&] { LeaveStaleLog("in the log"); },
       "in the log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FreshOldDatabase(pristine);
    c.leave();
    LeaveEmptiedJournal();

    TBackup backup(Archive());
    ASSERT_TRUE(backup.Restore()) << backup.LastError();
    ExpectRestoredAlone(file, restored);
    EXPECT_EQ(Marker(backup.SafetyCopy()), c.oldMarker);
  }
}

// A file beside the old database that cannot be removed would lie beside the restored one:
// the restore stops before the swap, says which file and why, and the old database stays
// whole in its place. Root may remove any file, so the files are a folder with a file in it
// and a file that another is mounted on.
TEST_F(LeftOldFilesTest, FileThatCannotBeRemovedStopsTheRestoreWithTheOldDatabaseInPlace) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string pristine = vtest::ReadFile(database.DatabaseFile());
  const std::string file = database.DatabaseFile();
  const std::string cover = database.Folder() + "cover";
  vtest::WriteFile(cover, std::string(28, '\0'));
  const struct {
    const char* label;
    std::string stays;
    std::function<bool()> leave;  // false when it cannot be made here
    std::function<void()> clear;
    int reason;
  } cases[] = {
      {"index of the log that is a folder", file + "-shm",
       [&] {
         std::filesystem::create_directories(file + "-shm/inside");
         return true;
       },
       [&] { std::filesystem::remove_all(file + "-shm"); }, EISDIR},
      {"emptied journal that a file is mounted on", file + "-journal",
       [&] {
         SwitchToRollbackJournal();
         LeaveEmptiedJournal();
         return ::mount(cover.c_str(), (file + "-journal").c_str(), nullptr, MS_BIND, nullptr) == 0;
       },
       [&] { ::umount2((file + "-journal").c_str(), MNT_DETACH); }, EBUSY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FreshOldDatabase(pristine);
    if (!c.leave()) {
      std::printf("skipped: %s (no right to mount)\n", c.label);
      continue;
    }
    auto names = FolderNames();
    names.insert("Vantry.db.lock");

    TBackup backup(Archive());
    EXPECT_FALSE(backup.Restore());
    EXPECT_EQ(backup.LastError(),
              QUOR::BackupText("Bak_LogNotRemoved", {c.stays, Platform::SystemReason(c.reason)}));
    EXPECT_EQ(FolderNames(), names);
    EXPECT_EQ(Marker(file), "old");
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");

    // Once the file can go, the restore goes through.
    c.clear();
    ASSERT_TRUE(backup.Restore()) << backup.LastError();
    EXPECT_EQ(FilesBeside(file), "");
    EXPECT_EQ(Marker(file), "new");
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
