/*
 * Edits one company record, a supplier or a client, on top of TFormBase. OpenRecord and NewRecord
 * build the TCompany and fill the boxes; the save button goes through SaveAndContinue to
 * SaveRecord and SaveCompany, which copy the boxes into the company and store it. One table pairs
 * each of the eleven contact boxes with its getter and setter, while name, mnemonic and type are
 * copied by hand. After each store one shared change handler is called.
 */
#include "editors/Supply.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "QNutil.h"
#include "editors/FormTools.h"
#include "gui/WindowServices.h"

namespace {

constexpr int kLabelX = 12;
constexpr int kBoxX = 112;
constexpr int kBoxWidth = 310;
// A row is 28 pixels high; the basic group adds 4 between its rows.
constexpr int kRow = 28;

// A text box of the form and the company field it shows and stores.
struct TTextField {
  // Pointer to the form's box member, read through this->*box so the one table serves any form
  // object.
  QLineEdit* TFmSupply::*box;
  std::string (TCompany::*get)() const;
  void (TCompany::*set)(const std::string& value);
};
// Adding a box to the form and to this table is enough for both loading and saving it; edtName and
// edtCode are not in it.
const TTextField kTextFields[] = {
    {&TFmSupply::edtAddress, &TCompany::GetCompanyAddress, &TCompany::SetCompanyAddress},
    {&TFmSupply::edtPostCode, &TCompany::GetPostCode, &TCompany::SetPostCode},
    {&TFmSupply::edtLinkman, &TCompany::GetLinkman, &TCompany::SetLinkman},
    {&TFmSupply::edtTelPhone, &TCompany::GetTelPhone, &TCompany::SetTelPhone},
    {&TFmSupply::edtFaxNumber, &TCompany::GetFaxNumber, &TCompany::SetFaxNumber},
    {&TFmSupply::edtEmail, &TCompany::GetEmail, &TCompany::SetEmail},
    {&TFmSupply::edtMobile, &TCompany::GetMobile, &TCompany::SetMobile},
    {&TFmSupply::edtTaxNumber, &TCompany::GetTaxNumber, &TCompany::SetTaxNumber},
    {&TFmSupply::edtAccounts, &TCompany::GetAccounts, &TCompany::SetAccounts},
    {&TFmSupply::edtOpenAccountBank, &TCompany::GetOpenAccountBank, &TCompany::SetOpenAccountBank},
    {&TFmSupply::edtMailingAddress, &TCompany::GetMailingAddress, &TCompany::SetMailingAddress},
};

}  // namespace

TFmSupply::TFmSupply(QWidget* owner) : TFormBase(owner) {
  setObjectName("FmSupply");
  setWindowTitle(QString::fromUtf8("往来单位"));
  CreateControls();
  ApplyLanguage(this);
}

// Puts a label and a box on one row of the group and reports the user's typing in the box to the
// modified flag.
QLineEdit* TFmSupply::AddField(QWidget* parent, QLabel*& label, const char* labelName,
                               const char* text, const char* boxName, int y) {
  label = Place(new QLabel(QString::fromUtf8(text), parent), labelName, kLabelX, y, 96, 24);
  auto* box = Place(new QLineEdit(parent), boxName, kBoxX, y, kBoxWidth, 24);
  // textEdited fires only for user edits, not for setText, so filling the boxes in OpenRecord does
  // not mark the form modified.
  connect(box, &QLineEdit::textEdited, this, &TFmSupply::ControlsChanged);
  return box;
}

void TFmSupply::CreateControls() {
  setFixedSize(458, 546);
  gbBasic = Place(new QGroupBox(QString::fromUtf8("基本信息"), this), "gbBasic", 10, 8, 438, 126);
  edtName = AddField(gbBasic, lblName, "lblName", "名称: ", "edtName", 26);
  edtCode = AddField(gbBasic, lblCode, "lblCode", "助记码: ", "edtCode", 26 + kRow + 4);
  // Third row of the basic group: 26 + 2 x 32 = 90.
  lblType = Place(new QLabel(QString::fromUtf8("类型: "), gbBasic), "lblType", kLabelX,
                  26 + 2 * (kRow + 4), 96, 24);
  rbtnSupply = Place(new QRadioButton(QString::fromUtf8("供应商"), gbBasic), "rbtnSupply", kBoxX,
                     26 + 2 * (kRow + 4), 100, 24);
  rbtnClient = Place(new QRadioButton(QString::fromUtf8("客户"), gbBasic), "rbtnClient",
                     kBoxX + 110, 26 + 2 * (kRow + 4), 100, 24);
  // Supplier is the default for a new form; SetCompanyType can change it.
  rbtnSupply->setChecked(true);

  gbContact =
      Place(new QGroupBox(QString::fromUtf8("通讯信息"), this), "gbContact", 10, 142, 438, 338);
  // Eleven rows at 26, 54, up to 306, all inside the 338-pixel group.
  int y = 26;
  edtAddress = AddField(gbContact, lblAddress, "lblAddress", "地址: ", "edtAddress", y);
  edtTelPhone = AddField(gbContact, lblTelPhone, "lblTelPhone", "电话: ", "edtTelPhone", y += kRow);
  edtFaxNumber =
      AddField(gbContact, lblFaxNumber, "lblFaxNumber", "传真: ", "edtFaxNumber", y += kRow);
  edtLinkman = AddField(gbContact, lblLinkman, "lblLinkman", "联系人: ", "edtLinkman", y += kRow);
  edtEmail = AddField(gbContact, lblEmail, "lblEmail", "邮箱: ", "edtEmail", y += kRow);
  edtPostCode = AddField(gbContact, lblPostCode, "lblPostCode", "邮编: ", "edtPostCode", y += kRow);
  edtMobile = AddField(gbContact, lblMobile, "lblMobile", "移动电话:", "edtMobile", y += kRow);
  edtTaxNumber =
      AddField(gbContact, lblTaxNumber, "lblTaxNumber", "税号:", "edtTaxNumber", y += kRow);
  edtAccounts = AddField(gbContact, lblAccounts, "lblAccounts", "帐号:", "edtAccounts", y += kRow);
  edtOpenAccountBank = AddField(gbContact, lblOpenAccountBank, "lblOpenAccountBank",
                                "开户行:", "edtOpenAccountBank", y += kRow);
  edtMailingAddress = AddField(gbContact, lblMailingAddress, "lblMailingAddress",
                               "发票邮寄地址:", "edtMailingAddress", y += kRow);

  cbxStillAdd = Place(new QCheckBox(QString::fromUtf8("保存后继续添加"), this), "cbxStillAdd", 20,
                      500, 160, 26);
  btnSave = Place(new QPushButton(QString::fromUtf8("确定"), this), "btnSave", 258, 498, 90, 30);
  btnCancle =
      Place(new QPushButton(QString::fromUtf8("取消"), this), "btnCancle", 356, 498, 90, 30);
  btnSave->setDefault(true);
  // Watched by eventFilter so that leaving the name box rewrites the mnemonic.
  edtName->installEventFilter(this);
  connect(btnSave, &QPushButton::clicked, this, &TFmSupply::btnSaveClick);
  connect(btnCancle, &QPushButton::clicked, this, &TFmSupply::btnCancleClick);
}

bool TFmSupply::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtName && IsFieldExit(event)) edtNameExit();
  return TFormBase::eventFilter(watched, event);
}

void TFmSupply::FreeCompany() { m_Company.reset(); }

bool TFmSupply::OpenRecord(int id) {
  FreeCompany();
  m_Company = std::make_unique<TCompany>(id);
  edtName->setText(ToQ(m_Company->GetName()));
  edtCode->setText(ToQ(m_Company->GetCode()));
  setWindowTitle(ToQ(m_Company->GetName()));
  // Customer type "0" is a supplier; any other value shows as a client.
  const bool supplier = m_Company->GetCustomerType() == "0";
  rbtnSupply->setChecked(supplier);
  rbtnClient->setChecked(!supplier);
  for (const TTextField& field : kTextFields)
    (this->*field.box)->setText(ToQ(((*m_Company).*field.get)()));
  // Drops any typing of an earlier record; the setText calls above do not set the flag.
  m_Modified = 0;
  return true;
}

bool TFmSupply::NewRecord() {
  FreeCompany();
  m_Company = std::make_unique<TCompany>();
  // All thirteen text boxes are cleared; the type buttons keep their last choice.
  for (QLineEdit* box :
       {edtName, edtCode, edtAddress, edtTelPhone, edtFaxNumber, edtLinkman, edtEmail, edtPostCode,
        edtMobile, edtTaxNumber, edtAccounts, edtOpenAccountBank, edtMailingAddress})
    box->clear();
  setWindowTitle(ResourceText("X00035"));
  m_Modified = 0;
  return true;
}

void TFmSupply::SetCompanyType(int type) {
  // Values other than 0 and 1 are ignored and leave the buttons as they are.
  if (type != 0 && type != 1) return;
  rbtnSupply->setChecked(type == 0);
  rbtnClient->setChecked(type == 1);
}

TCOMPANY_ITEM TFmSupply::GetCompanyItem() {
  TCOMPANY_ITEM item;
  // Without a company, a default-built item is returned.
  if (!m_Company) return item;
  // Copies from the company object, so after a save it holds the stored values, not later typing.
  item.id = m_Company->GetId();
  item.CustomerType = m_Company->GetCustomerType();
  item.T_Name = m_Company->GetName();
  item.T_Code = m_Company->GetCode();
  item.CompanyAddress = m_Company->GetCompanyAddress();
  item.PostCode = m_Company->GetPostCode();
  item.Linkman = m_Company->GetLinkman();
  item.TelPhone = m_Company->GetTelPhone();
  item.FaxNumber = m_Company->GetFaxNumber();
  item.Email = m_Company->GetEmail();
  item.Mobile = m_Company->GetMobile();
  item.TaxNumber = m_Company->GetTaxNumber();
  item.Accounts = m_Company->GetAccounts();
  item.OpenAccountBank = m_Company->GetOpenAccountBank();
  item.MailingAddress = m_Company->GetMailingAddress();
  item.reserved = 0;
  return item;
}

void TFmSupply::edtNameExit() {
  // Overwrites the mnemonic with GetPYString of the name each time the name box is left.
  edtCode->setText(ToQ(QUOR::TUtil::GetPYString(FromQ(edtName->text()))));
}

bool TFmSupply::SaveCompany() {
  if (!m_Company) return false;
  // An empty name stops the save before anything is copied into the company.
  if (edtName->text().isEmpty()) {
    ShowMessageById(this, 31, 1, MB_ICONERROR);
    edtName->setFocus();
    return false;
  }
  m_Company->SetName(FromQ(edtName->text()));
  m_Company->SetCode(FromQ(edtCode->text()));
  m_Company->SetCustomerType(rbtnSupply->isChecked() ? "0" : "1");
  for (const TTextField& field : kTextFields)
    ((*m_Company).*field.set)(FromQ((this->*field.box)->text()));
  // On a failed store the company keeps the copied values and the modified flag is left as it was.
  if (!m_Company->Save()) {
    ShowMessageById(this, 32, 1, MB_ICONERROR);
    return false;
  }
  m_Modified = 0;
  // Marks the visit so done() ends it with Accepted.
  m_SavedOnce = 1;
  CompaniesChanged();
  return true;
}

namespace {

// One handler for all forms, made on first use as a function-local static.
std::function<void()>& ChangeHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void TFmSupply::SetChangeHandler(std::function<void()> handler) {
  ChangeHandler() = std::move(handler);
}

void TFmSupply::CompaniesChanged() {
  // An empty handler is skipped, so saving works before one is set.
  if (ChangeHandler()) ChangeHandler()();
}

void TFmSupply::btnSaveClick() { SaveAndContinue(cbxStillAdd->isChecked(), edtName); }

void TFmSupply::btnCancleClick() { reject(); }

bool TFmSupply::SaveRecord() { return SaveCompany(); }
