/*
 * Drives the list fillers and list models with hand-built records instead of a database.
 * FillDocumentList filters a document vector and totals it, TTimeListModel::Show groups a
 * newest-first time list into month or day period nodes, and TCompanyTreeModel::Builder files
 * company rows under two named groups before Swap installs the tree. TRecordTableModel serves
 * records through per-column accessors. Each test reads its results back through the models' index
 * and Record calls.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "DateTime.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TRecordTableModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

namespace dt = QUOR::DateTime;

// Only document 1 is checked out, so filter 0 shows documents 0 and 2, filter 1 shows document 1,
// and -1 or the unknown 7 show all three. The totals ignore the filter: total is 10+20+5=35, and
// paid is the 20 of the checked-out document.
TEST(ListFillers, DocumentListFilterShowsSomeAndSumsAll) {
  std::vector<DOCUMENT_LIST_ITEM> documents(3);
  documents[0].TMoney = 10;
  documents[1].TMoney = 20;
  documents[1].checkOut = true;
  documents[2].TMoney = 5;
  const struct {
    int filter;
    size_t shown;
  } cases[] = {{0, 2}, {1, 1}, {-1, 3}, {7, 3}};
  for (const auto& c : cases) {
    // The output starts with nine stale entries, so the size check shows that the filler leaves
    // exactly the shown documents rather than appending to them.
    std::vector<DOCUMENT_LIST_ITEM> shown(9);
    const DocumentListTotals totals = FillDocumentList(documents, c.filter, shown);
    EXPECT_EQ(shown.size(), c.shown) << c.filter;
    EXPECT_DOUBLE_EQ(totals.total, 35) << c.filter;
    EXPECT_DOUBLE_EQ(totals.paid, 20) << c.filter;
  }
}

// The document trees group a time list into periods by StartsPeriod and PeriodNode.
TEST(ListFillers, TimeListPeriodsByMonthAndByDay) {
  const auto entry = [](int id, int y, int m, int d) {
    viDepotTimeList e;
    e.id = id;
    // Each entry lies half a day past its date, so grouping by day must look past the time
    // fraction.
    e.CreateDate = dt::EncodeDate(y, m, d) + 0.5;
    return e;
  };
  const auto record = [](const TTimeListModel& model, int row, const QModelIndex& parent = {}) {
    return model.Record(TTreeNodeModel::NodeOf(model.index(row, 0, parent)));
  };
  // Newest first; the last one has the same month number in another year.
  const std::vector<viDepotTimeList> list = {entry(5, 2026, 3, 9), entry(4, 2026, 3, 9),
                                             entry(3, 2026, 3, 2), entry(2, 2026, 2, 28),
                                             entry(1, 2025, 2, 28)};
  // By month, ids 5, 4 and 3 share 2026-03 and form one period node. It takes the id of its first,
  // newest entry and GroupNode 1, while its three children carry GroupNode 0.
  TTimeListModel byMonth({"info"});
  byMonth.Show(list, false, "yyyy年mm月");
  ASSERT_EQ(byMonth.rowCount(), 3);
  EXPECT_EQ(record(byMonth, 0).text, "2026年03月");
  EXPECT_EQ(record(byMonth, 0).id, 5);
  EXPECT_EQ(record(byMonth, 0).GroupNode, 1);
  EXPECT_EQ(byMonth.rowCount(byMonth.index(0, 0)), 3);
  EXPECT_EQ(record(byMonth, 2, byMonth.index(0, 0)).GroupNode, 0);
  // Same month number, other year: 2025-02 is a third period, not merged with 2026-02.
  EXPECT_EQ(record(byMonth, 2).text, "2025年02月");
  TTimeListModel byDay({"info"});
  // By day, the two entries of 2026-03-09 share the first node, and 03-02, 2026-02-28 and
  // 2025-02-28 each stand alone, giving four nodes.
  byDay.Show(list, true, "yyyy-mm-dd");
  ASSERT_EQ(byDay.rowCount(), 4);
  EXPECT_EQ(byDay.rowCount(byDay.index(0, 0)), 2);
  EXPECT_EQ(record(byDay, 1).text, "2026-03-02");
  byDay.Show({}, true, "yyyy");
  EXPECT_EQ(byDay.rowCount(), 0);
}

// The company tree puts each company under the group CompanyGroupOf gives.
TEST(ListFillers, CompanyTreeGroupsCompaniesWithTheirDocuments) {
  const auto row = [](int company, int document, const char* type) {
    ViCompanyTree r;
    r.CompanyID = company;
    r.DocumentID = document;
    r.CustomerType = type;
    return r;
  };
  const auto build = [](TCompanyTreeModel& model, const std::vector<ViCompanyTree>& rows) {
    TCompanyTreeModel::Builder builder("suppliers", "clients");
    for (const ViCompanyTree& r : rows) builder.Add(r);
    auto prepared = builder.Finish();
    model.Swap(prepared);
  };
  const auto record = [](const TCompanyTreeModel& model, const QModelIndex& index) {
    return model.Record(TTreeNodeModel::NodeOf(index));
  };
  TCompanyTreeModel tree;
  // Type 0 rows go under the suppliers (companies 1 and 4) and type 1 under the clients (company
  // 2). Company 3, with the unknown type x, follows the group of the row before it. A DocumentID
  // of 0 adds the company with no document child.
  build(tree, {row(1, 11, "0"), row(1, 12, "0"), row(2, 0, "1"), row(3, 31, "x"), row(4, 0, "0")});
  const QModelIndex suppliers = tree.index(0, 0);
  const QModelIndex clients = tree.index(1, 0);
  ASSERT_EQ(tree.rowCount(suppliers), 2);
  EXPECT_EQ(tree.rowCount(tree.index(0, 0, suppliers)), 2);
  EXPECT_EQ(record(tree, tree.index(0, 0, suppliers)).CompanyNode, 1);
  EXPECT_EQ(record(tree, tree.index(0, 0, tree.index(0, 0, suppliers))).CompanyNode, 0);
  ASSERT_EQ(tree.rowCount(clients), 2) << "an unknown type stays with the clients before it";
  EXPECT_EQ(tree.rowCount(tree.index(0, 0, clients)), 0) << "a company without documents";
  EXPECT_EQ(record(tree, tree.index(1, 0, clients)).CompanyID, 3);
  EXPECT_EQ(tree.rowCount(), 2) << "nothing at the top level";
  // With no row before it, a company of unknown type lands at the top level beside the two groups.
  build(tree, {row(9, 0, "?")});
  EXPECT_EQ(tree.rowCount(), 3);
  build(tree, {});
  EXPECT_EQ(tree.rowCount(tree.index(0, 0)) + tree.rowCount(tree.index(1, 0)), 0);
}

TEST(RecordTableModel, ShowsTheRecordsByIndex) {
  TRecordTableModel<DOCUMENT_LIST_ITEM> model(
      {{"单号", [](const DOCUMENT_LIST_ITEM& d) { return QString::fromStdString(d.T_Code); }},
       {"金额", [](const DOCUMENT_LIST_ITEM& d) { return d.TMoney; }}});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<DOCUMENT_LIST_ITEM> documents(2);
  documents[0].T_Code = "IN-1";
  documents[1].TMoney = 12.5;
  model.SetRecords(documents);
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "IN-1");
  EXPECT_DOUBLE_EQ(model.data(model.index(1, 1)).toDouble(), 12.5);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("金额"));
  // The edit role gets an invalid value from these accessor columns.
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
  model.SetRecords({});
  EXPECT_EQ(model.rowCount(), 0);
}
