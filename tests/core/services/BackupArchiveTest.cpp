/*
 * Checks BackupArchive's temporary files. Their names carry the id of the process that made them,
 * so that files of ended processes can be found and removed. TemporaryName builds the name,
 * MakeTemporaryFile creates it with a numbered tag when taken, TemporaryOwner reads the process id
 * back, and RemoveStaleTemporaries deletes the regular files whose owner is gone. EndedProcess
 * supplies an id that is sure to be dead.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "BackupArchive.h"
#include "TestSupport.h"

namespace {

using QUOR::BackupArchive;

// The id of a process that has ended and been collected.
int EndedProcess() {
  // The child exits at once and waitpid reaps it, so the returned id names no live process.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// File names only, without the folder, so the sets compare directly.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(BackupArchiveTemporaries, NamesCarryTheProcessThatMadeThem) {
  vtest::TempDir dir;
  const std::string mine = "~vantry-" + std::to_string(::getpid()) + "-restore.tmp";
  // The form is ~vantry-<pid>-<tag>.tmp inside the folder, and a separator is added when the
  // folder ends without one.
  EXPECT_EQ(BackupArchive::TemporaryName(dir.Path(), "restore"), dir.File(mine));
  EXPECT_EQ(BackupArchive::TemporaryName(dir.Path() + "sub", "x"),
            dir.Path() + "sub/~vantry-" + std::to_string(::getpid()) + "-x.tmp");

  // A name already taken gets a number; the files are new and empty.
  const std::string first = BackupArchive::MakeTemporaryFile(dir.Path(), "work", nullptr);
  // The second call finds the first file present and takes the tag work-2.
  const std::string second = BackupArchive::MakeTemporaryFile(dir.Path(), "work", nullptr);
  EXPECT_EQ(first, BackupArchive::TemporaryName(dir.Path(), "work"));
  EXPECT_EQ(second, BackupArchive::TemporaryName(dir.Path(), "work-2"));
  EXPECT_EQ(std::filesystem::file_size(second), 0u);

  std::string error;
  // A missing folder gives an empty name and the system's error text.
  EXPECT_EQ(BackupArchive::MakeTemporaryFile(dir.File("missing"), "work", &error), "");
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  const struct {
    const char* name;
    int owner;
  } cases[] = {
      {"~vantry-123-work.tmp", 123},
      {"~vantry-123-archive.tmp.Ab12Cd", 123},  // libzip's own file while it writes
      {"~vantry-7-copy.tmp-journal", 7},
      {"~vantry-123-work", 0},
      {"~vantry--work.tmp", 0},
      {"~vantry-12a-work.tmp", 0},
      {"~vantry-1234567890-work.tmp", 0},
      {"vantry-123-work.tmp", 0},
      {"AutoBackup_20240101.VSBK", 0},
      {"Vantry.db", 0},
  };
  // A suffix after .tmp is allowed. A missing .tmp, an empty or non-digit id, ten digits or no
  // leading ~ all give 0.
  for (const auto& c : cases) EXPECT_EQ(BackupArchive::TemporaryOwner(c.name), c.owner) << c.name;
}

TEST(BackupArchiveTemporaries, OnlyFilesOfEndedProcessesAreRemoved) {
  vtest::TempDir dir;
  const std::string ended = std::to_string(EndedProcess());
  const std::string self = std::to_string(::getpid());
  // This process and its parent are alive, so their files stay.
  const std::string parent = std::to_string(::getppid());
  const std::set<std::string> stale = {
      "~vantry-" + ended + "-work.tmp",
      "~vantry-" + ended + "-archive.tmp.x1y2z3",
      "~vantry-" + ended + "-copy.tmp-journal",
  };
  const std::set<std::string> kept = {
      "~vantry-" + self + "-work.tmp", "~vantry-" + parent + "-restore.tmp", "Vantry.db",
      "AutoBackup_20240101.VSBK",      "~vantry-" + ended + "-notes.txt",
  };
  for (const auto& name : stale) vtest::WriteFile(dir.File(name), "left behind");
  for (const auto& name : kept) vtest::WriteFile(dir.File(name), "in use");
  // A folder or a link of such a name is not the program's.
  std::filesystem::create_directory(dir.File("~vantry-" + ended + "-folder.tmp"));
  std::filesystem::create_symlink(dir.File("Vantry.db"),
                                  dir.File("~vantry-" + ended + "-link.tmp"));

  // The result is the number of files removed: the three stale ones.
  EXPECT_EQ(BackupArchive::RemoveStaleTemporaries(dir.Path()), static_cast<int>(stale.size()));

  std::set<std::string> expected = kept;
  expected.insert("~vantry-" + ended + "-folder.tmp");
  expected.insert("~vantry-" + ended + "-link.tmp");
  EXPECT_EQ(Names(dir.Path()), expected);
  // The link's target keeps its content.
  EXPECT_EQ(vtest::ReadFile(dir.File("Vantry.db")), "in use");
  // A missing folder removes nothing and gives 0.
  EXPECT_EQ(BackupArchive::RemoveStaleTemporaries(dir.File("no-such-folder")), 0);
}

}  // namespace
