#pragma once

#include <functional>

#include "domain/TCategory.h"
#include "shell/mainwindow/models/TTreeNodeModel.h"

// The goods tree: categories with their goods under them, copied from the category object's
// tree (the copies carry no links), one column with the name.
class TCategoryTreeModel : public TTreeNodeModel {
 public:
  explicit TCategoryTreeModel(QObject* parent = nullptr);

  using Prepared = TPreparedTree<viGoodsCategory>;
  // A copy of the tree under root made ready for the model (null gives an empty tree).
  static Prepared Prepare(const viGoodsCategory* root);
  // Replaces the nodes by the prepared ones; the old ones go back in prepared.
  void Swap(Prepared& prepared);
  void Rebuild(const viGoodsCategory* root);
  const viGoodsCategory& Record(int node) const { return m_Records[node]; }
  // The first node with this id and kind, or 0.
  int FindNode(int id, unsigned char kind) const;
  // Depth below the invisible root: the top node is 0.
  int Depth(int node) const;
  // True when node is inside (or is) the subtree of ancestor.
  bool IsInside(int node, int ancestor) const;

  // Dragging nodes inside the tree: the window decides in the drag-move step whether a node
  // (dragged) may go onto another (target), and moves it on the drop; the model itself never
  // moves rows.
  using DropCheck = std::function<bool(int dragged, int target)>;
  using DropMove = std::function<void(int dragged, int target)>;
  void SetDropHandlers(DropCheck check, DropMove move);
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 protected:
  QVariant NodeData(int node, int column, int role) const override;

 private:
  static void AddChildren(Prepared& tree, int parent, const viGoodsCategory* first);
  int DraggedNode(const QMimeData* data) const;
  std::vector<viGoodsCategory> m_Records;
  DropCheck m_DropCheck;
  DropMove m_DropMove;
};
