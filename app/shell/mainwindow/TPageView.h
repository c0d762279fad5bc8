#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <QSignalBlocker>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DBConnection.h"
#include "domain/ItemKind.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/models/TTreeNodeModel.h"

class QAbstractItemModel;
class QLabel;
class QVBoxLayout;
class QWidget;

// What the loader loads for the main window; a newer request of a kind outdates older ones.
enum LoadKind {
  kLoadGoodsList = 1,
  kLoadStockValue = 2,
  kLoadGoodsTree = 3,
  kLoadDocumentTree = 4,
  kLoadCompanyTree = 5,
  kLoadPeriodList = 6,
  kLoadCompanyList = 7
};

// The frame's commands that a page's current node allows.
enum PageAction : unsigned { kActionNone = 0, kActionDelete = 1 };

// One page of the main window's left pane: its tree, and the lists and detail panel on the
// right that show the tree's nodes. The page makes and runs these widgets; the main window
// is the frame around the pages: it lays them out, shows the view a page asks for and keeps
// the commands' target, which the page tells it by signals.
class TPageView : public QObject {
  Q_OBJECT
 public:
  TPageView(TListLoader* loader, QObject* parent);

  QTreeView* Tree() const { return m_Tree; }
  // Makes the page's tree, named, in the left pane's page given.
  QTreeView* CreateTree(QWidget* page, const char* name);
  // The page's views whose node changes the frame hands to ViewNodeChanged.
  const std::vector<QTreeView*>& Views() const { return m_Views; }
  // The item of the tree's current node; none without a current node.
  virtual DELETE_ITEM CurrentItem() const = 0;
  // The tree's node that shows the item of this id (goods, document, company); 0 for none.
  virtual int NodeOfItem(int id) const = 0;
  // The tree read again on the GUI thread; a read of it still on its way is dropped.
  virtual void ReloadTree() = 0;
  // The tree read on the loader's thread; then runs once it is in (or could not be read).
  virtual void RequestTree(const std::function<void()>& then, TListLoader::Urgency urgency) = 0;
  // The tree read as RequestTree reads it when the file may have changed since the tree
  // was last read; otherwise then runs at once, as the tree holds what a read would give.
  void RefreshTree(const std::function<void()>& then, TListLoader::Urgency urgency);
  // The change handler of the tree for one of its nodes.
  virtual void TreeNodeChanged(const QModelIndex& node) = 0;
  // The change handler of one of the page's views for one of its nodes.
  virtual void ViewNodeChanged(QTreeView* view, const QModelIndex& node);
  // The keyword search of the current node, read at once: the view that shows the result,
  // or kViewNone when nothing was searched.
  virtual int Search(const std::string& keyword) = 0;
  // Makes the node of the item current without running a change handler, or leaves the
  // tree without a current node when there is none; false then.
  bool Locate(int id);
  // The record of the current node is gone (deleted): the node above it becomes current,
  // or the one after it for a first node, without a change handler; a reload then finds
  // that node again and the change handler shows it.
  void LeaveCurrentNode();

 signals:
  // The node chosen in the tree names an item: the right-hand side shows the view given,
  // with the document of the item when it is one; the item is the commands' target.
  void ItemChosen(QTreeView* from, int view, const DELETE_ITEM& item);
  // The node chosen names nothing to show or act on: the right-hand side shows the page of
  // the view given, as the page has put it, with nothing chosen in it.
  void NothingChosen(QTreeView* from, int pageView);
  // A node of one of the page's views makes the item the commands' target; the view shown
  // stays.
  void TargetChosen(QTreeView* from, const DELETE_ITEM& item);
  // The frame's commands (PageAction bits) that the target chosen allows.
  void ActionsAllowed(unsigned actions);
  // The document pane shows the document of the id, or hides for none (-1).
  void DocumentShown(int documentId);
  // A tree read since the window came up is in (or could not be read).
  void TreeArrived();

 protected:
  // The tree is made: the page gives it its model and ways.
  virtual void TreeCreated() = 0;
  // The view shows the model, one node at a time, and its node changes go to the page.
  void AddView(QTreeView* view, QAbstractItemModel* model);
  // A read of the tree starts: what the file holds now is what the tree will show.
  void TreeReadStarts();
  // The read started last is in the tree.
  void TreeReadIn();

  QTreeView* m_Tree = nullptr;
  TListLoader* m_Loader;

 private:
  std::vector<QTreeView*> m_Views;
  // The file's mark when the latest read of the tree began, and when the read that the tree
  // now shows began.
  QUOR::DataMark m_AskedMark;
  QUOR::DataMark m_TreeMark;
};

// The widgets the pages and the frame are made of, named for the language file and tests.
QWidget* Panel(const char* name, QWidget* parent = nullptr);
QLabel* Label(const char* name, QWidget* parent);
// The title strip above a list: a bold caption on a light band.
QLabel* TitleLabel(const char* name, QWidget* parent);
QTreeView* NamedTree(const char* name, QWidget* parent);
// A column without margins or spacing.
QVBoxLayout* Column(QWidget* owner);
// A list under its title strip, at the end of the panel's column.
void AddTitledList(QVBoxLayout* column, QWidget* panel, const char* titleName, const char* treeName,
                   QLabel*& title, QTreeView*& tree);
// Header clicks sort the list by that column, a second click on it the other way round.
void MakeSortable(QTreeView* view);
void SetColumnWidths(QTreeView* view, std::initializer_list<int> widths);
// Marks a view whose rows are on their way from the loader: a line over its empty rows and
// the busy cursor; its property "loading" says so to whoever asks.
void MarkLoading(QTreeView* view, bool loading);
// Makes the node current and selected, and scrolls to it; its change handler runs.
void SelectNode(QTreeView* tree, const QModelIndex& node);
// Opens the document, read-only, in the document window.
void OpenDocumentToRead(int documentId);

template <typename T>
T* ResultAs(const std::shared_ptr<void>& result) {
  return static_cast<T*>(result.get());
}

// The detail panels are two rows of labels high and watched for their layout.
void FixPanel(QWidget* panel, QObject* watcher);

// The grid of the detail panels: two rows of four cells, 40 pixels from the left and 1 from
// the top; a cell is a quarter of the width less 46 pixels, at most 150, and 25 high.
struct PanelGrid {
  int cell;
  explicit PanelGrid(int width) : cell(std::min((width - 46) / 4, 150)) {}
  void Place(QWidget* control, int row, int first, int last) const;
};

// Reloads a tree model, keeping the expanded nodes and the current node, by their key. The
// selection's signals are blocked, so no change handler runs for the reload itself.
// True when the current node is there again (or there was none). Only nodes with children
// can be expanded; a large tree has few of them, so only those are asked, and the current
// node's search ends where it is found.
template <typename Model, typename KeyOf, typename Rebuild>
bool ReloadKeepingState(QTreeView* view, Model* model, KeyOf keyOf, Rebuild rebuild) {
  QSignalBlocker block(view->selectionModel());
  std::set<std::pair<int, int>> expanded;
  for (int node : model->ParentNodes())
    if (node > 0 && view->isExpanded(model->IndexOfNode(node)))
      expanded.insert(keyOf(model->Record(node)));
  const int current = TTreeNodeModel::NodeOf(view->currentIndex());
  const bool hadCurrent = current > 0 && current < model->NodeCount();
  const std::pair<int, int> currentKey =
      hadCurrent ? keyOf(model->Record(current)) : std::pair{0, 0};
  rebuild();
  view->expand(model->index(0, 0));
  for (int node : model->ParentNodes())
    if (node > 0 && expanded.count(keyOf(model->Record(node))))
      view->expand(model->IndexOfNode(node));
  QModelIndex restored;
  for (int node = 1; hadCurrent && !restored.isValid() && node < model->NodeCount(); ++node)
    if (keyOf(model->Record(node)) == currentKey) restored = model->IndexOfNode(node);
  if (restored.isValid())
    view->selectionModel()->setCurrentIndex(restored, QItemSelectionModel::ClearAndSelect);
  return !hadCurrent || restored.isValid();
}
