/*
 * Runs the settings window. A category bar on the left selects one of five panels: users, system
 * settings, suppliers, clients and the dictionary. The panels share one place on screen. Each
 * panel loads its records into a vector, and each list row points into that vector through
 * kIndexRole. Editing opens the user, company or dictionary editor modally and reloads from the
 * database when the editor is accepted. A removal deletes the record, then drops the vector entry
 * and the row together and renumbers the rows after it. LoadAll fills every panel before use, OK
 * stores the system settings in one transaction, and ShowSetupPage runs the whole sequence.
 */
#include "editors/systemSetup.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <utility>

#include "Convert.h"
#include "DBTransaction.h"
#include "TGlobal.h"
#include "TIDCreator.h"
#include "TableSysConfig.h"
#include "editors/DictEdit.h"
#include "editors/FormTools.h"
#include "editors/Supply.h"
#include "editors/UUserItems.h"
#include "editors/rules/EditorRules.h"
#include "gui/WindowServices.h"

namespace {

// Shares Qt::UserRole with kIndexRole without clashing: page numbers sit on bar items, record
// indexes on list rows.
constexpr int kPageRole = Qt::UserRole;
// The index of a row's record in its list.
constexpr int kIndexRole = Qt::UserRole;
// Panels start right of the 144-wide category bar placed at x 8.
constexpr int kPanelX = 160;
constexpr int kPanelWidth = 555;
constexpr int kPanelHeight = 420;

// Only as many columns as there are widths get a set width; the rest keep the default width.
QTreeWidget* NewListView(QWidget* parent, const char* name, const QStringList& captions,
                         const std::vector<int>& widths, int height) {
  auto* list = Place(new QTreeWidget(parent), name, 0, 0, kPanelWidth, height);
  list->setColumnCount(static_cast<int>(captions.size()));
  list->setHeaderLabels(captions);
  for (size_t i = 0; i < widths.size(); ++i) list->setColumnWidth(static_cast<int>(i), widths[i]);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setAllColumnsShowFocus(true);
  return list;
}

void AddRow(QTreeWidget* list, int index, const QStringList& cells) {
  // A blank leading cell fills the empty first caption, so the given cells start at column 1; the
  // record index rides on column 0.
  auto* item = new QTreeWidgetItem(QStringList{QString()} + cells);
  item->setData(0, kIndexRole, index);
  list->addTopLevelItem(item);
}

QStringList CompanyCells(const TCOMPANY_ITEM& c) {
  return {ToQ(c.T_Name), ToQ(c.Linkman), ToQ(c.TelPhone), ToQ(c.FaxNumber),
          ToQ(c.Email),  ToQ(c.T_Code),  ToQ(c.PostCode), ToQ(c.CompanyAddress)};
}

int SelectedRow(const QTreeWidget* list) {
  QTreeWidgetItem* item = list->currentItem();
  // Returns -1 unless the current item is also selected, since a current item can remain after its
  // selection is cleared.
  return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

void SelectRow(QTreeWidget* list, int row) {
  // An out-of-range row clears the current item. For example, row -1 after removing the first row
  // leaves nothing selected.
  if (row < 0 || row >= list->topLevelItemCount()) {
    list->setCurrentItem(nullptr);
    return;
  }
  list->setCurrentItem(list->topLevelItem(row));
}

}  // namespace

TfmResources::TfmResources(QWidget* owner) : QDialog(owner, kFixedDialog) {
  setObjectName("fmResources");
  setWindowTitle(QString::fromUtf8("资源管理 - Quor免费仓库管理软件 - Quor软件 QuorSoft"));
  CreateControls();
  // Shows the users page at once, so one panel is visible before LoadAll runs.
  SelectPage(1);
  ApplyLanguage(this);
  // The bar's items show their actions' captions.
  for (QTreeWidgetItemIterator it(resTreeCategoryButton); *it; ++it) {
    auto* action = (*it)->data(0, Qt::UserRole + 1).value<QAction*>();
    if (action) (*it)->setText(0, action->text());
  }
}

QPushButton* TfmResources::AddButton(QWidget* parent, const char* name, const char* text, int x,
                                     int y) {
  return Place(new QPushButton(QString::fromUtf8(text), parent), name, x, y, 84, 28);
}

void TfmResources::CreateControls() {
  setFixedSize(723, 472);
  CreateCategoryBar();
  // The order must follow the page numbers, because CategoryButtonClick shows panel page - 1.
  m_Panels = {CreateUsersPanel(), CreateSystemPanel(),
              CreateCompanyPanel("supplyPanel", "SupplyListView", SupplyListView, "SupplyAddButton",
                                 SupplyAddButton, "SupplyRemoveButton", SupplyRemoveButton,
                                 "SupplyPropertyButton", SupplyPropertyButton),
              CreateCompanyPanel("clientPanel", "ClientListView", ClientListView, "ClientAddButton",
                                 ClientAddButton, "ClientRemoveButton", ClientRemoveButton,
                                 "ClientPropetyButton", ClientPropetyButton),
              CreateDictPanel()};
  userManagementPanel = m_Panels[0];
  systemSetupPanel = m_Panels[1];
  supplyPanel = m_Panels[2];
  clientPanel = m_Panels[3];
  dictManagementPanel = m_Panels[4];
  // Every panel starts hidden; CategoryButtonClick shows one through ShowOnePanel.
  for (QWidget* panel : m_Panels) panel->hide();

  okButton = AddButton(this, "okButton", "确定", 443, 436);
  cancelButton = AddButton(this, "cancelButton", "取消", 535, 436);
  refreshButton = AddButton(this, "refreshButton", "刷新", 627, 436);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &TfmResources::okButtonClick);
  connect(cancelButton, &QPushButton::clicked, this, &TfmResources::cancelButtonClick);
  connect(refreshButton, &QPushButton::clicked, this, &TfmResources::refreshButtonClick);
  connect(SupplyAddButton, &QPushButton::clicked, this, &TfmResources::supplyAddButtonClick);
  connect(SupplyRemoveButton, &QPushButton::clicked, this, &TfmResources::supplyRemoveButtonClick);
  connect(SupplyPropertyButton, &QPushButton::clicked, this,
          &TfmResources::supplyPropertyButtonClick);
  // A double click on a row opens the same editor as the property button.
  connect(SupplyListView, &QTreeWidget::itemDoubleClicked, this,
          &TfmResources::supplyPropertyButtonClick);
  connect(ClientAddButton, &QPushButton::clicked, this, &TfmResources::ClientAddButtonClick);
  connect(ClientRemoveButton, &QPushButton::clicked, this, &TfmResources::ClientRemoveButtonClick);
  connect(ClientPropetyButton, &QPushButton::clicked, this,
          &TfmResources::ClientPropertyButtonClick);
  connect(ClientListView, &QTreeWidget::itemDoubleClicked, this,
          &TfmResources::ClientPropertyButtonClick);
}

void TfmResources::CreateCategoryBar() {
  resTreeCategoryButton = Place(new QTreeWidget(this), "resTreeCategoryButton", 8, 8, 144, 456);
  resTreeCategoryButton->setHeaderHidden(true);
  resTreeCategoryButton->setRootIsDecorated(false);
  resTreeCategoryButton->setIndentation(14);
  auto newAction = [this](const char* name, const char* text, int page) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(name);
    // The page number travels in the action's data and is copied into the bar item's kPageRole
    // below.
    action->setData(page);
    return action;
  };
  acUserManager = newAction("acUserManager", "用户管理", pgUsers);
  acSystemSetup = newAction("acSystemSetup", "系统设置", pgSystem);
  acSupply = newAction("acSupply", "供应商", pgSuppliers);
  acClient = newAction("acClient", "客户", pgClients);
  acDictManagement = newAction("acDictManagement", "词典管理", pgDictionary);
  const struct {
    const char* key;
    const char* caption;
    std::vector<QAction*> actions;
  } categories[] = {
      {"Category1", "用户管理", {acUserManager}},
      {"Category2", "系统设置", {acSystemSetup}},
      {"Category3", "资料", {acSupply, acClient}},
      {"Category4", "词典管理", {acDictManagement}},
  };
  for (const auto& category : categories) {
    // A caption from the form texts wins; the built-in caption is used only when none is found.
    QString caption = FormText("fmResources", category.key, "Caption");
    if (caption.isEmpty()) caption = QString::fromUtf8(category.caption);
    auto* head = new QTreeWidgetItem(resTreeCategoryButton, {caption});
    // Heads are enabled but not selectable, and they carry no page, which CategoryButtonClick
    // skips.
    head->setFlags(Qt::ItemIsEnabled);
    QFont bold = head->font(0);
    bold.setBold(true);
    head->setFont(0, bold);
    for (QAction* action : category.actions) {
      auto* item = new QTreeWidgetItem(head, {action->text()});
      item->setData(0, kPageRole, action->data());
      item->setData(0, Qt::UserRole + 1, QVariant::fromValue(action));
      // A triggered action only reruns CategoryButtonClick, which reads the bar's current item,
      // not the action.
      connect(action, &QAction::triggered, this, &TfmResources::CategoryButtonClick);
    }
  }
  resTreeCategoryButton->expandAll();
  // Changing the bar selection is what switches the page.
  connect(resTreeCategoryButton, &QTreeWidget::itemSelectionChanged, this,
          &TfmResources::CategoryButtonClick);
}

QWidget* TfmResources::CreateUsersPanel() {
  auto* panel =
      Place(new QWidget(this), "userManagementPanel", kPanelX, 8, kPanelWidth, kPanelHeight);
  usersListView = NewListView(panel, "usersListView",
                              {QString(), QString::fromUtf8("用户名"),
                               QString::fromUtf8("用户全称"), QString::fromUtf8("描述")},
                              {24, 140, 160}, 340);
  addUserButton = AddButton(panel, "addUserButton", "添加(&A)", 0, 350);
  removeUserButton = AddButton(panel, "removeUserButton", "删除(&D)", 92, 350);
  userPropertyButton = AddButton(panel, "userPropertyButton", "属性(&P)", 184, 350);
  lblUserNote =
      Place(new QLabel(QString::fromUtf8("(*) 用户方面的更改，需要注销重新登录才有效"), panel),
            "lblUserNote", 0, 388, kPanelWidth, 24);
  connect(addUserButton, &QPushButton::clicked, this, &TfmResources::addUserButtonClick);
  connect(removeUserButton, &QPushButton::clicked, this, &TfmResources::removeUserButtonClick);
  connect(userPropertyButton, &QPushButton::clicked, this, &TfmResources::userPropertyButtonClick);
  connect(usersListView, &QTreeWidget::itemDoubleClicked, this,
          &TfmResources::userPropertyButtonClick);
  return panel;
}

QWidget* TfmResources::CreateSystemPanel() {
  auto* panel = Place(new QWidget(this), "systemSetupPanel", kPanelX, 8, kPanelWidth, kPanelHeight);
  auto label = [panel](const char* name, const char* text, int y) {
    return Place(new QLabel(QString::fromUtf8(text), panel), name, 16, y, 130, 24);
  };
  lblFloatDigtal = label("lblFloatDigtal", "使用的小数位数: ", 16);
  // These preset texts are replaced by the stored values in LoadSettings.
  edtFloatDigtal = Place(new QLineEdit("3", panel), "edtFloatDigtal", 150, 16, 80, 24);
  lblGoodsSNRuler = label("lblGoodsSNRuler", "货物编号: ", 60);
  goodsSNRulerEdit = Place(new QLineEdit(QString::fromUtf8("SN+顺序号:8"), panel),
                           "goodsSNRulerEdit", 150, 60, 240, 24);
  lblGoodsSNSample = Place(new QLabel(panel), "lblGoodsSNSample", 150, 88, 390, 22);
  lblDocRuler = label("lblDocRuler", "单据编号: ", 120);
  docRulerEdit = Place(new QLineEdit(QString::fromUtf8("T+日期+_+顺序号"), panel), "docRulerEdit",
                       150, 120, 240, 24);
  lblDocSample = Place(new QLabel(panel), "lblDocSample", 150, 148, 390, 22);
  lblRuleWarning = Place(
      new QLabel(QString::fromUtf8(
                     "警告:  更改生成规则时，请确保规则中含有顺序号，否则系统无法保证编号唯一。"),
                 panel),
      "lblRuleWarning", 16, 180, 530, 44);
  lblRuleWarning->setWordWrap(true);
  lblRuleWarning->setStyleSheet("color: #b00000;");
  accessBackupSetupPanel = Place(new QGroupBox(panel), "accessBackupSetupPanel", 16, 236, 524, 60);
  lblAutoBackupDays =
      Place(new QLabel(QString::fromUtf8("设定自动备份数据的保留天数: "), accessBackupSetupPanel),
            "lblAutoBackupDays", 12, 18, 220, 24);
  edtAutoBackupDays =
      Place(new QLineEdit("10", accessBackupSetupPanel), "edtAutoBackupDays", 234, 18, 70, 24);
  lblAutoBackupUnit = Place(new QLabel(QString::fromUtf8("天 "), accessBackupSetupPanel),
                            "lblAutoBackupUnit", 310, 18, 40, 24);
  // Watching the two rule boxes lets eventFilter refresh the sample labels when the user leaves a
  // box.
  goodsSNRulerEdit->installEventFilter(this);
  docRulerEdit->installEventFilter(this);
  return panel;
}

QWidget* TfmResources::CreateCompanyPanel(const char* panelName, const char* listName,
                                          QTreeWidget*& list, const char* addName,
                                          QPushButton*& add, const char* removeName,
                                          QPushButton*& remove, const char* propertyName,
                                          QPushButton*& property) {
  auto* panel = Place(new QWidget(this), panelName, kPanelX, 8, kPanelWidth, kPanelHeight);
  list = NewListView(
      panel, listName,
      {QString(), QString::fromUtf8("公司名称"), QString::fromUtf8("联系人"),
       QString::fromUtf8("电话"), QString::fromUtf8("传真号码"), QString::fromUtf8("电子邮件"),
       QString::fromUtf8("公司编码"), QString::fromUtf8("邮编"), QString::fromUtf8("公司地址")},
      {24, 150, 70, 100, 100, 130, 80, 70}, 376);
  add = AddButton(panel, addName, "添加(&A)", 0, 386);
  remove = AddButton(panel, removeName, "删除(&D)", 92, 386);
  property = AddButton(panel, propertyName, "属性(&P)", 184, 386);
  return panel;
}

QWidget* TfmResources::CreateDictPanel() {
  auto* panel =
      Place(new QWidget(this), "dictManagementPanel", kPanelX, 8, kPanelWidth, kPanelHeight);
  dictCategoryListBox = Place(new QListWidget(panel), "dictCategoryListBox", 0, 0, 130, 354);
  dictDetailListview =
      NewListView(panel, "dictDetailListview",
                  {QString(), QString::fromUtf8("序号"), QString::fromUtf8("条目文字"),
                   QString::fromUtf8("条目附加说明/备注")},
                  {24, 60, 160}, 354);
  // Overrides the full-width placement from NewListView, so the entries sit right of the 130-wide
  // category list.
  dictDetailListview->setGeometry(136, 0, kPanelWidth - 136, 354);
  sbtnAddDict = AddButton(panel, "sbtnAddDict", "添加", 136, 362);
  sbtnModifyDict = AddButton(panel, "sbtnModifyDict", "修改", 226, 362);
  sbtnDelDict = AddButton(panel, "sbtnDelDict", "删除", 316, 362);
  sbtnUpItem = AddButton(panel, "sbtnUpItem", "上移", 406, 362);
  sbtnDownItem = AddButton(panel, "sbtnDownItem", "下移", 471, 362);
  sbtnUpItem->resize(60, 28);
  sbtnDownItem->resize(60, 28);
  lblDictNote = Place(
      new QLabel(QString::fromUtf8("(*) 词典方面所做的改动，需要重新启动应用程序才有效"), panel),
      "lblDictNote", 0, 396, kPanelWidth, 24);
  // Any change of category row reloads its entries through LoadDictEntries.
  connect(dictCategoryListBox, &QListWidget::currentRowChanged, this,
          &TfmResources::dictCategoryListBoxClick);
  connect(sbtnAddDict, &QPushButton::clicked, this, &TfmResources::sbtnAddDictClick);
  connect(sbtnModifyDict, &QPushButton::clicked, this, &TfmResources::sbtnModifyDictClick);
  connect(dictDetailListview, &QTreeWidget::itemDoubleClicked, this,
          &TfmResources::sbtnModifyDictClick);
  connect(sbtnDelDict, &QPushButton::clicked, this, &TfmResources::sbtnDelDictClick);
  connect(sbtnUpItem, &QPushButton::clicked, this, &TfmResources::sbtnUpItemClick);
  connect(sbtnDownItem, &QPushButton::clicked, this, &TfmResources::sbtnDownItemClick);
  return panel;
}

bool TfmResources::eventFilter(QObject* watched, QEvent* event) {
  // The event is always passed on after the sample is refreshed, so the box still handles it.
  if (watched == goodsSNRulerEdit && IsFieldExit(event)) goodsSNRulerEditExit();
  if (watched == docRulerEdit && IsFieldExit(event)) docRulerEditExit();
  return QDialog::eventFilter(watched, event);
}

// Pages -----------------------------------------------------------------------------------

bool TfmResources::LoadAll() {
  // Every panel is read again from the database; the method always returns true.
  LoadDictCategories();
  LoadUsers();
  LoadSuppliers();
  LoadClients();
  LoadSettings();
  return true;
}

void TfmResources::SelectPage(int page) {
  // Any page outside the known range falls back to the users page.
  if (page < pgUsers || page > pgDictionary) page = pgUsers;
  for (QTreeWidgetItemIterator it(resTreeCategoryButton); *it; ++it) {
    if ((*it)->data(0, kPageRole).toInt() != page) continue;
    resTreeCategoryButton->setCurrentItem(*it);
    break;
  }
  // Called directly because setCurrentItem sends no selection signal when the item is already
  // current; the m_Page check keeps the work from running twice.
  CategoryButtonClick();
}

void TfmResources::CategoryButtonClick() {
  const QTreeWidgetItem* item = resTreeCategoryButton->currentItem();
  if (!item) return;
  const int page = item->data(0, kPageRole).toInt();
  // Heads and the page already shown are ignored.
  if (page < pgUsers || page == m_Page) return;
  m_Page = static_cast<unsigned char>(page);
  ShowOnePanel(page - 1, m_Panels);
}

// Users -----------------------------------------------------------------------------------

void TfmResources::LoadUsers() {
  // When GetUserArray fails, the previous m_Users and rows are kept unchanged.
  QUOR::User::LoadUserTable();
  std::vector<QUOR::User> users;
  int count = 0;
  if (!QUOR::User::GetUserArray(users, count)) return;
  m_Users = std::move(users);
  usersListView->clear();
  for (size_t i = 0; i < m_Users.size(); ++i) {
    QUOR::User& user = m_Users[i];
    AddRow(usersListView, static_cast<int>(i),
           {ToQ(user.GetCode()), ToQ(QUOR::Convert::ToString(user["T_Name"])),
            ToQ(QUOR::Convert::ToString(user["UserDiscription"]))});
  }
}

void TfmResources::addUserButtonClick() {
  if (!CheckAccess(this, QUOR::uaUserManage)) return;
  TfrmUserItems editor(this);
  editor.NewUser();
  if (editor.exec() == QDialog::Accepted) LoadUsers();
}

void TfmResources::userPropertyButtonClick() {
  if (!CheckAccess(this, QUOR::uaUserManage)) return;
  const int row = SelectedRow(usersListView);
  if (row < 0) return;
  QUOR::User& user = m_Users[static_cast<size_t>(row)];
  // Only the admin user may edit admin; with no current user, the edit counts as by someone else.
  const bool otherEditsAdmin =
      user.GetCode() == "admin" && (!g.m_CurrentUser || g.m_CurrentUser->GetCode() != "admin");
  if (otherEditsAdmin) {
    ShowMessageById(this, 28, 1, MB_ICONWARNING);
    return;
  }
  TfrmUserItems editor(this);
  // The editor works on a copy; accepting reloads m_Users, replacing the entry that user refers
  // to.
  editor.LoadUser(user);
  if (editor.exec() == QDialog::Accepted) LoadUsers();
}

void TfmResources::removeUserButtonClick() {
  if (!CheckAccess(this, QUOR::uaUserManage)) return;
  const int row = SelectedRow(usersListView);
  if (row < 0) return;
  QUOR::User& user = m_Users[static_cast<size_t>(row)];
  // The admin user is never removed, and no message is shown.
  if (user.GetCode() == "admin") return;
  const std::string fullName = QUOR::Convert::ToString(user["T_Name"]);
  // The question is filled with the user word and the user's full name; anything but Yes stops the
  // removal.
  if (ShowMessageByIdFmt(this, 13, 1, MB_YESNO | MB_ICONWARNING,
                         {FromQ(ResourceText("UserString")), fullName}) != IDYES)
    return;
  if (user.Delete() > 0) LoadUsers();
}

// Suppliers and clients -------------------------------------------------------------------

TfmResources::CompanyPage TfmResources::Suppliers() { return {0, SupplyListView, &m_Suppliers, 7}; }

// The first value is the company kind as in SetCompanyType (0 suppliers, 1 clients). The last is
// the message id that RemoveCompany asks with.
TfmResources::CompanyPage TfmResources::Clients() { return {1, ClientListView, &m_Clients, 8}; }

void TfmResources::LoadSuppliers() { LoadCompanies(Suppliers()); }

void TfmResources::LoadClients() { LoadCompanies(Clients()); }

void TfmResources::LoadCompanies(const CompanyPage& page) {
  // Rows and records are emptied and refilled together, so every row index matches its record.
  page.list->clear();
  page.items->clear();
  int count = 0;
  TCompany::GetCompanyArray(*page.items, count, page.type);
  for (size_t i = 0; i < page.items->size(); ++i)
    AddRow(page.list, static_cast<int>(i), CompanyCells((*page.items)[i]));
}

void TfmResources::ShowStoredCompany(const CompanyPage& page, int id) {
  // An edit may have moved the company to the other kind, and keep-adding may have stored
  // several: both lists are read again.
  LoadSuppliers();
  LoadClients();
  // If an edit moved the company to the other kind, no row matches on this page and nothing is
  // selected.
  for (size_t i = 0; i < page.items->size(); ++i)
    if ((*page.items)[i].id == id) SelectRow(page.list, static_cast<int>(i));
}

void TfmResources::AddCompany(const CompanyPage& page) {
  if (!CheckAccess(this, QUOR::uaCompanyCreate)) return;
  TFmSupply editor(this);
  editor.NewRecord();
  editor.SetCompanyType(page.type);
  // The id is read after the dialog closes, from the company the editor still holds.
  if (editor.exec() == QDialog::Accepted) ShowStoredCompany(page, editor.GetCompanyItem().id);
}

void TfmResources::EditCompany(const CompanyPage& page) {
  if (!CheckAccess(this, QUOR::uaCompanyEdit)) return;
  const int row = SelectedRow(page.list);
  if (row < 0) return;
  TFmSupply editor(this);
  editor.OpenRecord((*page.items)[static_cast<size_t>(row)].id);
  if (editor.exec() == QDialog::Accepted) ShowStoredCompany(page, editor.GetCompanyItem().id);
}

void TfmResources::RemoveCompany(const CompanyPage& page) {
  if (!CheckAccess(this, QUOR::uaCompanyDelete)) return;
  const int row = SelectedRow(page.list);
  if (row < 0) return;
  // The reference is used for the question and the delete, before RemoveItem changes the vector.
  const TCOMPANY_ITEM& company = (*page.items)[static_cast<size_t>(row)];
  if (ShowMessageByIdFmt(this, page.removeQuestion, 1, MB_YESNO | MB_ICONWARNING,
                         {company.T_Name}) != IDYES)
    return;
  // If the delete fails, the list, vector and selection stay as they were.
  if (!TCompany(company.id).Delete()) return;
  // The company tree hears of the removal only after the database delete succeeded.
  TFmSupply::CompaniesChanged();
  TCompany::RemoveItem(*page.items, static_cast<int>(page.items->size()), row);
  delete page.list->takeTopLevelItem(row);
  // The rows after the removed one move up: their record index with them.
  for (int i = row; i < page.list->topLevelItemCount(); ++i)
    page.list->topLevelItem(i)->setData(0, kIndexRole, i);
  // For example, removing row 3 of 5 renumbers the old row 4 to 3 and selects row 2. Removing row
  // 0 leaves no row selected.
  SelectRow(page.list, row - 1);
}

void TfmResources::supplyAddButtonClick() { AddCompany(Suppliers()); }
void TfmResources::supplyRemoveButtonClick() { RemoveCompany(Suppliers()); }
void TfmResources::supplyPropertyButtonClick() { EditCompany(Suppliers()); }
void TfmResources::ClientAddButtonClick() { AddCompany(Clients()); }
void TfmResources::ClientRemoveButtonClick() { RemoveCompany(Clients()); }
void TfmResources::ClientPropertyButtonClick() { EditCompany(Clients()); }

// Dictionary ------------------------------------------------------------------------------

void TfmResources::LoadDictCategories() {
  dictCategoryListBox->clear();
  m_Categories.clear();
  int count = 0;
  QUOR::Dict::GetItemList(QUOR::DICT_CATEGORIES, m_Categories, count);
  for (size_t i = 0; i < m_Categories.size(); ++i) {
    // The keyboard agent's words are not edited here.
    if (m_Categories[i].GetValue() >= QUOR::DICT_AGENT_WORD) continue;
    auto* line = new QListWidgetItem(ToQ(m_Categories[i].GetWord()), dictCategoryListBox);
    line->setData(kIndexRole, static_cast<int>(i));
  }
}

int TfmResources::DictCategoryValue(std::string* word) const {
  const QListWidgetItem* line = dictCategoryListBox->currentItem();
  if (!line) return -1;
  // A copy of the category record; the word is handed out only when the caller asks for it.
  QUOR::Dict category = m_Categories[static_cast<size_t>(line->data(kIndexRole).toInt())];
  if (word) *word = category.GetWord();
  return category.GetValue();
}

void TfmResources::dictCategoryListBoxClick() { LoadDictEntries(); }

void TfmResources::LoadDictEntries() {
  const int category = DictCategoryValue();
  // With no category chosen, the entry list keeps what it shows.
  if (category < 0) return;
  dictDetailListview->clear();
  int count = 0;
  // GetItemList fills m_Entries, which the rows below index through kIndexRole.
  QUOR::Dict::GetItemList(static_cast<QUOR::TDICT_CATEGORY>(category), m_Entries, count);
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    QUOR::Dict& entry = m_Entries[i];
    AddRow(dictDetailListview, static_cast<int>(i),
           {QString::number(entry.GetValue()), ToQ(entry.GetWord()), ToQ(entry.GetNote())});
  }
}

void TfmResources::ShowStoredEntry(int id) {
  // Keep-adding may have stored several entries: the list is read again.
  LoadDictEntries();
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (m_Entries[i].GetId() == id) SelectRow(dictDetailListview, static_cast<int>(i));
}

void TfmResources::sbtnAddDictClick() {
  if (!CheckAccess(this, QUOR::uaDictAdd)) return;
  std::string word;
  const int category = DictCategoryValue(&word);
  if (category < 0) return;
  TFmDict editor(this);
  // The category is set before NewRecord or OpenRecord, on both the add and the edit path.
  editor.SetCategory(word, static_cast<int16_t>(category));
  editor.NewRecord();
  if (editor.exec() == QDialog::Accepted) ShowStoredEntry(editor.GetEntry().GetId());
}

void TfmResources::sbtnModifyDictClick() {
  if (!CheckAccess(this, QUOR::uaDictEdit)) return;
  std::string word;
  const int category = DictCategoryValue(&word);
  const int row = SelectedRow(dictDetailListview);
  if (category < 0 || row < 0) return;
  TFmDict editor(this);
  editor.SetCategory(word, static_cast<int16_t>(category));
  editor.OpenRecord(m_Entries[static_cast<size_t>(row)].GetId());
  if (editor.exec() == QDialog::Accepted) ShowStoredEntry(editor.GetEntry().GetId());
}

void TfmResources::sbtnDelDictClick() {
  if (!CheckAccess(this, QUOR::uaDictDelete)) return;
  const int row = SelectedRow(dictDetailListview);
  if (row < 0) return;
  if (ShowMessageById(this, 26, 1, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  // Nothing in memory or on screen changes unless the database delete removed the entry.
  if (m_Entries[static_cast<size_t>(row)].Delete() <= 0) return;
  // LoadDictToMemory runs after each stored change, before the list and rows are touched.
  QUOR::Dict::LoadDictToMemory();
  // The same removal pattern as for companies: drop the record and the row, renumber the rows
  // after it, select the row above.
  QUOR::Dict::DelFromDictArray(m_Entries, static_cast<int>(m_Entries.size()), row);
  delete dictDetailListview->takeTopLevelItem(row);
  for (int i = row; i < dictDetailListview->topLevelItemCount(); ++i)
    dictDetailListview->topLevelItem(i)->setData(0, kIndexRole, i);
  SelectRow(dictDetailListview, row - 1);
}

void TfmResources::MoveDictItem(int step) {
  if (!CheckAccess(this, QUOR::uaDictEdit)) return;
  const int row = SelectedRow(dictDetailListview);
  // Up on the first row or Down on the last gives an index outside the list; MoveDictEntry then
  // refuses and nothing changes.
  if (row < 0 || !MoveDictEntry(m_Entries, row, row + step)) return;
  QUOR::Dict::LoadDictToMemory();
  // The number column stays with the place; word and note change places.
  QTreeWidgetItem* a = dictDetailListview->topLevelItem(row);
  QTreeWidgetItem* b = dictDetailListview->topLevelItem(row + step);
  for (int column : {2, 3}) {
    const QString text = a->text(column);
    a->setText(column, b->text(column));
    b->setText(column, text);
  }
  // The selection follows the moved entry to its new row.
  dictDetailListview->setCurrentItem(b);
  dictDetailListview->setFocus();
}

void TfmResources::sbtnUpItemClick() { MoveDictItem(-1); }

void TfmResources::sbtnDownItemClick() { MoveDictItem(1); }

// System settings -------------------------------------------------------------------------

void TfmResources::LoadSettings() {
  QUOR::TableSysConfig config;
  edtFloatDigtal->setText(ToQ(config.GetValueString("FloatDigital")));
  goodsSNRulerEdit->setText(ToQ(config.GetValueString("GoodsID.Rule")));
  docRulerEdit->setText(ToQ(config.GetValueString("DocumentID.Rule")));
  edtAutoBackupDays->setText(ToQ(config.GetValueString("AutoBackupDays")));
  // The backup group is shown only when g.m_DBType is 1.
  accessBackupSetupPanel->setVisible(g.m_DBType == 1);
}

void TfmResources::goodsSNRulerEditExit() {
  // The sample comes from TIDCreator applied to the rule as typed, so it reflects unsaved text.
  lblGoodsSNSample->setText(ResourceText("X00031") +
                            ToQ(QUOR::TIDCreator::GetSNSample(FromQ(goodsSNRulerEdit->text()))));
}

void TfmResources::docRulerEditExit() {
  lblDocSample->setText(ResourceText("X00032") +
                        ToQ(QUOR::TIDCreator::GetSNSample(FromQ(docRulerEdit->text()))));
}

bool TfmResources::SaveSettings() {
  // Without a current user, or without the setup right, nothing is stored and true still lets OK
  // close the window.
  if (!g.m_CurrentUser || !g.m_CurrentUser->Permit(QUOR::uaSystemSetup)) return true;
  if (!CheckAccess(this, QUOR::uaSystemSetup)) return false;
  // A number of days that the backup could not use is refused before anything is written.
  if (!BackupDaysValid(FromQ(edtAutoBackupDays->text()))) {
    ShowMessageText(this, ResourceText("Setup_BackupDaysInvalid"), ResourceText("App_SoftwareName"),
                    MB_ICONWARNING);
    SelectPage(pgSystem);
    FocusAndSelect(edtAutoBackupDays);
    return false;
  }
  // All the settings or none: a half-stored set would mix old and new rules.
  QUOR::DBTransaction transaction;
  QUOR::TableSysConfig config;
  // AdjustGoodsPriceMode is always written as "0", matching the in-memory value set after the
  // commit.
  const std::pair<const char*, QString> values[] = {
      {"FloatDigital", edtFloatDigtal->text()},      {"GoodsID.Rule", goodsSNRulerEdit->text()},
      {"DocumentID.Rule", docRulerEdit->text()},     {"AdjustGoodsPriceMode", "0"},
      {"AutoBackupDays", edtAutoBackupDays->text()},
  };
  // The && chain stops calling StoreValue after the first failure; an inactive transaction stores
  // nothing at all.
  bool stored = transaction.IsActive();
  for (const auto& [key, value] : values) stored = stored && config.StoreValue(key, FromQ(value));
  if (!stored || !transaction.Commit()) {
    ShowMessageById(this, 4, 1, MB_ICONERROR);
    return false;
  }
  // The value in memory changes only after a successful commit.
  g.m_DBConfig.AdjustPriceMode = 0;
  return true;
}

void TfmResources::okButtonClick() {
  // The window closes only when the settings were stored or did not need storing.
  if (SaveSettings()) accept();
}

void TfmResources::cancelButtonClick() { reject(); }

// Refresh reads every panel again and keeps the current page.
void TfmResources::refreshButtonClick() { LoadAll(); }

void ShowSetupPage(QWidget* owner, int page) {
  // The window is loaded fully before the requested page is shown; the dialog's result is not
  // used.
  TfmResources window(owner);
  window.LoadAll();
  window.SelectPage(page);
  window.exec();
}
