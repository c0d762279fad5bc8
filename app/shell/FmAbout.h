#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the product's name, a picture, the rights notice and two links (home page
// and support e-mail). Its texts are its own; the language file is not applied.
class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  static const char* const kHomePage;
  static const char* const kSupportMail;

  explicit TfrmAbout(QWidget* owner = nullptr);

  QLabel* Image1;
  QWidget* palTitle;
  QLabel* lblversion;
  QLabel* lblCopyright;
  QLabel* Label4;
  QLabel* homepageLabel;
  QLabel* lblsupport;
  QLabel* emailLabel;
  QPushButton* btnOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void btnOKClick();
  void homepageLabelClick();
  void emailLabelClick();
};
