/*
 * Tests TBackup against the fixture's fresh database. An archive taken while another connection
 * keeps committing must hold one consistent committed state, and its single entry is named after
 * the archive. Failures return 0 or false with a reason in LastError and leave the database and
 * its folder unchanged. Cases that need a full or read-only disk mount a small tmpfs through the
 * fixture and skip when mounting is not allowed. Some tests point g.m_DBFile at another file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "BackupFixture.h"
#include "TBackup.h"
#include "ZipArchive.h"

namespace {

using vtest::BackupFixture;

// Keeps committing rows (ids 1, 2, 3, ...) through a connection of its own until stopped.
class Writer {
 public:
  // The Writer uses its own connection, so its commits compete with the backup's reads as another
  // program's would.
  explicit Writer(const std::string& file) {
    sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE, nullptr);
    // Waits up to 30 s on a busy database instead of failing at once, so commits keep going while
    // the backup reads.
    sqlite3_busy_timeout(m_Db, 30000);
    // WAL lets the backup read a committed snapshot while this connection keeps writing.
    Exec("PRAGMA journal_mode=WAL");
    Exec("CREATE TABLE IF NOT EXISTS Probe (id INTEGER PRIMARY KEY, payload TEXT)");
    // The thread starts only after Probe exists. In this fresh table the rowid is the largest plus
    // one, so ids run 1, 2, 3 with no gaps.
    m_Thread = std::thread([this] {
      while (!m_Stop) {
        // Only successful commits are counted, so Committed() never exceeds the rows actually in
        // the database.
        if (Exec("INSERT INTO Probe (payload) VALUES (hex(randomblob(2000)))")) ++m_Committed;
      }
    });
  }
  // The stop flag is set before the join, and the connection is closed only after the thread has
  // left its loop. Closing earlier would take the connection from under a running insert.
  ~Writer() {
    m_Stop = true;
    m_Thread.join();
    sqlite3_close(m_Db);
  }
  int Committed() const { return m_Committed; }

 private:
  // True only for SQLITE_OK, which is 0.
  bool Exec(const char* sql) { return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == 0; }

  sqlite3* m_Db = nullptr;
  // Both fields are atomic because the test thread reads them while the writer thread updates
  // them.
  std::atomic<bool> m_Stop{false};
  std::atomic<int> m_Committed{0};
  std::thread m_Thread;
};

class BackupTest : public BackupFixture {};

TEST_F(BackupTest, ArchiveOfADatabaseBeingWrittenHoldsOneCommittedState) {
  const std::string archive = database.Folder() + "Backup 1.VSBK";
  int before = 0;
  int after = 0;
  {
    Writer writer(database.DatabaseFile());
    while (writer.Committed() < 200) std::this_thread::yield();
    // before and after bracket the backup. A commit may finish just before its count is added,
    // hence the after + 1 allowed below.
    before = writer.Committed();
    TBackup backup(archive);
    ASSERT_EQ(backup.Backup(), 1) << backup.LastError();
    after = writer.Committed();
  }

  Platform::ZipArchive zip;
  ASSERT_TRUE(zip.Open(archive, nullptr));
  ASSERT_EQ(zip.EntryCount(), 1);
  const std::string copy = database.Folder() + "copy.db";
  ASSERT_EQ(zip.ExtractEntry(0, copy, nullptr), 0);
  zip.Close(nullptr);
  EXPECT_EQ(vtest::ReadFile(copy).substr(0, 15), "SQLite format 3");

  EXPECT_EQ(Query(copy, "PRAGMA integrity_check"), "ok");
  const int rows = std::stoi(Query(copy, "SELECT count(*) FROM Probe"));
  EXPECT_GE(rows, before);
  EXPECT_LE(rows, after + 1);
  // No gap: the copy is the database at one moment, not pieces of several.
  EXPECT_EQ(Query(copy, "SELECT max(id) FROM Probe"), std::to_string(rows));
  EXPECT_EQ(Marker(copy), "old");
  std::filesystem::remove(copy);
  // Nothing but the archive is left of the work.
  EXPECT_EQ(FolderNames(), (std::set<std::string>{"GlobalConfig.ini", "Vantry.db",
                                                  "Vantry.db.extra.sql", "Backup 1.VSBK"}));
}

TEST_F(BackupTest, EntryIsNamedLikeTheArchive) {
  const std::string archive = database.Folder() + "Mine.vsbk";
  TBackup backup(archive);
  ASSERT_EQ(backup.Backup(), 1) << backup.LastError();
  Platform::ZipArchive zip;
  ASSERT_TRUE(zip.Open(archive, nullptr));
  ASSERT_EQ(zip.EntryCount(), 1);
  EXPECT_EQ(zip.EntryName(0), "Mine.vsbk");
}

// Each target is one the backup must refuse: the database itself, the same file by another
// spelling, its WAL file, a path in a missing folder, a folder, and an empty path. Comparing the
// bytes and the folder listing after each shows no partial or temporary file is left behind.
TEST_F(BackupTest, FailuresSayWhyAndLeaveNothing) {
  const std::string original = vtest::ReadFile(database.DatabaseFile());
  const auto names = FolderNames();
  const std::string cases[] = {
      database.DatabaseFile(),
      database.Folder() + "./Vantry.db",
      database.DatabaseFile() + "-wal",
      database.Folder() + "no-such-folder/a.VSBK",
      database.Folder(),
      "",
  };
  for (const std::string& target : cases) {
    SCOPED_TRACE(target);
    TBackup backup(target);
    EXPECT_EQ(backup.Backup(), 0);
    EXPECT_FALSE(backup.LastError().empty());
    EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), original);
    EXPECT_EQ(FolderNames(), names);
  }
}

// The database path names a file that does not exist. The error names that file, and neither an
// archive nor an empty database file is created.
TEST_F(BackupTest, MissingDatabaseFailsWithoutAnArchive) {
  g.m_DBFile = database.Folder() + "gone.db";
  TBackup backup(database.Folder() + "a.VSBK");
  EXPECT_EQ(backup.Backup(), 0);
  EXPECT_NE(backup.LastError().find("gone.db"), std::string::npos) << backup.LastError();
  EXPECT_FALSE(std::filesystem::exists(database.Folder() + "a.VSBK"));
  EXPECT_FALSE(std::filesystem::exists(database.Folder() + "gone.db"));
}

}  // namespace

namespace {

// Each failure names the file it concerns and the reason, once: a full or read-only target
// names the target, not the database.
TEST_F(BackupTest, MessagesNameTheFileAndTheReasonOnce) {
  // The 64 KB disk is the full target.
  vtest::SmallFilesystem disk("64k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
  // Larger than the small disk.
  {
    // 2000 rows of 80 hex characters, about 160 000 bytes of random text that hardly compresses,
    // make the archive too large for the 64 KB disk.
    const std::string goods =
        "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 2000) "
        "INSERT INTO T_GoodsInfo (T_Name, T_Code, Deleted) SELECT hex(randomblob(40)), v, 0 "
        "FROM n;";
    sqlite3* db = nullptr;
    sqlite3_open(database.DatabaseFile().c_str(), &db);
    sqlite3_exec(db, goods.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string onFullDisk = disk.Path() + "full.VSBK";
  const std::string archive = database.Folder() + "sound.VSBK";
  ArchiveFile(database.DatabaseFile(), archive);

  const struct {
    const char* label;
    bool restore;
    std::string path;   // the archive
    std::string named;  // the file the message must name once
    const char* reason;
  } cases[] = {
      {"full target disk", false, onFullDisk, onFullDisk, "No space left on device"},
      {"missing archive", true, database.Folder() + "missing.VSBK",
       database.Folder() + "missing.VSBK", "No such file"},
      {"missing database", false, archive + "2", database.Folder() + "gone.db", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Only the missing-database case points g.m_DBFile at gone.db. It is set back right after the
    // call so the checks and later cases see the real path.
    const std::string saved = g.m_DBFile;
    if (c.named.ends_with("gone.db")) g.m_DBFile = c.named;
    TBackup backup(c.path);
    // Restore returns a bool and Backup returns 1 on success, so both are reduced to success and
    // expected to fail.
    EXPECT_FALSE(c.restore ? backup.Restore() : backup.Backup() == 1);
    g.m_DBFile = saved;
    const std::string& error = backup.LastError();
    // Exactly one occurrence: a reason that repeated the path would count twice. An empty reason
    // matches any message, so the missing-database case checks only the name.
    EXPECT_EQ(vtest::Occurrences(error, c.named), 1) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // When the failing file is not the database, the database path must not appear, so the failure
    // is not blamed on the database.
    if (c.named != saved) {
      EXPECT_EQ(error.find(saved), std::string::npos) << error;
    }
  }

  // A read-only disk: as the target of a backup, and as the database's folder of a restore.
  ASSERT_TRUE(disk.MakeReadOnly());
  // The same target, now on a read-only mount, must fail with the read-only reason instead of lack
  // of space.
  TBackup readOnlyTarget(onFullDisk);
  EXPECT_EQ(readOnlyTarget.Backup(), 0);
  EXPECT_EQ(vtest::Occurrences(readOnlyTarget.LastError(), onFullDisk), 1)
      << readOnlyTarget.LastError();
  EXPECT_NE(readOnlyTarget.LastError().find("Read-only file system"), std::string::npos)
      << readOnlyTarget.LastError();
}

TEST_F(BackupTest, RestoreIntoAReadOnlyFolderSaysWhy) {
  // 8 MB is room for the database copy, so the only obstacle left is the read-only mount.
  vtest::SmallFilesystem disk("8m");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const std::string archive = database.Folder() + "sound.VSBK";
  ArchiveFile(database.DatabaseFile(), archive);
  // The database is copied onto the small disk, so the restore must write into that folder.
  g.m_DBFile = disk.Path() + "Vantry.db";
  std::filesystem::copy_file(database.DatabaseFile(), g.m_DBFile);
  // Once with a lock file that a main program made while the folder could be written, once
  // without one.
  for (const bool lockFile : {false, true}) {
    SCOPED_TRACE(lockFile ? "with a lock file" : "without a lock file");
    // The lock file can only be created while the disk is writable. The first pass has none, and
    // the second remounts writable, adds it, then remounts read-only.
    if (lockFile) {
      ASSERT_TRUE(disk.MakeWritable());
      vtest::WriteFile(QUOR::DatabaseLock::LockFile(g.m_DBFile), "");
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    TBackup backup(archive);
    EXPECT_FALSE(backup.Restore());
    EXPECT_NE(backup.LastError().find("Read-only file system"), std::string::npos)
        << backup.LastError();
    // The message must name the disk's folder, not only give the system's reason.
    EXPECT_NE(backup.LastError().find(disk.Path()), std::string::npos) << backup.LastError();
  }
}

}  // namespace
