#pragma once

#include <QDialog>
#include <memory>

#include "User.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Adds or edits a user of the users page of the settings window. Every user it stores gets
// all rights. Shown modally after NewUser or LoadUser; Accepted means the user was stored.
class TfrmUserItems : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmUserItems(QWidget* owner = nullptr);

  bool NewUser();
  // Edits a copy of the given user.
  bool LoadUser(QUOR::User user);
  bool FormToUser();

  QLabel* imgTitleIcon;
  QLabel* lblUserName;
  QLineEdit* edtUserName;
  QLabel* lblFullName;
  QLineEdit* edtFullName;
  QLabel* lblDiscription;
  QLineEdit* edtDiscription;
  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QLabel* lblPasswordCompare;
  QLineEdit* edtPasswordCompare;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  void CreateControls();
  void LoadToForm();
  void btnOKClick();
  void btnCancelClick();

  std::unique_ptr<QUOR::User> m_User;
};
