#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BackupFixture.h"
#include "TBackup.h"

namespace {

using vtest::BackupFixture;

// Backups and restores run in a process of their own (the fault runner), which is ended just
// before one of its renames or removals, as a power cut or a kill would end the tool.
class RestoreFaultTest : public BackupFixture {
 protected:
  struct Outcome {
    bool killed = false;
    int exitCode = -1;
    // What the run wrote to its error output: the reason of a failed operation.
    std::string error;
  };

  Outcome Run(const std::string& operation, const std::string& archive, const std::string& mode,
              const std::string& argument, const std::string& fileSystem = {}) {
    const std::string file = g.m_DBFile;
    std::vector<std::string> arguments = {FAULT_RUNNER, file, archive, operation, mode, argument};
    if (!fileSystem.empty()) arguments.push_back(fileSystem);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errorFile = runnerFolder.File("error");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, FAULT_RUNNER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.error = vtest::ReadFile(errorFile);
    return outcome;
  }

  // The database as a main program left it when it was ended: its last commit only in the
  // write-ahead log.
  void OldDatabaseWithItsLog(const std::string& bytes) {
    for (const std::string& name : FolderNames())
      if (name.starts_with("Vantry.db")) std::filesystem::remove(database.Folder() + name);
    vtest::WriteFile(database.DatabaseFile(), bytes);
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.DatabaseFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "UPDATE T_SysConfig SET T_KeyValue = 'last' WHERE T_KeyName = 'Marker'",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(vtest::ReadFile(database.DatabaseFile() + "-wal").size() > 0);
  }

  std::set<std::string> TemporaryNames() const {
    std::set<std::string> names;
    for (const std::string& name : FolderNames())
      if (QUOR::BackupArchive::TemporaryOwner(name) != 0) names.insert(name);
    return names;
  }

  std::string SafetyCopies() const {
    std::string markers;
    for (const std::string& name : FolderNames())
      if (name.find(".before-restore-") != std::string::npos && name.ends_with(".bak"))
        markers += Marker(database.Folder() + name) + ";";
    return markers;
  }

  std::string Archive() const { return database.Folder() + "new.VSBK"; }

  // Outside the database's folder, whose names the tests compare.
  vtest::TempDir runnerFolder;
};

// Both ways of the swap: where the file system gives a file a second name (or exchanges two
// names), and where it does neither, so the database's name is missing for a moment.
TEST_F(RestoreFaultTest, AKillAtEachStepOfEitherSwapLeavesTheWholeOldOrTheWholeNewDatabase) {
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string pristine = vtest::ReadFile(database.DatabaseFile());
  const std::string file = database.DatabaseFile();
  for (const std::string fileSystem : {"", "plain"}) {
    bool sawNew = false;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("file system '" + fileSystem + "', killed before change " + std::to_string(n));
      ASSERT_LT(n, 40) << "the restore never ended";
      OldDatabaseWithItsLog(pristine);
      const Outcome outcome = Run("restore", Archive(), "kill", std::to_string(n), fileSystem);
      ASSERT_TRUE(outcome.killed || outcome.exitCode == 0) << outcome.exitCode;

      // The next run of either program finishes or undoes what the killed one began, and
      // removes what it left; nothing else.
      QUOR::BackupArchive::RemoveStaleTemporaries(database.Folder());
      EXPECT_TRUE(TemporaryNames().empty());
      // No journal or log of the old file lies beside the restored one.
      if (vtest::ReadFile(file) == restored) {
        for (const char* suffix : {"-wal", "-journal"})
          EXPECT_FALSE(std::filesystem::exists(file + suffix)) << suffix;
      }
      const std::string marker = Marker(database.DatabaseFile());
      EXPECT_TRUE(marker == "last" || marker == "new") << marker;
      EXPECT_EQ(Query(database.DatabaseFile(), "PRAGMA integrity_check"), "ok");
      // The old database, with its last commit, stays reachable: in place or as the copy;
      // no name says that it holds the old database while it holds anything else.
      EXPECT_EQ(SafetyCopies(), marker == "new" ? "last;" : "");
      sawNew = sawNew || marker == "new";
      if (!outcome.killed) break;
    }
    EXPECT_TRUE(sawNew);
  }
}

// A restore ended at any step (between the old file's switch to a rollback journal and the
// removal of that journal among them) and then run again: nothing of the old file lies
// beside the restored one.
TEST_F(RestoreFaultTest, ARestoreAfterAKillAtEachStepLeavesNothingOfTheOldFileBeside) {
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string pristine = vtest::ReadFile(database.DatabaseFile());
  const std::string file = database.DatabaseFile();
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed before change " + std::to_string(n));
    ASSERT_LT(n, 40) << "the restore never ended";
    OldDatabaseWithItsLog(pristine);
    const Outcome outcome = Run("restore", Archive(), "kill", std::to_string(n));
    ASSERT_TRUE(outcome.killed || outcome.exitCode == 0) << outcome.exitCode;
    QUOR::BackupArchive::RemoveStaleTemporaries(database.Folder());

    TBackup backup(Archive());
    ASSERT_TRUE(backup.Restore()) << backup.LastError();
    ExpectRestoredAlone(file, restored);
    if (!outcome.killed) break;
  }
}

// SQLite answers the old file's switch to a rollback journal with "delete" even where it
// could not remove the log, and then writes the switch into that log. The restore looks at
// the file on disk and goes no further with the old database in WAL mode.
TEST_F(RestoreFaultTest, AFailedRemovalOfTheLogDuringTheSwitchStopsTheRestoreBeforeTheSwap) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string file = database.DatabaseFile();
  OldDatabaseWithItsLog(vtest::ReadFile(file));

  const Outcome outcome = Run("restore", Archive(), "fail", file + "-wal");

  EXPECT_EQ(outcome.exitCode, 1);
  // The runner reads no language file: its reason is the key with its details.
  g.m_Language = nullptr;
  const std::string reason = QUOR::BackupText("Bak_JournalNotSwitched", {file});
  g.m_Language = &language;
  EXPECT_EQ(outcome.error, reason + "\n");
  // The old database stays whole in its place, with its last commit, and no copy of it
  // claims to be the one the restore replaced.
  EXPECT_EQ(Marker(file), "last");
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(SafetyCopies(), "");
  EXPECT_TRUE(TemporaryNames().empty());
}

TEST_F(RestoreFaultTest, EveryChangeOfTheRestoreIsMadeWhileNoProgramCanOpenTheDatabase) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string report = database.Folder() + "report";
  ASSERT_EQ(Run("restore", Archive(), "probe", report).exitCode, 0);
  std::istringstream lines(vtest::ReadFile(report));
  int changes = 0;
  for (std::string call, path, lock; lines >> call >> path >> lock; ++changes)
    EXPECT_EQ(lock, "taken") << call << " " << path;
  // At least: the restored file beside the database, and the exchange of the two.
  EXPECT_GE(changes, 2);
  EXPECT_EQ(Marker(database.DatabaseFile()), "new");
}

TEST_F(RestoreFaultTest, RestoreWaitsForNoProgramAndLeavesARunningOneAlone) {
  ArchiveNewDatabase(MarkerSql("new"), Archive());
  const std::string old = vtest::ReadFile(database.DatabaseFile());
  // A main program holds the database's lock shared while it runs.
  QUOR::DatabaseLock running(database.DatabaseFile());
  ASSERT_EQ(running.Share(), QUOR::DatabaseLock::kHeld);
  TBackup backup(Archive());
  EXPECT_FALSE(backup.Restore());
  EXPECT_EQ(backup.LastError(), QUOR::BackupText("Bak_InUse", {database.DatabaseFile()}));
  EXPECT_EQ(vtest::Occurrences(backup.LastError(), database.DatabaseFile()), 1);
  EXPECT_EQ(vtest::ReadFile(database.DatabaseFile()), old);
  running.Release();
  EXPECT_TRUE(backup.Restore()) << backup.LastError();
}

// Interrupted backups leave their work files under names that the next run recognises.
TEST_F(RestoreFaultTest, AKilledBackupLeavesOnlyFilesTheNextRunRemoves) {
  const auto before = FolderNames();
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed before change " + std::to_string(n));
    ASSERT_LT(n, 40) << "the backup never ended";
    const Outcome outcome = Run("backup", Archive(), "kill", std::to_string(n));
    ASSERT_TRUE(outcome.killed || outcome.exitCode == 0) << outcome.exitCode;
    auto names = FolderNames();
    for (const std::string& name : TemporaryNames()) names.erase(name);
    // The database's own log and index stay as any ended reader leaves them.
    for (const char* name : {"new.VSBK", "Vantry.db-wal", "Vantry.db-shm"}) names.erase(name);
    EXPECT_EQ(names, before);
    QUOR::BackupArchive::RemoveStaleTemporaries(database.Folder());
    EXPECT_TRUE(TemporaryNames().empty());
    if (!outcome.killed) break;
  }
  EXPECT_TRUE(std::filesystem::exists(Archive()));
}

}  // namespace
