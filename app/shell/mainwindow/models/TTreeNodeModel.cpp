/*
 * Maps the node table onto Qt's item model. Each index carries its node number as the internal id.
 * index() finds a parent's child by row, parent() reads the stored parent and its row, and data()
 * hands a valid node to the subclass's NodeData. An invalid index stands for the root, node 0.
 * SwapNodes exchanges the whole table within one reset.
 */
#include "shell/mainwindow/models/TTreeNodeModel.h"

TTreeNodeModel::TTreeNodeModel(const QStringList& captions, QObject* parent)
    : QAbstractItemModel(parent), m_Captions(captions) {}

QModelIndex TTreeNodeModel::index(int row, int column, const QModelIndex& parent) const {
  const int owner = NodeOf(parent);
  // An invalid parent maps to the root, node 0, so top-level rows are the root's children.
  if (owner < 0 || owner >= NodeCount() || column < 0 || column >= columnCount() || row < 0)
    return {};
  const std::vector<int>& children = m_Table.Children(owner);
  if (row >= static_cast<int>(children.size())) return {};
  // NodeOf reads this node number back from the index's internal id.
  return createIndex(row, column, static_cast<quintptr>(children[row]));
}

QModelIndex TTreeNodeModel::parent(const QModelIndex& child) const {
  const int node = NodeOf(child);
  // The root and any out-of-range node have no parent; for a top-level node IndexOfNode(0) returns
  // the invalid index Qt expects.
  if (node <= 0 || node >= NodeCount()) return {};
  return IndexOfNode(m_Table.m_Nodes[node].parent);
}

int TTreeNodeModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 carries children, so that a view expands a row only from its first column.
  if (parent.isValid() && parent.column() != 0) return 0;
  const int node = NodeOf(parent);
  return node >= 0 && node < NodeCount() ? static_cast<int>(m_Table.Children(node).size()) : 0;
}

int TTreeNodeModel::columnCount(const QModelIndex&) const {
  return static_cast<int>(m_Captions.size());
}

QVariant TTreeNodeModel::data(const QModelIndex& index, int role) const {
  const int node = NodeOf(index);
  // Node 0, the root, is reached only through the invalid index and shows nothing.
  if (node <= 0 || node >= NodeCount()) return {};
  return NodeData(node, index.column(), role);
}

QVariant TTreeNodeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= m_Captions.size())
    return {};
  return m_Captions[section];
}

int TTreeNodeModel::NodeOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<int>(index.internalId()) : 0;
}

QModelIndex TTreeNodeModel::IndexOfNode(int node) const {
  if (node <= 0 || node >= NodeCount()) return {};
  // The row is the node's stored place among its siblings, so no search is needed.
  return createIndex(m_Table.m_Nodes[node].row, 0, static_cast<quintptr>(node));
}

void TTreeNodeModel::SwapNodes(NodeTable& nodes, const std::function<void()>& swapRecords) {
  beginResetModel();
  // std::swap hands the old table back to the caller, who can free it outside the GUI work.
  std::swap(m_Table, nodes);
  swapRecords();
  endResetModel();
}

int TTreeNodeModel::NodeTable::Add(int parent) {
  int& list = m_Nodes[parent].children;
  // A parent's first child creates its list and records the owner, so m_Children[i] always belongs
  // to m_Parents[i].
  if (list < 0) {
    list = static_cast<int>(m_Children.size());
    m_Children.emplace_back();
    m_Parents.push_back(parent);
  }
  std::vector<int>& siblings = m_Children[static_cast<size_t>(list)];
  // Fresh table: Add(0) gives node 1 at row 0, and a second Add(0) gives node 2 at row 1. Add(1)
  // then gives node 3 at row 0 and opens list 1, owned by node 1.
  const int number = Count();
  m_Nodes.push_back({parent, static_cast<int>(siblings.size()), -1});
  siblings.push_back(number);
  return number;
}

const std::vector<int>& TTreeNodeModel::NodeTable::Children(int node) const {
  // One shared empty list serves every leaf, so a reference can be returned without each leaf
  // owning a vector.
  static const std::vector<int> kNone;
  const int list = m_Nodes[node].children;
  return list < 0 ? kNone : m_Children[static_cast<size_t>(list)];
}
