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
  explicit Writer(const std::string& file) {
    sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(m_Db, 30000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("CREATE TABLE IF NOT EXISTS Probe (id INTEGER PRIMARY KEY, payload TEXT)");
    m_Thread = std::thread([this] {
      while (!m_Stop) {
        if (Exec("INSERT INTO Probe (payload) VALUES (hex(randomblob(2000)))")) ++m_Committed;
      }
    });
  }
  ~Writer() {
    m_Stop = true;
    m_Thread.join();
    sqlite3_close(m_Db);
  }
  int Committed() const { return m_Committed; }

 private:
  bool Exec(const char* sql) { return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == 0; }

  sqlite3* m_Db = nullptr;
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

TEST_F(BackupTest, MissingDatabaseFailsWithoutAnArchive) {
  g.m_DBFile = database.Folder() + "gone.db";
  TBackup backup(database.Folder() + "a.VSBK");
  EXPECT_EQ(backup.Backup(), 0);
  EXPECT_NE(backup.LastError().find("gone.db"), std::string::npos) << backup.LastError();
  EXPECT_FALSE(std::filesystem::exists(database.Folder() + "a.VSBK"));
  EXPECT_FALSE(std::filesystem::exists(database.Folder() + "gone.db"));
}

}  // namespace
