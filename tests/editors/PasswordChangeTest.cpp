/*
 * Tests the password-change dialog against the editors fixture database, where "clerk" is logged
 * in with an empty password. Each test drives the dialog through Change, which shows it active,
 * types the old password, the new one and its confirmation, then clicks OK. MessageBoxRecorder
 * captures the boxes instead of showing them. The outcomes are checked in three places: the
 * in-memory current user, the stored user rows (read through Login), and the dialog's visibility.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "EditorTestSupport.h"
#include "TGlobal.h"
#include "User.h"
#include "editors/PasswordChange.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

class PasswordChangeTest : public ::testing::Test {
 protected:
  // Every test starts from clerk with an empty password, so CanLogIn("") succeeding means nothing
  // was changed.
  PasswordChangeTest() : m_Db(vtest::EditorsFixture()) { m_Db.LogIn("clerk", ""); }

  static bool CanLogIn(const std::string& password) {
    return QUOR::User::Login("clerk", password) != nullptr;
  }

  void Change(TfrmPasswordChange& dialog, const QString& old, const QString& password,
              const QString& confirmation) {
    vtest::ShowActive(dialog);
    vtest::TypeInto(dialog.edtOldPassword, old);
    vtest::TypeInto(dialog.edtNewPassword, password);
    vtest::TypeInto(dialog.edtNewPasswordCompare, confirmation);
    // Clicking OK is what runs both the checks and the save, so each call of Change is one full
    // attempt.
    dialog.btnOK->click();
  }

  vtest::WindowDatabase m_Db;
  MessageBoxRecorder m_Boxes;
};

TEST_F(PasswordChangeTest, TheNewPasswordLogsInAndTheOldOneNoLonger) {
  TfrmPasswordChange dialog;
  Change(dialog, "", "n3w", "n3w");
  EXPECT_EQ(dialog.size(), QSize(410, 260));
  EXPECT_EQ(dialog.edtUserName->text(), "clerk");
  EXPECT_EQ(m_Boxes.Texts(), std::vector<QString>{QString::fromUtf8("密码已修改。")});
  EXPECT_FALSE(dialog.isVisible());
  // g.m_CurrentUser is the in-memory user, and a successful change updates it as well as the
  // stored row.
  EXPECT_EQ(g.m_CurrentUser->GetPassword(), "n3w");
  // Logging out and in again goes through the user cache.
  EXPECT_TRUE(CanLogIn("n3w"));
  EXPECT_FALSE(CanLogIn(""));
}

TEST_F(PasswordChangeTest, RefusedInput) {
  {
    TfrmPasswordChange dialog;
    Change(dialog, "wrong", "a", "a");
    EXPECT_EQ(m_Boxes.Texts().back(), QString::fromUtf8("旧密码不正确，请重新输入。"));
    EXPECT_TRUE(dialog.edtOldPassword->text().isEmpty());
    EXPECT_TRUE(dialog.edtOldPassword->hasFocus());
    EXPECT_EQ(dialog.edtNewPassword->text(), "a") << "only the old password is emptied";
  }
  {
    TfrmPasswordChange dialog;
    Change(dialog, "", "a", "b");
    EXPECT_EQ(m_Boxes.Texts().back(), QString::fromUtf8("两次输入的密码不一致，请重新输入。"));
    EXPECT_TRUE(dialog.edtNewPassword->text().isEmpty());
    EXPECT_TRUE(dialog.edtNewPasswordCompare->text().isEmpty());
    EXPECT_TRUE(dialog.edtNewPassword->hasFocus());
  }
  {
    TfrmPasswordChange dialog;
    // 32 ASCII characters are 32 bytes, one over the 31-byte limit quoted in the message.
    const QString tooLong(32, 'x');
    Change(dialog, "", tooLong, tooLong);
    EXPECT_EQ(m_Boxes.Texts().back(),
              QString::fromUtf8("密码太长：最多 31 个字节（一个汉字占 3 个字节）。"));
    EXPECT_TRUE(dialog.isVisible());
  }
  EXPECT_TRUE(CanLogIn(""));
  EXPECT_EQ(g.m_CurrentUser->GetPassword(), "");
}

TEST_F(PasswordChangeTest, AFailedSaveKeepsTheOldPasswordAndSaysSo) {
  vtest::RunSql(m_Db.Database(), vtest::FailingWrites("T_User", "UPDATE"));
  TfrmPasswordChange dialog;
  Change(dialog, "", "n3w", "n3w");
  // Message 35 is the only box shown, so no success text appears when the write fails.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{35});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(g.m_CurrentUser->GetPassword(), "") << "the password in memory is the stored one";
  // Reloading the user table makes the next logins read the stored rows rather than what was in
  // memory.
  QUOR::User::LoadUserTable();
  EXPECT_TRUE(CanLogIn(""));
  EXPECT_FALSE(CanLogIn("n3w"));
}

}  // namespace
