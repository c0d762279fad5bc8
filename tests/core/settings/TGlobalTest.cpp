/*
 * Tests the program-wide settings object built from a program folder: the paths it derives, the
 * private temporary folder it makes for each object and process and removes again, the start-up
 * cleanup of folders left by ended runs, how it reads configuration and language files, how it
 * takes a remote configuration reply, and how errors reach a replaceable sink or a per-thread
 * filter. Most tests point TMPDIR at a fresh folder through TempBase, so the folders they inspect
 * are their own. Cases that may hang or abort run in a child process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "Exceptions.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TestSupport.h"

using vtest::TempDir;

namespace {

// The settings object reads GlobalConfig.ini when it is made, and GetDBConnString reads it again
// on each call, as PlaceholderIsReplacedCaseSensitively shows.
void WriteConfig(const TempDir& dir, const std::string& text) {
  vtest::WriteFile(dir.File("GlobalConfig.ini"), text);
}

}  // namespace

TEST(TGlobalPaths, ProgramFolderAndDerivedFiles) {
  TempDir dir;
  WriteConfig(dir, "[Language]\nFile=QNLanguage_zhCN.ini\n");
  QUOR::TGlobal global(dir.Path());
  EXPECT_EQ(global.m_AppPath, dir.Path());
  EXPECT_EQ(global.m_AppRoot, dir.Path());
  EXPECT_EQ(global.m_ConfigFile, dir.File("GlobalConfig.ini"));
  EXPECT_EQ(global.m_LoginInfoFile, dir.File("USERINFO.ELIF"));
  EXPECT_EQ(global.m_RemoteConfigPath, "/free/VantryRead.php");
  // The temp folder lies inside the private temporary path, so removing that path removes it as
  // well.
  EXPECT_EQ(global.m_TempFolder, global.m_TempPath + "~quorTmpFolder/");
  EXPECT_EQ(global.m_CurrentUser, nullptr);
  EXPECT_EQ(global.m_SrvConfig.AdHeight, 60);
  EXPECT_EQ(global.m_SrvConfig.Version, "1.0.0.5");
}

TEST(TGlobalPaths, TempPathIsPrivateToTheUser) {
  int error = 0;
  // error is an out parameter: on failure the path comes back empty and error holds the errno
  // value, as BaseFolderWithoutRoomForAPrivateFolderFailsClearly shows.
  const std::string path = QUOR::PrivateTempPath(error);
  struct stat st {};
  // lstat rather than stat, so a symbolic link at the path would be seen as a link and fail the
  // directory check.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, geteuid());
  // The trailing slash lets callers append names directly, as m_TempPath +
  // "Templates/PageControl.js" does below.
  EXPECT_EQ(path.back(), '/');
  // The caller owns the folder.
  std::filesystem::remove(path);
}

// Sets TMPDIR while it lives.
class TempBase {
 public:
  // Saves what TMPDIR held, or that it was unset, so the destructor can put back exactly that
  // state.
  explicit TempBase(const std::string& base) {
    const char* saved = std::getenv("TMPDIR");
    m_Saved = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TMPDIR", base.c_str(), 1);
  }
  // Runs also when an ASSERT ends the test body early, so a failing test does not leave TMPDIR
  // pointing at a folder that TempDir removes.
  ~TempBase() {
    if (m_Saved)
      setenv("TMPDIR", m_Saved->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> m_Saved;
};

TEST(TGlobalPaths, TempFolderIsMadeWhenNeeded) {
  TempDir dir;
  TempBase base(dir.Path());
  QUOR::TGlobal global(dir.Path());
  // With TMPDIR set, the private path must start with the base folder and the user root's prefix;
  // rfind(prefix, 0) == 0 is a starts-with test.
  EXPECT_EQ(global.m_TempPath.rfind(dir.Path() + "vantry-", 0), 0u) << global.m_TempPath;
  // Making the object makes only the private path; the temp folder inside it appears only once
  // EnsureTempFolder is called.
  EXPECT_FALSE(std::filesystem::exists(global.m_TempFolder));
  EXPECT_TRUE(global.EnsureTempFolder());
  struct stat st {};
  ASSERT_EQ(lstat(global.m_TempFolder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A second call on a folder that already exists still succeeds.
  EXPECT_TRUE(global.EnsureTempFolder());
}

// Each process (and each settings object) has a folder of its own, named with its process
// id, under the user's root; it goes with the object that made it, the root stays.
TEST(TGlobalPaths, EachRunHasItsOwnPrivateFolderThatGoesWithIt) {
  TempDir dir;
  TempBase base(dir.Path());
  // The per-user root is the prefix plus the effective user id under TMPDIR; each object's private
  // folder lies inside it.
  const std::string root = dir.Path() + "vantry-" + std::to_string(geteuid()) + "/";
  std::string first;
  {
    QUOR::TGlobal one(dir.Path());
    QUOR::TGlobal two(dir.Path());
    first = one.m_TempPath;
    // The name starts with this process id and a dash; what follows differs between two objects of
    // the same process, as the next check shows.
    EXPECT_EQ(first.rfind(root + std::to_string(getpid()) + "-", 0), 0u) << first;
    EXPECT_NE(one.m_TempPath, two.m_TempPath);
    for (const std::string& path : {root, one.m_TempPath}) {
      struct stat st {};
      ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
      EXPECT_EQ(st.st_uid, geteuid());
    }
  }
  // Destroying each object removed its own folder; the root stays, and it is empty because both
  // objects are gone.
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::is_empty(root));
}

// A child made by fork that ends normally leaves its parent's folder alone.
TEST(TGlobalPaths, AForkedChildLeavesTheFolderToItsParent) {
  TempDir dir;
  TempBase base(dir.Path());
  // Held through unique_ptr so the child can destroy its copy of the object on its own before
  // exiting.
  auto global = std::make_unique<QUOR::TGlobal>(dir.Path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child runs the destructor of its copy of the object; the check in the parent expects
    // this to leave the parent's folder in place.
    global.reset();
    // _exit skips atexit handlers and static destructors, so in the child only the explicit reset
    // above runs cleanup code.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(std::filesystem::exists(global->m_TempPath));
}

// Prints made after the folder went (a second program that ended took it, or a cleaner of
// the temporary folder) make it again, with the pages' script.
TEST(TGlobalPaths, TheFoldersAndTheScriptAreMadeAgainWhenTheyWent) {
  TempDir dir;
  TempBase base(dir.Path());
  // The script in the program folder's Templates is expected to be copied into the private path
  // whenever the folders are made again.
  std::filesystem::create_directory(dir.File("Templates"));
  vtest::WriteFile(dir.File("Templates/PageControl.js"), "// script");
  QUOR::TGlobal global(dir.Path());
  const std::string root = dir.Path() + "vantry-" + std::to_string(geteuid());
  // Removes more each round: first only the temp folder, then the private path, then the whole
  // user root; every time EnsureTempFolder must rebuild everything down to the temp folder with
  // mode 0700 and copy the script again.
  for (const std::string& gone : {global.m_TempFolder, global.m_TempPath, root}) {
    SCOPED_TRACE(gone);
    std::filesystem::remove_all(gone);
    ASSERT_TRUE(global.EnsureTempFolder());
    struct stat st {};
    ASSERT_EQ(lstat(global.m_TempFolder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(lstat(global.m_TempPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(vtest::ReadFile(global.m_TempPath + "Templates/PageControl.js"), "// script");
  }
}

// Start-up removes the folders of runs that ended without taking theirs along (killed,
// crashed): folders of running processes, links, files and folders of other names stay.
TEST(TGlobalPaths, StartUpRemovesTheFoldersOfEndedRuns) {
  TempDir dir;
  TempBase base(dir.Path());
  const std::string user = "vantry-" + std::to_string(geteuid());
  const std::string root = dir.Path() + user + "/";
  std::filesystem::create_directory(root);
  // A child that exits at once and is reaped gives the id of a process that has ended, for names
  // of runs that are over.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended), alive = std::to_string(getpid());
  std::filesystem::create_directory(dir.File("elsewhere"));
  vtest::WriteFile(dir.File("elsewhere/kept.txt"), "x");
  // Each case is a path, whether it is made as a folder or a file, and whether cleanup removes it.
  // Removed: a folder named with the dead id and a six-character suffix, inside the root or as a
  // user-prefixed folder beside it. Kept: the same names with the live id, a four-character
  // suffix, a character before the id, other names, a plain file, and the folder of another user
  // id.
  const struct {
    std::string path;
    bool folder;
    bool removed;
  } cases[] = {
      {root + dead + "-a1B2c3", true, true},
      {dir.Path() + user + "-" + dead + "-a1B2c3", true, true},
      {root + alive + "-a1B2c3", true, false},
      {dir.Path() + user + "-" + alive + "-a1B2c3", true, false},
      {root + dead + "-a1B2", true, false},
      {root + "x" + dead + "-a1B2c3", true, false},
      {root + "~quorTmpFolder", true, false},
      {root + dead + "-file00", false, false},
      {dir.Path() + "vantry-" + std::to_string(geteuid() + 1) + "-" + dead + "-a1B2c3", true,
       false},
  };
  for (const auto& c : cases) {
    if (c.folder) {
      std::filesystem::create_directory(c.path);
      // Each folder gets a file, so cleanup has to remove folders that are not empty.
      vtest::WriteFile(c.path + "/page.htm", "x");
    } else {
      vtest::WriteFile(c.path, "x");
    }
  }
  // A link named like a dead run's folder that points outside the root; its target's contents must
  // survive the cleanup.
  std::filesystem::create_directory_symlink(dir.File("elsewhere"), root + dead + "-link00");
  QUOR::RemoveStaleTempFolders();
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(c.path), !c.removed) << c.path;
  EXPECT_TRUE(std::filesystem::exists(dir.File("elsewhere/kept.txt"))) << "a link is not followed";
}

// Someone else holds the root's name: every run makes its folder beside it, takes it along
// when it ends, and leaves nothing behind, however often the program starts.
TEST(TGlobalPaths, ARootTakenBySomeoneElseLeavesNoFoldersBehind) {
  TempDir dir;
  TempBase base(dir.Path());
  const std::string user = "vantry-" + std::to_string(geteuid());
  // A plain file holds the root's name, so no root folder can be made there.
  vtest::WriteFile(dir.File(user), "taken");
  for (int run = 0; run < 3; ++run) {
    QUOR::TGlobal global(dir.Path());
    // The private folder is then made directly in the base folder, named with the user prefix, a
    // dash and this process id.
    EXPECT_EQ(global.m_TempPath.rfind(dir.Path() + user + "-" + std::to_string(getpid()) + "-", 0),
              0u)
        << global.m_TempPath;
    EXPECT_TRUE(global.EnsureTempFolder());
  }
  // After all three objects are gone, no entry starting with the user prefix and a dash may remain
  // beside the blocking file.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.path().filename().string().starts_with(user + "-"))
      left.push_back(entry.path().string());
  EXPECT_TRUE(left.empty()) << left.size() << " folders left, first " << left.front();
}

// Where no private folder can be made, the shared base folder itself is not used instead.
TEST(TGlobalPaths, BaseFolderWithoutRoomForAPrivateFolderFailsClearly) {
  TempDir dir;
  vtest::WriteFile(dir.File("not-a-folder"), "");
  // TMPDIR names a regular file, so no folder can be made below it.
  TempBase base(dir.File("not-a-folder"));
  int error = 0;
  EXPECT_EQ(QUOR::PrivateTempPath(error), "");
  EXPECT_EQ(error, ENOTDIR);
  QUOR::TGlobal global(dir.Path());
  // Both paths stay empty rather than falling back to the base folder itself.
  EXPECT_EQ(global.m_TempPath, "");
  EXPECT_EQ(global.m_TempFolder, "");
  std::vector<std::string> shown;
  global.SetErrorSink([&](const std::string&, const std::string& text) { shown.push_back(text); });
  // The failure is shown exactly once through the sink, and EnsureTempFolder returns false.
  EXPECT_FALSE(global.EnsureTempFolder());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("No private temporary folder can be made in " + dir.File("not-a-folder")),
            std::string::npos)
      << shown[0];
}

// The reason named is the one the system gave when the folder could not be made, not what
// wording the message left behind: here the words are looked up in a language file that is
// gone, which leaves a reason of its own.
TEST(TGlobalPaths, TheBoxOfAMissingPrivateFolderNamesTheSystemsReason) {
  TempDir dir;
  vtest::WriteFile(dir.File("not-a-folder"), "");
  TempBase base(dir.File("not-a-folder"));
  // A language object for a file that does not exist is put into g while the settings object is
  // made, so message words are looked up in a missing file; std::exchange keeps the loaded one so
  // it can be put back.
  QUOR::TLanguageIni gone(dir.File("gone.ini"));
  QUOR::TLanguageIni* const loaded = std::exchange(g.m_Language, &gone);
  QUOR::TGlobal global(dir.Path());
  // Put back right after construction, so later tests see the loaded language again.
  g.m_Language = loaded;
  std::vector<std::string> shown;
  global.SetErrorSink([&](const std::string&, const std::string& text) { shown.push_back(text); });
  EXPECT_FALSE(global.EnsureTempFolder());
  ASSERT_EQ(shown.size(), 1u);
  // The box must carry the text of ENOTDIR, the reason the system gave when the folder was
  // refused.
  EXPECT_NE(shown[0].find(std::strerror(ENOTDIR)), std::string::npos) << shown[0];
}

TEST(TGlobalPaths, PlaceholderIsReplacedCaseSensitively) {
  TempDir dir;
  // {QuorV3App} in DataPath stands for the program folder and is replaced only when written with
  // exactly this case.
  WriteConfig(dir, "[DataBase]\nDataPath={QuorV3App}Data/\nDBName=Vantry.db\n");
  QUOR::TGlobal global(dir.Path());
  EXPECT_EQ(global.m_DBFile, dir.Path() + "Data/Vantry.db");
  EXPECT_EQ(global.GetDBConnString(), dir.Path() + "Data/Vantry.db");

  // The file is rewritten after construction; a lowercased placeholder stays as plain text, and
  // with no DataPath or DBName the string is empty.
  WriteConfig(dir, "[DataBase]\nDataPath={quorv3app}Data/\nDBName=Vantry.db\n");
  EXPECT_EQ(global.GetDBConnString(), "{quorv3app}Data/Vantry.db");
  WriteConfig(dir, "");
  EXPECT_EQ(global.GetDBConnString(), "");
}

TEST(TGlobalLanguage, MissingLanguageFileNameIsWrittenBack) {
  TempDir dir;
  // File= is empty, so the default language file name is chosen and written back; the comment and
  // the other keys must survive the rewrite.
  WriteConfig(dir, "; keep me\n[DataBase]\nDBName=a.db\n[Language]\nFile=\n");
  QUOR::TGlobal global(dir.Path());
  EXPECT_EQ(global.m_LanguageFile, "QNLanguage_zhCN.ini");
  const std::string written = vtest::ReadFile(dir.File("GlobalConfig.ini"));
  EXPECT_NE(written.find("File=QNLanguage_zhCN.ini"), std::string::npos);
  EXPECT_NE(written.find("; keep me"), std::string::npos);
  EXPECT_NE(written.find("DBName=a.db"), std::string::npos);
}

// A configuration or language file that is a folder, a pipe or a link to /dev/zero: the
// settings object is made without waiting or running out of memory, the file reads as
// empty and is left as it is, and the box names it. Each case runs in a child, so that a
// hang or an abort ends only the child.
TEST(TGlobalLanguage, SettingsFilesThatAreNotFilesAreReportedByName) {
  // Every kind of special file is tried once as the configuration and once as the language file,
  // each in its own child process.
  for (const bool configuration : {true, false}) {
    for (const vtest::NotAFile kind : vtest::kNotAFileKinds) {
      SCOPED_TRACE(std::string(configuration ? "configuration " : "language file ") +
                   vtest::NotAFileName(kind));
      TempDir dir;
      const std::string language = dir.File("QNLanguage_zhCN.ini");
      vtest::WriteFile(language, "[Resource]\nMSG1=text\n");
      WriteConfig(dir, "[Language]\nFile=QNLanguage_zhCN.ini\n");
      const std::string special = configuration ? dir.File("GlobalConfig.ini") : language;
      // Turns the chosen file into a folder, a pipe or a link to /dev/zero, according to kind.
      vtest::MakeNotAFile(special, kind);
      // RunInChild runs the lambda in a child with a ten-second limit and reports whether it
      // finished, its exit code and its output.
      const vtest::ChildResult child = vtest::RunInChild(
          [&] {
            QUOR::TGlobal global(dir.Path());
            // With an unreadable configuration the default language file name is used, and that
            // file has MSG1=text, so "text" is printed; with an unreadable language file message 1
            // is empty.
            std::printf("message 1: %s\n", global.GetMessageInfo(1).c_str());
            global.ReportUnreadableSettings();
          },
          std::chrono::seconds(10));
      ASSERT_TRUE(child.finished) << "the child hung";
      EXPECT_EQ(child.exitCode, 0) << child.output;
      // The reason line of the error box must name the special file by its full path.
      EXPECT_NE(child.output.find("原因：The settings file cannot be read: " + special),
                std::string::npos)
          << child.output;
      EXPECT_NE(child.output.find(configuration ? "message 1: text" : "message 1: \n"),
                std::string::npos)
          << child.output;
      // The special file must still be of its kind, so reading it as empty led to no default being
      // written over it.
      EXPECT_TRUE(vtest::IsStillNotAFile(special, kind)) << "nothing was written over it";
    }
  }
}

TEST(TGlobalLanguage, MessageTableFromLanguageFile) {
  TempDir dir;
  WriteConfig(dir, "[Language]\nFile=QNLanguage_test.ini\n");
  // MSG<n> keys fill the message texts and MSGCAP<n> keys the captions, with the same escapes as
  // other values.
  vtest::WriteFile(dir.File("QNLanguage_test.ini"),
                   "[Info]\nLanguage=x\nVersion=1\n[Resource]\nMSG0=first[_]second[^p]third\n"
                   "MSG999=last\nMSGCAP9=cap\n");
  QUOR::TGlobal global(dir.Path());
  EXPECT_EQ(global.GetMessageInfo(0), "first second\r\nthird");
  EXPECT_EQ(global.GetMessageInfo(999), "last");
  EXPECT_EQ(global.GetMessageCaption(9), "cap");
  // An index with no key, above 999 or negative gives empty text.
  EXPECT_EQ(global.GetMessageInfo(5), "");
  EXPECT_EQ(global.GetMessageInfo(1000), "");
  EXPECT_EQ(global.GetMessageInfo(-1), "");
  EXPECT_EQ(global.GetMessageCaption(10), "");
}

TEST(TGlobalLanguage, ShippedLanguageFileIsLoadedByTheProgramFolder) {
  // The test programs run from a program folder laid out like the real one.
  EXPECT_FALSE(g.GetMessageInfo(12).empty());
  EXPECT_FALSE(g.GetMessageCaption(1).empty());
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // dir is declared before global, so it is constructed first and its path exists when global is
  // made.
  RemoteConfigTest() : global(dir.Path()) {}
  TempDir dir;
  QUOR::TGlobal global;
  // A reply is accepted only when it begins with this marker.
  std::string marker() const { return global.m_AdviseMarker; }
};

TEST_F(RemoteConfigTest, AcceptedReplySetsFields) {
  // After the marker come name=value pairs, each ended by ";"; Loaded turns 1 once a reply is
  // accepted.
  global.ReadRemoteConfig(marker() + ";ad.height=75;Version=2.0;");
  EXPECT_EQ(global.m_SrvConfig.Loaded, 1);
  EXPECT_EQ(global.m_SrvConfig.AdHeight, 75);
  EXPECT_EQ(global.m_SrvConfig.Version, "2.0");
}

TEST_F(RemoteConfigTest, TextAfterTheLastSeparatorIsIgnored) {
  // The last pair has no ending ";" and is dropped, so Version keeps its default.
  global.ReadRemoteConfig(marker() + ";ad.height=75;Version=2.0");
  EXPECT_EQ(global.m_SrvConfig.AdHeight, 75);
  EXPECT_EQ(global.m_SrvConfig.Version, "1.0.0.5");
}

TEST_F(RemoteConfigTest, NonNumericHeightAndLaterDuplicates) {
  // A height of "abc" gives 0; of two names that differ only in case the later wins; a piece
  // without "=" and an empty piece are skipped; values keep their spaces.
  global.ReadRemoteConfig(marker() +
                          ";ad.height=abc;SERVERREDIRECT1=http://a/;serverredirect1=http://b/;"
                          "noequals;;serverredirect2= x ;");
  EXPECT_EQ(global.m_SrvConfig.AdHeight, 0);
  EXPECT_EQ(global.m_SrvConfig.ServerRedirect1, "http://b/");
  EXPECT_EQ(global.m_SrvConfig.ServerRedirect2, " x ");
}

TEST_F(RemoteConfigTest, ReplyWithoutMarkerChangesNothing) {
  // Without the marker nothing changes, Loaded included.
  global.ReadRemoteConfig("ad.height=75;version=9;");
  EXPECT_EQ(global.m_SrvConfig.Loaded, 0);
  EXPECT_EQ(global.m_SrvConfig.AdHeight, 60);
  EXPECT_EQ(global.m_SrvConfig.Version, "1.0.0.5");
}

TEST(TGlobalErrors, ShowExceptionGoesToTheSink) {
  TempDir dir;
  QUOR::TGlobal global(dir.Path());
  global.m_AppTitle = "Vantry";
  std::vector<std::pair<std::string, std::string>> shown;
  global.SetErrorSink([&](const std::string& caption, const std::string& text) {
    shown.emplace_back(caption, text);
  });
  global.ShowException(QUOR::EDatabaseError("no such table: T_X"));
  ASSERT_EQ(shown.size(), 1u);
  // The caption is the title plus a fixed suffix; the text names the exception class, then its
  // reason, then a line asking the user to click OK, separated by blank CR LF lines.
  EXPECT_EQ(shown[0].first, "Vantry - 应用程序错误");
  EXPECT_EQ(shown[0].second,
            "异常名称：EDatabaseError\r\n\r\n原因：no such table: T_X\r\n\r\n"
            "要继续运行程序，请单击“确定”。");
}

// A thread's filter takes only the errors it expects, and only that thread's.
TEST(TGlobalErrors, ThreadFilterTakesOnlyItsOwnThreadsExpectedErrors) {
  TempDir dir;
  QUOR::TGlobal global(dir.Path());
  std::vector<std::string> shown;
  global.SetErrorSink([&](const std::string&, const std::string& text) { shown.push_back(text); });
  // The filter is set for the calling thread only; returning true keeps the error from the sink.
  QUOR::TGlobal::SetThreadErrorFilter([](const std::exception& e) {
    return std::string(e.what()).find("expected") != std::string::npos;
  });
  global.ShowException(QUOR::EDatabaseError("expected"));
  global.ShowException(QUOR::EDatabaseError("other"));
  // Raised on another thread, which has no filter, so it reaches the sink even though it contains
  // "expected".
  std::thread([&] { global.ShowException(QUOR::EDatabaseError("expected elsewhere")); }).join();
  // nullptr clears the filter, so the next "expected" error reaches the sink again.
  QUOR::TGlobal::SetThreadErrorFilter(nullptr);
  global.ShowException(QUOR::EDatabaseError("expected after"));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("other"), std::string::npos);
  EXPECT_NE(shown[1].find("expected elsewhere"), std::string::npos);
  EXPECT_NE(shown[2].find("expected after"), std::string::npos);
}
