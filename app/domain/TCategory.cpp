#include "domain/TCategory.h"

#include <deque>
#include <memory>
#include <unordered_map>

#include "Convert.h"
#include "DBTransaction.h"
#include "LanguageText.h"
#include "TableGoodsInfo.h"

using QUOR::Convert;
using QUOR::DataTable;

namespace {

constexpr int kSqlCategoryRows = 13;
constexpr int kSqlGoodsRows = 14;
constexpr int kSqlDeleteCategories = 31;
constexpr int kSqlDeleteCategoryGoods = 32;
constexpr int kSqlShiftChildLevels = 104;
constexpr int kSqlCategoryCount = 113;
constexpr int kRootId = -1;
constexpr int kNoParent = -32767;

using Node = viGoodsCategory;

// A category of the tree being built with the last node of its chain, so that each node is
// appended without walking the chain before it: one category may hold every goods.
struct ChainEnd {
  Node* category;
  Node* last;
};
using CategoryIndex = std::unordered_map<int, ChainEnd>;

std::unique_ptr<Node> NodeOfRow(const DataTable& table, int r, unsigned char kind) {
  auto node = std::make_unique<Node>();
  node->id = Convert::ToInt32(table.GetCell(r, 0));
  node->name = Convert::ToString(table.GetCell(r, 1));
  node->parentId = Convert::ToInt32(table.GetCell(r, 2));
  node->level = Convert::ToInt32(table.GetCell(r, 3));
  node->kind = kind;
  return node;
}

Node* AppendAtEnd(ChainEnd& chain, Node* node) {
  (chain.last ? chain.last->nextSibling : chain.category->firstChild) = node;
  chain.last = node;
  return node;
}

// Hangs every category under its parent, breadth-first from the root, and indexes the
// categories that were reached. Rows whose parent is never reached (a missing or deleted
// parent, or a cycle) stay out and are freed with the waiting lists.
CategoryIndex LinkCategories(Node* root, const DataTable& categories) {
  std::unordered_map<int, std::vector<std::unique_ptr<Node>>> waiting;
  for (int r = 0; r < categories.RowCount(); ++r) {
    std::unique_ptr<Node> node = NodeOfRow(categories, r, Node::kindCategory);
    waiting[node->parentId].push_back(std::move(node));
  }
  CategoryIndex index;
  std::deque<Node*> queue{root};
  while (!queue.empty()) {
    Node* taken = queue.front();
    queue.pop_front();
    ChainEnd& chain = index.try_emplace(taken->id, ChainEnd{taken, nullptr}).first->second;
    const auto children = waiting.find(taken->id);
    if (children == waiting.end()) continue;
    for (std::unique_ptr<Node>& child : children->second)
      queue.push_back(AppendAtEnd(chain, child.release()));
    waiting.erase(children);
  }
  return index;
}

// Goods go under their category, after its sub-categories; goods whose category row is
// missing go under the root, goods of a category outside the tree are left out.
void HangGoods(CategoryIndex& index, const DataTable& goods) {
  for (int r = 0; r < goods.RowCount(); ++r) {
    std::unique_ptr<Node> node = NodeOfRow(goods, r, Node::kindGoods);
    if (node->parentId == 0) node->parentId = kRootId;
    const auto category = index.find(node->parentId);
    if (category != index.end()) AppendAtEnd(category->second, node.release());
  }
}

std::string JoinIds(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
  return text;
}

}  // namespace

TCategory::TCategory() = default;

TCategory::~TCategory() { FreeTree(root); }

bool TCategory::GetGoodsTree(viGoodsCategory*& tree) {
  bool found = false;
  tree = BuildTree(true, found);
  return found;
}

bool TCategory::GetCategoryTree(viGoodsCategory*& tree) {
  bool found = false;
  tree = BuildTree(false, found);
  return found;
}

viGoodsCategory* TCategory::BuildTree(bool withGoods, bool& found) {
  FreeTree(root);
  root = new Node();
  root->name = LanguageText("X00016");
  root->id = kRootId;
  root->parentId = kNoParent;
  root->rootFlag = 1;
  const DataTable categories = row.QueryList(kSqlCategoryRows);
  const DataTable goods = withGoods ? row.QueryList(kSqlGoodsRows) : DataTable();
  found = categories.RowCount() > 0;
  if (!found) return root;
  CategoryIndex index = LinkCategories(root, categories);
  HangGoods(index, goods);
  return root;
}

int TCategory::AddCategory(viGoodsCategory& node, int level) {
  Node* parent = FindNode(root, node.parentId, Node::kindCategory);
  if (parent == nullptr) return -2;
  row["id"] = -1;
  row["T_Name"] = node.name;
  row["idparent"] = node.parentId;
  row["T_Level"] = level;
  const int id = row.Insert();
  if (id < 1) return -1;
  node.id = id;
  auto added = std::make_unique<Node>(node);
  added->firstChild = nullptr;
  added->nextSibling = nullptr;
  AppendChild(parent, added.release());
  return id;
}

int TCategory::UpdateNode(const viGoodsCategory& node, int newParentId, int newLevel,
                          int oldLevel) {
  Node* target = FindNode(root, node.id, node.kind);
  if (target == nullptr) return -2;
  int result = -1;
  if (node.kind == Node::kindCategory) {
    // The category and its children's levels change together or not at all.
    QUOR::DBTransaction transaction;
    row["id"] = node.id;
    row["T_Name"] = node.name;
    row["idparent"] = newParentId;
    row["T_Level"] = newLevel;
    if (transaction.IsActive()) result = row.Update();
    const int shift = newLevel - oldLevel;
    if (result > 0 && shift != 0 &&
        row.Execute(kSqlShiftChildLevels,
                    {(shift > 0 ? "+" : "") + std::to_string(shift), node.id}) < 0)
      result = -1;
    if (result > 0 && !transaction.Commit()) result = -1;
  } else {
    QUOR::TableGoodsInfo goods(node.id);
    goods["T_Name"] = node.name;
    goods["idcategory"] = newParentId;
    result = goods.Update();
  }
  if (result <= 0) return -1;
  target->name = node.name;
  if (node.parentId == newParentId) return result;
  if (!Unlink(target, node.parentId)) return -3;
  Node* parent = FindNode(root, newParentId, Node::kindCategory);
  if (parent == nullptr) {
    // Its new parent is not in the tree, so the next build leaves it out as well.
    FreeTree(target);
    return -3;
  }
  AppendChild(parent, target);
  target->parentId = newParentId;
  return result;
}

int TCategory::DeleteNode(const viGoodsCategory& node) {
  Node* target = FindNode(root, node.id, node.kind);
  if (target == nullptr) return -2;
  int result = -1;
  if (node.kind == Node::kindCategory) {
    std::vector<std::string> ids{std::to_string(target->id)};
    CollectCategoryIds(ids, target->firstChild);
    const std::string list = JoinIds(ids);
    // Categories and their goods go together, or neither does.
    QUOR::DBTransaction transaction;
    if (transaction.IsActive() && row.Execute(kSqlDeleteCategories, {list}) >= 0)
      result = row.Execute(kSqlDeleteCategoryGoods, {list});
    if (result >= 0 && !transaction.Commit()) result = -1;
  } else {
    QUOR::TableGoodsInfo goods(node.id);
    result = goods.Delete();
  }
  if (result < 0) return -1;
  if (!Unlink(target, node.parentId)) return -3;
  FreeTree(target);
  return result;
}

int TCategory::GetCategoryCount() {
  QUOR::TableCategory query;
  const DataTable table = query.QueryList(kSqlCategoryCount);
  if (table.RowCount() == 0) return 0;
  return Convert::ToInt32(table.GetCell(0, 0));
}

viGoodsCategory* TCategory::FindNode(viGoodsCategory* start, int id, unsigned char kind) {
  std::deque<Node*> queue;
  if (start != nullptr) queue.push_back(start);
  while (!queue.empty()) {
    Node* node = queue.front();
    queue.pop_front();
    if (node->kind == kind && node->id == id) return node;
    if (node->firstChild != nullptr) queue.push_back(node->firstChild);
    if (node->nextSibling != nullptr) queue.push_back(node->nextSibling);
  }
  return nullptr;
}

viGoodsCategory* TCategory::AppendChild(viGoodsCategory* parent, viGoodsCategory* node) {
  Node** slot = &parent->firstChild;
  while (*slot != nullptr) slot = &(*slot)->nextSibling;
  *slot = node;
  return node;
}

void TCategory::FreeTree(viGoodsCategory* node) {
  // An explicit stack: a long chain of siblings must not run the call stack out.
  std::vector<Node*> pending{node};
  while (!pending.empty()) {
    Node* next = pending.back();
    pending.pop_back();
    if (next == nullptr) continue;
    pending.push_back(next->firstChild);
    pending.push_back(next->nextSibling);
    delete next;
  }
}

std::shared_ptr<viGoodsCategory> TCategory::ReleaseTree() {
  viGoodsCategory* tree = root;
  root = nullptr;
  return std::shared_ptr<viGoodsCategory>(tree, &TCategory::FreeTree);
}

void TCategory::CollectCategoryIds(std::vector<std::string>& ids, const viGoodsCategory* node) {
  // Post-order over the child and sibling links without recursion: nodes are taken
  // node-sibling-child and written out in reverse. A goods node adds nothing, but the
  // chain goes on after it.
  std::vector<const Node*> pending{node};
  std::vector<const Node*> taken;
  while (!pending.empty()) {
    const Node* next = pending.back();
    pending.pop_back();
    if (next == nullptr) continue;
    if (next->kind == Node::kindGoods) {
      pending.push_back(next->nextSibling);
      continue;
    }
    taken.push_back(next);
    pending.push_back(next->firstChild);
    pending.push_back(next->nextSibling);
  }
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) ids.push_back(std::to_string((*it)->id));
}

bool TCategory::Unlink(viGoodsCategory* node, int parentId) {
  Node* parent = FindNode(root, parentId, Node::kindCategory);
  if (parent == nullptr) return false;
  Node** slot = &parent->firstChild;
  while (*slot != nullptr && *slot != node) slot = &(*slot)->nextSibling;
  if (*slot == nullptr) return false;
  *slot = node->nextSibling;
  node->nextSibling = nullptr;
  return true;
}
