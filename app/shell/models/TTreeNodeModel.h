#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <vector>

// A read-only tree model whose nodes live in one table and are addressed by their place in
// it (the index's internal id), never by pointers into data that the next reload replaces.
// Node 0 is the invisible root. Subclasses keep the node's record in a table of their own
// under the same number and say what each node shows.
class TTreeNodeModel : public QAbstractItemModel {
 public:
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
  int NodeCount() const { return static_cast<int>(m_Nodes.size()); }
  int ParentNode(int node) const { return m_Nodes[node].parent; }

 protected:
  // Between these two the subclass empties its records and adds its nodes.
  void BeginRebuild();
  void EndRebuild();
  // Adds a node under the parent node and gives its number.
  int AddNode(int parent);
  virtual QVariant NodeData(int node, int column, int role) const = 0;

 private:
  struct Node {
    int parent = -1;
    int row = 0;
    std::vector<int> children;
  };
  QStringList m_Captions;
  std::vector<Node> m_Nodes;
};
