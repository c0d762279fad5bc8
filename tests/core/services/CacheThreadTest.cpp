#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Dict.h"
#include "ErrorCapture.h"
#include "TGlobal.h"
#include "TestDatabase.h"
#include "User.h"

namespace {

using QUOR::Dict;
using QUOR::User;

constexpr int kIdBox = 7;       // 箱 in the initial dictionary
constexpr int kIdAgentRK = 17;  // RK
constexpr int kAdminId = 1;

// Report workers look words and users up while the windows reload the caches: the readers
// fill the empty dictionary cache themselves and then read both caches while another
// thread replaces them again and again. Every lookup finds its entry.
TEST(CacheThreadTest, LookupsStayRightWhileTheCachesAreReloaded) {
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  ASSERT_TRUE(User::LoadUserTable());
  const std::string admin = User::GetUserNameA(kAdminId);
  ASSERT_NE(admin.rfind("Unknow:", 0), 0u);
  g.m_DictTable.Set(QUOR::DataTable());

  constexpr int kLookups = 150;
  std::atomic<int> wrong{0};
  std::atomic<bool> reading{true};
  auto reader = [&] {
    for (int i = 0; i < kLookups; ++i) {
      if (Dict::GetWord(kIdBox) != "箱") ++wrong;
      if (Dict::GetID("RK") != kIdAgentRK) ++wrong;
      if (User::GetUserNameA(kAdminId) != admin) ++wrong;
      if (User::GetUserID(admin) != kAdminId) ++wrong;
    }
  };
  std::thread reloader([&] {
    while (reading) {
      Dict::LoadDictToMemory();
      User::LoadUserTable();
    }
  });
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) readers.emplace_back(reader);
  for (std::thread& thread : readers) thread.join();
  reading = false;
  reloader.join();

  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
  g.m_DictTable.Set(QUOR::DataTable());
  g.m_UserTable.Set(QUOR::DataTable());
}

}  // namespace
