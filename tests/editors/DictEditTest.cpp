/*
 * Tests the dictionary entry editor on the goods-unit category, which has six entries in the
 * fixture. SetCategory picks the category, and NewRecord or OpenRecord prepares a new or stored
 * entry before the dialog is shown. Message boxes go to a recorder, which logs their ids and
 * answers them, so tests can check which box appeared and can choose Yes. Results are checked
 * through the stored dictionary and its cached lookups.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "EditorTestSupport.h"
#include "editors/DictEdit.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"

namespace {

class DictEditTest : public ::testing::Test {
 protected:
  DictEditTest() { m_Db.LogIn(); }

  // The count output of GetItemList is not used; the vector's size is checked instead.
  static std::vector<QUOR::Dict> Units() {
    std::vector<QUOR::Dict> units;
    int count = 0;
    QUOR::Dict::GetItemList(QUOR::DICT_GOODS_UNIT, units, count);
    return units;
  }

  vtest::WindowDatabase m_Db;
  MessageBoxRecorder m_Boxes;
};

TEST_F(DictEditTest, NewEntriesTakeTheNextNumberAndOrder) {
  // The largest number of the units is 6; an entry stored out of order has the largest
  // order, 12.
  vtest::RunSql(m_Db.Database(),
                "UPDATE T_Dict SET T_Order = 12 WHERE Category = 1 AND T_Value = 3");
  TFmDict editor;
  editor.SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
  editor.NewRecord();
  vtest::ShowActive(editor);
  EXPECT_EQ(editor.size(), QSize(455, 280));
  EXPECT_EQ(editor.lbCategoryTypes->text(), QString::fromUtf8("计量单位"));
  EXPECT_EQ(editor.edtValue->text(), "7");
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("新建词典条目"));

  // With this box ticked, a save clears the form for another entry rather than closing the dialog.
  editor.cbxStillAdd->setChecked(true);
  vtest::TypeInto(editor.edtWord, QString::fromUtf8("包"));
  editor.btnSave->click();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.edtValue->text(), "8") << "the next entry is proposed at once";
  vtest::TypeInto(editor.edtWord, QString::fromUtf8("盒"));
  vtest::TypeInto(editor.edtNote, QString::fromUtf8("小包装"));
  editor.btnSave->click();
  editor.close();
  // The dialog counts as accepted once any entry was saved, even though it was closed by hand.
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_TRUE(m_Boxes.Shown().empty());

  std::vector<QUOR::Dict> units = Units();
  ASSERT_EQ(units.size(), 8u);
  EXPECT_EQ(units[6].GetWord(), "包");
  EXPECT_EQ(units[6].GetValue(), 7);
  EXPECT_EQ(units[6].GetOrder(), 13);
  EXPECT_EQ(units[7].GetWord(), "盒");
  EXPECT_EQ(units[7].GetValue(), 8);
  EXPECT_EQ(units[7].GetOrder(), 14);
  EXPECT_EQ(units[7].GetNote(), "小包装");
  // A lookup by word only finds the new entry if the editor reloaded the cache after saving.
  EXPECT_EQ(QUOR::Dict::GetID("盒"), units[7].GetId()) << "the dictionary cache was reloaded";
}

TEST_F(DictEditTest, EditsAStoredEntry) {
  // Index 2 is the entry with value 3, named 箱, as the title check shows.
  QUOR::Dict box = Units()[2];
  TFmDict editor;
  editor.SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
  editor.OpenRecord(box.GetId());
  vtest::ShowActive(editor);
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("修改词典条目 - 计量单位 - 箱"));
  EXPECT_EQ(editor.edtValue->text(), "3");
  vtest::TypeInto(editor.edtWord, QString::fromUtf8("纸箱"));
  editor.btnSave->click();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(QUOR::Dict(box.GetId()).GetWord(), "纸箱");
  EXPECT_EQ(editor.GetEntry().GetWord(), "纸箱");
  // The new word shows up through three routes: a fresh read of the row, the editor's own copy and
  // the cached lookup.
  EXPECT_EQ(QUOR::Dict::GetWord(box.GetId()), "纸箱");
}

TEST_F(DictEditTest, ANumberThatIsNoWholeNumberIsRefused) {
  // Empty text, a decimal point, letters and a decimal comma are each refused as the value.
  for (const char* text : {"", "1.5", "abc", "1,5"}) {
    SCOPED_TRACE(text);
    m_Boxes.Clear();
    TFmDict editor;
    editor.SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
    editor.NewRecord();
    vtest::ShowActive(editor);
    vtest::TypeInto(editor.edtWord, QString::fromUtf8("卷"));
    vtest::TypeInto(editor.edtValue, text);
    editor.btnSave->click();
    // The same message id 11 is shown each time, focus goes back to the value box, and the unit
    // count stays at six.
    EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{11});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.edtValue->hasFocus());
    EXPECT_EQ(Units().size(), 6u);
  }
}

TEST_F(DictEditTest, CancelWithoutAndWithTyping) {
  TFmDict editor;
  editor.SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
  editor.NewRecord();
  vtest::ShowActive(editor);
  // An untouched new entry closes without asking.
  editor.btnCancle->click();
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_TRUE(m_Boxes.Shown().empty());

  TFmDict typed;
  typed.SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
  typed.NewRecord();
  vtest::ShowActive(typed);
  vtest::TypeInto(typed.edtWord, QString::fromUtf8("卷"));
  // The answer is queued before the click, since the question is asked inside the click handler.
  m_Boxes.Answer(IDYES);
  typed.btnCancle->click();
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{3});
  EXPECT_EQ(typed.result(), QDialog::Accepted) << "Yes stored the entry";
  EXPECT_EQ(Units().size(), 7u);
}

TEST_F(DictEditTest, AFailedSaveIsReported) {
  // The fixture is set up so that inserts into T_Dict fail, which makes the save fail.
  vtest::RunSql(m_Db.Database(), vtest::FailingWrites("T_Dict", "INSERT"));
  TFmDict editor;
  editor.SetCategory("计量单位", QUOR::DICT_GOODS_UNIT);
  editor.NewRecord();
  vtest::ShowActive(editor);
  vtest::TypeInto(editor.edtWord, QString::fromUtf8("卷"));
  editor.btnSave->click();
  // The failure is reported with message 21, and the dialog stays open so the input is not lost.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{21});
  EXPECT_TRUE(editor.isVisible());
}

}  // namespace
