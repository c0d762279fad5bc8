/*
 * Drives the category picker dialog on the editors fixture, by calling its tree directly and by
 * real mouse and key events. The fixture logs in, loads the categories and shows the dialog active
 * before each test. Tests check how checking a node spreads to its children and parents, and how
 * the OK and clear-all buttons follow the checked set. They also check the count label and the
 * name and id strings that GetSelection reports.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "EditorTestSupport.h"
#include "editors/CategorySelect.h"

namespace {

class CategorySelectTest : public ::testing::Test {
 protected:
  // Loading happens before the dialog is shown, so each test starts with the full tree built and
  // no node checked.
  CategorySelectTest() : m_Db(vtest::EditorsFixture()) {
    m_Db.LogIn();
    m_Picker.LoadCategories();
    vtest::ShowActive(m_Picker);
  }

  // Finds a node by exact text anywhere in the tree (column 0), or returns null if no node
  // matches.
  QTreeWidgetItem* Node(const char* name) {
    const auto found = m_Picker.vtCategoryTree->findItems(QString::fromUtf8(name),
                                                          Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }

  // Collects the selected names and ids; both stay empty while nothing is checked.
  std::pair<std::string, std::string> Selection() const {
    std::pair<std::string, std::string> selection;
    m_Picker.GetSelection(selection.first, selection.second);
    return selection;
  }

  vtest::WindowDatabase m_Db;
  TfrmCategorySelect m_Picker;
};

TEST_F(CategorySelectTest, TheTreeUnderItsRoot) {
  EXPECT_EQ(m_Picker.size(), QSize(358, 290));
  ASSERT_EQ(m_Picker.vtCategoryTree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = m_Picker.vtCategoryTree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QString::fromUtf8("全部货品"));
  // Only the root starts expanded, which is why the mouse test below expands the whole tree before
  // it asks for row rectangles.
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(root->childCount(), 2);
  EXPECT_EQ(Node("电子产品")->childCount(), 2);
  EXPECT_FALSE(m_Picker.okButton->isEnabled());
  EXPECT_FALSE(m_Picker.clearAllCheckButton->isEnabled());
  EXPECT_EQ(m_Picker.lblCategoryCount->text(), QString::fromUtf8("在 0 个类别中搜索"));
  EXPECT_EQ(Selection(), std::make_pair(std::string(), std::string()));
}

TEST_F(CategorySelectTest, TheCheckedRootIsTheOnlyChoice) {
  m_Picker.vtCategoryTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(Node("手机")->checkState(0), Qt::Checked) << "checking a category checks below it";
  EXPECT_EQ(m_Picker.lblCategoryCount->text(), QString::fromUtf8("在 1 个类别中搜索"));
  EXPECT_EQ(m_Picker.lblCategoryList->text(), QString::fromUtf8("全部货品;"));
  EXPECT_TRUE(m_Picker.okButton->isEnabled());
  // With the root checked, only the root is reported, under id −1, even though every node below it
  // is checked too.
  EXPECT_EQ(Selection(), std::make_pair(std::string("全部货品;"), std::string("-1")));
}

TEST_F(CategorySelectTest, TwoCategoriesByMouseAndKeyboard) {
  QTreeWidget* tree = m_Picker.vtCategoryTree;
  // A click on the check box of 数据线, where the style puts it in the row.
  QTreeWidgetItem* cables = Node("数据线");
  // A collapsed node has no row on screen, so the tree is expanded first to give it a real
  // rectangle.
  tree->expandAll();
  QStyleOptionViewItem option;
  option.initFrom(tree->viewport());
  option.rect = tree->visualItemRect(cables);
  // The check indicator has to be flagged before the style is asked for its place; the click then
  // lands on the box under whatever style is active, and not on the text.
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box =
      tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  ASSERT_EQ(cables->checkState(0), Qt::Checked);
  EXPECT_EQ(Node("电子产品")->checkState(0), Qt::PartiallyChecked);
  // The space key on 文具.
  tree->setFocus();
  tree->setCurrentItem(Node("文具"));
  // Space toggles the check state of the current item, so the item is made current and the tree
  // given focus first.
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(Node("文具")->checkState(0), Qt::Checked);

  // Names are joined with a trailing ";", while ids are joined by "," with no trailing separator.
  EXPECT_EQ(Selection(), std::make_pair(std::string("文具;数据线;"), std::string("4,3")))
      << "in tree order; partly checked categories do not count";
  EXPECT_EQ(m_Picker.lblCategoryCount->text(), QString::fromUtf8("在 2 个类别中搜索"));
  m_Picker.okButton->click();
  EXPECT_EQ(m_Picker.result(), QDialog::Accepted);
}

TEST_F(CategorySelectTest, UncheckingTheLastAndClearingAll) {
  Node("手机")->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(m_Picker.okButton->isEnabled());
  Node("手机")->setCheckState(0, Qt::Unchecked);
  // Unchecking the last checked node disables OK again.
  EXPECT_FALSE(m_Picker.okButton->isEnabled());

  Node("电子产品")->setCheckState(0, Qt::Checked);
  Node("文具")->setCheckState(0, Qt::Checked);
  // Checking both top-level categories makes the root fully checked, and then the root alone is
  // reported as −1.
  EXPECT_EQ(Selection().second, "-1") << "both top categories checked check the root too";
  m_Picker.clearAllCheckButton->click();
  // Clear-all must reach every node, including the root and the nodes deep in the tree.
  for (QTreeWidgetItemIterator it(m_Picker.vtCategoryTree); *it; ++it)
    EXPECT_EQ((*it)->checkState(0), Qt::Unchecked) << (*it)->text(0).toStdString();
  EXPECT_FALSE(m_Picker.okButton->isEnabled());
  EXPECT_FALSE(m_Picker.clearAllCheckButton->isEnabled());
  EXPECT_EQ(Selection(), std::make_pair(std::string(), std::string()));
}

}  // namespace
