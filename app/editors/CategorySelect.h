#pragma once

#include <QDialog>
#include <QIcon>
#include <array>
#include <string>
#include <vector>

#include "editors/rules/EditorRules.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct viGoodsCategory;

// The modal choice of goods categories: the category tree in check boxes (checking a
// category checks everything below it) and the names and ids of the checked ones. Use:
// LoadCategories, exec, and on Accepted GetSelection.
class TfrmCategorySelect : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCategorySelect(QWidget* owner = nullptr);

  bool LoadCategories();
  // names: each chosen name followed by ";"; ids: the chosen ids separated by ",". A
  // checked root (id -1) stands for all categories and is the only choice. Both are empty
  // when nothing is checked.
  void GetSelection(std::string& names, std::string& ids) const;
  // Loads and runs the picker; false when it is cancelled. A choice of nothing stands for
  // all categories: ids "-1" and no names.
  static bool Choose(QWidget* owner, std::string& names, std::string& ids);

  QTreeWidget* vtCategoryTree;
  QLabel* lblCategoryCount;
  QLabel* lblCategoryList;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* clearAllCheckButton;

 private:
  void CreateControls();
  void AddCategoryNodes(QTreeWidgetItem* parent, const viGoodsCategory* node);
  void vtCategoryTreeChecked(QTreeWidgetItem* item);
  void CollectChecked();
  void clearAllCheckButtonClick();
  void okButtonClick();
  void cancelButtonClick();
  void UpdateSummary();

  // The checked categories in tree order.
  std::vector<CategoryChoice> m_Checked;
  // The nodes' icons: a category's, a goods'.
  std::array<QIcon, 2> m_Icons;
};
