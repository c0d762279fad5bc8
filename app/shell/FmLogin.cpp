/*
 * Builds and runs the login dialog: controls are made at fixed positions, their texts are replaced
 * from the language file, and a remembered-login file that loads fills the name and password and
 * shows the link that deletes it. A successful login replaces the program's current user, then
 * writes or removes the remembered-login file according to the two check boxes; a failed one only
 * shows a message. The boxes keep one rule between them: the password is remembered only together
 * with the name.
 */
#include "shell/FmLogin.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdio>

#include "TGlobal.h"
#include "User.h"
#include "gui/WindowServices.h"
#include "shell/ShellPictures.h"
#include "shell/Tlogininfofile.h"

namespace {

template <typename T>
T* Place(T* control, const char* name, int x, int y, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(x, y, width, height);
  return control;
}

// A missing file makes no difference, and a failed removal is ignored.
void ForgetLogin() { std::remove(g.m_LoginInfoFile.c_str()); }

}  // namespace

TfrmLogin::TfrmLogin(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmLogin");
  setWindowTitle(QString::fromUtf8("登录到 Quor免费仓库管理软件"));
  CreateControls();
  // Runs once the controls exist; the title is then rebuilt from a language-file prefix plus the
  // program name, and stays as set above when the prefix is empty.
  ApplyLanguage(this);
  const QString prefix = FormText("frmLogin", "X0001", "Text");
  if (!prefix.isEmpty()) setWindowTitle(prefix + ResourceText("App_SoftwareName"));
  // Last, so remembered values go into controls that already carry their final texts.
  FormCreate();
}

void TfrmLogin::CreateControls() {
  setFixedSize(599, 400);
  Image1 = Place(new QLabel(this), "Image1", 0, 0, 600, 400);
  Image1->setPixmap(LoginPicture());
  Label2 = Place(new QLabel(QString::fromUtf8("请输入一个正确的用户名和密码"), this), "Label2", 150,
                 134, 320, 24);
  Label1 = Place(new QLabel(QString::fromUtf8("用户名: "), this), "Label1", 150, 172, 76, 26);
  edtUserName = Place(new QLineEdit(this), "edtUserName", 230, 172, 220, 26);
  Label3 = Place(new QLabel(QString::fromUtf8("密码: "), this), "Label3", 150, 208, 76, 26);
  edtPassword = Place(new QLineEdit(this), "edtPassword", 230, 208, 220, 26);
  edtPassword->setEchoMode(QLineEdit::Password);
  lbLoginStatus = Place(new QLabel(this), "lbLoginStatus", 230, 238, 300, 22);
  lbLoginStatus->setStyleSheet("color: red;");
  chkRemLoginInfo = Place(new QCheckBox(QString::fromUtf8("保存我的登录信息"), this),
                          "chkRemLoginInfo", 230, 262, 150, 24);
  chkRemLoginPass = Place(new QCheckBox(QString::fromUtf8("记住我的密码"), this), "chkRemLoginPass",
                          230, 288, 150, 24);
  lblDelLoginInfo = Place(new QLabel(QString::fromUtf8("(删除我的登录信息?)"), this),
                          "lblDelLoginInfo", 384, 262, 160, 24);
  lblDelLoginInfo->setToolTip(QString::fromUtf8("不想记住我的登录信息了? 点击我"));
  lblDelLoginInfo->setStyleSheet("color: blue; text-decoration: underline;");
  lblDelLoginInfo->setCursor(Qt::PointingHandCursor);
  lblDelLoginInfo->installEventFilter(this);
  lblPassHint = Place(new QLabel(QString::fromUtf8("默认用户名：admin  密码为空"), this),
                      "lblPassHint", 150, 352, 220, 24);
  lblPassHint->setStyleSheet("color: red;");
  btnOK = Place(new QPushButton(QString::fromUtf8("登录"), this), "btnOK", 380, 350, 90, 30);
  btnCancel =
      Place(new QPushButton(QString::fromUtf8("取消"), this), "btnCancel", 480, 350, 90, 30);
  btnOK->setDefault(true);
  setTabOrder(edtUserName, edtPassword);
  connect(btnOK, &QPushButton::clicked, this, &TfrmLogin::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmLogin::btnCancelClick);
  connect(chkRemLoginInfo, &QCheckBox::toggled, this, &TfrmLogin::chkRemLoginInfoClick);
  connect(chkRemLoginPass, &QCheckBox::toggled, this, &TfrmLogin::chkRemLoginPassClick);
}

void TfrmLogin::FormCreate() {
  const std::unique_ptr<TLoginInfoFile> info = TLoginInfoFile::LoadLoginInfo();
  // A missing or unsound file hides the link and leaves both boxes unchecked and the fields empty.
  lblDelLoginInfo->setVisible(info != nullptr);
  if (!info) return;
  if (info->m_RememberUserName != 0) {
    chkRemLoginInfo->setChecked(true);
    edtUserName->setText(ToQ(info->GetUserName()));
  }
  if (info->m_RememberPassword != 0) {
    chkRemLoginPass->setChecked(true);
    edtPassword->setText(ToQ(info->GetPassword()));
  }
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
  // A left-button release on the delete link counts as a click; the event is always passed on.
  if (watched == lblDelLoginInfo && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    lblDelLoginInfoClick();
  return QDialog::eventFilter(watched, event);
}

void TfrmLogin::btnOKClick() {
  const std::string password = FromQ(edtPassword->text());
  const std::string name = FromQ(edtUserName->text());
  std::unique_ptr<QUOR::User> user = QUOR::User::Login(name, password);
  // A failed attempt keeps the user who is logged in now, if anyone is.
  if (!user) {
    lbLoginStatus->setText(ResourceText("X00029"));
    return;
  }
  // The old user is deleted only once the new one has logged in; g.m_CurrentUser then owns the new
  // one.
  delete g.m_CurrentUser;
  g.m_CurrentUser = user.release();
  RememberLogin();
  accept();
}

void TfrmLogin::RememberLogin() {
  if (!chkRemLoginInfo->isChecked()) {
    ForgetLogin();
    return;
  }
  TLoginInfoFile info(g.m_LoginInfoFile);
  // Clears the header and both fields, so nothing from an earlier file carries over; with the
  // password box unchecked the password stays empty and m_RememberPassword stays 0.
  info.SetDefaults();
  info.m_RememberUserName = 1;
  // A name or password that does not fit its field is not remembered at all, rather than
  // remembered cut short.
  bool fits = info.SetUserName(FromQ(edtUserName->text()));
  if (chkRemLoginPass->isChecked()) {
    info.m_RememberPassword = 1;
    fits = fits && info.SetPassword(FromQ(edtPassword->text()));
  }
  // A failed save removes the old file too, so no older remembered login is left behind.
  if (!fits || !info.SaveToFile()) ForgetLogin();
}

void TfrmLogin::btnCancelClick() { reject(); }

void TfrmLogin::lblDelLoginInfoClick() {
  const QString text = ResourceText("X00030");
  const int answer =
      ShowMessageText(this, text, ResourceText("App_SoftwareName"), MB_YESNO | MB_ICONQUESTION);
  // Any answer other than Yes leaves the file and the dialog as they were.
  if (answer != IDYES) return;
  ForgetLogin();
  lblDelLoginInfo->hide();
  chkRemLoginInfo->setChecked(false);
  chkRemLoginPass->setChecked(false);
  edtUserName->clear();
  edtPassword->clear();
  edtUserName->setFocus();
}

void TfrmLogin::chkRemLoginInfoClick() {
  // Clearing the name box clears the password box. The two handlers do not loop, since setChecked
  // with the current state emits no toggled signal.
  if (!chkRemLoginInfo->isChecked()) chkRemLoginPass->setChecked(false);
}

void TfrmLogin::chkRemLoginPassClick() {
  if (chkRemLoginPass->isChecked()) chkRemLoginInfo->setChecked(true);
}
