#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: logs a user in through the core's user cache and makes it the current
// user of the program; remembers the last user name, and optionally the password, in the
// remembered-login file. Accepted only after a successful login.
class TfrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLogin(QWidget* owner = nullptr);

  QLabel* Image1;
  QLabel* Label2;
  QLabel* Label1;
  QLineEdit* edtUserName;
  QLabel* Label3;
  QLineEdit* edtPassword;
  QLabel* lbLoginStatus;
  QCheckBox* chkRemLoginInfo;
  QCheckBox* chkRemLoginPass;
  QLabel* lblDelLoginInfo;
  QLabel* lblPassHint;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void FormCreate();
  void btnOKClick();
  void btnCancelClick();
  void lblDelLoginInfoClick();
  void chkRemLoginInfoClick();
  void chkRemLoginPassClick();
  // Remembers the login, or forgets it when the user does not want it remembered.
  void RememberLogin();
};
