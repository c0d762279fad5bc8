#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <functional>
#include <vector>

// A read-only tree model whose nodes live in one table and are addressed by their place in
// it (the index's internal id), never by pointers into data that the next reload replaces.
// Node 0 is the invisible root. Subclasses keep the node's record in a table of their own
// under the same number and say what each node shows.
class TTreeNodeModel : public QAbstractItemModel {
 public:
  // The nodes of a tree, built apart from any model (also on a loader thread) and then
  // swapped into one whole, so that a large tree costs the GUI thread only the swap.
  class NodeTable {
   public:
    NodeTable() : m_Nodes(1) {}
    // Adds a node under the parent node and gives its number.
    int Add(int parent);
    // Makes room for that many nodes in all, so that a large tree is not moved as it grows.
    void Reserve(size_t count) { m_Nodes.reserve(count); }
    int Count() const { return static_cast<int>(m_Nodes.size()); }
    // The children of a node, in order.
    const std::vector<int>& Children(int node) const;
    // The nodes that have children (the invisible root among them), in the order in which
    // each got its first child.
    const std::vector<int>& Parents() const { return m_Parents; }

   private:
    friend class TTreeNodeModel;
    struct Node {
      int parent = -1;
      int row = 0;
      // The node's list in m_Children, or -1 while it has no child: most nodes of a large
      // tree are leaves, which so carry no list of their own.
      int children = -1;
    };
    std::vector<Node> m_Nodes;
    std::vector<std::vector<int>> m_Children;
    // The owner of each list of m_Children.
    std::vector<int> m_Parents;
  };

  explicit TTreeNodeModel(const QStringList& captions, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The node of an index (0 for an invalid one), and the index of a node's first column.
  static int NodeOf(const QModelIndex& index);
  QModelIndex IndexOfNode(int node) const;
  int NodeCount() const { return m_Table.Count(); }
  int ParentNode(int node) const { return m_Table.m_Nodes[node].parent; }
  bool HasChildren(int node) const { return !m_Table.Children(node).empty(); }
  const std::vector<int>& ParentNodes() const { return m_Table.Parents(); }

 protected:
  // Resets the model to the nodes given; swapRecords swaps the subclass's records for the
  // same nodes in within the same reset. The old nodes go back to the caller.
  void SwapNodes(NodeTable& nodes, const std::function<void()>& swapRecords);
  virtual QVariant NodeData(int node, int column, int role) const = 0;

 private:
  QStringList m_Captions;
  NodeTable m_Table;
};

// A tree made ready for a model: its nodes and, under the same numbers, their records
// (node 0, the invisible root, has an empty record).
template <typename Record>
struct TPreparedTree {
  TTreeNodeModel::NodeTable nodes;
  std::vector<Record> records = std::vector<Record>(1);
  void Reserve(size_t count) {
    nodes.Reserve(count);
    records.reserve(count);
  }
  int Add(int parent, Record record) {
    records.push_back(std::move(record));
    return nodes.Add(parent);
  }
};
