/*
 * Tests the TfmResources setup window with its five pages: users, system settings, suppliers,
 * clients and the dictionary. The fixture logs in admin by default, or clerk in the subclass, and
 * sets g.m_DBType to 1, restoring it when the test ends. Open loads every page, selects the
 * requested one and shows the window. The modal editors the window opens are driven by
 * vtest::WhenModal callbacks, each registered before the click that opens its editor. Results are
 * read from the tree columns, the recorded boxes, and settings read back through TableSysConfig.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "EditorTestSupport.h"
#include "TGlobal.h"
#include "TIDCreator.h"
#include "TableSysConfig.h"
#include "domain/TCompany.h"
#include "editors/Supply.h"
#include "editors/UUserItems.h"
#include "editors/systemSetup.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

class SystemSetupTest : public ::testing::Test {
 protected:
  // The default argument lets SystemSetupClerkTest reuse this fixture for another user. The
  // global's value is saved before it is overwritten.
  explicit SystemSetupTest(const std::string& user = "admin")
      : m_Db(vtest::EditorsFixture()), m_SavedDBType(g.m_DBType) {
    m_Db.LogIn(user);
    // The program works on its file database, as its start-up sets.
    g.m_DBType = 1;
  }
  // Restores the global so later tests see its value from before this fixture.
  ~SystemSetupTest() override { g.m_DBType = m_SavedDBType; }

  // Shows the window on the page, filled.
  void Open(int page) {
    // LoadAll fills every page before SelectPage chooses which panel is visible.
    m_Window.LoadAll();
    m_Window.SelectPage(page);
    vtest::ShowActive(m_Window);
  }

  // Reads only top-level rows; any child rows are ignored.
  static QStringList Column(const QTreeWidget* list, int column) {
    QStringList cells;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      cells << list->topLevelItem(i)->text(column);
    return cells;
  }

  static void SelectRow(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
  }

  // Reads the stored configuration table, so the check sees what was written, not what the window
  // shows.
  static std::string Setting(const char* key) { return QUOR::TableSysConfig().GetValueString(key); }

  vtest::WindowDatabase m_Db;
  unsigned char m_SavedDBType;
  MessageBoxRecorder m_Boxes;
  // Members are built in declaration order, so the window is constructed after m_Db and m_Boxes
  // and destroyed before them.
  TfmResources m_Window;
};

TEST_F(SystemSetupTest, PageNumbersOpenTheirPanels) {
  Open(1);
  EXPECT_EQ(m_Window.size(), QSize(723, 472));
  const std::vector<QWidget*> panels = {m_Window.userManagementPanel, m_Window.systemSetupPanel,
                                        m_Window.supplyPanel, m_Window.clientPanel,
                                        m_Window.dictManagementPanel};
  const struct {
    int page;
    int shown;
  } cases[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {1, 0}, {5, 4}, {0, 0}, {3, 2}, {6, 0}};
  for (const auto& c : cases) {
    m_Window.SelectPage(c.page);
    for (size_t i = 0; i < panels.size(); ++i)
      EXPECT_EQ(panels[i]->isVisible(), static_cast<int>(i) == c.shown) << c.page;
  }
  // A click on an item of the bar.
  QTreeWidgetItem* clients = m_Window.resTreeCategoryButton->topLevelItem(2)->child(1);
  EXPECT_EQ(clients->text(0), QString::fromUtf8("客户"));
  QTest::mouseClick(m_Window.resTreeCategoryButton->viewport(), Qt::LeftButton, {},
                    m_Window.resTreeCategoryButton->visualItemRect(clients).center());
  EXPECT_EQ(m_Window.CurrentPage(), TfmResources::pgClients);
  EXPECT_TRUE(m_Window.clientPanel->isVisible());
}

TEST_F(SystemSetupTest, UsersPage) {
  Open(1);
  EXPECT_EQ(Column(m_Window.usersListView, 1), (QStringList{"admin", "clerk"}));
  EXPECT_EQ(Column(m_Window.usersListView, 2)[1], QString::fromUtf8("张会计"));

  // admin cannot be removed, not even with a question.
  SelectRow(m_Window.usersListView, 0);
  // Row 0 is admin, and removing it shows no box at all.
  m_Window.removeUserButton->click();
  EXPECT_TRUE(m_Boxes.Shown().empty());

  // A user added here logs in.
  vtest::WhenModal<TfrmUserItems>([](TfrmUserItems& editor) {
    vtest::TypeInto(editor.edtUserName, "zhaoliu");
    vtest::TypeInto(editor.edtFullName, QString::fromUtf8("赵六"));
    vtest::TypeInto(editor.edtPassword, "pw");
    vtest::TypeInto(editor.edtPasswordCompare, "pw");
    editor.btnOK->click();
  });
  m_Window.addUserButton->click();
  EXPECT_EQ(Column(m_Window.usersListView, 1), (QStringList{"admin", "clerk", "zhaoliu"}));
  EXPECT_NE(QUOR::User::Login("zhaoliu", "pw"), nullptr);

  // Removing asks with the user's full name.
  SelectRow(m_Window.usersListView, 2);
  m_Boxes.Answer(IDYES);
  m_Window.removeUserButton->click();
  // Message 13 is the removal question. Its text carries the full name, not the login name.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{13});
  EXPECT_EQ(m_Boxes.Texts()[0], QString::fromUtf8("确定要删除用户“赵六”吗？删除后不能恢复。"));
  EXPECT_EQ(Column(m_Window.usersListView, 1), (QStringList{"admin", "clerk"}));
  EXPECT_EQ(QUOR::User::Login("zhaoliu", "pw"), nullptr);
}

TEST_F(SystemSetupTest, OnlyAdminEditsAdmin) {
  Open(1);
  SelectRow(m_Window.usersListView, 0);
  bool opened = false;
  vtest::WhenModal<TfrmUserItems>([&opened](TfrmUserItems& editor) {
    opened = true;
    // Cancel only proves that the editor opened; nothing is saved.
    editor.btnCancel->click();
  });
  m_Window.userPropertyButton->click();
  EXPECT_TRUE(opened) << "admin edits the own account";
  EXPECT_TRUE(m_Boxes.Shown().empty());

  // The same window is kept, but the login changes to clerk. Asking for admin's properties is now
  // refused with message 28.
  m_Db.LogIn("clerk");
  m_Window.userPropertyButton->click();
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{28});
}

TEST_F(SystemSetupTest, SuppliersAndClients) {
  Open(3);
  EXPECT_EQ(Column(m_Window.SupplyListView, 1),
            (QStringList{QString::fromUtf8("华东电子有限公司"), QString::fromUtf8("北方文具厂")}));
  // Column 6 holds the code and column 8 the mailing address.
  EXPECT_EQ(m_Window.SupplyListView->topLevelItem(0)->text(6), "HDDZ");
  EXPECT_EQ(m_Window.SupplyListView->topLevelItem(0)->text(8),
            QString::fromUtf8("上海市浦东新区张江路 88 号"));
  EXPECT_EQ(Column(m_Window.ClientListView, 1), QStringList{QString::fromUtf8("星辰商贸")});

  // Keep-adding two suppliers: both are listed, the one stored last selected.
  vtest::WhenModal<TFmSupply>([](TFmSupply& editor) {
    EXPECT_TRUE(editor.rbtnSupply->isChecked());
    editor.cbxStillAdd->setChecked(true);
    for (const char* name : {"甲公司", "乙公司"}) {
      vtest::TypeInto(editor.edtName, QString::fromUtf8(name));
      editor.btnSave->click();
    }
    editor.btnCancle->click();
  });
  m_Window.SupplyAddButton->click();
  // Two stored suppliers plus the two added make 4 rows.
  EXPECT_EQ(m_Window.SupplyListView->topLevelItemCount(), 4);

  // An edit that makes a supplier a client moves it to the client page.
  SelectRow(m_Window.SupplyListView, 1);
  vtest::WhenModal<TFmSupply>([](TFmSupply& editor) {
    // Saving the supplier as a client takes it off the supplier list (4 to 3) and adds it to the
    // client list (1 to 2).
    editor.rbtnClient->setChecked(true);
    vtest::TypeInto(editor.edtLinkman, QString::fromUtf8("孙"));
    editor.btnSave->click();
  });
  m_Window.SupplyPropertyButton->click();
  EXPECT_EQ(m_Window.SupplyListView->topLevelItemCount(), 3);
  EXPECT_EQ(m_Window.ClientListView->topLevelItemCount(), 2);

  // Removing asks with the name; No keeps it, Yes removes it.
  SelectRow(m_Window.SupplyListView, 0);
  // No answer is queued, so the question gets No and the row stays, as the count of 3 confirms.
  m_Window.SupplyRemoveButton->click();
  EXPECT_EQ(m_Boxes.Texts().back(), QString::fromUtf8("确定要删除供应商“华东电子有限公司”吗？"));
  EXPECT_EQ(m_Window.SupplyListView->topLevelItemCount(), 3);
  m_Boxes.Answer(IDYES);
  m_Window.SupplyRemoveButton->click();
  EXPECT_EQ(m_Window.SupplyListView->topLevelItemCount(), 2);
  EXPECT_EQ(TCompany::FindCompany("华东电子有限公司", 0), -1);
  EXPECT_EQ(m_Window.SupplyListView->currentItem(), nullptr) << "no row before the first";
}

TEST_F(SystemSetupTest, DictionaryPage) {
  Open(5);
  QStringList categories;
  for (int i = 0; i < m_Window.dictCategoryListBox->count(); ++i)
    categories << m_Window.dictCategoryListBox->item(i)->text();
  EXPECT_EQ(categories, (QStringList{QString::fromUtf8("计量单位"), QString::fromUtf8("入库类型"),
                                     QString::fromUtf8("出库类型")}));
  m_Window.dictCategoryListBox->setCurrentRow(0);
  // The first category holds 6 entries.
  EXPECT_EQ(Column(m_Window.dictDetailListview, 2).size(), 6);
  const QUOR::Dict first(5);
  const QUOR::Dict second(6);

  // The first entry does not move up.
  SelectRow(m_Window.dictDetailListview, 0);
  // Up on row 0 leaves the order unchanged.
  m_Window.sbtnUpItem->click();
  EXPECT_EQ(Column(m_Window.dictDetailListview, 2)[0], QString::fromUtf8("个"));

  SelectRow(m_Window.dictDetailListview, 1);
  m_Window.sbtnUpItem->click();
  // The two entries swap places, their displayed values are renumbered 1 and 2, and the selection
  // follows the moved entry to row 0.
  EXPECT_EQ(Column(m_Window.dictDetailListview, 1).mid(0, 2), (QStringList{"1", "2"}));
  EXPECT_EQ(Column(m_Window.dictDetailListview, 2).mid(0, 2),
            (QStringList{QString::fromUtf8("件"), QString::fromUtf8("个")}));
  EXPECT_EQ(m_Window.dictDetailListview->currentItem(),
            m_Window.dictDetailListview->topLevelItem(0));
  // Reading ids 6 and 5 from the database shows that the swap of value and order was stored.
  QUOR::Dict movedUp(6);
  QUOR::Dict movedDown(5);
  EXPECT_EQ(movedUp.GetValue(), 1);
  EXPECT_EQ(movedUp.GetOrder(), 1);
  EXPECT_EQ(movedDown.GetValue(), 2);
  EXPECT_EQ(movedDown.GetOrder(), 2);

  // And back down: the list read again shows the first order.
  m_Window.sbtnDownItem->click();
  // Reloading from the database shows that the move down was stored, not just displayed.
  m_Window.LoadDictEntries();
  EXPECT_EQ(Column(m_Window.dictDetailListview, 2).mid(0, 2),
            (QStringList{QString::fromUtf8("个"), QString::fromUtf8("件")}));
  // The last entry does not move down.
  SelectRow(m_Window.dictDetailListview, 5);
  m_Window.sbtnDownItem->click();
  EXPECT_EQ(Column(m_Window.dictDetailListview, 2)[5], QString::fromUtf8("米"));

  // Removing an entry.
  SelectRow(m_Window.dictDetailListview, 5);
  m_Boxes.Answer(IDYES);
  m_Window.sbtnDelDict->click();
  // Message 26 is the removal question. With Yes, the list drops to 5 entries.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{26});
  EXPECT_EQ(Column(m_Window.dictDetailListview, 2).size(), 5);
  EXPECT_EQ(QUOR::Dict::GetID("米"), -1) << "the cache forgot the removed word";
}

TEST_F(SystemSetupTest, SystemSettingsAreStoredAsTyped) {
  Open(2);
  EXPECT_EQ(m_Window.edtFloatDigtal->text(), "2");
  EXPECT_EQ(m_Window.goodsSNRulerEdit->text(), QString::fromUtf8("SN+顺序号:8"));
  EXPECT_EQ(m_Window.edtAutoBackupDays->text(), "10");
  EXPECT_TRUE(m_Window.accessBackupSetupPanel->isVisible());

  // Moving focus out of the rule box refreshes the sample label.
  m_Window.goodsSNRulerEdit->setFocus();
  m_Window.docRulerEdit->setFocus();
  EXPECT_EQ(m_Window.lblGoodsSNSample->text(),
            QString::fromUtf8("编号示例：") + ToQ(QUOR::TIDCreator::GetSNSample("SN+顺序号:8")));
  EXPECT_EQ(m_Window.lblGoodsSNSample->text(), QString::fromUtf8("编号示例：SN00000088"));

  vtest::TypeInto(m_Window.edtFloatDigtal, "3");
  vtest::TypeInto(m_Window.goodsSNRulerEdit, QString::fromUtf8("O'B+顺序号:4"));
  vtest::TypeInto(m_Window.edtAutoBackupDays, "7");
  m_Window.okButton->click();
  EXPECT_FALSE(m_Window.isVisible());
  EXPECT_EQ(m_Window.result(), QDialog::Accepted);
  EXPECT_EQ(Setting("FloatDigital"), "3");
  EXPECT_EQ(Setting("GoodsID.Rule"), "O'B+顺序号:4");
  EXPECT_EQ(Setting("AutoBackupDays"), "7");
  // A setting that was not typed in also reads "0" after OK.
  EXPECT_EQ(Setting("AdjustGoodsPriceMode"), "0");
}

TEST_F(SystemSetupTest, BackupDaysMustBeAWholeNumberOfAtLeastOne) {
  Open(2);
  // A decimal, zero, a non-number and an empty text must each be refused.
  for (const char* days : {"2.5", "0", "abc", ""}) {
    SCOPED_TRACE(days);
    m_Boxes.Clear();
    // FloatDigital is changed each round so the test can show that nothing at all is written while
    // the days value is refused.
    vtest::TypeInto(m_Window.edtFloatDigtal, "4");
    vtest::TypeInto(m_Window.edtAutoBackupDays, days);
    m_Window.okButton->click();
    EXPECT_EQ(m_Boxes.Texts(),
              std::vector<QString>{QString::fromUtf8("自动备份的保留天数必须是不小于 1 的整数。")});
    EXPECT_TRUE(m_Window.isVisible());
    EXPECT_TRUE(m_Window.edtAutoBackupDays->hasFocus());
    EXPECT_EQ(Setting("FloatDigital"), "2") << "nothing is written";
    EXPECT_EQ(Setting("AutoBackupDays"), "10");
  }
}

TEST_F(SystemSetupTest, AFailedSaveStoresNothingAndKeepsTheWindowOpen) {
  Open(2);
  // The trigger aborts only the AutoBackupDays update. FloatDigital reading "2" afterwards shows
  // that the earlier writes were rolled back with it.
  vtest::RunSql(
      m_Db.Database(),
      "CREATE TRIGGER fail_days BEFORE UPDATE ON T_SysConfig "
      "WHEN NEW.T_KeyName = 'AutoBackupDays' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;");
  vtest::TypeInto(m_Window.edtFloatDigtal, "4");
  vtest::TypeInto(m_Window.edtAutoBackupDays, "5");
  m_Window.okButton->click();
  // Message 4 reports the failure, and the window stays open.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{4});
  EXPECT_TRUE(m_Window.isVisible());
  EXPECT_EQ(Setting("FloatDigital"), "2") << "the settings written before the failure are undone";
  // Cancel still closes the window after a failed save.
  m_Window.cancelButton->click();
  EXPECT_FALSE(m_Window.isVisible());
}

// The same fixture, logged in as clerk.
class SystemSetupClerkTest : public SystemSetupTest {
 protected:
  SystemSetupClerkTest() : SystemSetupTest("clerk") {}
};

TEST_F(SystemSetupClerkTest, WithoutTheSystemSetupRightOkStoresNothing) {
  Open(2);
  vtest::TypeInto(m_Window.edtFloatDigtal, "5");
  // "x" would fail the days check, yet OK closes the window without a box and writes nothing.
  vtest::TypeInto(m_Window.edtAutoBackupDays, "x");
  m_Window.okButton->click();
  EXPECT_FALSE(m_Window.isVisible());
  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_EQ(Setting("FloatDigital"), "2");
  EXPECT_EQ(Setting("AutoBackupDays"), "10");
}

}  // namespace
