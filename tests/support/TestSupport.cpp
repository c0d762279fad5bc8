#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vtest {

TempDir::TempDir() {
  const char* env = std::getenv("TMPDIR");
  std::string pattern = std::string(env && *env ? env : "/tmp") + "/vantry-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_Path = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_Path, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFile(const std::string& path, const std::string& content) {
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

[[maybe_unused]] ::testing::Environment* const g_ShardVariables =
    ::testing::AddGlobalTestEnvironment(new ShardVariablesForChildren);

}  // namespace

}  // namespace vtest
