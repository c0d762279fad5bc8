/*
 * Tests DatabaseLock, which is kept in a lock file beside the database. Any number of holders may
 * Share it, but TakeAlone is granted only when no other object holds it. Both calls return kHeld
 * when granted, kTaken when another holder blocks them, and kUnavailable when the lock file cannot
 * be made. The second test uses fork and posix_spawnp to show that a killed holder leaves no lock
 * behind and that a spawned program does not carry the lock.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "DatabaseLock.h"
#include "TestSupport.h"

namespace {

using QUOR::DatabaseLock;

TEST(DatabaseLockTest, SharedByProgramsAloneForARestore) {
  vtest::TempDir dir;
  const std::string database = dir.File("Vantry.db");
  DatabaseLock first(database);
  DatabaseLock second(database);
  DatabaseLock restore(database);
  EXPECT_EQ(first.Share(), DatabaseLock::kHeld);
  EXPECT_EQ(second.Share(), DatabaseLock::kHeld);
  EXPECT_EQ(restore.TakeAlone(), DatabaseLock::kTaken);
  first.Release();
  EXPECT_EQ(restore.TakeAlone(), DatabaseLock::kTaken);
  second.Release();
  // Exclusive use was refused while either sharer remained; only after both release is it granted,
  // and from then on a Share is refused.
  EXPECT_EQ(restore.TakeAlone(), DatabaseLock::kHeld);
  EXPECT_EQ(first.Share(), DatabaseLock::kTaken);
  // A second object asking for exclusive use on the same path is refused as well.
  EXPECT_EQ(DatabaseLock(database).TakeAlone(), DatabaseLock::kTaken);
  restore.Release();
  EXPECT_EQ(first.Share(), DatabaseLock::kHeld);
  EXPECT_TRUE(std::filesystem::exists(DatabaseLock::LockFile(database)));

  // The folder does not exist, so the lock file cannot be made; the error names the lock file's
  // path.
  DatabaseLock nowhere(dir.File("missing/Vantry.db"));
  EXPECT_EQ(nowhere.Share(), DatabaseLock::kUnavailable);
  EXPECT_NE(nowhere.Error().find("missing/Vantry.db.lock"), std::string::npos) << nowhere.Error();
}

// A holder that is killed leaves no lock behind; a program the holder starts (the main
// program starts the backup tool) does not take the lock along.
TEST(DatabaseLockTest, GoesWithItsHolderAndStaysWithIt) {
  vtest::TempDir dir;
  const std::string database = dir.File("Vantry.db");
  {
    DatabaseLock held(database);
    ASSERT_EQ(held.Share(), DatabaseLock::kHeld);
    const pid_t child = ::fork();
    if (child == 0) {
      ::pause();
      ::_exit(0);
    }
    // The child holds the same lock now; it goes only with the child.
    held.Release();
    EXPECT_EQ(DatabaseLock(database).TakeAlone(), DatabaseLock::kTaken);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Once the forked child, the last holder, is killed and reaped, exclusive use is granted
    // again.
    EXPECT_EQ(DatabaseLock(database).TakeAlone(), DatabaseLock::kHeld);
  }
  DatabaseLock held(database);
  ASSERT_EQ(held.Share(), DatabaseLock::kHeld);
  pid_t started = 0;
  char sleep[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleep, seconds, nullptr};
  ASSERT_EQ(::posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ), 0);
  // Releasing in the parent frees the lock even though the spawned sleep process is still running.
  held.Release();
  EXPECT_EQ(DatabaseLock(database).TakeAlone(), DatabaseLock::kHeld);
  ::kill(started, SIGKILL);
  ::waitpid(started, nullptr, 0);
}

}  // namespace
