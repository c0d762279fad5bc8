/*
 * Tests the period lists, time list, advanced search and period delete of TDepotDoc against the
 * documents of document-lists.sql. The fixture loads those documents after the stock fixtures and
 * reduces lists to id vectors, and its period helper also checks that the count matches the list
 * length. The delete tests reach the SQLite connection directly: a commit hook counts commits, and
 * triggers inject failures into a parameterised suite. That suite checks which documents stay
 * marked depending on whether the failure ends the transaction. A fixture without
 * document-lists.sql covers a database with no documents.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CaseName.h"
#include "DBConnection.h"
#include "DocumentFixture.h"
#include "domain/TDepotDoc.h"

namespace {

using namespace vtest;

// Keeps list order, so tests can check order as well as membership.
std::vector<int> Ids(const std::vector<DOCUMENT_LIST_ITEM>& list) {
  std::vector<int> ids;
  for (const DOCUMENT_LIST_ITEM& item : list) ids.push_back(item.id);
  return ids;
}

std::vector<int> Sorted(std::vector<int> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The stored documents of tests/fixtures/document-lists.sql.
class DocumentListTest : public DocumentFixture {
 protected:
  // The scripts are joined and run in the order given.
  DocumentListTest() : DocumentFixture({"stock-documents.sql", "document-lists.sql"}) {}

  std::vector<int> Period(const std::string& date, bool byDay, const std::string& keyword = {}) {
    std::vector<DOCUMENT_LIST_ITEM> list;
    int count = 0;
    TDepotDoc::GetDocumentList(list, count, Date(date), keyword, byDay);
    EXPECT_EQ(count, static_cast<int>(list.size()));
    return Ids(list);
  }

  bool Deleted(int id) {
    // Number returns a double; only exactly 1 counts as deleted.
    return Number("select Deleted from T_DepotDoc where id=" + std::to_string(id)) == 1;
  }
};

TEST_F(DocumentListTest, TimeListHoldsEveryLiveDocumentNewestFirst) {
  std::vector<viDepotTimeList> list;
  int count = 0;
  ASSERT_TRUE(TDepotDoc::GetTimeList(list, count));

  // Order follows CreateDate, not id, so document 7 sorts between 4 and 3; document 6 is marked
  // deleted and left out.
  ASSERT_EQ(count, 6);
  const int expected[] = {5, 4, 7, 3, 2, 1};
  for (int i = 0; i < count; ++i) EXPECT_EQ(list[static_cast<size_t>(i)].id, expected[i]);
  EXPECT_EQ(list[1].text, "CK002");
  EXPECT_EQ(list[1].IOType, 1);
  EXPECT_EQ(list[1].CreateDate, Date("2024-03-31 23:59:30"));
  EXPECT_EQ(list[1].GroupNode, 0);
}

TEST_F(DocumentListTest, PeriodListsIncludeTheLastSecondsOfTheirLastDay) {
  // A day period covers the whole day of its date whatever the time, so from 15:00 document 2 at
  // 23:59:30 is still included. The month of 2024-03-15 reaches document 4 at 23:59:30 on the
  // 31st.
  EXPECT_EQ(Period("2024-03-10 15:00:00", true), (std::vector<int>{2, 1}));
  EXPECT_EQ(Period("2024-03-11", true), (std::vector<int>{3}));
  EXPECT_EQ(Period("2024-03-15", false), (std::vector<int>{4, 7, 3, 2, 1}));
  EXPECT_EQ(Period("2024-04-30", false), (std::vector<int>{5}));
}

TEST_F(DocumentListTest, PeriodListRowsCarryNamesSumsAndStatus) {
  std::vector<DOCUMENT_LIST_ITEM> list;
  int count = 0;
  ASSERT_TRUE(TDepotDoc::GetDocumentList(list, count, Date("2024-03-15"), false));
  ASSERT_EQ(count, 5);

  // Document 2's lines total 2 units worth 18, as TMoney sums price times count.
  const DOCUMENT_LIST_ITEM& out = list[3];  // document 2, DocStatus 0x41
  EXPECT_EQ(out.T_Code, "CK001");
  EXPECT_EQ(out.T_OrignCode, "SO'9");
  EXPECT_EQ(out.IOType, 1);
  EXPECT_EQ(out.CreateDate, Date("2024-03-10 23:59:30"));
  EXPECT_EQ(out.InvTypeWord, "销售出库");
  EXPECT_EQ(out.CompanyName, "乙公司");
  EXPECT_EQ(out.UserName, "仓管员");
  EXPECT_EQ(out.TCount, 2);
  EXPECT_EQ(out.TMoney, 18);
  EXPECT_EQ(out.status, 1);
  EXPECT_TRUE(out.checkOut);

  const DOCUMENT_LIST_ITEM& in = list[4];  // document 1, two lines
  EXPECT_EQ(in.TCount, 8);
  EXPECT_EQ(in.TMoney, 26);
  EXPECT_FALSE(in.checkOut);
  EXPECT_EQ(list[2].status, 0);  // DocStatus Null
  EXPECT_FALSE(list[2].checkOut);
  EXPECT_EQ(list[1].CompanyName, "");  // no company

  std::vector<DOCUMENT_LIST_ITEM> april;
  ASSERT_TRUE(TDepotDoc::GetDocumentList(april, count, Date("2024-04-01"), true));
  // A document without lines shows 0 for both sums rather than a missing value.
  EXPECT_EQ(april[0].TCount, 0);  // no lines
  EXPECT_EQ(april[0].TMoney, 0);
}

TEST_F(DocumentListTest, KeywordLimitsThePeriodListByNumberSourceNumberOrRemark) {
  struct Case {
    const char* keyword;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"SO'9", {2}},        // an apostrophe is matched, not executed
      {"RK", {7, 3, 1}},    // number
      {"PO-", {1}},         // source number
      {"首", {1}},          // remark
      {"  ", {3}},          // blanks are a keyword too
      {"' or 1=1 --", {}},  // nothing
  };
  // Each keyword is matched as a substring of the number, source number or remark, and results
  // keep period order.
  for (const Case& c : cases) EXPECT_EQ(Period("2024-03-15", false, c.keyword), c.ids) << c.keyword;
  // A NUL character in a keyword is dropped; it would cut the statement short.
  EXPECT_EQ(Period("2024-03-15", false, std::string("R\0K", 3)), (std::vector<int>{7, 3, 1}));
  // None of these searches may raise an error box.
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DocumentListTest, ListsThatFindNothingLeaveTheCallersListAlone) {
  std::vector<DOCUMENT_LIST_ITEM> list(3);
  int count = 42;
  // When nothing matches, both calls return false and leave the caller's three items and count of
  // 42 as they were.
  EXPECT_FALSE(TDepotDoc::GetDocumentList(list, count, Date("2023-01-01"), false));
  EXPECT_FALSE(TDepotDoc::AdvancedSearch(list, count, 0, kSaleOut, "", "", -1, -1, ""));
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(count, 42);
}

TEST_F(DocumentListTest, MoneyIsZeroForAUserWithoutThePriceRight) {
  UseUser(kKeeper);
  std::vector<DOCUMENT_LIST_ITEM> list;
  int count = 0;
  ASSERT_TRUE(TDepotDoc::GetDocumentList(list, count, Date("2024-03-15"), false));
  std::vector<DOCUMENT_LIST_ITEM> found;
  ASSERT_TRUE(TDepotDoc::AdvancedSearch(found, count, -1, -1, "", "", -1, -1, ""));

  // Both list kinds hide the money but still give counts, which are above zero for every document
  // found.
  for (const auto* items : {&list, &found})
    for (const DOCUMENT_LIST_ITEM& item : *items) {
      EXPECT_EQ(item.TMoney, 0) << item.id;
      EXPECT_GT(item.TCount, 0) << item.id;
    }
}

TEST_F(DocumentListTest, AdvancedSearchAppliesEachCriterion) {
  struct Case {
    const char* what;
    int ioType;
    int invType;
    const char* from;
    const char* to;
    int company;
    int user;
    const char* keyword;
    std::vector<int> ids;
  };
  // Documents 5 (no lines), 6 (deleted) and 7 (no company) are never found.
  const Case cases[] = {
      {"none", -1, -1, "", "", -1, -1, "", {1, 2, 3, 4}},
      {"outbound", 1, -1, "", "", -1, -1, "", {2, 4}},
      {"kind", -1, 12, "", "", -1, -1, "", {3}},
      {"dates, both excluded",
       -1,
       -1,
       "2024-03-10 08:00:00",
       "2024-03-31 23:59:30",
       -1,
       -1,
       "",
       {2, 3}},
      {"date without time excludes that day",
       -1,
       -1,
       "2024-03-10",
       "2024-03-31",
       -1,
       -1,
       "",
       {1, 2, 3}},
      {"unpadded dates", -1, -1, "2024-3-11", "2024-4-1", -1, -1, "", {4}},
      {"company", -1, -1, "", "", kClientYi, -1, "", {2, 4}},
      {"user", -1, -1, "", "", -1, kKeeper, "", {2}},
      {"keyword with apostrophe", -1, -1, "", "", -1, -1, "SO'9", {2}},
      {"keyword", -1, -1, "", "", -1, -1, "RK", {1, 3}},
      {"all together", 0, 11, "2024-03-01", "2024-03-11", kSupplierJia, kAdmin, "首", {1}},
      {"dates that are not dates are left out",
       -1,
       -1,
       "2024-03-10' or '1'='1",
       "x",
       -1,
       -1,
       "",
       {1, 2, 3, 4}},
  };
  // -1 and empty text mean no filter. Dates exclude both ends, and a date without a time means
  // midnight, so 2024-03-31 ends before document 4 at 23:59:30. Only membership is checked, so ids
  // are sorted.
  for (const Case& c : cases) {
    std::vector<DOCUMENT_LIST_ITEM> list;
    int count = 0;
    TDepotDoc::AdvancedSearch(list, count, c.ioType, c.invType, c.from, c.to, c.company, c.user,
                              c.keyword);
    EXPECT_EQ(Sorted(Ids(list)), c.ids) << c.what;
  }
  // The NUL is dropped here too, so R\0K searches for RK.
  std::vector<DOCUMENT_LIST_ITEM> list;
  int count = 0;
  TDepotDoc::AdvancedSearch(list, count, -1, -1, "", "", -1, -1, std::string("R\0K", 3));
  EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{1, 3})) << "keyword with a NUL character";
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DocumentListTest, AdvancedSearchRowsCarryNamesSumsAndStatus) {
  std::vector<DOCUMENT_LIST_ITEM> list;
  int count = 0;
  ASSERT_TRUE(TDepotDoc::AdvancedSearch(list, count, -1, -1, "", "", -1, kKeeper, ""));
  ASSERT_EQ(count, 1);

  const DOCUMENT_LIST_ITEM& item = list[0];
  EXPECT_EQ(item.id, 2);
  EXPECT_EQ(item.T_Code, "CK001");
  EXPECT_EQ(item.T_OrignCode, "SO'9");
  EXPECT_EQ(item.CompanyName, "乙公司");
  EXPECT_EQ(item.UserName, "仓管员");
  EXPECT_EQ(item.TCount, 2);
  EXPECT_EQ(item.TMoney, 18);
  EXPECT_EQ(item.CreateDate, Date("2024-03-10 23:59:30"));
  EXPECT_EQ(item.IOType, 1);
  EXPECT_EQ(item.InvTypeWord, "销售出库");
  EXPECT_EQ(item.status, 1);
  EXPECT_TRUE(item.checkOut);
}

TEST_F(DocumentListTest, DeletePeriodMarksEveryDocumentOfTheMonthWithItsLines) {
  EXPECT_TRUE(TDepotDoc::DeletePeriod(Date("2024-03-31"), false));

  for (int id : {1, 2, 3, 4, 7}) EXPECT_TRUE(Deleted(id)) << id;
  EXPECT_FALSE(Deleted(5));
  // Document 5 has no lines and 6 was deleted before, so once March is marked, no live line
  // remains.
  EXPECT_EQ(Number("select count(*) from T_DocumentList where Deleted=0"), 0);
}

// The documents of a period go in one transaction: one write to the disk, not one per
// document.
TEST_F(DocumentListTest, DeletePeriodCommitsTheMonthOnce) {
  int commits = 0;
  // Counts every commit on the shared connection; returning 0 lets each commit proceed.
  sqlite3_commit_hook(
      QUOR::DBConnection::Current(),
      [](void* count) {
        ++*static_cast<int*>(count);
        return 0;
      },
      &commits);
  EXPECT_TRUE(TDepotDoc::DeletePeriod(Date("2024-03-31"), false));
  // Removed before the checks, because the hook points at a local counter that ends with the test.
  sqlite3_commit_hook(QUOR::DBConnection::Current(), nullptr, nullptr);

  EXPECT_EQ(commits, 1);
  for (int id : {1, 2, 3, 4, 7}) EXPECT_TRUE(Deleted(id)) << id;
}

TEST_F(DocumentListTest, DeletePeriodOfADayLeavesTheNextDay) {
  // Document 3, dated the next day, is outside the period.
  EXPECT_TRUE(TDepotDoc::DeletePeriod(Date("2024-03-10"), true));

  EXPECT_TRUE(Deleted(1));
  EXPECT_TRUE(Deleted(2));
  EXPECT_FALSE(Deleted(3));
}

TEST_F(DocumentListTest, DeletePeriodWithoutDocumentsChangesNothing) {
  const std::string before = Dump();
  // With no documents in the period, DeletePeriod returns false and no row of the three tables
  // changes.
  EXPECT_FALSE(TDepotDoc::DeletePeriod(Date("2024-02-10"), false));
  EXPECT_EQ(Dump(), before);
}

// A document whose delete fails: a trigger on the file raises an error in the statement.
// RAISE(ROLLBACK) ends the whole transaction, as SQLite does by itself on an I/O error or a
// full disk; RAISE(ABORT) fails the statement alone.
struct FailedDeleteCase {
  const char* name;
  const char* trigger;
  bool result;
  // The documents of March marked deleted afterwards, header and lines.
  std::vector<int> deleted;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const FailedDeleteCase& c, std::ostream* os) { *os << c.name; }

// The period's documents go in date order: 1, 2, 3, 7, 4.
const FailedDeleteCase kFailedDeleteCases[] = {
    {"transaction ended at the first document",
     "BEFORE UPDATE OF Deleted ON T_DepotDoc WHEN NEW.id = 1 BEGIN "
     "SELECT RAISE(ROLLBACK, 'injected fault'); END",
     false,
     {}},
    {"transaction ended at a middle document",
     "BEFORE UPDATE OF Deleted ON T_DepotDoc WHEN NEW.id = 3 BEGIN "
     "SELECT RAISE(ROLLBACK, 'injected fault'); END",
     false,
     {}},
    {"transaction ended at the last document",
     "BEFORE UPDATE OF Deleted ON T_DepotDoc WHEN NEW.id = 4 BEGIN "
     "SELECT RAISE(ROLLBACK, 'injected fault'); END",
     false,
     {}},
    {"transaction ended at a document's lines",
     "BEFORE UPDATE OF Deleted ON T_DocumentList WHEN NEW.idDepotDoc = 3 BEGIN "
     "SELECT RAISE(ROLLBACK, 'injected fault'); END",
     false,
     {}},
    {"statement error leaves the transaction open",
     "BEFORE UPDATE OF Deleted ON T_DepotDoc WHEN NEW.id = 3 BEGIN "
     "SELECT RAISE(ABORT, 'injected fault'); END",
     true,
     {1, 2, 4, 7}},
};

class DeletePeriodFailureTest : public DocumentListTest,
                                public testing::WithParamInterface<FailedDeleteCase> {
 protected:
  // First column of each row as ints, in the query's order.
  std::vector<int> Marked(const std::string& sql) {
    std::vector<int> ids;
    const QUOR::DataTable rows = Query(sql);
    for (int r = 0; r < rows.RowCount(); ++r)
      ids.push_back(QUOR::Convert::ToInt32(rows.GetCell(r, 0)));
    return ids;
  }
};

TEST_P(DeletePeriodFailureTest, UndoesThePeriodOnlyWhenSQLiteEndsTheTransaction) {
  const FailedDeleteCase& c = GetParam();
  // The case text gives the timing, event, condition and body; the trigger name is fixed.
  const std::string trigger = std::string("CREATE TRIGGER FailDelete ") + c.trigger;
  ASSERT_EQ(sqlite3_exec(QUOR::DBConnection::Current(), trigger.c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);

  // A ROLLBACK anywhere, on a header or on lines, undoes the whole period and returns false. An
  // ABORT on document 3 returns true, marks the other four and leaves document 3's header and
  // lines live.
  EXPECT_EQ(TDepotDoc::DeletePeriod(Date("2024-03-31"), false), c.result);

  // Whatever the failure, no transaction may remain open on the connection.
  EXPECT_NE(sqlite3_get_autocommit(QUOR::DBConnection::Current()), 0);
  // Document 6 was deleted before.
  EXPECT_EQ(Marked("select id from T_DepotDoc where Deleted=1 and id<>6 order by id"), c.deleted);
  // distinct lists each document with marked lines once, so the lines check uses the same expected
  // ids as the headers.
  EXPECT_EQ(Marked("select distinct idDepotDoc from T_DocumentList where Deleted=1 and "
                   "idDepotDoc<>6 order by idDepotDoc"),
            c.deleted);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletePeriodFailureTest, testing::ValuesIn(kFailedDeleteCases),
                         vtest::CaseName());

// Only the stock fixtures are loaded, so the database holds no documents.
class EmptyDocumentListTest : public DocumentFixture {};

TEST_F(EmptyDocumentListTest, TimeListOfADatabaseWithoutDocumentsIsEmpty) {
  std::vector<viDepotTimeList> list(1);
  int count = 7;
  // An empty time list returns false and leaves the list of one and the count of 7 untouched.
  EXPECT_FALSE(TDepotDoc::GetTimeList(list, count));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(count, 7);
}

}  // namespace
