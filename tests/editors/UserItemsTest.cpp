/*
 * Tests the TfrmUserItems editor for new and existing users. FillNew calls NewUser, shows the
 * editor, types the login name, full name, password and confirmation, then clicks OK. CanLogIn
 * reloads the user table before logging in, so it checks the stored rows rather than a cache. The
 * tests cover the rights and login of a new user, the inputs the editor refuses, and editing a
 * stored user.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "Convert.h"
#include "EditorTestSupport.h"
#include "User.h"
#include "editors/UUserItems.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

class UserItemsTest : public ::testing::Test {
 protected:
  UserItemsTest() : m_Db(vtest::EditorsFixture()) { m_Db.LogIn(); }

  static bool CanLogIn(const std::string& name, const std::string& password) {
    // Without the reload, a login could succeed from a cached row even if nothing was stored.
    QUOR::User::LoadUserTable();
    return QUOR::User::Login(name, password) != nullptr;
  }

  void FillNew(TfrmUserItems& editor, const QString& name, const QString& password,
               const QString& confirmation) {
    editor.NewUser();
    vtest::ShowActive(editor);
    vtest::TypeInto(editor.edtUserName, name);
    vtest::TypeInto(editor.edtFullName, QString::fromUtf8("新用户"));
    vtest::TypeInto(editor.edtPassword, password);
    vtest::TypeInto(editor.edtPasswordCompare, confirmation);
    editor.btnOK->click();
  }

  vtest::WindowDatabase m_Db;
  MessageBoxRecorder m_Boxes;
};

TEST_F(UserItemsTest, ANewUserGetsAllRightsAndLogsIn) {
  TfrmUserItems editor;
  FillNew(editor, "lisi", "s3cret", "s3cret");
  EXPECT_EQ(editor.size(), QSize(394, 251));
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("新建用户"));
  EXPECT_FALSE(editor.imgTitleIcon->isVisible());
  EXPECT_EQ(editor.lblUserName->text(), QString::fromUtf8("登录名："));
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_TRUE(CanLogIn("lisi", "s3cret"));
  std::unique_ptr<QUOR::User> user = QUOR::User::Login("lisi", "s3cret");
  // The rights read uaAllRights both through GetAccessCode and from the raw UserRole column.
  EXPECT_EQ(user->GetAccessCode(), QUOR::uaAllRights);
  EXPECT_EQ(QUOR::Convert::ToInt32((*user)["UserRole"]), QUOR::uaAllRights);
}

TEST_F(UserItemsTest, RefusedInput) {
  const struct {
    const char* what;
    const char* name;
    std::string password;
    std::string confirmation;
    // 45 is the duplicate-login message. -1 is what the recorder lists for the boxes whose text is
    // checked instead.
    int shown;
    QString text;
  } cases[] = {
      {"confirmation differs", "wangwu", "abc", "abd", -1,
       QString::fromUtf8("两次输入的密码不一致，请重新输入。")},
      {"login name exists", "admin", "", "", 45, {}},
      {"login name exists in other letter case", "ClErK", "", "", 45, {}},
      {"password of 32 bytes", "wangwu", std::string(32, 'p'), std::string(32, 'p'), -1,
       QString::fromUtf8("密码太长：最多 31 个字节（一个汉字占 3 个字节）。")},
  };
  // Each case uses a fresh editor and a cleared recorder. Every case must leave the editor open
  // and store no "wangwu".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_Boxes.Clear();
    TfrmUserItems editor;
    FillNew(editor, c.name, QString::fromStdString(c.password),
            QString::fromStdString(c.confirmation));
    EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{c.shown});
    if (!c.text.isEmpty()) {
      EXPECT_EQ(m_Boxes.Texts()[0], c.text);
    }
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(CanLogIn("wangwu", c.password));
  }
  TfrmUserItems longest;
  // 31 bytes is the largest password accepted, one below the refused 32-byte case.
  FillNew(longest, "wangwu", QString(31, 'p'), QString(31, 'p'));
  EXPECT_EQ(longest.result(), QDialog::Accepted);
  EXPECT_TRUE(CanLogIn("wangwu", std::string(31, 'p')));
}

TEST_F(UserItemsTest, EditingKeepsTheValuesAndGivesAllRights) {
  std::vector<QUOR::User> users;
  int count = 0;
  ASSERT_TRUE(QUOR::User::GetUserArray(users, count));
  // The test assumes clerk is the second row and asserts it before using it.
  QUOR::User& clerk = users[1];
  ASSERT_EQ(clerk.GetCode(), "clerk");
  TfrmUserItems editor;
  editor.LoadUser(clerk);
  vtest::ShowActive(editor);
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("clerk 的属性"));
  EXPECT_EQ(editor.edtFullName->text(), QString::fromUtf8("张会计"));
  EXPECT_EQ(editor.edtDiscription->text(), QString::fromUtf8("财务部"));
  // The login-name label is hidden when an existing user is edited.
  EXPECT_FALSE(editor.lblUserName->isVisible());
  editor.btnOK->click();
  EXPECT_EQ(editor.result(), QDialog::Accepted);

  // User 2 is read back from the database. The name and the empty password are kept, and the
  // rights become uaAllRights.
  QUOR::User stored(2);
  EXPECT_EQ(stored.GetCode(), "clerk");
  EXPECT_EQ(QUOR::Convert::ToString(stored["T_Name"]), "张会计");
  EXPECT_EQ(stored.GetPassword(), "");
  EXPECT_EQ(stored.GetAccessCode(), QUOR::uaAllRights);
}

}  // namespace
