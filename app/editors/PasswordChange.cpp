/*
 * Changes the logged-in user's password. The dialog shows the current user's code; on OK it checks
 * the access right, the old password, the repeated new one and its length before storing it. A
 * failed store puts the previous password value back, and a successful one reloads the user table
 * before closing with Accepted.
 */
#include "editors/PasswordChange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TGlobal.h"
#include "User.h"
#include "editors/FormTools.h"
#include "editors/rules/EditorRules.h"
#include "gui/WindowServices.h"

// CustomizeWindowHint with only the title hint shows no close box, so the dialog ends through its
// buttons or Escape.
TfrmPasswordChange::TfrmPasswordChange(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::CustomizeWindowHint) {
  setObjectName("frmPasswordChange");
  setWindowTitle(QString::fromUtf8("修改密码"));
  CreateControls();
  ApplyLanguage(this);
}

void TfrmPasswordChange::CreateControls() {
  setFixedSize(410, 260);
  lblUserName =
      Place(new QLabel(QString::fromUtf8("用户名: "), this), "lblUserName", 30, 30, 100, 24);
  edtUserName = Place(new QLineEdit(this), "edtUserName", 136, 30, 240, 24);
  edtUserName->setReadOnly(true);
  lblOldPassword =
      Place(new QLabel(QString::fromUtf8("旧密码: "), this), "lblOldPassword", 30, 70, 100, 24);
  edtOldPassword = Place(new QLineEdit(this), "edtOldPassword", 136, 70, 240, 24);
  lblNewPassword =
      Place(new QLabel(QString::fromUtf8("新密码: "), this), "lblNewPassword", 30, 110, 100, 24);
  edtNewPassword = Place(new QLineEdit(this), "edtNewPassword", 136, 110, 240, 24);
  lblNewPasswordCompare = Place(new QLabel(QString::fromUtf8("确认新密码: "), this),
                                "lblNewPasswordCompare", 30, 150, 100, 24);
  edtNewPasswordCompare = Place(new QLineEdit(this), "edtNewPasswordCompare", 136, 150, 240, 24);
  for (QLineEdit* box : {edtOldPassword, edtNewPassword, edtNewPasswordCompare})
    box->setEchoMode(QLineEdit::Password);
  btnOK = Place(new QPushButton(QString::fromUtf8("确定"), this), "btnOK", 188, 210, 90, 30);
  btnCancel =
      Place(new QPushButton(QString::fromUtf8("取消"), this), "btnCancel", 286, 210, 90, 30);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &TfrmPasswordChange::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPasswordChange::btnCancelClick);
}

// Filled on every show, so a dialog kept and shown again names the user logged in at that time.
void TfrmPasswordChange::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfrmPasswordChange::FormShow() {
  if (g.m_CurrentUser) edtUserName->setText(ToQ(g.m_CurrentUser->GetCode()));
}

// Both the message and its caption come from the language texts.
void TfrmPasswordChange::Tell(const char* key, unsigned flags) {
  ShowMessageText(this, ResourceText(key), ResourceText("App_SoftwareName"), flags);
}

void TfrmPasswordChange::btnOKClick() {
  QUOR::User* user = g.m_CurrentUser;
  // Without a current user or the user-management right, OK does nothing further here.
  if (!user || !CheckAccess(this, QUOR::uaUserManage)) return;
  // On a wrong old password only that box is cleared, so the new ones can stay typed.
  if (FromQ(edtOldPassword->text()) != user->GetPassword()) {
    Tell("X00021", MB_ICONWARNING);
    edtOldPassword->clear();
    edtOldPassword->setFocus();
    return;
  }
  // Both new boxes are cleared on a mismatch, since either may hold the typo.
  if (edtNewPassword->text() != edtNewPasswordCompare->text()) {
    Tell("X00020", MB_ICONWARNING);
    edtNewPassword->clear();
    edtNewPasswordCompare->clear();
    edtNewPassword->setFocus();
    return;
  }
  const std::string password = FromQ(edtNewPassword->text());
  // The password cipher gives longer passwords back wrong: the user could never log in.
  if (!PasswordFits(password)) {
    Tell("Edit_PasswordTooLong", MB_ICONWARNING);
    FocusAndSelect(edtNewPassword);
    return;
  }
  // A change that does not reach the database must not stay in memory either, or the
  // program would go on with a password that the next login refuses.
  const QUOR::Variant stored = (*user)["T_Password"];
  if (!user->SetPassword(password) || !user->Save()) {
    (*user)["T_Password"] = stored;
    ShowMessageById(this, 35, 1, MB_ICONERROR);
    return;
  }
  QUOR::User::LoadUserTable();
  Tell("X00019", MB_ICONINFORMATION);
  accept();
}

void TfrmPasswordChange::btnCancelClick() { reject(); }
