/*
 * Tests User, a record of fields reached with [] that also handles logins, password ciphering,
 * permission checks and lookups over a user cache in g.m_UserTable. The permission and password
 * tests use bare User objects. The fixture builds a test database with a clerk and a deleted user,
 * and empties the cache before and after each test. Each test then decides when LoadUserTable
 * fills the cache. Login, GetUserArray and the name lookups give nothing until the cache is
 * loaded, while CheckUserExist finds users without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorCapture.h"
#include "TDepotCiph.h"
#include "TGlobal.h"
#include "TestDatabase.h"
#include "User.h"

namespace {

using QUOR::User;

constexpr int kAdminId = 1;  // the initial administrator: "admin", empty password

// Sets just UserAccess, the field Permit reads in these cases.
User WithAccess(QUOR::Variant access) {
  User user;
  user["UserAccess"] = access;
  return user;
}

// Permit grants only when every requested bit is held. uaAllRights and the upgraded value pass any
// request, while kNoRights and a null value fail every non-empty request. An empty request
// (uaNone) is granted to every holder, null included.
TEST(UserPermitTest, GrantsOnlyWhenEveryRequestedBitIsHeld) {
  using namespace QUOR;
  struct Case {
    const char* what;
    Variant access;
    UserAccess request;
    bool granted;
  };
  const Case cases[] = {
      {"all rights, one", uaAllRights, uaCarryOverClean, true},
      {"all rights, several", uaAllRights, uaUserManage | uaPriceView | uaPrint, true},
      {"upgraded administrator", 0x7FFFFFFE, uaAllRights, true},
      {"some, held", uaDocCreate | uaPrint, uaDocCreate, true},
      {"some, held together", uaDocCreate | uaPrint, uaDocCreate | uaPrint, true},
      {"some, one of two missing", uaDocCreate, uaDocCreate | uaDocEdit, false},
      {"some, not held", uaDocCreate | uaPrint, uaPriceView, false},
      {"some, empty request", uaDocCreate, uaNone, true},
      {"sentinel, one", User::kNoRights, uaUserManage, false},
      {"sentinel, all", User::kNoRights, uaAllRights, false},
      {"sentinel, empty request", User::kNoRights, uaNone, true},
      {"null rights", Variant::Null(), uaPrint, false},
      {"null rights, empty request", Variant::Null(), uaNone, true},
  };
  for (const Case& c : cases) {
    User user = WithAccess(c.access);
    EXPECT_EQ(user.Permit(c.request), c.granted) << c.what;
  }
}

// SetPassword stores cipher text in T_Password and refuses text longer than kMaxPlainBytes,
// counting UTF-8 bytes. So eleven three-byte characters (33 bytes) fail while ten (30 bytes) pass.
// A refused call leaves the stored password unchanged, and an empty password is stored as "0000".
TEST(UserPasswordTest, StoresCipherTextAndRefusesWhatWouldNotComeBack) {
  User user;
  const std::string longest(TDepotCiph::kMaxPlainBytes, 'k');
  ASSERT_TRUE(user.SetPassword(longest));
  EXPECT_NE(user["T_Password"].AsString(), longest);
  EXPECT_EQ(user.GetPassword(), longest);

  EXPECT_FALSE(user.SetPassword(longest + "k"));
  EXPECT_FALSE(user.SetPassword("一二三四五六七八九十甲"));  // 33 bytes
  EXPECT_EQ(user.GetPassword(), longest);

  ASSERT_TRUE(user.SetPassword("一二三四五六七八九十"));  // 30 bytes
  EXPECT_EQ(user.GetPassword(), "一二三四五六七八九十");
  ASSERT_TRUE(user.SetPassword(""));
  EXPECT_EQ(user["T_Password"].AsString(), "0000");
}

class UserTest : public testing::Test {
 protected:
  // The cache is emptied first so no earlier test's users show. The gone user is created then
  // deleted so the tests can see how deleted users are treated.
  UserTest() {
    g.m_UserTable.Set(QUOR::DataTable());
    clerkId = NewUser("clerk", "仓库员", "pa'ss 密码", QUOR::uaDocCreate | QUOR::uaPrint);
    goneId = NewUser("gone", "离职员工", "gone", QUOR::uaAllRights);
    User gone(goneId);
    gone.Delete();
  }
  ~UserTest() override { g.m_UserTable.Set(QUOR::DataTable()); }

  // Saves a new user with the same bits as access and role and returns its id. It returns -1 when
  // the password is refused or the save fails.
  static int NewUser(const std::string& code, const std::string& name, const std::string& password,
                     int access) {
    User user;
    user["T_Code"] = code;
    user["T_Name"] = name;
    user["UserAccess"] = access;
    user["UserRole"] = access;
    if (!user.SetPassword(password) || !user.Save()) return -1;
    return user.GetId();
  }

  // Id of the user Login returns, or -1 when it returns null.
  static int LoginId(const std::string& code, const std::string& password) {
    const std::unique_ptr<User> user = User::Login(code, password);
    return user ? user->GetId() : -1;
  }

  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  int clerkId = -1;
  int goneId = -1;
};

// Login matches code and password exactly, letter case included, and only against the cache:
// before LoadUserTable even admin fails. The deleted user never matches, even with its right
// password.
TEST_F(UserTest, LoginAgainstTheCachedUsers) {
  ASSERT_GT(clerkId, 0);
  ASSERT_GT(goneId, 0);
  EXPECT_EQ(LoginId("admin", ""), -1) << "an empty cache matches nobody";
  ASSERT_TRUE(User::LoadUserTable());

  struct Case {
    const char* code;
    const char* password;
    int id;
  };
  const Case cases[] = {
      {"admin", "", kAdminId},   {"clerk", "pa'ss 密码", clerkId},
      {"clerk", "pa'ss 密", -1}, {"clerk", "", -1},
      {"admin", "x", -1},        {"nobody", "", -1},
      {"gone", "gone", -1},      {"CLERK", "pa'ss 密码", -1},
      {"Admin", "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoginId(c.code, c.password), c.id) << c.code << " / " << c.password;
  }

  const std::unique_ptr<User> clerk = User::Login("clerk", "pa'ss 密码");
  ASSERT_TRUE(clerk);
  EXPECT_EQ(clerk->GetCode(), "clerk");
  EXPECT_TRUE(clerk->Permit(QUOR::uaDocCreate));
  EXPECT_FALSE(clerk->Permit(QUOR::uaPriceView));
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// The new password is saved at once, as GetPassword on a fresh User shows, but Login keeps the old
// one until LoadUserTable reloads the cache.
TEST_F(UserTest, NewPasswordHoldsOnceTheCacheIsReloaded) {
  ASSERT_TRUE(User::LoadUserTable());
  User clerk(clerkId);
  ASSERT_TRUE(clerk.SetPassword("新密码"));
  ASSERT_TRUE(clerk.Save());
  EXPECT_EQ(LoginId("clerk", "新密码"), -1);
  EXPECT_EQ(LoginId("clerk", "pa'ss 密码"), clerkId);

  ASSERT_TRUE(User::LoadUserTable());
  EXPECT_EQ(LoginId("clerk", "新密码"), clerkId);
  EXPECT_EQ(LoginId("clerk", "pa'ss 密码"), -1);
  EXPECT_EQ(User(clerkId).GetPassword(), "新密码");
}

// The code match ignores letter case and counts deleted users. Codes holding quotes are compared
// as plain text, so "o'brien" is found only after it is saved, and then in any case.
TEST_F(UserTest, CheckUserExistIgnoresLetterCaseAndCountsDeletedUsers) {
  struct Case {
    const char* code;
    bool exists;
  };
  const Case cases[] = {
      {"admin", true},   {"ADMIN", true},    {"Clerk", true},         {"gone", true},
      {"nobody", false}, {"o'brien", false}, {"x' or '1'='1", false},
  };
  for (const Case& c : cases) {
    User user;
    user["T_Code"] = c.code;
    EXPECT_EQ(user.CheckUserExist(), c.exists) << c.code;
  }
  ASSERT_GT(NewUser("o'brien", "O'Brien", "", QUOR::uaPrint), 0);
  User typed;
  typed["T_Code"] = "O'BRIEN";
  EXPECT_TRUE(typed.CheckUserExist());
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// GetUserArray fails and sets count to 0 while the cache is empty. Once the cache is loaded, it
// shrinks the vector to the live users, admin then clerk, each with its fields and decrypted
// password; the deleted user is left out.
TEST_F(UserTest, CachedUserListAndNames) {
  std::vector<User> users(3);
  int count = 3;
  EXPECT_FALSE(User::GetUserArray(users, count)) << "nothing cached yet";
  EXPECT_EQ(count, 0);

  ASSERT_TRUE(User::LoadUserTable());
  ASSERT_TRUE(User::GetUserArray(users, count));
  ASSERT_EQ(count, 2);
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].GetId(), kAdminId);
  EXPECT_EQ(users[1].GetId(), clerkId);
  EXPECT_EQ(users[1].GetCode(), "clerk");
  EXPECT_EQ(users[1].GetPassword(), "pa'ss 密码");
  EXPECT_EQ(users[1].GetAccessCode(), QUOR::uaDocCreate | QUOR::uaPrint);
  EXPECT_EQ(users[1]["UserRole"].AsInt32(), QUOR::uaDocCreate | QUOR::uaPrint);
  EXPECT_EQ(users[1]["T_Name"].AsString(), "仓库员");
  EXPECT_FALSE(users[1]["InsertTime"].IsEmptyOrNull());

  // A deleted or unknown id gives "Unknow:" plus the id, and a deleted user's name gives -1.
  EXPECT_EQ(User::GetUserNameA(clerkId), "仓库员");
  EXPECT_EQ(User::GetUserNameA(goneId), "Unknow:" + std::to_string(goneId));
  EXPECT_EQ(User::GetUserNameA(999), "Unknow:999");
  EXPECT_EQ(User::GetUserID("系统管理员"), kAdminId);
  EXPECT_EQ(User::GetUserID("仓库员"), clerkId);
  EXPECT_EQ(User::GetUserID("离职员工"), -1);
}

}  // namespace
