#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/mainwindow/TPageView.h"

class QEvent;
class QLabel;
class QWidget;
class TCategory;
class TCategoryTreeModel;
class TGoodsListModel;
class TStockChart;
class TTimeListModel;
struct viDepotTimeList;
struct viGoodsCategory;
template <typename Record>
struct TPreparedTree;

// The goods page: the goods tree, categories with their goods; on the right a category's
// goods list, or the goods' panel with its stock chart over the time list of its documents.
// The goods are copied and pasted, moved by drag and drop, and the categories made and
// renamed in place, in the tree.
class TGoodsPageView : public TPageView {
  Q_OBJECT
 public:
  TGoodsPageView(TListLoader* loader, QObject* parent);
  ~TGoodsPageView() override;

  // The widgets of the right-hand side, made in the parents given: the category's goods
  // list; the goods' panel; the time list, which the frame puts beside the document pane.
  QWidget* CreateGoodsList(QWidget* parent);
  QWidget* CreateGoodsPanel(QWidget* parent);
  QWidget* CreateTimeList();

  TCategoryTreeModel* TreeModel() const { return m_GoodsTreeModel; }
  TGoodsListModel* ListModel() const { return m_GoodsListModel; }
  TTimeListModel* TimeListModel() const { return m_TimeListModel; }
  QTreeView* TimeList() const { return vtTimeList; }
  // The record of the tree's current node (the root's without one).
  const viGoodsCategory& CurrentRecord() const;
  DELETE_ITEM CurrentItem() const override;
  int NodeOfItem(int id) const override;

  void ReloadTree() override;
  void RequestTree(const std::function<void()>& then, TListLoader::Urgency urgency) override;
  // Run again for the same node, the page keeps its time list's selection.
  void TreeNodeChanged(const QModelIndex& node) override;
  void ViewNodeChanged(QTreeView* view, const QModelIndex& node) override;

  // The window's first reads: the goods list of every goods first, so that it waits for
  // no tree, then the tree; both marked as loading until their rows are in.
  void LoadAtStart();
  // A refresh that reloads the tree asks for the current category's list first.
  void LoadGoodsListAhead();
  // The refresh is over: a list asked for ahead is no longer waited for.
  void ForgetListAhead();
  // The goods panel and the time list show (a goods is chosen) or hide.
  void ShowGoodsPanels(bool shown);
  // A goods' documents, or the goods of every category, that hold the keyword.
  int Search(const std::string& keyword) override;
  // Puts the goods on the clipboard; another kind of item is not copied.
  void CopyGoods(const DELETE_ITEM& goods);
  // Deletes the category of the current node; the node above it takes the selection.
  bool DeleteCategory();

 public slots:
  void acCreateGoodsExecute();
  void acEditGoodsInfoExecute();
  void acCreateFolderExecute();
  void acRenameCategoryExecute();

 signals:
  // The frame shows the view given (SetView).
  void ViewChosen(int view);
  // The frame's view becomes the one given, with no other panel shown.
  void ViewMarked(int view);
  // A node of the time list is chosen: a document, or a period.
  void TimeListNodeChosen(bool document);
  // Ctrl+C in the tree: the frame copies its commands' target.
  void CopyAsked();
  // The views of the refresh mask bits are to be refreshed.
  void RefreshWanted(long long mask);
  // A node is renamed in place meanwhile.
  void Renaming(bool renaming);
  // A goods of the list is chosen (a double click): the goods page is to show.
  void PageWanted();

 protected:
  void TreeCreated() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutGoodsPanel();
  void SwapTree(std::unique_ptr<TCategory>& category, TPreparedTree<viGoodsCategory>* nodes);
  void LoadGoodsList(int categoryId, const std::string& keyword, bool search);
  void vtGoodsCategoryChange(const QModelIndex& node, bool keepTimeListSelection);
  void vtGoodsListChange(const QModelIndex& row);
  void vtTimeListChange(const QModelIndex& node);
  // The goods panel and time list; the time list keeps the node selected before when asked
  // (a refresh, a return to the page), and starts from its first node otherwise.
  void ShowGoodsDetails(int goodsId, bool keepTimeListSelection);
  // Copies the goods on the clipboard into the current node's category.
  void PasteGoods();
  bool AcceptsDrop(int dragged, int target) const;
  void MoveNode(int dragged, int target);
  void StartRename(const QModelIndex& node);
  void SetRenaming(bool renaming);
  void vtGoodsCategoryNewText(viGoodsCategory node, int depth, const std::string& text);
  // The widget over which the page's questions and messages show.
  QWidget* Owner() const;

  TCategoryTreeModel* m_GoodsTreeModel;
  TTimeListModel* m_TimeListModel;
  TGoodsListModel* m_GoodsListModel;
  std::unique_ptr<TCategory> m_CategoryTree;
  int m_GoodsShown = -1;
  // The category whose goods list a refresh asked for ahead of its goods tree.
  std::optional<int> m_GoodsListAhead;
  // The view of the page that chose the commands' target last.
  QTreeView* m_Target = nullptr;

  QWidget* plGoodsList = nullptr;
  QLabel* categoryNameLabel = nullptr;
  QTreeView* vtGoodsList = nullptr;
  QWidget* goodsThumailPanel = nullptr;
  QLabel* goodsNameLabel = nullptr;
  QLabel* goodsSpecialLabel = nullptr;
  QLabel* currentStorageLabel = nullptr;
  QLabel* goodsSNLabel = nullptr;
  QLabel* goodsPriceLabel = nullptr;
  QLabel* goodsUnitLabel = nullptr;
  TStockChart* storagePicChart = nullptr;
  QWidget* plGoodsDepot = nullptr;
  QLabel* depotTimeTitleLabel = nullptr;
  QTreeView* vtTimeList = nullptr;
};
