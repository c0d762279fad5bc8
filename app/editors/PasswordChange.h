#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Lets the logged-in user change the own password. Works on the current user of g; a
// stored change reaches the login at once (the user cache is reloaded).
class TfrmPasswordChange : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPasswordChange(QWidget* owner = nullptr);

  QLabel* lblUserName;
  QLineEdit* edtUserName;
  QLabel* lblOldPassword;
  QLineEdit* edtOldPassword;
  QLabel* lblNewPassword;
  QLineEdit* edtNewPassword;
  QLabel* lblNewPasswordCompare;
  QLineEdit* edtNewPasswordCompare;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void FormShow();
  void btnOKClick();
  void btnCancelClick();
  // Shows a language text of the program with the icon of the flags.
  void Tell(const char* key, unsigned flags);
};
