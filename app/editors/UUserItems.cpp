/*
 * Runs the add-or-edit user dialog. The constructor lays out fixed-position boxes. NewUser or
 * LoadUser then puts a fresh or copied QUOR::User into m_User, and LoadToForm fills the boxes from
 * it. OK checks the two passwords and the password length, writes the boxes back through
 * FormToUser, and stores the user. An id of -1 marks a new user: it picks the new-user layout in
 * LoadToForm and turns on the duplicate check before saving. Until NewUser or LoadUser has set
 * m_User, OK does nothing.
 */
#include "editors/UUserItems.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "Convert.h"
#include "editors/FormTools.h"
#include "editors/rules/EditorRules.h"
#include "gui/WindowServices.h"

namespace {

// Left edge of the user name label while an existing user is edited; for a new user LoadToForm
// moves the label to x 16.
constexpr int kNameLeft = 64;

}  // namespace

TfrmUserItems::TfrmUserItems(QWidget* owner) : QDialog(owner, kFixedDialog) {
  setObjectName("frmUserItems");
  setWindowTitle(QString::fromUtf8("用户"));
  CreateControls();
  ApplyLanguage(this);
}

void TfrmUserItems::CreateControls() {
  // All controls below are placed at absolute positions inside this fixed 394 by 251 area, so
  // moving one means checking its neighbours by hand.
  setFixedSize(394, 251);
  imgTitleIcon = Place(new QLabel(this), "imgTitleIcon", 16, 12, 36, 36);
  imgTitleIcon->setPixmap(style()->standardPixmap(QStyle::SP_DirHomeIcon));
  lblUserName = Place(new QLabel(this), "lblUserName", kNameLeft, 18, 90, 24);
  edtUserName = Place(new QLineEdit(this), "edtUserName", 124, 18, 250, 24);
  lblFullName = Place(new QLabel(QString::fromUtf8("全名:"), this), "lblFullName", 16, 60, 100, 24);
  edtFullName = Place(new QLineEdit(this), "edtFullName", 124, 60, 250, 24);
  lblDiscription =
      Place(new QLabel(QString::fromUtf8("描述:"), this), "lblDiscription", 16, 92, 100, 24);
  edtDiscription = Place(new QLineEdit(this), "edtDiscription", 124, 92, 250, 24);
  lblPassword =
      Place(new QLabel(QString::fromUtf8("新密码: "), this), "lblPassword", 16, 134, 100, 24);
  edtPassword = Place(new QLineEdit(this), "edtPassword", 124, 134, 250, 24);
  lblPasswordCompare = Place(new QLabel(QString::fromUtf8("确认密码: "), this),
                             "lblPasswordCompare", 16, 166, 100, 24);
  edtPasswordCompare = Place(new QLineEdit(this), "edtPasswordCompare", 124, 166, 250, 24);
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPasswordCompare->setEchoMode(QLineEdit::Password);
  btnOK = Place(new QPushButton(QString::fromUtf8("确定"), this), "btnOK", 186, 210, 90, 30);
  btnCancel =
      Place(new QPushButton(QString::fromUtf8("取消"), this), "btnCancel", 284, 210, 90, 30);
  // Makes Enter in any box press OK, which runs all the checks of btnOKClick.
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &TfrmUserItems::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmUserItems::btnCancelClick);
}

bool TfrmUserItems::NewUser() {
  // A fresh user; LoadToForm shows the new-user layout for it when its id reads -1.
  m_User = std::make_unique<QUOR::User>();
  LoadToForm();
  return true;
}

bool TfrmUserItems::LoadUser(QUOR::User user) {
  m_User = std::make_unique<QUOR::User>();
  QUOR::User& copy = *m_User;
  // Only these six columns and the password are carried over, so the caller's user stays untouched
  // until the dialog stores the copy.
  for (const char* column : {"id", "T_Name", "T_Code", "UserDiscription", "UserAccess", "UserRole"})
    copy[column] = user[column];
  // The password goes through SetPassword, not through a column, on both the reading and the
  // writing side (FormToUser).
  copy.SetPassword(user.GetPassword());
  LoadToForm();
  return true;
}

void TfrmUserItems::LoadToForm() {
  QUOR::User& user = *m_User;
  // Existing user: the title and the hidden label both take the user's code, and the name box is
  // shown filled with it.
  if (user.GetId() != -1) {
    const QString code = ToQ(user.GetCode());
    setWindowTitle(code + ResourceText("X00036"));
    edtUserName->setText(code);
    edtUserName->show();
    lblUserName->setText(code);
    lblUserName->hide();
    edtFullName->setText(ToQ(QUOR::Convert::ToString(user["T_Name"])));
    edtDiscription->setText(ToQ(QUOR::Convert::ToString(user["UserDiscription"])));
    // Both password boxes get the stored password, so an untouched dialog passes the equality
    // check in btnOKClick.
    edtPassword->setText(ToQ(user.GetPassword()));
    edtPasswordCompare->setText(edtPassword->text());
  } else {
    // New user: the title icon is hidden and the label is shifted left to x 16. The password boxes
    // are not cleared in this branch.
    setWindowTitle(ResourceText("X00037"));
    imgTitleIcon->hide();
    edtUserName->show();
    lblUserName->setText(ResourceText("X00038"));
    lblUserName->move(16, lblUserName->y());
    lblUserName->show();
    edtFullName->clear();
    edtUserName->clear();
    edtDiscription->clear();
  }
}

bool TfrmUserItems::FormToUser() {
  QUOR::User& user = *m_User;
  // Writes every box back. The columns before the password are set even when SetPassword then
  // refuses and the method returns false.
  user["T_Code"] = QUOR::Variant(FromQ(edtUserName->text()));
  user["T_Name"] = QUOR::Variant(FromQ(edtFullName->text()));
  user["UserDiscription"] = QUOR::Variant(FromQ(edtDiscription->text()));
  if (!user.SetPassword(FromQ(edtPassword->text()))) return false;
  // Access and role both get uaAllRights for every user stored here, whatever they held before.
  user["UserAccess"] = QUOR::Variant(static_cast<int>(QUOR::uaAllRights));
  user["UserRole"] = QUOR::Variant(static_cast<int>(QUOR::uaAllRights));
  return true;
}

void TfrmUserItems::btnOKClick() {
  if (!m_User) return;
  // The two password boxes must match exactly before anything is written to m_User.
  if (edtPassword->text() != edtPasswordCompare->text()) {
    ShowMessageText(this, ResourceText("X00020"), ResourceText("App_SoftwareName"), MB_ICONERROR);
    edtPassword->setFocus();
    return;
  }
  // The password cipher gives longer passwords back wrong: the user could never log in.
  if (!PasswordFits(FromQ(edtPassword->text())) || !FormToUser()) {
    ShowMessageText(this, ResourceText("Edit_PasswordTooLong"), ResourceText("App_SoftwareName"),
                    MB_ICONERROR);
    FocusAndSelect(edtPassword);
    return;
  }
  // Only a new user (id -1) is checked for an existing user of the same kind; an edited user skips
  // this check.
  if (m_User->GetId() == -1 && m_User->CheckUserExist()) {
    ShowMessageById(this, 45, 1, MB_ICONERROR);
    edtUserName->setFocus();
    return;
  }
  // The dialog closes as Accepted only when Save succeeds; otherwise it stays open with no
  // message.
  if (m_User->Save()) accept();
}

void TfrmUserItems::btnCancelClick() { reject(); }
