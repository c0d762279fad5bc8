#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "shell/mainwindow/GoodsClipboard.h"
#include "shell/mainwindow/TStockChart.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"

namespace {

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

}  // namespace

TEST(MainModels, GoodsListSortsByRawValues) {
  TGoodsListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Money 9*2=18, 100*0.1=10, 3*10=30: as text "10" < "18" < "30" too, so 2 must beat 10.
  model.SetRecords(
      {Goods(1, "b", 9, 2), Goods(2, "a", 100, 0.1), Goods(3, "c", 3, 10), Goods(4, "d", 2, 1)});
  model.sort(6, Qt::AscendingOrder);
  EXPECT_EQ(Ids(model), (std::vector<int>{4, 2, 1, 3}));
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
  goods.name = "wrench", goods.id = 1, goods.kind = viGoodsCategory::kindGoods,
  goods.parentId = 1;
  second.name = "paper", second.id = 2;
  root.firstChild = &category;
  category.nextSibling = &second;
  category.firstChild = &goods;
  TCategoryTreeModel categories;
  QAbstractItemModelTester tester(&categories,
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  categories.Rebuild(&root);
  const int node = categories.FindNode(1, viGoodsCategory::kindGoods);
  ASSERT_GT(node, 0);
  EXPECT_EQ(categories.data(categories.IndexOfNode(node)).toString(), "wrench");
  EXPECT_EQ(categories.parent(categories.IndexOfNode(node)).data().toString(), "tools");
  EXPECT_EQ(categories.Record(categories.FindNode(1, 0)).firstChild, nullptr);
  categories.Rebuild(nullptr);
  EXPECT_EQ(categories.rowCount(), 0);

  TimeListGroup group;
  group.group.GroupNode = 1, group.group.text = "2026-01";
  viDepotTimeList document;
  document.id = 7, document.text = "RK1\r\n2 x 3\r\n", document.CreateDate = 46030;
  group.documents = {document};
  TTimeListModel times({"info", "date"});
  QAbstractItemModelTester timeTester(&times,
                                      QAbstractItemModelTester::FailureReportingMode::Fatal);
  times.Rebuild({group, group});
  EXPECT_EQ(times.rowCount(), 2);
  EXPECT_EQ(times.data(times.IndexOfNode(times.FindNode(7, false))).toString(), "RK1\n2 x 3");
  EXPECT_EQ(TTimeListModel::LineCount(document), 2);
  EXPECT_EQ(TTimeListModel::LineCount(group.group), 1);

  CompanyTreeGroups companies;
  CompanyTreeNode company;
  company.company.CompanyID = 4, company.company.CompanyNode = 1, company.company.CompanyName = "c";
  ViCompanyTree companyDocument;
  companyDocument.CompanyID = 4, companyDocument.DocumentID = 9,
  companyDocument.DocumentCode = "CK9";
  company.documents = {companyDocument};
  companies.clients = {company};
  TCompanyTreeModel tree;
  QAbstractItemModelTester companyTester(&tree,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
  tree.Rebuild(companies, "suppliers", "clients");
  EXPECT_EQ(tree.rowCount(), 2);
  EXPECT_TRUE(TCompanyTreeModel::IsGroup(tree.Record(1)));
  EXPECT_EQ(tree.data(tree.IndexOfNode(tree.FindNode(9, false))).toString(), "CK9");
  EXPECT_EQ(tree.FindNode(9, true), 0);
}

TEST(GoodsClipboard, RecordBytesAndChecks) {
  GoodsClipRecord record;
  std::copy_n(GoodsClipRecord::kMarker, 16, record.marker.begin());
  record.kind = 2;
  record.id = 0x01020304;
  const std::string bytes = EncodeGoodsClipRecord(record);
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(16), std::string("\x02\0\0\0\x04\x03\x02\x01", 8));
  GoodsClipRecord read;
  ASSERT_TRUE(DecodeGoodsClipRecord(bytes, read));
  EXPECT_EQ(read.id, record.id);
  std::string lower = bytes;
  for (size_t i = 0; i < 16; ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
  EXPECT_TRUE(DecodeGoodsClipRecord(lower, read));
  EXPECT_FALSE(DecodeGoodsClipRecord(bytes.substr(0, 23), read));
  EXPECT_EQ(read.id, 0);
  std::string foreign = bytes;
  foreign[3] = 'x';
  EXPECT_FALSE(DecodeGoodsClipRecord(foreign, read));
  EXPECT_EQ(read.kind, 0);
}

TEST(StockChart, WarningLevelAndShares) {
  TStockChart chart;
  chart.SetValues(0, 10);
  EXPECT_EQ(chart.WarnValue(), 0.5);
  EXPECT_EQ(chart.StockValue(), 9.5);
  chart.SetValues(20, 5);
  EXPECT_EQ(chart.StockValue(), -15);
  EXPECT_EQ(TStockChart::WarnShare(20, -15), 1.0);
  EXPECT_EQ(TStockChart::WarnShare(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(TStockChart::WarnShare(1, 3), 0.25);
  chart.resize(100, 20);
  EXPECT_FALSE(chart.grab().isNull());
}
