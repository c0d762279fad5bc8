/*
 * Exercises the company picker panel on the editors fixture, with message boxes recorded instead
 * of shown. FilterCompanies takes a search text and a kind (0, 1, or −1 for every kind), refills
 * the list and mirrors the text into the panel's keyword box. The tests cover filtering and the
 * selected company when nothing is listed. They cover steering the list with Up and Down from an
 * owner's line edit given to WatchKeysOf, hover selection, and the selected signal on click. They
 * also cover the closeRequested signal and adding a company through the modal supplier editor.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include "EditorTestSupport.h"
#include "editors/Supply.h"
#include "editors/companySelect.h"
#include "gui/MessageBoxRecorder.h"

namespace {

class CompanySelectTest : public ::testing::Test {
 protected:
  CompanySelectTest() : m_Db(vtest::EditorsFixture()) { m_Db.LogIn(); }

  // Column 1 of each row holds the company name; column 0 holds the code and column 2 the contact.
  static QStringList Names(const TfmCompanySelectPanel& panel) {
    QStringList names;
    for (int i = 0; i < panel.vtCompanyList->topLevelItemCount(); ++i)
      names << panel.vtCompanyList->topLevelItem(i)->text(1);
    return names;
  }

  // Row centres are in viewport coordinates, which is where QTest must send mouse events for the
  // list.
  static QPoint RowCentre(const TfmCompanySelectPanel& panel, int row) {
    return panel.vtCompanyList->visualItemRect(panel.vtCompanyList->topLevelItem(row)).center();
  }

  vtest::WindowDatabase m_Db;
  MessageBoxRecorder m_Boxes;
};

TEST_F(CompanySelectTest, FiltersByKindAndText) {
  TfmCompanySelectPanel panel;
  EXPECT_EQ(panel.size(), QSize(388, 222));
  const struct {
    const char* text;
    int type;
    int count;
  } cases[] = {{"", 0, 2},      {"", 1, 1},     {"", -1, 4},
               {"BFWJ", -1, 1}, {"电子", 0, 1}, {"电子", 1, 0}};
  for (const auto& c : cases) {
    panel.FilterCompanies(c.text, c.type);
    EXPECT_EQ(panel.vtCompanyList->topLevelItemCount(), c.count) << c.text << " " << c.type;
    EXPECT_EQ(panel.nameEditor->text(), QString::fromUtf8(c.text));
  }
  panel.FilterCompanies("", 0);
  EXPECT_EQ(Names(panel),
            (QStringList{QString::fromUtf8("华东电子有限公司"), QString::fromUtf8("北方文具厂")}));
  EXPECT_EQ(panel.vtCompanyList->topLevelItem(0)->text(0), "HDDZ");
  EXPECT_EQ(panel.vtCompanyList->topLevelItem(0)->text(2), QString::fromUtf8("王明"));
}

TEST_F(CompanySelectTest, NothingFocusedIsUnknown) {
  TfmCompanySelectPanel panel;
  // A filter that lists nothing leaves nothing focused.
  panel.FilterCompanies("没有这家公司", -1);
  ASSERT_EQ(panel.vtCompanyList->topLevelItemCount(), 0);
  // With no row current, the panel returns a placeholder company: id −1, name "Unknown", empty
  // code and reserved 0.
  const TCOMPANY_ITEM none = panel.GetSelectedCompany();
  EXPECT_EQ(none.id, -1);
  EXPECT_EQ(none.T_Name, "Unknown");
  EXPECT_TRUE(none.T_Code.empty());
  EXPECT_EQ(none.reserved, 0);
}

TEST_F(CompanySelectTest, UpAndDownFromTheOwnersBoxAndTypingIntoTheKeywordBox) {
  QWidget owner;
  owner.resize(420, 300);
  auto* companyBox = new QLineEdit(&owner);
  auto* panel = new TfmCompanySelectPanel(&owner);
  panel->move(0, 30);
  // The panel listens for keys typed into the owner's box, so the user can type in one widget and
  // steer the list in another.
  panel->WatchKeysOf(companyBox);
  panel->FilterCompanies("", 0);
  vtest::ShowActive(owner);
  companyBox->setFocus();

  // The first company listed is highlighted at once.
  EXPECT_EQ(panel->GetSelectedCompany().T_Name, "华东电子有限公司");
  QTest::keyClick(companyBox, Qt::Key_Down);
  EXPECT_EQ(panel->GetSelectedCompany().T_Name, "北方文具厂");
  QTest::keyClick(companyBox, Qt::Key_Down);
  // Down on the last row leaves the selection where it is, and does not wrap to the first.
  EXPECT_EQ(panel->GetSelectedCompany().T_Name, "北方文具厂") << "the last stays";
  QTest::keyClick(companyBox, Qt::Key_Up);
  EXPECT_EQ(panel->GetSelectedCompany().id, 1);
  EXPECT_TRUE(companyBox->hasFocus()) << "the keys move the list, not the focus";

  // The panel's own keyword box filters with the kind the owner gave.
  vtest::TypeInto(panel->nameEditor, QString::fromUtf8("文具"));
  EXPECT_EQ(Names(*panel), QStringList{QString::fromUtf8("北方文具厂")});
  QTest::keyClick(panel->nameEditor, Qt::Key_Down);
  EXPECT_EQ(panel->GetSelectedCompany().id, 2);
}

TEST_F(CompanySelectTest, HoverSelectsAndAClickSignalsTheOwnerWhoMayDropThePanel) {
  QWidget owner;
  owner.resize(420, 300);
  QPointer<TfmCompanySelectPanel> panel = new TfmCompanySelectPanel(&owner);
  panel->FilterCompanies("", -1);
  vtest::ShowActive(owner);

  QWidget* rows = panel->vtCompanyList->viewport();
  // Row 2 exists only because kind −1 lists every company; hovering alone makes it the selection,
  // without any click.
  QTest::mouseMove(rows, RowCentre(*panel, 2));
  EXPECT_EQ(panel->GetSelectedCompany().T_Name, "星辰商贸");

  int picked = 0;
  // The receiver reads the selection inside the signal and then schedules the panel's deletion, as
  // an owner that drops the panel on pick would do.
  QObject::connect(panel.data(), &TfmCompanySelectPanel::selected, &owner, [&] {
    picked = panel->GetSelectedCompany().id;
    panel->deleteLater();
  });
  QTest::mouseClick(rows, Qt::LeftButton, {}, RowCentre(*panel, 2));
  EXPECT_EQ(picked, 3);
  // Deferred deletes are only run from an event loop, so they are flushed by hand to show that the
  // panel really goes away.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.isNull());
}

TEST_F(CompanySelectTest, CloseButtonAndAddingACompany) {
  TfmCompanySelectPanel panel;
  panel.FilterCompanies("", 1);
  vtest::ShowActive(panel);
  QSignalSpy closing(&panel, &TfmCompanySelectPanel::closeRequested);
  // The close button only emits closeRequested; what to do with the panel is left to whoever
  // listens.
  panel.tbClosePanel->click();
  EXPECT_EQ(closing.count(), 1);

  // The handler is registered before the click, because the supplier editor runs modally and would
  // otherwise block the test.
  vtest::WhenModal<TFmSupply>([](TFmSupply& editor) {
    EXPECT_TRUE(editor.rbtnClient->isChecked()) << "the new company is of the panel's kind";
    vtest::TypeInto(editor.edtName, QString::fromUtf8("新客户"));
    editor.btnSave->click();
  });
  panel.btnAddCompany->click();
  // After the save, the list is refilled with kind 1 and shows the new client next to the existing
  // one.
  EXPECT_EQ(Names(panel),
            (QStringList{QString::fromUtf8("星辰商贸"), QString::fromUtf8("新客户")}));
}

}  // namespace
