#pragma once

#include "TCategory.h"
#include "TTreeNodeModel.h"

// The goods tree: categories with their goods under them, copied from the category object's
// tree (the copies carry no links), one column with the name.
class TCategoryTreeModel : public TTreeNodeModel {
 public:
  explicit TCategoryTreeModel(QObject* parent = nullptr);

  // Replaces the nodes by a copy of the tree under root (null empties the model).
  void Rebuild(const __viGoodsCategory* root);
  const __viGoodsCategory& Record(int node) const { return m_Records[node]; }
  // The first node with this id and kind, or 0.
  int FindNode(int id, unsigned char kind) const;

 protected:
  QVariant NodeData(int node, int column, int role) const override;

 private:
  void AddChildren(int parent, const __viGoodsCategory* first);
  std::vector<__viGoodsCategory> m_Records;
};
