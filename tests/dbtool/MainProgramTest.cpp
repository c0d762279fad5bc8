#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "BackupFixture.h"
#include "TBackup.h"

namespace {

using namespace std::chrono_literals;
using vtest::BackupFixture;

// A stand-in main program, "Vantry" in a program folder of its own, started as a child.
class MainProgramTest : public BackupFixture {
 protected:
  // `mode`: the stand-in's arguments after the database and the report file.
  void StartMainProgram(const std::vector<std::string>& mode) {
    const std::string program = programFolder.File(TBackup::kMainProgram);
    std::filesystem::copy_file(FAKE_MAIN_PROGRAM, program,
                               std::filesystem::copy_options::skip_existing);
    std::filesystem::remove(report + ".ready");
    std::vector<std::string> arguments = {TBackup::kMainProgram, g.m_DBFile, report};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    for (int i = 0; i < 500 && !std::filesystem::exists(report + ".ready"); ++i)
      std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(std::filesystem::exists(report + ".ready"));
  }

  // How the stand-in ended: "quit" on its own after being asked to, "killed" when it was
  // ended.
  std::string HowItEnded() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "quit";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "killed";
    return "status " + std::to_string(status);
  }

  bool QuitWhenAsked() { return HowItEnded() == "quit"; }

  static ino_t Inode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
  }

  ~MainProgramTest() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  vtest::TempDir programFolder;
  std::string report = programFolder.File("report");
  pid_t pid = 0;
};

TEST_F(MainProgramTest, MainProgramIsAskedToQuitAndGoneBeforeTheFileIsReplaced) {
  const std::string archive = database.Folder() + "r.VSBK";
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), archive);
  StartMainProgram({"hold"});
  Platform::ProcessEntry entry;
  ASSERT_TRUE(TBackup::FindMainProgram(programFolder.Path(), entry));
  EXPECT_EQ(entry.pid, pid);
  const ino_t oldFile = Inode(g.m_DBFile);

  ASSERT_TRUE(TBackup::EndMainProgram(programFolder.Path(), 5000ms));
  TBackup backup(archive);
  ASSERT_TRUE(backup.Restore()) << backup.LastError();

  EXPECT_TRUE(QuitWhenAsked());
  // When it was gone, the database path still named the old file.
  EXPECT_EQ(std::stoul(vtest::ReadFile(report + ".exit")), oldFile);
  EXPECT_EQ(vtest::ReadFile(g.m_DBFile), restored);
  // Its last write on the way out went into the old database, kept as the dated copy.
  EXPECT_EQ(Query(backup.SafetyCopy(),
                  "SELECT T_KeyValue FROM T_SysConfig WHERE T_KeyName = 'FakeClosed'"),
            "yes");
  EXPECT_FALSE(TBackup::FindMainProgram(programFolder.Path(), entry));
}

// A program whose main thread has ended while another of its threads goes on is not gone:
// its open files, with the database's lock, stay until its last thread ends. Ending it
// waits for that, or ends the process when the grace runs out, so the restore that follows
// finds the lock free.
TEST_F(MainProgramTest, RestoreRightAfterTheEndTakesTheLockOnceEveryThreadIsGone) {
  const std::string archive = database.Folder() + "r.VSBK";
  const std::string restored = ArchiveNewDatabase(MarkerSql("new"), archive);
  const struct {
    const char* label;
    std::vector<std::string> mode;
    std::chrono::milliseconds grace;
    const char* ended;
  } cases[] = {
      {"closes when asked", {"hold"}, 5000ms, "quit"},
      {"main thread ends at once, the last one 300 ms later", {"linger", "300"}, 5000ms, "quit"},
      {"main thread ends at once, the last one stays past the grace",
       {"linger", "3000"},
       300ms,
       "killed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    StartMainProgram(c.mode);
    ASSERT_TRUE(TBackup::EndMainProgram(programFolder.Path(), c.grace));
    TBackup backup(archive);
    EXPECT_TRUE(backup.Restore()) << backup.LastError();
    EXPECT_EQ(vtest::ReadFile(g.m_DBFile), restored);
    EXPECT_EQ(HowItEnded(), c.ended);
  }
}

// Backing up while the main program commits documents, then restoring that archive: the
// database holds exactly the documents committed up to one moment, each with all its lines.
TEST_F(MainProgramTest, RestoredBackupOfABusyDatabaseHoldsWholeDocumentsUpToOneMoment) {
  // The program folder's own database file, as the build lays it out.
  std::filesystem::copy_file(VANTRY_PROGRAM_DIR "/Data/Vantry.db", g.m_DBFile,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string archive = database.Folder() + "busy.VSBK";
  const std::string count = "SELECT count(*) FROM T_DepotDoc WHERE T_Code LIKE 'FAKE%'";
  StartMainProgram({"write"});
  while (std::stoi(Query(g.m_DBFile, count)) < 50) std::this_thread::sleep_for(10ms);
  const int before = std::stoi(Query(g.m_DBFile, count));
  TBackup backup(archive);
  ASSERT_EQ(backup.Backup(), 1) << backup.LastError();
  const int after = std::stoi(Query(g.m_DBFile, count));

  ASSERT_TRUE(TBackup::EndMainProgram(programFolder.Path(), 5000ms));
  EXPECT_TRUE(QuitWhenAsked());
  ASSERT_TRUE(backup.Restore()) << backup.LastError();

  const std::string& file = g.m_DBFile;
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  const int documents = std::stoi(Query(file, count));
  EXPECT_GE(documents, before);
  EXPECT_LE(documents, after);
  // Documents 1..n and nothing else: no gap, no later one.
  EXPECT_EQ(
      Query(file, "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < " +
                      std::to_string(documents) +
                      ") SELECT count(*) FROM n WHERE EXISTS (SELECT 1 FROM T_DepotDoc "
                      "WHERE T_Code = 'FAKE' || v)"),
      std::to_string(documents));
  // Every document complete: five lines each.
  EXPECT_EQ(Query(file,
                  "SELECT count(*) FROM T_DepotDoc d WHERE T_Code LIKE 'FAKE%' AND "
                  "(SELECT count(*) FROM T_DocumentList l WHERE l.idDepotDoc = d.id) <> 5"),
            "0");
  EXPECT_EQ(Query(file,
                  "SELECT count(*) FROM T_DocumentList l JOIN T_DepotDoc d ON d.id = "
                  "l.idDepotDoc WHERE d.T_Code LIKE 'FAKE%'"),
            std::to_string(documents * 5));
}

}  // namespace
