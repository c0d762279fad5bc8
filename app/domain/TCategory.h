#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TableCategory.h"

// One node of the category tree: a category, a goods under its category, or the root.
// Children form a chain: the parent points to its first child, each child to the next.
// Views copy the fields by value (with both links cleared) and pass such copies back to
// TCategory::UpdateNode and TCategory::DeleteNode, which find the real node by id and kind.
struct viGoodsCategory {
  enum : unsigned char { kindCategory = 0, kindGoods = 1 };

  // Category or goods name; the root's is the language text "X00016".
  std::string name;
  // Category or goods id; -1 for the root; -32767 for a category not stored yet.
  int id = -32767;
  // -1 under the root; -32767 for the root itself.
  int parentId = -1;
  // Depth below the root (1 directly under it); a goods node carries its category's.
  int level = 0;
  unsigned char kind = kindCategory;
  unsigned char rootFlag = 0;
  viGoodsCategory* firstChild = nullptr;
  viGoodsCategory* nextSibling = nullptr;
};

// The tree of goods categories (T_Category), with or without the goods hung under their
// categories, and the changes the category tree offers: add, rename, move and delete.
// Each change goes to the database first and then to the tree in place. Every node of
// the tree belongs to this object.
class TCategory {
 public:
  TCategory();
  ~TCategory();
  TCategory(const TCategory&) = delete;
  TCategory& operator=(const TCategory&) = delete;

  // Replace the tree held so far (pointers into it become invalid) and give out the new
  // root; false, with a root without children, when there is no category.
  bool GetGoodsTree(viGoodsCategory*& root);
  bool GetCategoryTree(viGoodsCategory*& root);

  // Stores a category (name and parent id from the node) and hangs a copy of the node at
  // the end of its parent's chain. The new id, also written into the node; -1 when the
  // insert failed; -2 when the parent is not a category of the tree.
  int AddCategory(viGoodsCategory& node, int level);
  // Renames or moves the node: the name from the node data, the new parent and level.
  // Moving a category shifts the level of its direct children with it. The update's
  // result; -1 when it failed; -2 when the node is not in the tree; -3 when it was not in
  // its parent's chain (the database already changed).
  int UpdateNode(const viGoodsCategory& node, int newParentId, int newLevel, int oldLevel);
  // A category goes with all its sub-categories, and their goods are marked deleted (the
  // result is the number of goods); a goods is marked deleted. 0 or more on success; -1
  // when the database step failed; -2 and -3 as for UpdateNode.
  int DeleteNode(const viGoodsCategory& node);

  // The number of live categories.
  static int GetCategoryCount();
  // The first node met breadth-first from start with that id and kind, or null.
  static viGoodsCategory* FindNode(viGoodsCategory* start, int id, unsigned char kind);
  // Appends node at the end of the parent's chain; returns node.
  static viGoodsCategory* AppendChild(viGoodsCategory* parent, viGoodsCategory* node);
  // Frees the node, everything below it and every node after it in its chain.
  static void FreeTree(viGoodsCategory* node);
  // The ids of the category nodes from node on (its descendants and following siblings,
  // goods nodes skipped), each before the id of the node above it.
  static void CollectCategoryIds(std::vector<std::string>& ids, const viGoodsCategory* node);

  // Gives up the tree held, which the object then no longer has, to be freed when the
  // returned pointer goes: a large tree takes a while to free, which the caller may leave
  // to another thread.
  std::shared_ptr<viGoodsCategory> ReleaseTree();

 private:
  viGoodsCategory* BuildTree(bool withGoods, bool& found);
  // Takes the node out of its parent's chain; false when it is not there.
  bool Unlink(viGoodsCategory* node, int parentId);

  viGoodsCategory* root = nullptr;
  QUOR::TableCategory row;
};
