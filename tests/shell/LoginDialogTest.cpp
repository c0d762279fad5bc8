/*
 * Drives the login dialog through its widgets and checks which user ends up logged in and what
 * happens to the remembered-login file. The fixture points the global path of that file at a fresh
 * temporary file for each test and puts the old path back afterwards. Logins go through the OK
 * button and removals through the removal label, so each test exercises the dialog's own handlers.
 * A recorder stands in for message boxes: it answers them and keeps their texts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "DBAccess.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "User.h"
#include "WindowTestSupport.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/FmLogin.h"
#include "shell/Tlogininfofile.h"

class LoginDialogTest : public ::testing::Test {
 protected:
  // m_SavedFile is declared last, so it is initialised after m_Database; the body then runs with
  // the temporary folder ready, and the user table is reloaded so the dialog sees this database's
  // users.
  LoginDialogTest() : m_SavedFile(g.m_LoginInfoFile) {
    g.m_LoginInfoFile = m_Database.Temp().File("USERINFO.ELIF");
    QUOR::User::LoadUserTable();
  }
  // Only the path is put back; the temporary file goes away with m_Database when the members are
  // destroyed after this body.
  ~LoginDialogTest() override { g.m_LoginInfoFile = m_SavedFile; }

  // Fills the dialog in and presses the login button.
  static void LogIn(TfrmLogin& login, const QString& name, const QString& password) {
    login.edtUserName->setText(name);
    login.edtPassword->setText(password);
    QTest::mouseClick(login.btnOK, Qt::LeftButton);
  }

  // The file's existence is the only sign of whether the dialog chose to remember a login.
  static bool FileThere() { return std::filesystem::exists(g.m_LoginInfoFile); }

  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  std::string m_SavedFile;
};

TEST_F(LoginDialogTest, RightAndWrongPasswords) {
  TfrmLogin login;
  EXPECT_EQ(login.windowTitle(), QString::fromUtf8("登录到 Vantry 库存管理"));
  EXPECT_FALSE(login.lblDelLoginInfo->isVisibleTo(&login));
  LogIn(login, "admin", "wrong");
  // result() is still the default Rejected because the dialog never accepted; a failed login
  // leaves it open.
  EXPECT_EQ(login.result(), QDialog::Rejected);
  EXPECT_EQ(g.m_CurrentUser, nullptr);
  EXPECT_EQ(login.lbLoginStatus->text(), ToQ(g.m_Language->GetValue("X00029")));
  LogIn(login, "admin", "");
  // In this database admin has an empty password, so this second attempt succeeds on the same
  // dialog.
  EXPECT_EQ(login.result(), QDialog::Accepted);
  ASSERT_NE(g.m_CurrentUser, nullptr);
  EXPECT_EQ(g.m_CurrentUser->GetCode(), "admin");
  EXPECT_FALSE(FileThere()) << "nothing is remembered unless asked";
}

TEST_F(LoginDialogTest, AFailedAttemptKeepsTheUserWhoIsLoggedIn) {
  m_Database.LogIn();
  QUOR::User* before = g.m_CurrentUser;
  TfrmLogin login;
  LogIn(login, "nobody", "");
  EXPECT_EQ(g.m_CurrentUser, before);
  // Cancel closes the dialog and must leave the earlier login in place.
  QTest::mouseClick(login.btnCancel, Qt::LeftButton);
  EXPECT_EQ(login.result(), QDialog::Rejected);
  EXPECT_EQ(g.m_CurrentUser, before);
}

TEST_F(LoginDialogTest, RememberedNameAndPassword) {
  {
    TfrmLogin login;
    login.chkRemLoginInfo->setChecked(true);
    LogIn(login, "admin", "");
  }
  // The size is fixed whatever name is saved, matching the size LoginInfoFileTest checks.
  EXPECT_EQ(std::filesystem::file_size(g.m_LoginInfoFile), 2194u);
  {
    TfrmLogin login;
    EXPECT_EQ(login.edtUserName->text(), "admin");
    // The password box stays empty because only the name was remembered.
    EXPECT_EQ(login.edtPassword->text(), "");
    EXPECT_TRUE(login.chkRemLoginInfo->isChecked());
    EXPECT_FALSE(login.chkRemLoginPass->isChecked());
    EXPECT_TRUE(login.lblDelLoginInfo->isVisibleTo(&login));
    login.chkRemLoginPass->setChecked(true);
    LogIn(login, "admin", "");
  }
  TLoginInfoFile file(g.m_LoginInfoFile);
  ASSERT_TRUE(file.LoadFromFile());
  EXPECT_EQ(file.m_RememberPassword, 1);
  {
    TfrmLogin login;
    EXPECT_TRUE(login.chkRemLoginPass->isChecked());
    EXPECT_TRUE(login.chkRemLoginInfo->isChecked());
    login.chkRemLoginInfo->setChecked(false);
    LogIn(login, "admin", "");
  }
  // Unticking "remember" on a successful login deletes the file instead of rewriting it.
  EXPECT_FALSE(FileThere()) << "a login without remembering forgets the file";
}

TEST_F(LoginDialogTest, AWrongLoginWritesNothing) {
  TfrmLogin login;
  login.chkRemLoginInfo->setChecked(true);
  LogIn(login, "admin", "wrong");
  EXPECT_FALSE(FileThere());
}

TEST_F(LoginDialogTest, TheCheckBoxesAreCoupled) {
  TfrmLogin login;
  login.chkRemLoginPass->setChecked(true);
  EXPECT_TRUE(login.chkRemLoginInfo->isChecked());
  login.chkRemLoginInfo->setChecked(false);
  EXPECT_FALSE(login.chkRemLoginPass->isChecked());
  login.chkRemLoginInfo->setChecked(true);
  // Ticking the name box again does not bring back the password box; the coupling only goes one
  // way.
  EXPECT_FALSE(login.chkRemLoginPass->isChecked());
}

TEST_F(LoginDialogTest, ForgettingAsksFirst) {
  TLoginInfoFile file(g.m_LoginInfoFile);
  file.SetDefaults();
  ASSERT_TRUE(file.SaveToFile());
  TfrmLogin login;
  // isVisible() needs a shown window, unlike the isVisibleTo() checks elsewhere.
  login.show();
  ASSERT_TRUE(login.lblDelLoginInfo->isVisible());
  m_Boxes.Answer(IDNO);
  QTest::mouseClick(login.lblDelLoginInfo, Qt::LeftButton);
  EXPECT_TRUE(FileThere());
  // Answering No keeps both the file and the name filled in from it, which the defaults set to
  // admin.
  EXPECT_EQ(login.edtUserName->text(), "admin");
  m_Boxes.Answer(IDYES);
  QTest::mouseClick(login.lblDelLoginInfo, Qt::LeftButton);
  EXPECT_FALSE(FileThere());
  EXPECT_EQ(login.edtUserName->text(), "");
  EXPECT_FALSE(login.chkRemLoginInfo->isChecked());
  EXPECT_FALSE(login.lblDelLoginInfo->isVisible());
  // Both clicks asked a question, so two texts are recorded even though only the second removed
  // anything.
  ASSERT_EQ(m_Boxes.Texts().size(), 2u);
  EXPECT_EQ(m_Boxes.Texts()[0], ToQ(g.m_Language->GetValue("X00030")));
}

TEST_F(LoginDialogTest, ACorruptOrTruncatedFileStartsEmpty) {
  // The first content has the right size but cannot be read back; the second is too short and all
  // zero.
  for (const std::string& content : {std::string(2194, 'x'), std::string(100, '\0')}) {
    vtest::WriteFile(g.m_LoginInfoFile, content);
    TfrmLogin login;
    EXPECT_EQ(login.edtUserName->text(), "");
    EXPECT_FALSE(login.chkRemLoginInfo->isChecked());
    EXPECT_FALSE(login.lblDelLoginInfo->isVisibleTo(&login));
  }
}

TEST_F(LoginDialogTest, ANameTooLongToRememberIsNotRemembered) {
  // 1100 characters is more than the 1023 that fit in the file's name field.
  const std::string name(1100, 'a');
  QUOR::DBAccess db;
  db.Exec(
      "insert into T_User (T_Name, T_Code, T_Password, UserAccess, UserRole, Deleted) "
      "values ('long', '" +
      name + "', '0000', 1, 1, 0)");
  // Reloading makes the user just inserted visible to the dialog.
  QUOR::User::LoadUserTable();
  TLoginInfoFile file(g.m_LoginInfoFile);
  file.SetDefaults();
  ASSERT_TRUE(file.SaveToFile());
  TfrmLogin login;
  login.chkRemLoginInfo->setChecked(true);
  LogIn(login, ToQ(name), "");
  EXPECT_EQ(login.result(), QDialog::Accepted);
  EXPECT_FALSE(FileThere()) << "neither the long name nor the earlier one is remembered";
}
