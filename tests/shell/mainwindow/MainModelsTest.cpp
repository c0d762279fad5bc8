/*
 * Unit tests for the main window's item models and two helpers, run without a database. Trees are
 * filled either through a Builder whose Finish result is swapped into the model, or through
 * Rebuild and Show. Each model runs under a QAbstractItemModelTester in fatal mode, so any
 * inconsistent signal or index aborts the test. Dump walks a tree depth first into text, so that a
 * whole tree is compared as one string. The list models are checked for sorting by underlying
 * values rather than by displayed text, and the goods clipboard record and stock chart for their
 * byte layout and arithmetic.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <string>
#include <vector>

#include "shell/mainwindow/GoodsClipboard.h"
#include "shell/mainwindow/TStockChart.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"

namespace {

// Fills only the fields the list sorts and shows here; the money column is storage times price.
viGoodsInfo Goods(int id, const char* name, double storage, double price) {
  viGoodsInfo goods;
  goods.id = id;
  goods.GoodsName = name;
  goods.Storage = storage;
  goods.GoodsPrice = price;
  return goods;
}

std::vector<int> Ids(const TGoodsListModel& model) {
  std::vector<int> ids;
  for (const viGoodsInfo& goods : model.Records()) ids.push_back(goods.id);
  return ids;
}

// Every node of a tree model as the view meets it, depth first: its depth, its texts in
// every column, and the record's fields that the window acts on.
template <typename Model, typename Describe>
std::string Dump(const Model& model, Describe describe, const QModelIndex& parent = {},
                 int depth = 0) {
  std::string text;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    // One space per depth level, so a child's line starts one space further in than its parent's.
    text += std::string(static_cast<size_t>(depth), ' ');
    // Uses the top-level column count at every level; each cell ends with a bar, so an empty cell
    // shows as two bars in a row.
    for (int column = 0; column < model.columnCount(); ++column)
      text += model.index(row, column, parent).data().toString().toStdString() + "|";
    // The record is reached through the node number held in the index and turned into text by the
    // describe function.
    text += describe(model.Record(TTreeNodeModel::NodeOf(index))) + "\n";
    text += Dump(model, describe, index, depth + 1);
  }
  return text;
}

ViCompanyTree CompanyRow(int company, const char* name, int document, const char* code,
                         const char* type) {
  ViCompanyTree row;
  row.CompanyID = company;
  row.CompanyName = name;
  row.DocumentID = document;
  row.DocumentCode = code;
  row.CustomerType = type;
  return row;
}

viDepotTimeList TimeEntry(int id, const char* text, double date, int ioType) {
  viDepotTimeList entry;
  entry.id = id;
  entry.text = text;
  entry.CreateDate = date;
  entry.IOType = ioType;
  return entry;
}

}  // namespace

// The loader builds the trees straight from the rows as they are read: groups first, each
// company under its group with its documents, each document under its period.
TEST(MainModels, TreesAreBuiltFromRowsAsRead) {
  // Group rows show ids -1 and CompanyNode 0, company rows CompanyNode 1 and document rows
  // CompanyNode 0, as the expected trees show.
  const auto company = [](const ViCompanyTree& r) {
    return std::to_string(r.CompanyID) + "," + std::to_string(r.DocumentID) + "," +
           std::to_string(r.CompanyNode) + "," + r.CompanyName + "," + r.DocumentCode + "," +
           r.CustomerType;
  };
  const std::string groups =
      "suppliers|-1,-1,0,suppliers,,0\n"
      "clients|-1,-1,0,clients,,1\n";
  // Each case gives rows in read order and the whole tree they must produce; a lone company of
  // unknown type goes to the top level after both groups.
  const struct {
    std::vector<ViCompanyTree> rows;
    std::string tree;
  } companyCases[] = {
      {{}, groups},
      {{CompanyRow(9, "lone", 0, "", "?")}, groups + "lone|9,0,1,lone,,?\n"},
      // Of an unknown type first (top level), then after a client (with the clients); a
      // supplier without documents; a document row of id 0 makes no node.
      {{CompanyRow(5, "odd", 51, "X51", "x"), CompanyRow(5, "odd", 52, "X52", "x"),
        CompanyRow(1, "甲", 11, "RK11", "0"), CompanyRow(1, "甲", 12, "RK12", "0"),
        CompanyRow(2, "乙", 0, "", "1"), CompanyRow(3, "丙", 31, "CK31", "y"),
        CompanyRow(4, "丁", 0, "", "0"), CompanyRow(6, "戊", 61, "CK61", "1")},
       "suppliers|-1,-1,0,suppliers,,0\n"
       " 甲|1,11,1,甲,RK11,0\n"
       "  RK11|1,11,0,甲,RK11,0\n"
       "  RK12|1,12,0,甲,RK12,0\n"
       " 丁|4,0,1,丁,,0\n"
       "clients|-1,-1,0,clients,,1\n"
       " 乙|2,0,1,乙,,1\n"
       " 丙|3,31,1,丙,CK31,y\n"
       "  CK31|3,31,0,丙,CK31,y\n"
       " 戊|6,61,1,戊,CK61,1\n"
       "  CK61|6,61,0,戊,CK61,1\n"
       "odd|5,51,1,odd,X51,x\n"
       " X51|5,51,0,odd,X51,x\n"
       " X52|5,52,0,odd,X52,x\n"},
  };
  // The tester watches the model before Swap, so the signals of the swap are checked too;
  // afterwards each company must be found as a company node, and a document node must exist
  // exactly when DocumentID is above 0.
  for (const auto& c : companyCases) {
    TCompanyTreeModel::Builder builder("suppliers", "clients", c.rows.size());
    for (const ViCompanyTree& row : c.rows) builder.Add(row);
    TCompanyTreeModel built;
    QAbstractItemModelTester tester(&built, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto prepared = builder.Finish();
    built.Swap(prepared);
    EXPECT_EQ(Dump(built, company), c.tree) << c.rows.size() << " rows";
    for (const ViCompanyTree& row : c.rows) {
      EXPECT_GT(built.FindNode(row.CompanyID, true), 0);
      EXPECT_EQ(built.FindNode(row.DocumentID, false) > 0, row.DocumentID > 0);
    }
  }

  // Group rows carry the id and date of their first, newest entry, an IOType of 0 and GroupNode 1;
  // entry rows carry GroupNode 0.
  const auto entry = [](const viDepotTimeList& r) {
    return std::to_string(r.id) + "," + std::to_string(r.IOType) + "," +
           std::to_string(r.CreateDate) + "," + std::to_string(r.GroupNode);
  };
  // Newest first: two documents of one day, another day of the month, another month, the
  // same month of another year.
  const std::vector<viDepotTimeList> entries = {
      TimeEntry(7, "RK7\r\n2 x 3\r\n", 46030.75, 0), TimeEntry(6, "CK6", 46030.25, 1),
      TimeEntry(5, "RK5", 46029.5, 0), TimeEntry(4, "RK4", 46000, 0),
      TimeEntry(3, "CK3", 45665, 1)};
  // The group's label is its first entry's date in the builder's format, and its date column is
  // empty; in the entry text CR LF becomes LF and the trailing line break is dropped.
  const std::string first =
      "2026-01-08||7,0,46030.750000,1\n"
      " RK7\n2 x 3|2026-01-08|7,0,46030.750000,0\n";
  const std::string rest =
      "2025-12-09||4,0,46000.000000,1\n"
      " RK4|2025-12-09|4,0,46000.000000,0\n"
      "2025-01-08||3,0,45665.000000,1\n"
      " CK3|2025-01-08|3,1,45665.000000,0\n";
  // Without byDay, entries of one month share a group, so RK5 of 2026-01-07 stays in the
  // 2026-01-08 group; with byDay it opens its own group.
  const struct {
    size_t count;
    bool byDay;
    std::string tree;
  } timeCases[] = {
      {0, false, ""},
      {1, false, first},
      {5, false,
       first + " CK6|2026-01-08|6,1,46030.250000,0\n RK5|2026-01-07|5,0,46029.500000,0\n" + rest},
      {0, true, ""},
      {1, true, first},
      {5, true,
       first +
           " CK6|2026-01-08|6,1,46030.250000,0\n2026-01-07||5,0,46029.500000,1\n"
           " RK5|2026-01-07|5,0,46029.500000,0\n" +
           rest},
  };
  for (const auto& c : timeCases) {
    TTimeListModel::Builder builder(c.byDay, "yyyy-mm-dd");
    for (size_t k = 0; k < c.count; ++k) builder.Add(entries[k]);
    TTimeListModel built({"info", "date"});
    auto prepared = builder.Finish();
    built.Swap(prepared);
    EXPECT_EQ(Dump(built, entry), c.tree) << c.count << " entries, byDay " << c.byDay;
  }
}

TEST(MainModels, GoodsListSortsByRawValues) {
  TGoodsListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Money 9*2=18, 100*0.1=10, 3*10=30: as text "10" < "18" < "30" too, so 2 must beat 10.
  model.SetRecords(
      {Goods(1, "b", 9, 2), Goods(2, "a", 100, 0.1), Goods(3, "c", 3, 10), Goods(4, "d", 2, 1)});
  // Column 6 holds the money: 2 for goods 4, then 10, 18 and 30, so by value the order is 4, 2, 1,
  // 3, whereas as text "2" would sort after "18".
  model.sort(6, Qt::AscendingOrder);
  EXPECT_EQ(Ids(model), (std::vector<int>{4, 2, 1, 3}));
  // Column 4 by storage, descending: 100, 9, 3, 2; as text "9" would come before "100".
  model.sort(4, Qt::DescendingOrder);
  EXPECT_EQ(Ids(model), (std::vector<int>{2, 1, 3, 4}));
  model.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(Ids(model), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "a");
  model.SetRecords({});
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(MainModels, DocumentListSortsDatesAsDates) {
  TDocumentListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<DOCUMENT_LIST_ITEM> documents(3);
  // Dates are day numbers with the time of day as a fraction; records 3 and 1 fall on the same
  // day, so only the raw values put 3 before 1, and 9000 comes first.
  documents[0].id = 1, documents[0].CreateDate = 46000.5;
  documents[1].id = 2, documents[1].CreateDate = 9000;
  documents[2].id = 3, documents[2].CreateDate = 46000.25;
  model.SetRecords(documents);
  model.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(model.RecordAt(0).id, 2);
  EXPECT_EQ(model.RecordAt(1).id, 3);
  EXPECT_EQ(model.RecordAt(2).id, 1);
}

TEST(MainModels, TreesAddressNodesByNumber) {
  viGoodsCategory root, category, goods, second;
  root.name = "all", root.id = -1, root.rootFlag = 1;
  category.name = "tools", category.id = 1;
  goods.name = "wrench", goods.id = 1, goods.kind = viGoodsCategory::kindGoods, goods.parentId = 1;
  second.name = "paper", second.id = 2;
  root.firstChild = &category;
  category.nextSibling = &second;
  category.firstChild = &goods;
  TCategoryTreeModel categories;
  QAbstractItemModelTester tester(&categories,
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  categories.Rebuild(&root);
  // Goods and category both have id 1, so the kind argument picks the goods node.
  const int node = categories.FindNode(1, viGoodsCategory::kindGoods);
  ASSERT_GT(node, 0);
  EXPECT_EQ(categories.data(categories.IndexOfNode(node)).toString(), "wrench");
  EXPECT_EQ(categories.parent(categories.IndexOfNode(node)).data().toString(), "tools");
  // The model's record for the category has a null firstChild, although the source category links
  // to the goods.
  EXPECT_EQ(categories.Record(categories.FindNode(1, 0)).firstChild, nullptr);
  categories.Rebuild(nullptr);
  EXPECT_EQ(categories.rowCount(), 0);

  const viDepotTimeList document = TimeEntry(7, "RK1\r\n2 x 3\r\n", 46030, 0);
  TTimeListModel times({"info", "date"});
  QAbstractItemModelTester timeTester(&times,
                                      QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Without byDay and with a year-month format, the two entries fall into two top-level groups.
  times.Show({document, TimeEntry(8, "RK2", 46000, 0)}, false, "yyyy-mm");
  EXPECT_EQ(times.rowCount(), 2);
  EXPECT_EQ(times.data(times.IndexOfNode(times.FindNode(7, false))).toString(), "RK1\n2 x 3");
  // LineCount gives the number of lines of a record's text: two for the entry, one for its group
  // node, which FindNode finds with true.
  EXPECT_EQ(TTimeListModel::LineCount(document), 2);
  EXPECT_EQ(TTimeListModel::LineCount(times.Record(times.FindNode(7, true))), 1);

  // Built without the size argument; company 4 of type 1 goes under the clients group.
  TCompanyTreeModel::Builder builder("suppliers", "clients");
  builder.Add(CompanyRow(4, "c", 9, "CK9", "1"));
  auto prepared = builder.Finish();
  TCompanyTreeModel tree;
  QAbstractItemModelTester companyTester(&tree,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  tree.Swap(prepared);
  // Only the two groups are at the top level, and node number 1 is the first group.
  EXPECT_EQ(tree.rowCount(), 2);
  EXPECT_TRUE(TCompanyTreeModel::IsGroup(tree.Record(1)));
  EXPECT_EQ(tree.data(tree.IndexOfNode(tree.FindNode(9, false))).toString(), "CK9");
  // FindNode gives 0 when nothing matches: 9 is a document id, not a company id.
  EXPECT_EQ(tree.FindNode(9, true), 0);
}

TEST(GoodsClipboard, RecordBytesAndChecks) {
  GoodsClipRecord record;
  std::copy_n(GoodsClipRecord::kMarker, 16, record.marker.begin());
  record.kind = 2;
  record.id = 0x01020304;
  const std::string bytes = EncodeGoodsClipRecord(record);
  ASSERT_EQ(bytes.size(), 24u);
  // After the marker, kind and id take four bytes each, low byte first: 2 and 0x01020304 give 02
  // 00 00 00 04 03 02 01.
  EXPECT_EQ(bytes.substr(16), std::string("\x02\0\0\0\x04\x03\x02\x01", 8));
  GoodsClipRecord read;
  ASSERT_TRUE(DecodeGoodsClipRecord(bytes, read));
  EXPECT_EQ(read.id, record.id);
  std::string lower = bytes;
  for (size_t i = 0; i < 16; ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
  // The marker is compared without regard to letter case.
  EXPECT_TRUE(DecodeGoodsClipRecord(lower, read));
  // A record one byte short is refused, and the output's id is reset to 0 although the previous
  // decode had filled it.
  EXPECT_FALSE(DecodeGoodsClipRecord(bytes.substr(0, 23), read));
  EXPECT_EQ(read.id, 0);
  std::string foreign = bytes;
  foreign[3] = 'x';
  // A changed marker byte is refused as well, and the output's kind reads 0 afterwards.
  EXPECT_FALSE(DecodeGoodsClipRecord(foreign, read));
  EXPECT_EQ(read.kind, 0);
}

TEST(StockChart, WarningLevelAndShares) {
  TStockChart chart;
  // With a warning level of 0 and 10 in stock, the warn value is 0.5 and the stock value the
  // remaining 9.5.
  chart.SetValues(0, 10);
  EXPECT_EQ(chart.WarnValue(), 0.5);
  EXPECT_EQ(chart.StockValue(), 9.5);
  chart.SetValues(20, 5);
  EXPECT_EQ(chart.StockValue(), -15);
  // WarnShare is the warning's share of warning plus stock, so 1 over 1 plus 3 gives 0.25; a
  // negative stock caps it at 1, and zero for both gives 0.
  EXPECT_EQ(TStockChart::WarnShare(20, -15), 1.0);
  EXPECT_EQ(TStockChart::WarnShare(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(TStockChart::WarnShare(1, 3), 0.25);
  // Painting at a fixed size must give a non-null pixmap.
  chart.resize(100, 20);
  EXPECT_FALSE(chart.grab().isNull());
}
