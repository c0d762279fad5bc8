#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "DateTime.h"
#include "shell/mainwindow/models/TRecordTableModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

namespace dt = QUOR::DateTime;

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
    std::vector<DOCUMENT_LIST_ITEM> shown(9);
    const DocumentListTotals totals = FillDocumentList(documents, c.filter, shown);
    EXPECT_EQ(shown.size(), c.shown) << c.filter;
    EXPECT_DOUBLE_EQ(totals.total, 35) << c.filter;
    EXPECT_DOUBLE_EQ(totals.paid, 20) << c.filter;
  }
}

TEST(ListFillers, TimeListPeriodsByMonthAndByDay) {
  const auto entry = [](int id, int y, int m, int d) {
    viDepotTimeList e;
    e.id = id;
    e.CreateDate = dt::EncodeDate(y, m, d) + 0.5;
    return e;
  };
  // Newest first; the last one has the same month number in another year.
  const std::vector<viDepotTimeList> list = {entry(5, 2026, 3, 9), entry(4, 2026, 3, 9),
                                               entry(3, 2026, 3, 2), entry(2, 2026, 2, 28),
                                               entry(1, 2025, 2, 28)};
  const auto byMonth = FillTimeList(list, false, "yyyy年mm月");
  ASSERT_EQ(byMonth.size(), 3u);
  EXPECT_EQ(byMonth[0].group.text, "2026年03月");
  EXPECT_EQ(byMonth[0].group.id, 5);
  EXPECT_EQ(byMonth[0].group.GroupNode, 1);
  EXPECT_EQ(byMonth[0].documents.size(), 3u);
  EXPECT_EQ(byMonth[0].documents[2].GroupNode, 0);
  EXPECT_EQ(byMonth[2].group.text, "2025年02月");
  const auto byDay = FillTimeList(list, true, "yyyy-mm-dd");
  ASSERT_EQ(byDay.size(), 4u);
  EXPECT_EQ(byDay[0].documents.size(), 2u);
  EXPECT_EQ(byDay[1].group.text, "2026-03-02");
  EXPECT_TRUE(FillTimeList({}, true, "yyyy").empty());
}

TEST(ListFillers, CompanyTreeGroupsCompaniesWithTheirDocuments) {
  const auto row = [](int company, int document, const char* type) {
    ViCompanyTree r;
    r.CompanyID = company;
    r.DocumentID = document;
    r.CustomerType = type;
    return r;
  };
  const CompanyTreeGroups groups = FillCompanyTree(
      {row(1, 11, "0"), row(1, 12, "0"), row(2, 0, "1"), row(3, 31, "x"), row(4, 0, "0")});
  ASSERT_EQ(groups.suppliers.size(), 2u);
  EXPECT_EQ(groups.suppliers[0].documents.size(), 2u);
  EXPECT_EQ(groups.suppliers[0].company.CompanyNode, 1);
  EXPECT_EQ(groups.suppliers[0].documents[0].CompanyNode, 0);
  ASSERT_EQ(groups.clients.size(), 2u) << "an unknown type stays with the clients before it";
  EXPECT_TRUE(groups.clients[0].documents.empty()) << "a company without documents";
  EXPECT_EQ(groups.clients[1].company.CompanyID, 3);
  EXPECT_TRUE(groups.topLevel.empty());
  EXPECT_EQ(FillCompanyTree({row(9, 0, "?")}).topLevel.size(), 1u);
  const CompanyTreeGroups empty = FillCompanyTree({});
  EXPECT_TRUE(empty.suppliers.empty() && empty.clients.empty());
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
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
  model.SetRecords({});
  EXPECT_EQ(model.rowCount(), 0);
}
