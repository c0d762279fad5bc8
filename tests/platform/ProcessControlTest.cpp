#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ProcessControl.h"
#include "TestSupport.h"

namespace {

using namespace std::chrono_literals;
using Platform::ProcessControl;

// A copy of sleep(1) under the given name in a folder, started as a child; when
// `ignoreQuit` is set the child ignores SIGTERM, as a program that does not answer.
class SleeperTest : public testing::Test {
 protected:
  pid_t Start(const std::string& folder, const std::string& name, bool ignoreQuit) {
    const std::string program = folder + name;
    std::filesystem::copy_file("/bin/sleep", program,
                               std::filesystem::copy_options::overwrite_existing);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (ignoreQuit) ::signal(SIGTERM, SIG_IGN);
      ::execl(program.c_str(), name.c_str(), "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    children.push_back(pid);
    // Wait until the child runs the copied program, not this test's image.
    for (int i = 0; i < 200 && ProcessControl::Find(name, folder).empty(); ++i) ::usleep(10000);
    return pid;
  }

  // The child's end: the signal that ended it, or 0.
  int EndSignal(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::erase(children, pid);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  ~SleeperTest() override {
    for (const pid_t pid : children) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  vtest::TempDir one;
  vtest::TempDir two;
  std::vector<pid_t> children;
};

TEST_F(SleeperTest, FindsByExactNameAndFolderButNeverItself) {
  const pid_t pid = Start(one.Path(), "Vantry", false);
  Start(two.Path(), "Vantry", false);
  Start(one.Path(), "Vantrytool", false);

  const auto inOne = ProcessControl::Find("Vantry", one.Path());
  ASSERT_EQ(inOne.size(), 1u);
  EXPECT_EQ(inOne[0].pid, pid);
  EXPECT_EQ(inOne[0].executable, one.File("Vantry"));
  // Without a folder every "Vantry" of this user counts; other programs may run one too.
  int ours = 0;
  for (const auto& entry : ProcessControl::Find("Vantry", ""))
    ours += entry.executable == one.File("Vantry") || entry.executable == two.File("Vantry");
  EXPECT_EQ(ours, 2);
  EXPECT_TRUE(ProcessControl::Find("vantry", one.Path()).empty());

  // This very process, found by its own executable's name, is never in the list.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const auto slash = self.rfind('/');
  for (const auto& entry : ProcessControl::Find(self.substr(slash + 1), self.substr(0, slash + 1)))
    EXPECT_NE(entry.pid, ::getpid());
}

TEST_F(SleeperTest, EndAsksFirstAndEndsWhatDoesNotQuit) {
  const pid_t polite = Start(one.Path(), "Vantry", false);
  const pid_t stubborn = Start(two.Path(), "Vantry", true);
  const auto first = ProcessControl::Find("Vantry", one.Path());
  const auto second = ProcessControl::Find("Vantry", two.Path());
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);

  EXPECT_TRUE(ProcessControl::End(first[0], 2000ms));
  EXPECT_FALSE(ProcessControl::IsRunning(first[0]));
  EXPECT_EQ(EndSignal(polite), SIGTERM);

  EXPECT_TRUE(ProcessControl::End(second[0], 300ms));
  EXPECT_EQ(EndSignal(stubborn), SIGKILL);
  // An entry whose process is gone stays gone, also when its id comes around again.
  EXPECT_FALSE(ProcessControl::IsRunning(second[0]));
}

TEST_F(SleeperTest, FindsTheProcessesThatHaveAFileOpenUnderAnyName) {
  const std::string file = one.File("data");
  std::ofstream(file) << "x";
  std::filesystem::create_hard_link(file, one.File("second name"));
  std::filesystem::copy_file(file, one.File("other"));
  const pid_t opener = ::fork();
  if (opener == 0) {
    ::open(one.File("second name").c_str(), O_RDONLY);
    ::pause();
    ::_exit(0);
  }
  children.push_back(opener);
  const int ownOpen = ::open(file.c_str(), O_RDONLY);  // this process never counts
  std::vector<Platform::ProcessEntry> found;
  for (int i = 0; i < 200 && found.empty(); ++i, ::usleep(10000))
    found = ProcessControl::FindOpeners(file);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].pid, opener);
  EXPECT_TRUE(ProcessControl::FindOpeners(one.File("other")).empty());

  ::kill(opener, SIGKILL);
  EndSignal(opener);
  EXPECT_TRUE(ProcessControl::FindOpeners(file).empty());
  ::close(ownOpen);
}

}  // namespace
