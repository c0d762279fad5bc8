/*
 * Tests the goods editor window: creating, validating and editing goods, and its life as a window
 * kept for the whole program run. The fixture logs in on the editors database and loads the stored
 * configuration values, and message boxes are recorded and answered in place of the user. NewGoods
 * or EditGoods prepares the form before it is shown. Saving is checked through TGoods queries
 * rather than through the form, and refused input through the recorded message ids and an
 * unchanged goods count. The last test starts the whole program, logs in through the login dialog,
 * and watches the editor that start-up creates.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "EditorTestSupport.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "domain/TGoods.h"
#include "editors/GoodsInfo.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/FmLogin.h"
#include "shell/Vantry.h"
#include "shell/mainwindow/frmMain.h"

namespace {

class GoodsInfoTest : public ::testing::Test {
 protected:
  GoodsInfoTest() : m_Db(vtest::EditorsFixture()) {
    m_Db.LogIn();
    // The editor reads configuration values when it prepares a form, so they are loaded before any
    // editor is built.
    QUOR::TableSysConfig::InitDbConfigValue();
  }

  // Counts the goods returned for category −1; the fixture starts with 2.
  static int LiveGoods() {
    std::vector<viGoodsInfo> list;
    TGoods::GetGoodsList(-1, list);
    return static_cast<int>(list.size());
  }

  // A new goods with the boxes a user fills.
  void FillNew(TfmGoodsInfo& editor, int category, const QString& name) {
    editor.NewGoods(category);
    vtest::ShowActive(editor);
    vtest::TypeInto(editor.edtName, name);
    vtest::TypeInto(editor.edtPrice, "12.5");
    vtest::TypeInto(editor.edtStorage, "30");
  }

  vtest::WindowDatabase m_Db;
  MessageBoxRecorder m_Boxes;
};

TEST_F(GoodsInfoTest, ATopLevelWindowOfItsOwn) {
  TfmGoodsInfo editor;
  EXPECT_EQ(editor.size(), QSize(614, 375));
  EXPECT_TRUE(editor.isWindow());
  EXPECT_EQ(editor.parentWidget(), nullptr);
  EXPECT_TRUE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
  // With this attribute off, an open goods editor does not keep the application running; the
  // start-up test relies on this.
  EXPECT_FALSE(editor.testAttribute(Qt::WA_QuitOnClose));
  EXPECT_EQ(editor.windowTitle(),
            QString::fromUtf8("新建货品资料 - Vantry 库存管理 - Vantry 开发组"));
}

TEST_F(GoodsInfoTest, ANewGoodsIsStoredWithItsOpeningStock) {
  TfmGoodsInfo editor;
  QSignalSpy saved(&editor, &TfmGoodsInfo::GoodsSaved);
  FillNew(editor, 4, QString::fromUtf8("铅笔"));
  EXPECT_EQ(editor.edtSN->text(), "SN00000001");
  EXPECT_EQ(editor.cbCategory->currentData().toInt(), 4);
  // The category box offers 4 entries, and NewGoods(4) preselects the one whose data is 4.
  EXPECT_EQ(editor.cbCategory->count(), 4);
  EXPECT_EQ(editor.cbUnits->currentText(), QString::fromUtf8("个"));
  EXPECT_EQ(editor.edtAssitCode->text(), "QB") << "filled on leaving the name box";
  // Index 1 of the unit box is 件, which is what gets stored.
  editor.cbUnits->setCurrentIndex(1);
  editor.tbSaveAndExit->click();

  EXPECT_TRUE(m_Boxes.Shown().empty());
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(saved.count(), 1);
  std::vector<viGoodsInfo> found;
  ASSERT_TRUE(TGoods::QuickSearch("铅笔", found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].T_Code, "SN00000001");
  EXPECT_EQ(found[0].GoodsUnit, "件");
  EXPECT_DOUBLE_EQ(found[0].GoodsPrice, 12.5);
  EXPECT_DOUBLE_EQ(found[0].Storage, 30);
  TGoods stored(found[0].id);
  EXPECT_EQ(stored.GetCategoryId(), 4);
  // The opening stock typed into the form becomes the current stock, because no lines exist yet.
  EXPECT_DOUBLE_EQ(stored.GetCurrentStock(), 30);
}

TEST_F(GoodsInfoTest, EachNewGoodsUsesUpANumber) {
  TfmGoodsInfo editor;
  editor.NewGoods(-1);
  EXPECT_EQ(editor.edtSN->text(), "SN00000001");
  EXPECT_EQ(editor.cbCategory->currentIndex(), 0);
  // Each call to NewGoods takes a fresh code, even when the previous goods was never saved.
  editor.NewGoods(-1);
  EXPECT_EQ(editor.edtSN->text(), "SN00000002");
}

TEST_F(GoodsInfoTest, RefusedInputStoresNothing) {
  const struct {
    const char* what;
    const char* box;
    const char* text;
    int message;
    bool priceSelected;
  } cases[] = {
      {"no name", "edtName", "", 29, false},
      {"no code", "edtSN", "", 30, false},
      {"price no number", "edtPrice", "abc", 6, true},
      {"price with a decimal comma", "edtPrice", "1,5", 6, true},
      {"opening stock no number", "edtStorage", "abc", 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_Boxes.Clear();
    TfmGoodsInfo editor;
    FillNew(editor, -1, QString::fromUtf8("橡皮"));
    vtest::TypeInto(editor.findChild<QLineEdit*>(c.box), c.text);
    editor.tbSaveAndExit->click();
    EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{c.message});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(LiveGoods(), 2);
    // Only for a bad price is focus moved back to the price box with its whole text selected,
    // ready to be typed over.
    if (c.priceSelected) {
      EXPECT_TRUE(editor.edtPrice->hasFocus());
      EXPECT_EQ(editor.edtPrice->selectedText(), c.text);
    }
  }
}

TEST_F(GoodsInfoTest, ANameInUseAsksFirst) {
  TfmGoodsInfo editor;
  FillNew(editor, -1, QString::fromUtf8("钢笔"));
  editor.tbSaveAndExit->click();
  // The first save only asks, because the recorder does not answer Yes by default, and nothing is
  // stored.
  EXPECT_EQ(m_Boxes.Shown(), std::vector<int>{39});
  EXPECT_EQ(m_Boxes.Texts()[0], QString::fromUtf8("已有名为“钢笔”的货品，是否仍然使用这个名称？"));
  EXPECT_EQ(LiveGoods(), 2);
  m_Boxes.Answer(IDYES);
  editor.tbSaveAndExit->click();
  EXPECT_EQ(LiveGoods(), 3);
}

TEST_F(GoodsInfoTest, EditingAStoredGoods) {
  TfmGoodsInfo editor;
  editor.EditGoods(1, -1);
  vtest::ShowActive(editor);
  EXPECT_EQ(editor.windowTitle(),
            QString::fromUtf8("修改货品资料 - Vantry 库存管理 - Vantry 开发组"));
  EXPECT_EQ(editor.edtSN->text(), "SN00000001");
  EXPECT_EQ(editor.edtName->text(), QString::fromUtf8("智能手机"));
  // Numbers are shown with two decimals.
  EXPECT_EQ(editor.edtPrice->text(), "1999.00");
  EXPECT_EQ(editor.edtStorage->text(), "10.00");
  EXPECT_EQ(editor.cbCategory->currentData().toInt(), 2);
  EXPECT_EQ(editor.cbUnits->currentText(), QString::fromUtf8("台"));
  EXPECT_EQ(editor.edtRemark->text(), QString::fromUtf8("旗舰机型"));

  // Enter is not leaving the box; leaving it always replaces the mnemonic.
  vtest::TypeInto(editor.edtName, QString::fromUtf8("平板电脑"));
  // Return leaves the mnemonic untouched; only moving focus to another box replaces it, even for a
  // goods that already had one.
  QTest::keyClick(editor.edtName, Qt::Key_Return);
  EXPECT_EQ(editor.edtAssitCode->text(), "ZNSJ");
  editor.edtSpecial->setFocus();
  EXPECT_EQ(editor.edtAssitCode->text(), "PBDN");

  vtest::TypeInto(editor.edtPrice, "2100");
  vtest::TypeInto(editor.edtStorage, "12");
  editor.tbSaveAndExit->click();
  TGoods stored(1);
  EXPECT_EQ(stored.GetName(), "平板电脑");
  EXPECT_DOUBLE_EQ(stored.GetGoodsPrice(), 2100);
  // Saving an edit sets the average price equal to the new reference price.
  EXPECT_DOUBLE_EQ(stored.GetGoodsAVGPrice(), 2100) << "the average price is the reference price";
  EXPECT_DOUBLE_EQ(stored.GetCurrentStock(), 12);
}

TEST_F(GoodsInfoTest, SaveAndNewStaysOpenForTheNext) {
  TfmGoodsInfo editor;
  FillNew(editor, 4, QString::fromUtf8("铅笔"));
  vtest::TypeInto(editor.edtRemark, QString::fromUtf8("备用"));
  // A real mouse click is used here, because the test checks where focus ends up afterwards.
  QTest::mouseClick(editor.tbSaveAndNew, Qt::LeftButton);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(editor.edtName->hasFocus()) << "the next goods starts with its name";
  EXPECT_EQ(LiveGoods(), 3);
  // The next form takes the next code and resets the name, price and category.
  EXPECT_EQ(editor.edtSN->text(), "SN00000002");
  EXPECT_TRUE(editor.edtName->text().isEmpty());
  EXPECT_EQ(editor.edtPrice->text(), "0.00");
  EXPECT_EQ(editor.cbCategory->currentIndex(), 0);
  // Closing stores nothing more; the count stays at 3.
  editor.tbClose->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(LiveGoods(), 3);
}

}  // namespace

namespace {

// The start-up makes the goods editor after the main window and keeps it for the run; an
// open goods editor does not keep the program alive once the main window is closed.
TEST(GoodsInfoStartup, OneGoodsEditorLivesForTheRun) {
  vtest::WindowDatabase database;
  MessageBoxRecorder boxes;
  // The database type is a global; it is saved here and restored at the end, so that later tests
  // see it unchanged after the program run.
  const unsigned char savedType = g.m_DBType;
  // Start-up needs the language file in the database folder, so a copy is put there before the
  // run.
  std::filesystem::copy_file(vtest::SourcePath("resources/QNLanguage_zhCN.ini"),
                             database.Database().Folder() + g.m_LanguageFile);
  vtest::WhenModal<TfrmLogin>([](TfrmLogin& login) {
    login.edtUserName->setText("admin");
    login.btnOK->click();
  });
  bool seen = false;
  QTimer watch;
  // The timer polls until the main window is visible. The seen flag makes the checks run only
  // once, although the timer keeps firing until the run ends.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<TMainForm*>(widget);
      if (!main || !main->isVisible() || seen) continue;
      seen = true;
      ASSERT_NE(fmGoodsInfo, nullptr);
      EXPECT_TRUE(fmGoodsInfo->isWindow());
      fmGoodsInfo->NewGoods(-1);
      fmGoodsInfo->show();
      // Closing the main window while the goods editor is open must still end the run normally.
      main->close();
    }
  });
  watch.start(10);
  EXPECT_EQ(RunVantry(), kExitNormal);
  EXPECT_TRUE(seen);
  // After the run, the global editor pointer is cleared again.
  EXPECT_EQ(fmGoodsInfo, nullptr);
  g.m_DBType = savedType;
}

}  // namespace
