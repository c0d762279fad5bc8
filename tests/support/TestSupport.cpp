/*
 * Filesystem helpers for the tests: a unique temporary folder that is removed whole on
 * destruction, and a folder limited by a tmpfs mount or by permissions. There are makers and
 * checkers for paths that are not regular files, whole-file read and write, and source-tree paths.
 * A global GoogleTest environment also clears the shard variables before the tests run.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vtest {

// TMPDIR is used when it is set and non-empty. mkdtemp replaces the six X's in place and creates
// the folder; the trailing slash lets File() simply append a name.
TempDir::TempDir() {
  const char* env = std::getenv("TMPDIR");
  std::string pattern = std::string(env && *env ? env : "/tmp") + "/vantry-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_Path = pattern + "/";
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_Path, ec);
}

// If mounting fails, only a read-only request falls back to chmod 0500, and not for root, whom
// permission bits do not stop. A small folder that cannot be mounted is neither mounted nor
// protected, so Usable() is false.
LimitedFolder::LimitedFolder(const std::string& folder, Kind kind, size_t bytes)
    : m_Folder(folder) {
  std::filesystem::create_directories(folder);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  m_Mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", kind == kReadOnly ? MS_RDONLY : 0,
                      options.c_str()) == 0;
  if (!m_Mounted && kind == kReadOnly && ::geteuid() != 0)
    m_Protected = ::chmod(folder.c_str(), 0500) == 0;
}

// MNT_DETACH unmounts even while files inside are still open. The mode goes back to 0700 so the
// enclosing folder can be removed.
LimitedFolder::~LimitedFolder() {
  if (m_Mounted) ::umount2(m_Folder.c_str(), MNT_DETACH);
  if (m_Protected) ::chmod(m_Folder.c_str(), 0700);
}

const char* NotAFileName(NotAFile kind) {
  switch (kind) {
    case NotAFile::kFolder:
      return "folder";
    case NotAFile::kPipe:
      return "pipe";
    case NotAFile::kLinkToDevZero:
      return "link to /dev/zero";
  }
  return "";
}

void MakeNotAFile(const std::string& path, NotAFile kind) {
  // Whatever stood at the path goes first; this remove_all throws on failure, unlike the
  // error_code form.
  std::filesystem::remove_all(path);
  bool made = false;
  switch (kind) {
    case NotAFile::kFolder:
      made = ::mkdir(path.c_str(), 0700) == 0;
      break;
    case NotAFile::kPipe:
      made = ::mkfifo(path.c_str(), 0600) == 0;
      break;
    case NotAFile::kLinkToDevZero:
      made = ::symlink("/dev/zero", path.c_str()) == 0;
      break;
  }
  if (!made)
    throw std::runtime_error("cannot make a " + std::string(NotAFileName(kind)) + " at " + path);
}

bool IsStillNotAFile(const std::string& path, NotAFile kind) {
  struct stat st {};
  // lstat looks at the link itself, so a link to /dev/zero stays a link rather than the device it
  // points to; a missing path gives false.
  if (::lstat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case NotAFile::kFolder:
      return S_ISDIR(st.st_mode);
    case NotAFile::kPipe:
      return S_ISFIFO(st.st_mode);
    case NotAFile::kLinkToDevZero:
      return S_ISLNK(st.st_mode);
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  // The stream is checked after writing, so failing to open and failing to write both throw; trunc
  // replaces any old content.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string SourcePath(const std::string& relative) {
  return std::string(VANTRY_SOURCE_DIR) + "/" + relative;
}

namespace {

// ctest runs each test program as shards through GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX.
// GoogleTest has read them once the environments set up, so they are taken out of the
// process environment then: a program or test program that a test starts as a child must
// run whole, not the shard's share of its own tests.
class ShardVariablesForChildren : public ::testing::Environment {
 public:
  void SetUp() override {
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
  }
};

// The namespace-scope initializer registers the environment before RUN_ALL_TESTS runs, and
// GoogleTest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const g_ShardVariables =
    ::testing::AddGlobalTestEnvironment(new ShardVariablesForChildren);

}  // namespace

}  // namespace vtest
