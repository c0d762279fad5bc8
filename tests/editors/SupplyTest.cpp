/*
 * Exercises the TFmSupply company editor against the fixture database. Each test builds an editor
 * and calls NewRecord or OpenRecord before showing it. The tests cover creating, opening,
 * keep-adding, the save question on closing, and failed saves. Outcomes are read from the dialog
 * result, the Modified flag, the recorded message boxes, and TCompany queries on the stored table.
 * LiveCompanies gives a count to compare before and after a visit.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "EditorTestSupport.h"
#include "domain/TCompany.h"
#include "editors/Supply.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

class SupplyTest : public ::testing::Test {
 protected:
  SupplyTest() : m_Db(vtest::EditorsFixture()) { m_Db.LogIn(); }

  // The count is taken from the size of the returned list, not from the count out-parameter.
  static int LiveCompanies() {
    std::vector<TCOMPANY_ITEM> list;
    int count = 0;
    TCompany::GetCompanyArray(list, count, -1);
    return static_cast<int>(list.size());
  }

  vtest::WindowDatabase m_Db;
  MessageBoxRecorder m_Boxes;
};

TEST_F(SupplyTest, NewClientIsStoredAndFoundByTheCompanySearch) {
  TFmSupply editor;
  editor.NewRecord();
  // The type set here is what the stored item carries as CustomerType "1".
  editor.SetCompanyType(1);
  vtest::ShowActive(editor);
  EXPECT_EQ(editor.size(), QSize(458, 546));
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("新建往来单位"));
  vtest::TypeInto(editor.edtName, QString::fromUtf8("南方贸易"));
  // Typing into the telephone box moves focus off the name box, and that is what fills the code
  // checked next.
  vtest::TypeInto(editor.edtTelPhone, "020-1234");
  EXPECT_EQ(editor.edtCode->text(), "NFMY") << "leaving the name box fills the mnemonic code";
  editor.btnSave->click();

  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_FALSE(editor.isVisible());
  const TCOMPANY_ITEM item = editor.GetCompanyItem();
  EXPECT_GT(item.id, 0);
  EXPECT_EQ(item.CustomerType, "1");
  std::vector<TCOMPANY_ITEM> found;
  int count = 0;
  // A search on part of the name must find exactly this one row, with the same id and the typed
  // telephone number.
  ASSERT_TRUE(TCompany::Search(found, count, 1, "-1", "南方"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, item.id);
  EXPECT_EQ(found[0].TelPhone, "020-1234");
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(SupplyTest, OpensAStoredCompany) {
  TFmSupply editor;
  editor.OpenRecord(1);
  vtest::ShowActive(editor);
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("华东电子有限公司"));
  EXPECT_EQ(editor.edtCode->text(), "HDDZ");
  EXPECT_TRUE(editor.rbtnSupply->isChecked());
  EXPECT_EQ(editor.edtOpenAccountBank->text(), QString::fromUtf8("工商银行张江支行"));
  EXPECT_EQ(editor.edtMailingAddress->text(), QString::fromUtf8("上海市浦东新区张江路 88 号"));
  EXPECT_FALSE(editor.Modified());

  // Passing through the name box replaces the code without counting as an edit.
  editor.edtName->setFocus();
  editor.edtEmail->setFocus();
  // The code is computed from the whole stored name, so it differs from the stored "HDDZ", yet
  // Modified stays false.
  EXPECT_EQ(editor.edtCode->text(), "HDDZYXGS");
  EXPECT_FALSE(editor.Modified());
  vtest::TypeInto(editor.edtName, QString::fromUtf8("东方"));
  EXPECT_TRUE(editor.Modified());

  TFmSupply other;
  other.OpenRecord(5);
  EXPECT_TRUE(other.rbtnClient->isChecked()) << "a kind other than 0 opens as client";
  EXPECT_FALSE(other.rbtnSupply->isChecked());
}

TEST_F(SupplyTest, KeepAddingThenCancelReturnsAcceptedWithEveryCompanyStored) {
  const int before = LiveCompanies();
  TFmSupply editor;
  editor.NewRecord();
  vtest::ShowActive(editor);
  editor.cbxStillAdd->setChecked(true);
  for (const char* name : {"甲公司", "乙公司"}) {
    vtest::TypeInto(editor.edtName, QString::fromUtf8(name));
    editor.btnSave->click();
    EXPECT_TRUE(editor.isVisible());
    // With cbxStillAdd checked, each save stores the record, empties the form and clears Modified,
    // so the next name starts a fresh record.
    EXPECT_TRUE(editor.edtName->text().isEmpty());
    EXPECT_FALSE(editor.Modified());
  }
  editor.btnCancle->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.result(), QDialog::Accepted) << "companies were stored during the visit";
  EXPECT_EQ(LiveCompanies(), before + 2);
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(SupplyTest, EveryWayOfClosingAsksAboutUnsavedTyping) {
  // Three ways of closing the window. Each one is run through the same Cancel, Yes and No sequence
  // below.
  const struct {
    const char* how;
    std::function<void(TFmSupply&)> close;
  } closers[] = {
      {"cancel button", [](TFmSupply& e) { e.btnCancle->click(); }},
      {"escape", [](TFmSupply& e) { QTest::keyClick(&e, Qt::Key_Escape); }},
      {"close box", [](TFmSupply& e) { e.close(); }},
  };
  for (const auto& closer : closers) {
    SCOPED_TRACE(closer.how);
    const int before = LiveCompanies();
    TFmSupply editor;
    editor.NewRecord();
    vtest::ShowActive(editor);
    vtest::TypeInto(editor.edtName, QString::fromUtf8("丙公司"));

    // The recorder is cleared so that Shown holds only the question raised by this close.
    m_Boxes.Clear();
    // Answers are queued before the close that asks. Cancel keeps both the window and the typed
    // text.
    m_Boxes.Answer(IDCANCEL);
    closer.close(editor);
    EXPECT_TRUE(editor.isVisible()) << "Cancel keeps the window";
    EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{3});
    EXPECT_EQ(m_Boxes.Texts()[0], QString::fromUtf8("“新建往来单位”的内容已修改，是否保存？"));

    // The same editor is still open and still modified, so this close asks again; Yes saves and
    // then closes.
    m_Boxes.Answer(IDYES);
    closer.close(editor);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted) << "Yes stored the company";
    EXPECT_EQ(LiveCompanies(), before + 1);

    // A second editor is needed because the first one is closed by now.
    TFmSupply dropped;
    dropped.NewRecord();
    vtest::ShowActive(dropped);
    vtest::TypeInto(dropped.edtName, QString::fromUtf8("丁公司"));
    m_Boxes.Answer(IDNO);
    closer.close(dropped);
    EXPECT_FALSE(dropped.isVisible());
    EXPECT_EQ(dropped.result(), QDialog::Rejected);
    EXPECT_EQ(LiveCompanies(), before + 1) << "No stores nothing";
  }
}

TEST_F(SupplyTest, AnUnchangedWindowClosesWithoutAQuestion) {
  TFmSupply editor;
  editor.OpenRecord(2);
  vtest::ShowActive(editor);
  // An opened record with no edits closes on Escape as Rejected, with no box shown.
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(SupplyTest, EmptyNameAndFailedSaveKeepTheWindowOpen) {
  TFmSupply editor;
  editor.NewRecord();
  vtest::ShowActive(editor);
  vtest::TypeInto(editor.edtLinkman, QString::fromUtf8("赵"));
  editor.btnSave->click();
  // Message 31 refuses an empty name, and focus goes back to the name box.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{31});
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(editor.edtName->hasFocus());

  // Makes every INSERT into T_Company fail, so the next save reaches the database and fails there.
  vtest::RunSql(m_Db.Database(), vtest::FailingWrites("T_Company", "INSERT"));
  m_Boxes.Clear();
  vtest::TypeInto(editor.edtName, QString::fromUtf8("戊公司"));
  editor.btnSave->click();
  // Message 32 reports the failed save. Modified stays true, so a later close would still ask.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{32});
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(editor.Modified());
}

}  // namespace
