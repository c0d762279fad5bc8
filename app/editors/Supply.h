#pragma once

#include <functional>
#include <memory>

#include "domain/TCompany.h"
#include "editors/FmBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The editor of one supplier or client. Shown modally after OpenRecord or NewRecord (and
// SetCompanyType); Accepted means a company was stored during the visit, and
// GetCompanyItem then gives the company the dialog holds.
class TFmSupply : public TFormBase {
  Q_OBJECT
 public:
  explicit TFmSupply(QWidget* owner = nullptr);

  bool OpenRecord(int id) override;
  bool NewRecord() override;
  // 0 supplier, 1 client; other values change nothing.
  void SetCompanyType(int type);
  TCOMPANY_ITEM GetCompanyItem();
  bool SaveCompany();

  // Whoever shows companies (the main window's company tree) hears of every company stored
  // by an editor, or removed, from whichever window; an empty handler hears nothing.
  static void SetChangeHandler(std::function<void()> handler);
  static void CompaniesChanged();

  QGroupBox* gbBasic;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblCode;
  QLineEdit* edtCode;
  QLabel* lblType;
  QRadioButton* rbtnSupply;
  QRadioButton* rbtnClient;
  QGroupBox* gbContact;
  QLabel* lblAddress;
  QLineEdit* edtAddress;
  QLabel* lblTelPhone;
  QLineEdit* edtTelPhone;
  QLabel* lblFaxNumber;
  QLineEdit* edtFaxNumber;
  QLabel* lblLinkman;
  QLineEdit* edtLinkman;
  QLabel* lblEmail;
  QLineEdit* edtEmail;
  QLabel* lblPostCode;
  QLineEdit* edtPostCode;
  QLabel* lblMobile;
  QLineEdit* edtMobile;
  QLabel* lblTaxNumber;
  QLineEdit* edtTaxNumber;
  QLabel* lblAccounts;
  QLineEdit* edtAccounts;
  QLabel* lblOpenAccountBank;
  QLineEdit* edtOpenAccountBank;
  QLabel* lblMailingAddress;
  QLineEdit* edtMailingAddress;
  QCheckBox* cbxStillAdd;
  QPushButton* btnSave;
  QPushButton* btnCancle;

 protected:
  bool SaveRecord() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QLineEdit* AddField(QWidget* parent, QLabel*& label, const char* labelName, const char* text,
                      const char* boxName, int y);
  void btnSaveClick();
  void btnCancleClick();
  void edtNameExit();
  void FreeCompany();

  std::unique_ptr<TCompany> m_Company;
};
