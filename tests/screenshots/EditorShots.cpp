// Pictures of the editors, the pickers and the settings window.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "Screenshots.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "User.h"
#include "editors/CategorySelect.h"
#include "editors/DictEdit.h"
#include "editors/GoodsInfo.h"
#include "editors/PasswordChange.h"
#include "editors/Supply.h"
#include "editors/UUserItems.h"
#include "editors/companySelect.h"
#include "editors/systemSetup.h"

namespace {

// One fixture feeds every picture in this file, so record numbers such as 1 and 7 and the category
// names below refer to its rows.
constexpr const char* kFixture = "tests/fixtures/editors.sql";

// The settings window filled from the database and turned to one page by index; the indexes used
// below pair page 1 with users, 3 with suppliers and 4 with clients.
std::unique_ptr<QWidget> SettingsOn(int page) {
  auto window = std::make_unique<TfmResources>();
  window->LoadAll();
  window->SelectPage(page);
  return window;
}

}  // namespace

VANTRY_SCREENSHOT_WITH_DATA(CompanyEditor, kFixture) {
  auto editor = std::make_unique<TFmSupply>();
  // Loads stored company 1 into the editor rather than showing an empty form.
  editor->OpenRecord(1);
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(CompanyEditorNew, kFixture) {
  auto editor = std::make_unique<TFmSupply>();
  // An empty company form of type 1, with the box for adding another one after saving ticked.
  editor->NewRecord();
  editor->SetCompanyType(1);
  editor->cbxStillAdd->setChecked(true);
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(DictionaryEditor, kFixture) {
  auto editor = std::make_unique<TFmDict>();
  editor->SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
  // Opens dictionary record 7 under the unit category set just before, then types a note over it.
  editor->OpenRecord(7);
  editor->edtNote->setText(QString::fromUtf8("每箱 24 个"));
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(UserEditor, kFixture) {
  auto editor = std::make_unique<TfrmUserItems>();
  std::vector<QUOR::User> users;
  int count = 0;
  QUOR::User::GetUserArray(users, count);
  // Shows the second user in the order GetUserArray fills the vector; at() throws
  // std::out_of_range if the fixture holds fewer than two users.
  editor->LoadUser(users.at(1));
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(UserEditorNew, kFixture) {
  auto editor = std::make_unique<TfrmUserItems>();
  editor->NewUser();
  editor->edtUserName->setText("lisi");
  editor->edtFullName->setText(QString::fromUtf8("李四"));
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(PasswordChange, kFixture) {
  auto dialog = std::make_unique<TfrmPasswordChange>();
  // Only the old password is filled, so the new-password boxes show empty.
  dialog->edtOldPassword->setText("old");
  return dialog;
}

VANTRY_SCREENSHOT_WITH_DATA(CompanyPicker, kFixture) {
  auto panel = std::make_unique<TfmCompanySelectPanel>();
  // An empty filter and -1 list every company, and the second row is then selected.
  panel->FilterCompanies("", -1);
  panel->vtCompanyList->setCurrentItem(panel->vtCompanyList->topLevelItem(1));
  return panel;
}

VANTRY_SCREENSHOT_WITH_DATA(CategoryPicker, kFixture) {
  auto picker = std::make_unique<TfrmCategorySelect>();
  picker->LoadCategories();
  picker->vtCategoryTree->expandAll();
  // Each name must match a node in the tree, since front() is taken from the list of matches.
  for (const char* name : {"数据线", "文具"})
    picker->vtCategoryTree
        ->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive)
        .front()
        ->setCheckState(0, Qt::Checked);
  return picker;
}

VANTRY_SCREENSHOT_WITH_DATA(GoodsEditor, kFixture) {
  // The database's configuration values are loaded before the editor opens goods 1.
  QUOR::TableSysConfig::InitDbConfigValue();
  auto editor = std::make_unique<TfmGoodsInfo>();
  editor->EditGoods(1, -1);
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(GoodsEditorNew, kFixture) {
  auto editor = std::make_unique<TfmGoodsInfo>();
  editor->NewGoods(2);
  return editor;
}

VANTRY_SCREENSHOT_WITH_DATA(SettingsUsers, kFixture) { return SettingsOn(1); }

VANTRY_SCREENSHOT_WITH_DATA(SettingsSystem, kFixture) {
  // The program works on its file database, as its start-up sets: the backup box shows.
  g.m_DBType = 1;
  auto window = std::make_unique<TfmResources>();
  window->LoadAll();
  window->SelectPage(2);
  // The samples show once the rule boxes have been left.
  for (QLineEdit* box : {window->goodsSNRulerEdit, window->docRulerEdit}) {
    // The event goes straight to each box without moving the real focus.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &left);
  }
  return window;
}

VANTRY_SCREENSHOT_WITH_DATA(SettingsSuppliers, kFixture) { return SettingsOn(3); }

VANTRY_SCREENSHOT_WITH_DATA(SettingsClients, kFixture) { return SettingsOn(4); }

VANTRY_SCREENSHOT_WITH_DATA(SettingsDictionary, kFixture) {
  auto window = std::make_unique<TfmResources>();
  window->LoadAll();
  window->SelectPage(5);
  // Selects the first dictionary category so the page's list shows its entries.
  window->dictCategoryListBox->setCurrentRow(0);
  return window;
}
