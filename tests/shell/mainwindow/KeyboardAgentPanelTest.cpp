/*
 * Tests the keyboard agent panel. A plain key typed into the main window opens the panel, and the
 * typed text narrows its list of goods mnemonics and command words. Return runs or selects the
 * current entry, and Escape closes the panel. The fixture stores one category and two goods with
 * the mnemonics PGSJ and PGPB, logs in, shows the window and puts the focus on the goods list. The
 * held-tree tests keep the goods tree's read waiting. They check that a goods chosen before the
 * tree arrives is selected only if the user did nothing in the meantime.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <string>

#include "TGlobal.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPageView.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"

using vtest::Find;

class KeyboardAgentPanelTest : public ::testing::Test {
 protected:
  // Delegates with the goods tree not held, so every read runs as soon as it is requested.
  KeyboardAgentPanelTest() : KeyboardAgentPanelTest(false) {}
  // With the goods tree held, its read waits unrun until the test releases it, and the tree
  // says that it is on its way meanwhile.
  explicit KeyboardAgentPanelTest(bool holdGoodsTree)
      : m_Database(
            "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
            "(50, '数码', -1, 1, 0);"
            "INSERT INTO T_GoodsInfo (id, T_Name, T_Code, idCategory, T_AstRember, Deleted) "
            "VALUES (31, '苹果手机', 'G031', 50, 'PGSJ', 0), (32, '苹果平板', 'G032', 50, 'PGPB', "
            "0);"
            "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
            "VALUES (31, 1, 0, 0, 0), (32, 1, 0, 0, 0);") {
    m_Database.LogIn();
    if (holdGoodsTree) Loader().HoldKind(kLoadGoodsTree);
    m_Main.show();
    m_Main.activateWindow();
    QApplication::setActiveWindow(&m_Main);
    // With the focus on the goods list, the first typed key goes to a widget the agent listens to
    // rather than to an edit box.
    Find<QTreeView>(m_Main, "vtGoodsList")->setFocus();
  }
  // Types a key into whatever has the focus and lets the posted message arrive.
  void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // QTest::keyClick needs a target, so the key goes to the main window when no widget has the
    // focus.
    QTest::keyClick(focus ? focus : &m_Main, key, modifiers);
    // Without this step the panel would not yet have handled the key when the test checks its
    // state.
    QCoreApplication::processEvents();
  }
  // The loader of the main window's lists and trees.
  TListLoader& Loader() { return *m_Main.findChild<TListLoader*>(); }
  // Chooses the goods 苹果平板 by its mnemonic from the company page.
  void ChooseTabletByMnemonic() {
    // Choosing from the company page lets the caller check that choosing a goods switches back to
    // page 0.
    Find<QTabBar>(m_Main, "tsFuncListSet")->setCurrentIndex(2);
    Find<QTreeView>(m_Main, "vtCompanys")->setFocus();
    // "pgpb" matches only PGPB, so exactly one row is left and Return chooses 苹果平板.
    for (Qt::Key key : {Qt::Key_P, Qt::Key_G, Qt::Key_P, Qt::Key_B}) Type(key);
    ASSERT_EQ(Find<TKeyAgentPanel>(m_Main, "keyboardAgentPanel")->keyboardListBox->count(), 1);
    Type(Qt::Key_Return);
  }
  // Returns 0 while goods 32 has no node in the goods tree model.
  int TabletNode() {
    return Find<TCategoryTreeModel>(m_Main, "GoodsTreeModel")
        ->FindNode(32, viGoodsCategory::kindGoods);
  }
  bool TabletSelected() {
    const int node = TabletNode();
    // A node of 0 counts as not selected, so a tree that has not loaded never passes.
    return node != 0 && TTreeNodeModel::NodeOf(
                            Find<QTreeView>(m_Main, "vtGoodsCategory")->currentIndex()) == node;
  }
  vtest::WindowDatabase m_Database;
  TMainForm m_Main;
};

TEST_F(KeyboardAgentPanelTest, FirstKeyOpensThePanelWithTheKeyInItsBox) {
  TKeyAgentPanel* panel = Find<TKeyAgentPanel>(m_Main, "keyboardAgentPanel");
  // Ctrl+P and F2 leave the panel closed, because only plain keys open it.
  Type(Qt::Key_P, Qt::ControlModifier);
  Type(Qt::Key_F2);
  EXPECT_FALSE(panel->isVisible());
  Type(Qt::Key_P);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->keyboardInputEdit->text(), "p");
  // The agent stays off while its panel is open and is turned on again once the panel hides.
  EXPECT_EQ(g.m_KeyAgentEnabled, 0);
  Type(Qt::Key_G);
  EXPECT_EQ(panel->keyboardInputEdit->text(), "pg");
  // "pg" is a prefix of both PGSJ and PGPB, so two rows remain and row 0 starts as the current
  // row.
  ASSERT_EQ(panel->keyboardListBox->count(), 2);
  EXPECT_EQ(panel->keyboardListBox->item(0)->text(), QString::fromUtf8("PGSJ         苹果手机"));
  EXPECT_EQ(panel->keyboardListBox->currentRow(), 0);
  Type(Qt::Key_Down);
  EXPECT_EQ(panel->keyboardListBox->currentRow(), 1);
  Type(Qt::Key_Up);
  EXPECT_EQ(panel->keyboardListBox->currentRow(), 0);
  Type(Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(g.m_KeyAgentEnabled, 1);
}

TEST_F(KeyboardAgentPanelTest, CommandWordsRunTheirActions) {
  QSignalSpy inDepot(Find<QAction>(m_Main, "acInDepot"), &QAction::triggered);
  QSignalSpy search(Find<QAction>(m_Main, "mmSearchDepotDetail"), &QAction::triggered);
  // The command word "rk" triggers acInDepot and closes the panel.
  Type(Qt::Key_R);
  Type(Qt::Key_K);
  Type(Qt::Key_Return);
  EXPECT_EQ(inDepot.count(), 1);
  EXPECT_FALSE(Find<TKeyAgentPanel>(m_Main, "keyboardAgentPanel")->isVisible());
  // The focus goes back to the goods list so that the next keys reach the agent again.
  Find<QTreeView>(m_Main, "vtGoodsList")->setFocus();
  Type(Qt::Key_G);
  Type(Qt::Key_J);
  Type(Qt::Key_Return);
  EXPECT_EQ(search.count(), 1);
  // Nothing matches: choosing only hides the panel.
  Find<QTreeView>(m_Main, "vtGoodsList")->setFocus();
  Type(Qt::Key_Q);
  Type(Qt::Key_Q);
  Type(Qt::Key_Q);
  EXPECT_EQ(Find<TKeyAgentPanel>(m_Main, "keyboardAgentPanel")->keyboardListBox->count(), 0);
  Type(Qt::Key_Return);
  EXPECT_FALSE(Find<TKeyAgentPanel>(m_Main, "keyboardAgentPanel")->isVisible());
  // Return on an empty list triggers no action, so the count stays at 1.
  EXPECT_EQ(inDepot.count(), 1);
  EXPECT_EQ(g.m_KeyAgentEnabled, 1);
}

TEST_F(KeyboardAgentPanelTest, TypingInTheKeywordBoxStaysThere) {
  Find<QLineEdit>(m_Main, "keywordsEdit")->setFocus();
  // A key typed into the keyword box is ordinary text and does not open the panel.
  Type(Qt::Key_A);
  EXPECT_FALSE(Find<TKeyAgentPanel>(m_Main, "keyboardAgentPanel")->isVisible());
  EXPECT_EQ(Find<QLineEdit>(m_Main, "keywordsEdit")->text(), "a");
}

TEST_F(KeyboardAgentPanelTest, AGoodsMnemonicSelectsTheGoodsInTheGoodsTree) {
  ChooseTabletByMnemonic();
  EXPECT_EQ(Find<QTabBar>(m_Main, "tsFuncListSet")->currentIndex(), 0);
  // The goods tree may still be on its way: the goods is selected when it is in.
  EXPECT_TRUE(QTest::qWaitFor([this] { return TabletSelected(); }, 30000));
  EXPECT_TRUE(Find<QTreeView>(m_Main, "vtGoodsCategory")->hasFocus());
}

// A goods chosen while the goods tree is still on its way is selected when the tree arrives,
// unless the user has gone elsewhere meanwhile.
class KeyboardAgentHeldTreeTest : public KeyboardAgentPanelTest,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  // Holds the goods tree's read so that the tree is still loading when the goods is chosen.
  KeyboardAgentHeldTreeTest() : KeyboardAgentPanelTest(true) {}
};

TEST_P(KeyboardAgentHeldTreeTest, AGoodsChosenBeforeTheTreeIsInIsSelectedWhenItArrives) {
  const std::string meanwhile = GetParam();
  auto* goodsTree = Find<QTreeView>(m_Main, "vtGoodsCategory");
  ChooseTabletByMnemonic();
  // The loading property proves that the choice was made before the tree arrived.
  ASSERT_TRUE(goodsTree->property("loading").toBool());
  auto* tabs = Find<QTabBar>(m_Main, "tsFuncListSet");
  EXPECT_EQ(tabs->currentIndex(), 0);
  if (meanwhile == "another page") {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
  } else if (meanwhile == "a click in the goods list") {
    auto* list = Find<QTreeView>(m_Main, "vtGoodsList");
    // The list has to have rows before its first row can be clicked.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount() > 0; }, 30000));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
  }
  // Releasing the kind lets the held read run, and WaitForLists waits until it has been handled.
  Loader().ReleaseKind(kLoadGoodsTree);
  ASSERT_TRUE(m_Main.WaitForLists());
  ASSERT_FALSE(goodsTree->property("loading").toBool());
  ASSERT_NE(TabletNode(), 0);
  // Only when nothing happened in the meantime does the arriving tree select the goods and take
  // the focus.
  if (meanwhile == "nothing") {
    EXPECT_TRUE(TabletSelected());
    EXPECT_TRUE(goodsTree->hasFocus());
  } else {
    EXPECT_FALSE(TabletSelected());
  }
  // The page is left where the user put it: page 1 after switching pages, otherwise page 0.
  EXPECT_EQ(tabs->currentIndex(), meanwhile == "another page" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, KeyboardAgentHeldTreeTest,
                         ::testing::Values("nothing", "another page", "a click in the goods list"));
