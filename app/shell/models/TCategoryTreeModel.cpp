/*
 * Copies the category object's linked tree into TTreeNodeModel's flat node table and shows each
 * node's name and a goods-or-category icon. m_Records starts with one placeholder for the
 * invisible root node 0. Each AddNode is followed by exactly one push_back, so a record's index
 * always equals its node number.
 */
#include "TCategoryTreeModel.h"

#include "ModelTexts.h"

TCategoryTreeModel::TCategoryTreeModel(QObject* parent)
    : TTreeNodeModel({QString::fromUtf8("名称")}, parent), m_Records(1) {}

void TCategoryTreeModel::Rebuild(const __viGoodsCategory* root) {
  BeginRebuild();
  // The placeholder at index 0 keeps records aligned with node numbers; with a null root, the
  // model keeps only this entry.
  m_Records.assign(1, __viGoodsCategory());
  if (root) {
    // The root is a node of its own, like every category below it.
    __viGoodsCategory top = *root;
    top.nextSibling = nullptr;
    __viGoodsCategory* children = top.firstChild;
    top.firstChild = nullptr;
    // AddNode comes before push_back so that the new record lands at the index AddNode returned.
    const int node = AddNode(0);
    m_Records.push_back(top);
    AddChildren(node, children);
  }
  EndRebuild();
}

void TCategoryTreeModel::AddChildren(int parent, const __viGoodsCategory* first) {
  for (const __viGoodsCategory* item = first; item; item = item->nextSibling) {
    __viGoodsCategory copy = *item;
    copy.firstChild = nullptr;
    copy.nextSibling = nullptr;
    const int node = AddNode(parent);
    m_Records.push_back(copy);
    // The recursion follows item->firstChild from the source, because the copy's links were
    // cleared. Its depth equals the tree's depth.
    AddChildren(node, item->firstChild);
  }
}

// A linear scan from node 1 that skips the placeholder; 0 doubles as "not found".
int TCategoryTreeModel::FindNode(int id, unsigned char kind) const {
  for (int node = 1; node < NodeCount(); ++node)
    if (m_Records[node].id == id && m_Records[node].kind == kind) return node;
  return 0;
}

QVariant TCategoryTreeModel::NodeData(int node, int column, int role) const {
  const __viGoodsCategory& record = m_Records[node];
  if (column != 0) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(record.name);
  if (role == Qt::DecorationRole)
    return ListIcon(record.kind == __viGoodsCategory::kindGoods ? ListImage::Goods
                                                               : ListImage::Category);
  return {};
}
