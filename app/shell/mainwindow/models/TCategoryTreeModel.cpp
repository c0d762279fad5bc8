#include "shell/mainwindow/models/TCategoryTreeModel.h"

#include <QMimeData>

#include "shell/mainwindow/models/ModelTexts.h"

namespace {
// The dragged node's number, for drags inside the goods tree only.
constexpr const char* kNodeMimeType = "application/x-vantry-goods-tree-node";

// The node and all nodes below it.
size_t CountNodes(const viGoodsCategory* root) {
  if (!root) return 0;
  size_t count = 0;
  std::vector<const viGoodsCategory*> pending{root};
  while (!pending.empty()) {
    const viGoodsCategory* node = pending.back();
    pending.pop_back();
    ++count;
    for (const viGoodsCategory* child = node->firstChild; child; child = child->nextSibling)
      pending.push_back(child);
  }
  return count;
}
}  // namespace

TCategoryTreeModel::TCategoryTreeModel(QObject* parent)
    : TTreeNodeModel({QString::fromUtf8("名称")}, parent), m_Records(1) {}

TCategoryTreeModel::Prepared TCategoryTreeModel::Prepare(const viGoodsCategory* root) {
  Prepared tree;
  // Room for every node at once: the tables of a large tree are not moved as they grow, which
  // would make each move fault in fresh memory.
  tree.Reserve(CountNodes(root) + 1);
  if (root) {
    // The root is a node of its own, like every category below it.
    viGoodsCategory top = *root;
    top.nextSibling = nullptr;
    top.firstChild = nullptr;
    const int node = tree.Add(0, std::move(top));
    AddChildren(tree, node, root->firstChild);
  }
  return tree;
}

void TCategoryTreeModel::Swap(Prepared& prepared) {
  SwapNodes(prepared.nodes, [&] { m_Records.swap(prepared.records); });
}

void TCategoryTreeModel::Rebuild(const viGoodsCategory* root) {
  Prepared prepared = Prepare(root);
  Swap(prepared);
}

void TCategoryTreeModel::AddChildren(Prepared& tree, int parent, const viGoodsCategory* first) {
  for (const viGoodsCategory* item = first; item; item = item->nextSibling) {
    viGoodsCategory copy = *item;
    copy.firstChild = nullptr;
    copy.nextSibling = nullptr;
    const int node = tree.Add(parent, std::move(copy));
    AddChildren(tree, node, item->firstChild);
  }
}

int TCategoryTreeModel::FindNode(int id, unsigned char kind) const {
  for (int node = 1; node < NodeCount(); ++node)
    if (m_Records[node].id == id && m_Records[node].kind == kind) return node;
  return 0;
}

QVariant TCategoryTreeModel::NodeData(int node, int column, int role) const {
  const viGoodsCategory& record = m_Records[node];
  if (column != 0) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(record.name);
  if (role == Qt::DecorationRole)
    return ListIcon(record.kind == viGoodsCategory::kindGoods ? ListImage::Goods
                                                                : ListImage::Category);
  return {};
}

int TCategoryTreeModel::Depth(int node) const {
  int depth = 0;
  for (int at = ParentNode(node); at > 0; at = ParentNode(at)) ++depth;
  return depth;
}

bool TCategoryTreeModel::IsInside(int node, int ancestor) const {
  for (int at = node; at > 0; at = ParentNode(at))
    if (at == ancestor) return true;
  return false;
}

void TCategoryTreeModel::SetDropHandlers(DropCheck check, DropMove move) {
  m_DropCheck = std::move(check);
  m_DropMove = std::move(move);
}

Qt::ItemFlags TCategoryTreeModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = TTreeNodeModel::flags(index);
  const int node = NodeOf(index);
  if (node > 0 && node < NodeCount()) flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  // Names are edited in place only by the window's rename command: the tree has no edit
  // triggers, and the new name goes to the window, never into the model.
  if (node > 0 && node < NodeCount()) flags |= Qt::ItemIsEditable;
  return flags;
}

QStringList TCategoryTreeModel::mimeTypes() const { return {kNodeMimeType}; }

QMimeData* TCategoryTreeModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  data->setData(kNodeMimeType, QByteArray::number(NodeOf(indexes.first())));
  return data;
}

int TCategoryTreeModel::DraggedNode(const QMimeData* data) const {
  if (!data || !data->hasFormat(kNodeMimeType)) return 0;
  bool ok = false;
  const int node = data->data(kNodeMimeType).toInt(&ok);
  return ok && node > 0 && node < NodeCount() ? node : 0;
}

bool TCategoryTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                         const QModelIndex& parent) const {
  const int dragged = DraggedNode(data);
  return dragged && m_DropCheck && m_DropCheck(dragged, NodeOf(parent));
}

bool TCategoryTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                      int column, const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  if (m_DropMove) m_DropMove(DraggedNode(data), NodeOf(parent));
  // The rows were not moved here: the view must not remove the dragged one.
  return false;
}
