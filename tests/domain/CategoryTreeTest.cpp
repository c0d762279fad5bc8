/*
 * Checks the goods tree that TCategory builds from the category and goods tables, and the edits
 * that must change the stored rows and the nodes under the same root together. Each test opens a
 * DomainDatabase, sometimes with extra SQL, builds a tree into a root pointer with GetCategoryTree
 * or GetGoodsTree, and only then adds, updates or deletes nodes, since the edits work on the built
 * tree. Render flattens the first-child and next-sibling links into bracketed text, so one string
 * pins both shape and sibling order. The small readers check the stored rows directly. The last
 * two tests run the builds and walks on large and generated data.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Convert.h"
#include "DomainDatabase.h"
#include "ErrorCapture.h"
#include "StockDataGenerator.h"
#include "TableCategory.h"
#include "TableGoodsInfo.h"
#include "domain/TCategory.h"

namespace {

using QUOR::Convert;
using vtest::DomainDatabase;

// The tree as text: a node's name, then its children in brackets; goods in quotes.
std::string Render(const viGoodsCategory* node) {
  // Goods are quoted so that a goods and a category of the same name render differently, as in
  // Stationery['Pen'] against a category Pen.
  std::string text =
      node->kind == viGoodsCategory::kindGoods ? "'" + node->name + "'" : node->name;
  // A node without children renders as its bare name, so an empty category and a leaf look alike
  // apart from the quotes.
  if (node->firstChild == nullptr) return text;
  text += "[";
  // Children are walked through nextSibling, with a comma before each child but the first:
  // Electronics with Cables then Phones gives Electronics[Cables,Phones].
  for (const viGoodsCategory* child = node->firstChild; child != nullptr;
       child = child->nextSibling)
    text += (child == node->firstChild ? "" : ",") + Render(child);
  return text + "]";
}

// Reads one column of the category row with this id and converts it to int.
int CategoryColumn(int id, const std::string& column) {
  return Convert::ToInt32(QUOR::TableCategory(id)[column]);
}

// Counts rows by id alone, whatever their Deleted column holds, so false means the row was
// removed, not just marked.
bool CategoryStored(int id) {
  QUOR::TableCategory query;
  return query.QueryList("select id from T_Category where id = " + std::to_string(id)).RowCount() >
         0;
}

// Goods are marked through their Deleted column, so deletes are checked by reading the flag.
int GoodsDeletedFlag(int goodsId) {
  return Convert::ToInt32(QUOR::TableGoodsInfo(goodsId)["Deleted"]);
}

// The copy has its links cleared, so the test can change it and pass it to UpdateNode or
// DeleteNode without touching the node in the tree.
viGoodsCategory NodeData(const viGoodsCategory* node) {
  viGoodsCategory data = *node;
  data.firstChild = nullptr;
  data.nextSibling = nullptr;
  return data;
}

// The fixture's four categories under the root, with Cables before Phones in Electronics' chain.
constexpr const char* kCategoryTree = "全部货品[Electronics[Cables,Phones],Stationery]";
// Goods hang at the end of their category's chain; 'Lost goods' hangs directly under the root, as
// the first test shows.
constexpr const char* kGoodsTree =
    "全部货品[Electronics[Cables['Beta cable'],Phones['Alpha phone']],"
    "Stationery['No stock row','O'Brien ink','Pen'],'Lost goods']";

TEST(CategoryTreeTest, BuildsCategoriesAloneOrWithTheirGoods) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetCategoryTree(root));
  EXPECT_EQ(Render(root), kCategoryTree);
  // The root carries id -1, this parentId and rootFlag 1; Cables sits at level 2 under
  // Electronics, whose id is 1.
  EXPECT_EQ(root->id, -1);
  EXPECT_EQ(root->parentId, -32767);
  EXPECT_EQ(root->rootFlag, 1);
  EXPECT_EQ(root->firstChild->firstChild->level, 2);
  EXPECT_EQ(root->firstChild->firstChild->parentId, 1);

  // Building again replaces the first tree.
  ASSERT_TRUE(category.GetGoodsTree(root));
  // Building again into the same pointer gives the goods tree in place of the category tree.
  EXPECT_EQ(Render(root), kGoodsTree);
  const viGoodsCategory* lost = root->firstChild->nextSibling->nextSibling;
  EXPECT_EQ(lost->kind, viGoodsCategory::kindGoods);
  EXPECT_EQ(lost->parentId, -1);
  // The count is of stored categories and is six, while the tree shows four; the large-tree test
  // names 5 and 7 as the two stored outside it.
  EXPECT_EQ(TCategory::GetCategoryCount(), 6);
}

// With no categories both builds answer false, yet the root is still made and renders as a lone
// node.
TEST(CategoryTreeTest, WithoutCategoriesTheRootStandsAlone) {
  DomainDatabase db("DELETE FROM T_Category;");
  TCategory category;
  viGoodsCategory* root = nullptr;
  EXPECT_FALSE(category.GetCategoryTree(root));
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(category.GetGoodsTree(root));
  EXPECT_EQ(Render(root), "全部货品");
  EXPECT_EQ(TCategory::GetCategoryCount(), 0);
}

TEST(CategoryTreeTest, AddsACategoryAtTheEndOfItsParentsChain) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  viGoodsCategory node;
  node.name = "Erasers";
  node.parentId = 4;
  // The new id is returned and written into node.id; the second argument is stored as T_Level, and
  // the node goes to the end of its parent's chain, after the goods already there.
  const int id = category.AddCategory(node, 2);
  // The fixture's ids reach 7, so a new one lies above them.
  ASSERT_GT(id, 7);
  EXPECT_EQ(node.id, id);
  EXPECT_EQ(Render(root->firstChild->nextSibling),
            "Stationery['No stock row','O'Brien ink','Pen',Erasers]");
  EXPECT_EQ(CategoryColumn(id, "idparent"), 4);
  EXPECT_EQ(CategoryColumn(id, "T_Level"), 2);

  viGoodsCategory top;
  top.name = "Tools";
  // With parentId left as constructed, the category lands at the end of the root's chain, after
  // 'Lost goods'.
  ASSERT_GT(category.AddCategory(top, 1), id);
  EXPECT_EQ(root->firstChild->nextSibling->nextSibling->nextSibling->name, "Tools");

  // Goods 5 is no category: only categories and the root take children.
  viGoodsCategory underGoods;
  underGoods.parentId = 5;
  // -2 is the answer for a parent that is no category in the tree.
  EXPECT_EQ(category.AddCategory(underGoods, 3), -2);
}

TEST(CategoryTreeTest, RenamingKeepsTheNodesPlace) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetCategoryTree(root));
  viGoodsCategory data = NodeData(root->firstChild->firstChild);  // Cables
  data.name = "Wires";
  // A rename keeps the node's place in its chain and its stored level.
  EXPECT_EQ(category.UpdateNode(data, 1, 2, 2), 1);
  EXPECT_EQ(Render(root), "全部货品[Electronics[Wires,Phones],Stationery]");
  EXPECT_EQ(Convert::ToString(QUOR::TableCategory(3)["T_Name"]), "Wires");
  EXPECT_EQ(CategoryColumn(3, "T_Level"), 2);
}

TEST(CategoryTreeTest, MovingACategoryShiftsTheLevelOfItsDirectChildren) {
  DomainDatabase db(
      "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
      "(8, 'Pencils', 4, 2, 0), (9, 'Leads', 8, 3, 0);");
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  const viGoodsCategory data = NodeData(TCategory::FindNode(root, 4, 0));
  // Stationery, id 4 at level 1, moves under Phones at level 3, a shift of 2: Pencils goes from 2
  // to 4, and Leads keeps 3 since only direct children are shifted.
  EXPECT_EQ(category.UpdateNode(data, 2, 3, 1), 1);
  EXPECT_EQ(CategoryColumn(4, "idparent"), 2);
  EXPECT_EQ(CategoryColumn(4, "T_Level"), 3);
  EXPECT_EQ(CategoryColumn(8, "T_Level"), 4);
  EXPECT_EQ(CategoryColumn(9, "T_Level"), 3);
  const viGoodsCategory* phones = TCategory::FindNode(root, 2, 0);
  // The moved category goes to the end of Phones' chain after its goods, and its own children keep
  // the order of the build.
  EXPECT_EQ(Render(phones),
            "Phones['Alpha phone',Stationery[Pencils[Leads],'No stock row','O'Brien ink','Pen']]");
  EXPECT_EQ(TCategory::FindNode(root, 4, 0)->parentId, 2);
  // Stationery has left the root's chain, so Electronics' next sibling is now 'Lost goods'.
  EXPECT_EQ(Render(root->firstChild->nextSibling), "'Lost goods'");
}

TEST(CategoryTreeTest, MovingAGoodsChangesItsCategory) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  // The third argument of FindNode picks the kind, so goods 3 (Pen) and category 3 (Cables) are
  // separate nodes.
  viGoodsCategory data = NodeData(TCategory::FindNode(root, 3, 1));  // Pen
  data.name = "Pen blue";
  EXPECT_EQ(category.UpdateNode(data, 3, 2, 2), 1);
  // The goods' stored category becomes 3, and the node moves to the end of Cables' chain with its
  // new name.
  EXPECT_EQ(Convert::ToInt32(QUOR::TableGoodsInfo(3)["idcategory"]), 3);
  EXPECT_EQ(Render(TCategory::FindNode(root, 3, 0)), "Cables['Beta cable','Pen blue']");
  EXPECT_EQ(Render(TCategory::FindNode(root, 4, 0)), "Stationery['No stock row','O'Brien ink']");
}

TEST(CategoryTreeTest, ChangesOfNodesOutsideTheTreeOrTheirParentsChain) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetCategoryTree(root));
  viGoodsCategory missing;
  missing.id = 5;  // hangs under a missing parent, so not in the tree
  // Both update and delete answer -2 for a node not found in the tree.
  EXPECT_EQ(category.UpdateNode(missing, -1, 1, 1), -2);
  EXPECT_EQ(category.DeleteNode(missing), -2);

  viGoodsCategory wrongParent = NodeData(TCategory::FindNode(root, 2, 0));
  wrongParent.parentId = 4;
  wrongParent.name = "Mobiles";
  // A parentId that disagrees with the node's place answers -3, yet the stored name has already
  // become Mobiles, as the next check shows.
  EXPECT_EQ(category.UpdateNode(wrongParent, 1, 2, 2), -3);
  EXPECT_EQ(Convert::ToString(QUOR::TableCategory(2)["T_Name"]), "Mobiles");
}

TEST(CategoryTreeTest, DeletingACategoryTakesItsSubtreeAndMarksItsGoods) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  // Added after the goods of Phones until the next build; it goes with its parent.
  viGoodsCategory late;
  late.name = "Late";
  late.parentId = 2;
  // The new category hangs after the goods of Phones, so the delete must find it past them.
  const int lateId = category.AddCategory(late, 3);
  ASSERT_GT(lateId, 0);

  // The answer 2 counts the goods marked: Beta cable under Cables and Alpha phone under Phones.
  EXPECT_EQ(category.DeleteNode(NodeData(root->firstChild)), 2);
  EXPECT_EQ(Render(root), "全部货品[Stationery['No stock row','O'Brien ink','Pen'],'Lost goods']");
  // The deleted categories' rows are removed, not marked, while their goods are only flagged.
  for (int id : {1, 2, 3, lateId}) EXPECT_FALSE(CategoryStored(id)) << id;
  EXPECT_TRUE(CategoryStored(4));
  EXPECT_EQ(GoodsDeletedFlag(1), 1);
  EXPECT_EQ(GoodsDeletedFlag(2), 1);
  EXPECT_EQ(GoodsDeletedFlag(3), 0);
}

TEST(CategoryTreeTest, DeletingACategoryWithoutGoodsAnswersZero) {
  DomainDatabase db(
      "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES "
      "(8, 'Empty', -1, 1, 0), (9, 'Empty child', 8, 2, 0);");
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  // A category without goods answers 0, and its child category goes with it.
  EXPECT_EQ(category.DeleteNode(NodeData(TCategory::FindNode(root, 8, 0))), 0);
  EXPECT_FALSE(CategoryStored(8));
  EXPECT_FALSE(CategoryStored(9));
  EXPECT_EQ(Render(root), kGoodsTree);
}

TEST(CategoryTreeTest, DeletingAGoodsMarksItAndTakesItOutOfTheTree) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  // Deleting goods 7 (O'Brien ink) answers 1, flags its row and unlinks only that node from
  // Stationery's chain.
  EXPECT_EQ(category.DeleteNode(NodeData(TCategory::FindNode(root, 7, 1))), 1);
  EXPECT_EQ(GoodsDeletedFlag(7), 1);
  EXPECT_EQ(Render(TCategory::FindNode(root, 4, 0)), "Stationery['No stock row','Pen']");
}

TEST(CategoryTreeTest, CollectsCategoryIdsChildrenFirstPastGoods) {
  DomainDatabase db;
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  viGoodsCategory late;
  late.name = "Late";
  late.parentId = -1;
  const int lateId = category.AddCategory(late, 1);
  std::vector<std::string> ids;
  // The ids are strings, goods such as 'Lost goods' are skipped, the walk covers the node's
  // following siblings too, and each category's id comes after its children's.
  TCategory::CollectCategoryIds(ids, root->firstChild);
  EXPECT_EQ(ids, (std::vector<std::string>{"2", "3", std::to_string(lateId), "4", "1"}));
}

// Far more nodes wait in the walks than a fixed queue of 2000 slots holds, and the chains are long
// enough that a recursive walk would run the stack out.
TEST(CategoryTreeTest, LargeTreesAreBuiltSearchedAndFreed) {
  constexpr int kSiblings = 20000;
  // Makes 20000 categories, ids 100 to 20099, all under Stationery at level 2.
  DomainDatabase db("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(99 + kSiblings) +
                    ") INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) "
                    "SELECT i, 'Many ' || i, 4, 2, 0 FROM n;");
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  int children = 0;
  for (const viGoodsCategory* c = TCategory::FindNode(root, 4, 0)->firstChild; c != nullptr;
       c = c->nextSibling)
    ++children;
  // Stationery's three goods join the generated children in its chain.
  EXPECT_EQ(children, kSiblings + 3);
  ASSERT_NE(TCategory::FindNode(root, 99 + kSiblings, 0), nullptr);
  std::vector<std::string> ids;
  TCategory::CollectCategoryIds(ids, root);
  // Besides the generated ids come the four fixture categories in the tree and the root's own.
  EXPECT_EQ(ids.size(), static_cast<size_t>(kSiblings + 5));
  // Stationery's goods 3, 5, 6 and 7 are marked, the deleted one again; categories 5 and 7
  // lie outside the tree but are still stored.
  EXPECT_EQ(category.DeleteNode(NodeData(TCategory::FindNode(root, 4, 0))), 4);
  // Left are categories 1, 2, 3, 5 and 7.
  EXPECT_EQ(TCategory::GetCategoryCount(), 5);
}

// The nodes of the kind from node on: its descendants and the following siblings.
int CountNodes(const viGoodsCategory* node, unsigned char kind) {
  int count = 0;
  for (; node != nullptr; node = node->nextSibling)
    count += (node->kind == kind ? 1 : 0) + CountNodes(node->firstChild, kind);
  return count;
}

// The benchmarks' generated stock databases hang every category and goods in the goods
// tree, as the program's own files do.
TEST(CategoryTreeTest, GeneratedStockIsWholeInTheGoodsTree) {
  vtest::TestDatabase database;
  const vbench::DataSize size{"tree", 40, 400, 2000};
  // Ensure writes the generated database into the test's folder and gives its path; only the file
  // name is handed to UseDatabase.
  const std::string file = vbench::StockDataGenerator(size).Ensure(database.Folder());
  database.UseDatabase(std::filesystem::path(file).filename().string());
  TCategory category;
  viGoodsCategory* root = nullptr;
  ASSERT_TRUE(category.GetGoodsTree(root));
  // The category count is checked against vbench::kCategories and the goods count against the size
  // asked for.
  EXPECT_EQ(CountNodes(root->firstChild, viGoodsCategory::kindCategory), vbench::kCategories);
  EXPECT_EQ(CountNodes(root->firstChild, viGoodsCategory::kindGoods), size.goods);
}

}  // namespace
