/*
 * The shared part of a main-window page: it makes the page's tree, lists the views whose node
 * changes go to the page, moves the current node without running change handlers, and reads the
 * tree again only when the file's mark has moved. A read takes the mark when it starts
 * (TreeReadStarts), and only TreeReadIn copies that mark into the tree's, so a read that never
 * comes in leaves the tree to be read on the next refresh. The free functions make the named
 * widgets, columns, loading marks and grid cells the pages are built from.
 */
#include "shell/mainwindow/TPageView.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/WindowServices.h"
#include "shell/mainwindow/TListLoader.h"
#include "windows/documents/Documents.h"

TPageView::TPageView(TListLoader* loader, QObject* parent) : QObject(parent), m_Loader(loader) {}

void FixPanel(QWidget* panel, QObject* watcher) {
  // Equal minimum and maximum keep the panel at 56 pixels whatever its layout offers.
  panel->setMinimumHeight(56);
  panel->setMaximumHeight(56);
  panel->installEventFilter(watcher);
}

void PanelGrid::Place(QWidget* control, int row, int first, int last) const {
  // For a width of 646 the cell is min(600 / 4, 150) = 150; row 1, cells 2 to 3 then run from x
  // 340 to 640 and y 26 to 51.
  PlaceInCell(40 + first * cell, 1 + row * 25, 40 + (last + 1) * cell, 1 + (row + 1) * 25, control);
}

QTreeView* TPageView::CreateTree(QWidget* page, const char* name) {
  m_Tree = NamedTree(name, page);
  // m_Tree is set first, as the page's TreeCreated hands m_Tree to AddView.
  TreeCreated();
  m_Tree->setHeaderHidden(true);
  return m_Tree;
}

// A change of the current node runs the view's change handler; so does a click on the
// current node when the commands' target came from elsewhere since (the frame sees to that).
void TPageView::AddView(QTreeView* view, QAbstractItemModel* model) {
  view->setModel(model);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_Views.push_back(view);
}

bool TPageView::Locate(int id) {
  const int node = NodeOfItem(id);
  const auto* model = static_cast<const TTreeNodeModel*>(m_Tree->model());
  // With the selection's signals blocked, the current node moves without the change handler
  // running.
  QSignalBlocker block(m_Tree->selectionModel());
  if (node)
    SelectNode(m_Tree, model->IndexOfNode(node));
  else
    m_Tree->selectionModel()->clear();
  return node != 0;
}

void TPageView::LeaveCurrentNode() {
  const QModelIndex current = m_Tree->currentIndex();
  if (!current.isValid()) return;
  // The node above may be the parent: the first child of a group leaves for its group, and only a
  // top-level first row falls back to the row after it.
  QModelIndex next = m_Tree->indexAbove(current);
  if (!next.isValid()) next = current.siblingAtRow(current.row() + 1);
  QSignalBlocker block(m_Tree->selectionModel());
  if (next.isValid())
    m_Tree->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
  else
    m_Tree->selectionModel()->clear();
}

void TPageView::RefreshTree(const std::function<void()>& then, TListLoader::Urgency urgency) {
  const QUOR::DataMark now = QUOR::DBConnection::Mark();
  // An unknown mark never counts as unchanged, so the tree is then always read.
  if (now.Known() && now == m_TreeMark) {
    then();
    return;
  }
  RequestTree(then, urgency);
}

void TPageView::TreeReadStarts() { m_AskedMark = QUOR::DBConnection::Mark(); }

void TPageView::TreeReadIn() { m_TreeMark = m_AskedMark; }

void TPageView::ViewNodeChanged(QTreeView* view, const QModelIndex& node) {
  // The base class hands on only the tree's changes; the page's other views are left to an
  // override.
  if (view == m_Tree) TreeNodeChanged(node);
}

QWidget* Panel(const char* name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  return panel;
}

QLabel* Label(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

QLabel* TitleLabel(const char* name, QWidget* parent) {
  QLabel* label = Label(name, parent);
  label->setMinimumHeight(24);
  label->setStyleSheet("background: #dce6f2; font-weight: bold; padding-left: 4px;");
  return label;
}

QTreeView* NamedTree(const char* name, QWidget* parent) {
  auto* tree = new QTreeView(parent);
  tree->setObjectName(name);
  tree->setUniformRowHeights(true);
  return tree;
}

QVBoxLayout* Column(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

void AddTitledList(QVBoxLayout* column, QWidget* panel, const char* titleName, const char* treeName,
                   QLabel*& title, QTreeView*& tree) {
  title = TitleLabel(titleName, panel);
  tree = NamedTree(treeName, panel);
  column->addWidget(title);
  column->addWidget(tree);
}

void MakeSortable(QTreeView* view) {
  view->setRootIsDecorated(false);
  view->header()->setSectionsClickable(true);
  view->header()->setSortIndicatorShown(true);
  // Section -1 starts the list with no column shown as sorted.
  view->header()->setSortIndicator(-1, Qt::AscendingOrder);
  QObject::connect(view->header(), &QHeaderView::sortIndicatorChanged, view->model(),
                   [view](int column, Qt::SortOrder order) { view->model()->sort(column, order); });
}

void SetColumnWidths(QTreeView* view, std::initializer_list<int> widths) {
  int column = 0;
  for (int width : widths) view->header()->resizeSection(column++, width);
}

void MarkLoading(QTreeView* view, bool loading) {
  view->setProperty("loading", loading);
  // The label is made once per viewport and found again by its name; later calls only show or hide
  // it.
  auto* label = view->viewport()->findChild<QLabel*>("loadingLabel");
  if (loading && !label) {
    label = new QLabel(ResourceText("Main_Loading"), view->viewport());
    label->setObjectName("loadingLabel");
    label->setStyleSheet("color: gray;");
    label->move(8, 6);
    label->adjustSize();
  }
  if (label) label->setVisible(loading);
  if (loading)
    view->viewport()->setCursor(Qt::BusyCursor);
  else
    view->viewport()->unsetCursor();
}

void SelectNode(QTreeView* tree, const QModelIndex& node) {
  tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
  tree->scrollTo(node);
}

void OpenDocumentToRead(int documentId) {
  // Ids below 1, or no document window, open nothing.
  if (documentId < 1 || !FmDocument) return;
  FmDocument->OpenDocument(documentId, true);
  FmDocument->show();
  FmDocument->raise();
  FmDocument->activateWindow();
}
