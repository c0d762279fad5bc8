#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "CaseName.h"
#include "CompensatedSum.h"
#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBConnection.h"
#include "DateTime.h"
#include "DocumentFixture.h"
#include "SameRows.h"
#include "domain/TDepotDoc.h"

// The maintained tables after documents are saved, re-saved and deleted and opening stock
// is written in many orders, by every writer: they must hold what a full recomputation from the
// stored rows gives, to the last bit.
namespace {

using QUOR::DataTable;

// The inbound and outbound sums per goods as the stock lists compute them, one row per
// goods that has either (goods without both are left out on both sides).
const char kRecomputedSums[] =
    "select G.id, C.ICount, D.OCount from T_GoodsInfo G left join (select idGoods, "
    "sum(T_DocumentList.IOCount) AS ICount from T_DocumentList, T_DepotDoc where T_DepotDoc.id "
    "= T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted = 0 group by "
    "idGoods) C on C.idGoods = G.id left join (select idGoods, sum(T_DocumentList.IOCount) AS "
    "OCount from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
    "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 group by idGoods) D on D.idGoods = G.id "
    "where C.ICount is not null or D.OCount is not null order by G.id";
const char kMaintainedSums[] =
    "select idGoods AS id, ICount, OCount from M_GoodsIOTotals where ICount is not null or OCount "
    "is not null order by idGoods";
// Every line of a live document with its document's columns.
const char kRecomputedMoves[] =
    "select X.id AS idLine, X.idGoods, Y.CreateDate, Y.T_Code AS DepotCode, Y.IOType, "
    "X.IOCount, X.IOPrice, Y.id AS idDepotDoc, X.idShelf from T_DocumentList X, T_DepotDoc Y "
    "where Y.id = X.idDepotDoc and Y.Deleted = 0 order by X.id";
// The opening stock per goods as the stock lists group it, one row per goods with live rows.
const char kRecomputedStarts[] =
    "select idGoods, Sum(StartCount) AS Storage from T_GoodsStorage where Deleted = 0 and "
    "idGoods is not null group by idGoods order by idGoods";
const char kMaintainedStarts[] = "select idGoods, Storage from M_GoodsStartSum order by idGoods";
// The document lists' rows: every live document with a date and its columns, and the line
// sums as the lists group them where the sums are kept (a line written by another writer than
// the document model leaves them to the lists).
const char kRecomputedDocList[] =
    "select A.CreateDate, A.id, A.T_Code, A.T_OrignCode, A.IOType, A.InvType, A.idCompany, "
    "A.iduser AS idUser, A.DocStatus, A.T_Remark, IIF(L.SumsKept = 1, S.TCount, NULL) AS "
    "TCount, IIF(L.SumsKept = 1, S.TMoney, NULL) AS TMoney from (T_DepotDoc A left join "
    "(select idDepotDoc, sum(IOCount) As TCount, sum(IOPrice*IOCount) AS TMoney from "
    "T_DocumentList group by idDepotDoc) S on S.idDepotDoc = A.id) left join M_DocList L on "
    "L.CreateDate = A.CreateDate and L.id = A.id where A.Deleted = 0 and A.CreateDate is not "
    "null order by A.CreateDate, A.id";
const char kMaintainedDocList[] =
    "select CreateDate, id, T_Code, T_OrignCode, IOType, InvType, idCompany, idUser, "
    "DocStatus, T_Remark, IIF(SumsKept = 1, TCount, NULL) AS TCount, IIF(SumsKept = 1, "
    "TMoney, NULL) AS TMoney from M_DocList order by CreateDate, id";
const char kMaintainedMoves[] =
    "select idLine, idGoods, CreateDate, DepotCode, IOType, IOCount, IOPrice, idDepotDoc, "
    "idShelf from M_GoodsMove order by idLine";

class MaintainedTablesTest : public vtest::DocumentFixture,
                             public testing::WithParamInterface<unsigned> {
 protected:
  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }

  // Counts whose sums depend on the order of addition.
  double Count() {
    const double counts[] = {0.1, 0.2, 0.3, 1.0 / 3, 2.675, 7, 1e-9};
    return counts[Pick(0, 6)];
  }
  std::string Day() { return "2024-03-1" + std::to_string(Pick(0, 3)); }

  std::vector<int> LiveDocuments() {
    std::vector<int> ids;
    const DataTable rows = Query("select id from T_DepotDoc where Deleted = 0 order by id");
    for (int r = 0; r < rows.RowCount(); ++r) ids.push_back(rows.GetCell(r, 0).AsInt32());
    return ids;
  }

  void AddLines(TDepotDoc& document, int count) {
    for (int k = 0; k < count; ++k) {
      DOCUMENT_ITEM item;
      item.idGoods = Pick(1, 3);
      item.idShelf = Pick(1, 2);
      item.IOCount = Count();
      item.IOPrice = Pick(0, 9) / 4.0;
      document.AddItem(item);
    }
  }

  void SaveNew() {
    TDepotDoc document;
    document.SetCode(Pick(0, 1) ? "d" : "D");
    document.SetIOType(Pick(0, 1));
    document.SetInvType(vtest::kPurchaseIn);
    document.SetCompanyId(vtest::kSupplierJia);
    document.SetUserId(vtest::kAdmin);
    document.SetCreateDate(vtest::Date(Day() + " 10:00:00"));
    AddLines(document, Pick(0, 4));
    EXPECT_TRUE(document.Save());
    ExpectSumsKept(document);
  }

  // A saved document with a date keeps its line sums for the lists.
  void ExpectSumsKept(const TDepotDoc& document) {
    const std::string id = std::to_string(document.GetId());
    EXPECT_EQ(
        Number("select count(*) from M_DocList where SumsKept = 1 and id = " + id),
        Number("select count(*) from T_DepotDoc where CreateDate is not null and id = " + id));
  }

  void Resave(int id) {
    TDepotDoc document(id);
    switch (Pick(0, 3)) {
      case 0:
        document.SetIOType(1 - document.GetIOType());
        break;
      case 1:
        if (document.GetItemCount() > 0) document.RemoveItem(0);
        break;
      case 2:
        AddLines(document, 1);
        break;
      default:
        document.SetCreateDate(vtest::Date(Day() + " 11:00:00"));
    }
    EXPECT_TRUE(document.Save());
    ExpectSumsKept(document);
  }

  // Writers other than the document: direct statements as tools and spare statements run.
  void WriteDirectly(int id) {
    const std::string doc = std::to_string(id);
    const std::string statements[] = {
        "update T_DepotDoc set IOType = 1 - IOType where id = " + doc,
        "update T_DepotDoc set T_Code = upper(T_Code) where id = " + doc,
        "update T_DocumentList set IOCount = IOCount * 3 where idDepotDoc = " + doc,
        "update T_DocumentList set idGoods = 3 where idDepotDoc = " + doc,
        "delete from T_DocumentList where idDepotDoc = " + doc,
        "delete from T_DepotDoc where id = " + doc,
        "update T_DepotDoc set Deleted = 0 where id = " + std::to_string(Pick(1, id)),
        "update T_DocumentList set IOPrice = IOPrice * 1.1 where idDepotDoc = " + doc,
        "update T_DepotDoc set CreateDate = NULL where id = " + doc,
        "update T_DocumentList set idDepotDoc = " + std::to_string(Pick(1, id)) +
            " where id in (select id from T_DocumentList where idDepotDoc = " + doc + " limit 1)",
    };
    Exec(statements[Pick(0, 9)]);
  }

  // Opening-stock rows that come, go, change their count, flag or goods, or move to the end
  // of the id order (which changes the order of addition).
  void WriteOpeningStock() {
    const std::string row = std::to_string(
        Pick(1, static_cast<int>(Number("select coalesce(max(id), 1) from T_GoodsStorage"))));
    const std::string goods = std::to_string(Pick(1, 3));
    const char* counts[] = {"0.1", "0.2", "0.3", "1.0 / 3", "2.675", "7", "1e-9", "NULL"};
    const std::string count = counts[Pick(0, 7)];
    const std::string statements[] = {
        "insert into T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
        "values (" +
            goods + ", " + std::to_string(Pick(1, 2)) + ", " + count + ", 0, 0)",
        "update T_GoodsStorage set StartCount = " + count + " where id = " + row,
        "update T_GoodsStorage set Deleted = 1 - Deleted where id = " + row,
        "update T_GoodsStorage set idGoods = " + goods + " where id = " + row,
        "update T_GoodsStorage set id = (select max(id) + 1 from T_GoodsStorage) where id = " + row,
        "delete from T_GoodsStorage where id = " + row,
    };
    Exec(statements[Pick(0, 5)]);
  }

  void Step() {
    const std::vector<int> live = LiveDocuments();
    const int id = live.empty() ? 0 : live[static_cast<size_t>(Pick(0, int(live.size()) - 1))];
    const int operation = live.empty() ? 0 : Pick(0, 11);
    if (operation <= 3) {
      SaveNew();
    } else if (operation <= 5) {
      Resave(id);
    } else if (operation == 6) {
      EXPECT_TRUE(TDepotDoc(id).Delete());
    } else if (operation == 7) {
      TDepotDoc::DeletePeriod(vtest::Date(Day()), true);
    } else if (operation <= 9) {
      WriteDirectly(id);
    } else {
      WriteOpeningStock();
    }
  }

  std::mt19937 m_Random{GetParam()};
};

TEST_P(MaintainedTablesTest, MatchARecomputationAfterEveryOrderOfWrites) {
  for (int step = 0; step < 40; ++step) {
    Step();
    if (step % 10 == 9) {
      vtest::ExpectSameRows(Query(kRecomputedSums), Query(kMaintainedSums), "sums");
      vtest::ExpectSameRows(Query(kRecomputedMoves), Query(kMaintainedMoves), "movements");
      vtest::ExpectSameRows(Query(kRecomputedStarts), Query(kMaintainedStarts), "opening stock");
      vtest::ExpectSameRows(Query(kRecomputedDocList), Query(kMaintainedDocList),
                            "document list rows");
    }
  }
  EXPECT_EQ(errors.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, MaintainedTablesTest, testing::Range(1u, 13u));

class OpeningStockSumTest : public vtest::DocumentFixture {};

// A row that moves to the end of the id order changes the order in which its goods' counts
// are added, and with it the last bit of the sum.
TEST_F(OpeningStockSumTest, FollowsARowThatMovesInTheIdOrder) {
  Exec(
      "insert into T_GoodsStorage (id, idGoods, idShelf, StartCount, CurrentCount, Deleted) "
      "values (101, 2, 1, 0.1, 0, 0), (102, 2, 2, 0.2, 0, 0), (103, 2, 1, 0.3, 0, 0)");
  Exec("update T_GoodsStorage set id = 104 where id = 101");
  vtest::ExpectSameRows(Query(kRecomputedStarts), Query(kMaintainedStarts), "opening stock");
  EXPECT_EQ(Number("select Storage from M_GoodsStartSum where idGoods = 2"), 0.2 + 0.3 + 0.1);
  EXPECT_EQ(errors.Count(), 0);
}

// One step of a sums case: a document saved (in or out) with lines of (goods, shelf, count),
// a saved document deleted or saved again, or a statement run directly, where "{doc}"
// stands for the saved document's present id.
struct SumsLine {
  int goods;
  int shelf;
  double count;
};

struct SumsStep {
  enum Kind { kIn, kOut, kDelete, kResave, kSql } kind;
  std::vector<SumsLine> lines;
  int document = -1;  // the index of a saved document, in the order they were first saved
  std::string sql;
};

SumsStep In(std::vector<SumsLine> lines) { return {SumsStep::kIn, std::move(lines), -1, {}}; }
SumsStep Out(std::vector<SumsLine> lines) { return {SumsStep::kOut, std::move(lines), -1, {}}; }
SumsStep Delete(int document) { return {SumsStep::kDelete, {}, document, {}}; }
SumsStep Resave(int document) { return {SumsStep::kResave, {}, document, {}}; }
SumsStep Sql(std::string sql, int document = -1) {
  return {SumsStep::kSql, {}, document, std::move(sql)};
}

struct SumsCase {
  const char* name;
  std::vector<SumsStep> steps;
};

void PrintTo(const SumsCase& c, std::ostream* os) { *os << c.name; }

// Multiples of 1/1024 below 2^43 whose sums round in some orders and not in others.
const double kNear42 = std::ldexp(1, 42) + std::ldexp(1, -10);
const double kMinus42 = -std::ldexp(1, 42);
const double kMinus43 = std::ldexp(1, -10) - std::ldexp(1, 43);

// A line of goods 1 on shelf 1 written directly, with a count the model does not write.
std::string DirectLine(const std::string& count) {
  return "insert into T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
         "values ({doc}, 1, 1, " +
         count + ", 1, 0)";
}

const SumsCase kSumsCases[] = {
    {"fractions in the order of addition",
     {In({{1, 1, 0.1}}), In({{1, 1, 0.2}, {2, 1, 0.7}}), In({{1, 1, 0.3}}), Out({{1, 1, 1.0 / 3}}),
      Out({{1, 1, 2.675}})}},
    // The lists add the line of shelf 1 first: 0.1 + 0.2 + 0.3, not 0.2 + 0.3 + 0.1.
    {"fractions on a shelf that comes first",
     {In({{1, 2, 0.2}}), In({{1, 2, 0.3}}), In({{1, 1, 0.1}}), Delete(1)}},
    // Goods 1 saved on shelves 3, 2 and 1, which the lists add up as 1, 2, 3; three counts
    // of goods 2 whose sum rounds at the third, less the first.
    {"whole counts whose sizes pass 2^43",
     {In({{1, 3, kMinus43}}), In({{1, 2, kMinus42}}), In({{1, 1, kNear42}}), In({{2, 1, kNear42}}),
      In({{2, 1, kNear42}}), In({{2, 1, kNear42}}), Delete(3)}},
    {"counts of 1e16",
     {In({{1, 2, 1e16}}), In({{1, 1, 1}}), In({{1, 1, 3}}), Out({{1, 1, -1e16}, {1, 2, 1e16}}),
      Delete(0), Delete(3)}},
    {"negative counts",
     {In({{1, 1, -3}, {2, 1, 5}}), Out({{1, 1, -2}}), In({{1, 2, -0.5}}), Delete(1), Delete(0)}},
    {"null counts",
     {In({{1, 1, 4}}), Sql(DirectLine("NULL"), 0), In({{1, 1, 0.5}}), Sql(DirectLine("NULL"), 1),
      Sql("delete from T_DocumentList where IOCount is null and idDepotDoc = {doc}", 0), Delete(1),
      Delete(0)}},
    {"whole and fractional counts mixed",
     {In({{1, 2, 1}}), In({{1, 2, 2}}), In({{1, 1, 1.0 / 3}}), Out({{1, 1, 2}}), Delete(2),
      In({{1, 1, 0.1}}), In({{1, 2, 9}}), Delete(0)}},
    {"a line moved to another goods",
     {In({{1, 1, 0.1}, {2, 1, 0.2}}), In({{1, 1, 0.7}}), In({{2, 1, 6}}),
      Sql("update T_DocumentList set idGoods = 2 where idDepotDoc = {doc}", 1),
      Sql("update T_DocumentList set idGoods = 1 where idDepotDoc = {doc}", 2)}},
    {"documents deleted and saved again",
     {In({{1, 1, 0.1}, {1, 1, 0.2}}), Out({{1, 1, 0.3}}), In({{1, 1, 4}}), Resave(0), Delete(1),
      Resave(2), Resave(0), Delete(0)}},
    {"the last count of a direction goes",
     {In({{1, 1, 2}}), Out({{1, 1, 1}}), Delete(1), Out({{1, 1, 0.1}}), Delete(2), Delete(0)}},
    {"text in a count column",
     {In({{1, 1, 3}}), Sql(DirectLine("'abc'"), 0), Sql(DirectLine("'12abc'"), 0), In({{1, 1, 4}}),
      Delete(1), Sql("update T_DepotDoc set Deleted = 1 where id = {doc}", 0)}},
    {"negative zero",
     {In({{2, 1, 1}}), Sql(DirectLine("-0.0"), 0), Sql(DirectLine("-0.0"), 0), In({{1, 1, 0.5}}),
      Sql(DirectLine("-0.0"), 1), Delete(1), Delete(0)}},
    {"sums that overflow",
     {In({{1, 1, 1e308}}), In({{1, 1, 1e308}}), In({{1, 1, 1}}), Sql(DirectLine("-1e999"), 2),
      In({{1, 1, 1}}), Sql("delete from T_DocumentList where IOCount < -1e308"), Delete(0),
      Delete(1), Sql(DirectLine("1e999"), 3), Delete(3)}},
    // Each count comes last; plain addition rounds where compensated addition does not.
    {"ten tenths",
     {In({{1, 1, 0.1}}), In({{1, 1, 0.1}}), In({{1, 1, 0.1}}), In({{1, 1, 0.1}}), In({{1, 1, 0.1}}),
      In({{1, 1, 0.1}}), In({{1, 1, 0.1}}), In({{1, 1, 0.1}}), In({{1, 1, 0.1}}), In({{1, 1, 0.1}}),
      Out({{1, 1, 0.1}}), Out({{1, 1, 0.2}})}},
    {"ones after 1e16",
     {In({{1, 1, 1e16}}), In({{1, 1, 1}}), In({{1, 1, 1}}), Out({{1, 1, -1e16}}), Out({{1, 1, 1}}),
      Out({{1, 1, 1}}), Delete(1)}},
    {"a direction other than in and out",
     {In({{1, 1, 2}}), Out({{1, 1, 0.25}}),
      Sql("update T_DepotDoc set IOType = 2 where id = {doc}", 0),
      Sql("update T_DepotDoc set IOType = 1 where id = {doc}", 0),
      Sql("update T_DepotDoc set IOType = NULL where id = {doc}", 1)}},
};

// The sums' cases run on the linked SQLite's sum() and on one that adds with compensation,
// as SQLite does from 3.43 on: a file is opened by whichever the program was built with.
class InOutSumsTest : public vtest::DocumentFixture,
                      public testing::WithParamInterface<std::tuple<SumsCase, bool>> {
 protected:
  void SetUp() override {
    if (!std::get<1>(GetParam())) return;
    Number("select 1");
    sqlite3* db = QUOR::DBConnection::Current();
    vtest::AddWithCompensation(db);
    // As the program opens the file.
    QUOR::DBAdditions::CompleteOnOpen(db);
  }

  int Save(int ioType, const std::vector<SumsLine>& lines) {
    TDepotDoc document;
    document.SetCode("S");
    document.SetIOType(ioType);
    document.SetInvType(vtest::kPurchaseIn);
    document.SetCompanyId(vtest::kSupplierJia);
    document.SetUserId(vtest::kAdmin);
    document.SetCreateDate(vtest::Date("2024-03-10 10:00:00"));
    for (const SumsLine& line : lines) {
      DOCUMENT_ITEM item;
      item.idGoods = line.goods;
      item.idShelf = line.shelf;
      item.IOCount = line.count;
      item.IOPrice = 1;
      document.AddItem(item);
    }
    EXPECT_TRUE(document.Save());
    return document.GetId();
  }

  void Run(const SumsStep& step) {
    const size_t k = static_cast<size_t>(step.document);
    switch (step.kind) {
      case SumsStep::kIn:
      case SumsStep::kOut:
        m_Documents.push_back(Save(step.kind == SumsStep::kIn ? 0 : 1, step.lines));
        break;
      case SumsStep::kDelete:
        EXPECT_TRUE(TDepotDoc(m_Documents.at(k)).Delete());
        break;
      case SumsStep::kResave: {
        TDepotDoc document(m_Documents.at(k));
        EXPECT_TRUE(document.Save());
        m_Documents.at(k) = document.GetId();
        break;
      }
      case SumsStep::kSql: {
        std::string sql = step.sql;
        const size_t at = sql.find("{doc}");
        if (at != std::string::npos) sql.replace(at, 5, std::to_string(m_Documents.at(k)));
        Exec(sql);
        break;
      }
    }
  }

  std::vector<int> m_Documents;
};

// After every step the kept sums are the lists' own sums over the lines, to the last bit.
TEST_P(InOutSumsTest, EqualTheSumsOfTheLinesAfterEveryStep) {
  const std::vector<SumsStep>& steps = std::get<0>(GetParam()).steps;
  for (size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    Run(steps[s]);
    vtest::ExpectSameRows(Query(kRecomputedSums), Query(kMaintainedSums), "sums");
  }
  EXPECT_EQ(errors.Count(), 0);
}

std::string SumsCaseName(const testing::TestParamInfo<std::tuple<SumsCase, bool>>& info) {
  const SumsCase& c = std::get<0>(info.param);
  return vtest::CaseName()(testing::TestParamInfo<SumsCase>(c, info.index)) +
         (std::get<1>(info.param) ? "_compensated" : "_linked");
}

INSTANTIATE_TEST_SUITE_P(Cases, InOutSumsTest,
                         testing::Combine(testing::ValuesIn(kSumsCases), testing::Bool()),
                         SumsCaseName);

class MovedFileSumsTest : public vtest::DocumentFixture {
 protected:
  void SaveIn(std::initializer_list<double> counts) {
    TDepotDoc document;
    document.SetCode("M");
    document.SetIOType(0);
    document.SetInvType(vtest::kPurchaseIn);
    document.SetCompanyId(vtest::kSupplierJia);
    document.SetUserId(vtest::kAdmin);
    document.SetCreateDate(vtest::Date("2024-03-10 10:00:00"));
    for (double count : counts) {
      DOCUMENT_ITEM item;
      item.idGoods = vtest::kNut;
      item.idShelf = vtest::kShelf1;
      item.IOCount = count;
      item.IOPrice = 1.0 / 3;
      document.AddItem(item);
    }
    EXPECT_TRUE(document.Save());
  }

  // The thread's connection opens the file afresh, with the linked SQLite's own sum(): it
  // is reopened on another file and then on this one again.
  void Reopen() {
    database.CreateDatabase("other.db");
    database.UseDatabase("other.db");
    Number("select 1");
    database.UseDatabase(vtest::TestDatabase::kDatabaseName);
    Number("select 1");
  }

  void ExpectSumsOfTheLines() {
    vtest::ExpectSameRows(Query(kRecomputedSums), Query(kMaintainedSums), "sums");
    vtest::ExpectSameRows(Query(kRecomputedDocList), Query(kMaintainedDocList),
                          "document list rows");
  }
};

// A file whose sums one SQLite kept is opened where sum() adds the other way, and then where
// it adds as before: each opening adds them up again, so the in/out sums and the documents'
// sums are those of the SQLite the program runs on.
TEST_F(MovedFileSumsTest, AreAddedAgainWhereSumAddsTheOtherWay) {
  SaveIn({0.1, 0.2, 0.3});
  SaveIn({0.7, 0.1, 0.2});
  {
    SCOPED_TRACE("compensated");
    sqlite3* db = QUOR::DBConnection::Current();
    vtest::AddWithCompensation(db);
    // As SQLite 3.54.1 adds them, where the linked one gives 0.6000000000000001.
    ASSERT_EQ(Number("select sum(column1) from (values (0.1), (0.2), (0.3))"), 0.6);
    // As the program opens the file.
    QUOR::DBAdditions::CompleteOnOpen(db);
    ExpectSumsOfTheLines();
    SaveIn({0.3, 0.6});
    ExpectSumsOfTheLines();
  }
  SCOPED_TRACE("linked");
  Reopen();
  ExpectSumsOfTheLines();
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
