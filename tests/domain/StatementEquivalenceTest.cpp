#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DBAccess.h"
#include "DateTime.h"
#include "DesignedStatements.h"
#include "ErrorCapture.h"
#include "SameRows.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TestDatabase.h"
#include "User.h"
#include "domain/TDepotDoc.h"

// The fast texts of the statement table against the designed texts, on generated databases
// of several sizes and on one full of edge cases: the same columns, rows, order and values
// to the last bit, for every argument set.
namespace {

using QUOR::TVarRecs;

struct StatementRun {
  int n;
  const char* designed;
  TVarRecs args;
};

// The report's period bounds: the first day at 00:00:00, the last at 23:59:00.
struct Period {
  const char* from;
  const char* to;
};

const Period kPeriods[] = {{"2020-01-01 00:00:00", "2020-01-31 23:59:00"},
                           {"2022-06-01 00:00:00", "2022-06-30 23:59:00"},
                           {"2022-06-15 00:00:00", "2022-06-15 23:59:00"},
                           {"2024-12-01 00:00:00", "2024-12-31 23:59:00"}};

std::vector<StatementRun> Runs() {
  std::vector<StatementRun> runs = {{14, vtest::kDesigned14, {}},
                                    {16, vtest::kDesigned16, {}},
                                    {18, vtest::kDesigned18, {}},
                                    {37, vtest::kDesigned37, {}},
                                    {60, vtest::kDesigned60, {"GoodsPrice"}},
                                    {60, vtest::kDesigned60, {"GoodsAVGPrice"}}};
  for (int category = 1; category <= vbench::kCategories + 1; ++category)
    runs.push_back({15, vtest::kDesigned15, {category}});
  for (const char* keyword : {"", "1", "Goods 1", "a", "Q", "no such goods"})
    runs.push_back({25, vtest::kDesigned25, {keyword, keyword}});
  for (const int company : {1, 2, 4, 5, 9, 11, 299})
    for (const std::string& keyword : {std::string(" "), TDepotDoc::KeywordCondition("1")})
      runs.push_back({46, vtest::kDesigned46, {company, keyword}});
  for (const Period& p : kPeriods) {
    runs.push_back({45, vtest::kDesigned45, {p.from, p.to, " "}});
    runs.push_back({45, vtest::kDesigned45, {p.from, p.to, TDepotDoc::KeywordCondition("e")}});
    const TVarRecs summaries[] = {
        {" ", p.from, p.to, " ", "INNER JOIN", 1},
        {" ", p.from, p.to, " ", "LEFT JOIN", 0},
        {"and Z.idStorage=2", p.from, p.to, "and A.idCategory IN (1,2,3,7)", "INNER JOIN", 1},
        {"and Z.idStorage=3", p.from, p.to, " ", "LEFT JOIN", 0},
        {" ", p.from, p.to, "and A.idCategory IN (5)", "LEFT JOIN", 1},
    };
    for (const TVarRecs& args : summaries) runs.push_back({63, vtest::kDesigned63, args});
  }
  return runs;
}

class StatementEquivalenceTest : public testing::Test {
 protected:
  StatementEquivalenceTest() {
    g.m_DictTable.Set(QUOR::DataTable());
    QUOR::User::LoadUserTable();
    m_User = QUOR::User(1);
    g.m_CurrentUser = &m_User;
  }
  ~StatementEquivalenceTest() override {
    g.m_CurrentUser = nullptr;
    g.m_UserTable.Set(QUOR::DataTable());
    g.m_DictTable.Set(QUOR::DataTable());
  }

  // A generated database of the size becomes the configured one.
  void UseGenerated(const vbench::DataSize& size) {
    const std::string file = vbench::StockDataGenerator(size).Ensure(m_Database.Folder());
    m_Database.UseDatabase(std::filesystem::path(file).filename().string());
  }

  void ExpectSameAsDesigned() {
    QUOR::DBAccess db;
    for (const StatementRun& run : Runs()) {
      const std::string what = "statement " + std::to_string(run.n) + " " + Shown(run.args);
      const QUOR::DataTable designed = db.Query(QUOR::Format(run.designed, run.args));
      const QUOR::DataTable fast = db.Query(run.n, run.args);
      vtest::ExpectSameRows(designed, fast, what);
    }
    EXPECT_EQ(m_Errors.Count(), 0);
    for (const std::string& text : m_Errors.Texts()) ADD_FAILURE() << text;
  }

  static std::string Shown(const TVarRecs& args) {
    std::string text;
    for (const QUOR::TVarRec& arg : args)
      text += "[" + (arg.IsText() ? arg.Text() : std::to_string(arg.Integer())) + "]";
    return text;
  }

  vtest::TestDatabase m_Database;
  vtest::ErrorCapture m_Errors;
  QUOR::User m_User;
};

const vbench::DataSize kGeneratedSizes[] = {
    {"tiny", 40, 400, 2000}, {"small", 300, 3000, 15000}, {"medium", 600, 5000, 25000}};

TEST_F(StatementEquivalenceTest, GeneratedDatabasesOfSeveralSizes) {
  for (const vbench::DataSize& size : kGeneratedSizes) {
    SCOPED_TRACE(size.name);
    UseGenerated(size);
    ExpectSameAsDesigned();
  }
}

// A document of lines (goods, shelf, count, price) saved through the domain.
int SaveDocument(int ioType, const std::string& date, const std::string& code,
                 const std::vector<std::tuple<int, int, double, double>>& lines) {
  TDepotDoc document;
  document.SetCode(code);
  document.SetIOType(ioType);
  document.SetInvType(1);
  document.SetCompanyId(5);
  document.SetUserId(1);
  document.SetCreateDate(*QUOR::DateTime::Parse(date));
  for (const auto& [goods, shelf, count, price] : lines) {
    DOCUMENT_ITEM item;
    item.idGoods = goods;
    item.idShelf = shelf;
    item.IOCount = count;
    item.IOPrice = price;
    document.AddItem(item);
  }
  EXPECT_TRUE(document.Save()) << code;
  return document.GetId();
}

// Fractional counts whose sums depend on the order of addition, equal dates and numbers
// that differ in letter case only, re-saved documents (one with a changed direction), soft,
// hard and period deletes, a direction outside 0 and 1, a document without lines and lines
// without a document, and missing company, category and opening-stock rows.
void MakeEdges(QUOR::DBAccess& db) {
  const double counts[] = {0.1, 0.2, 0.3, 1.0 / 3, 2.675, 1e-9, 123456.789};
  const char* codes[] = {"ed", "ED", "Ed", "eD"};
  std::vector<int> ids;
  for (int k = 0; k < 16; ++k) {
    const std::string date =
        k < 8 ? "2022-06-15 10:00:00" : "2022-06-2" + std::to_string(k % 8) + " 09:30:00";
    const double c = counts[k % 7];
    ids.push_back(SaveDocument(k % 3 == 2 ? 1 : 0, date, codes[k % 4],
                               {{1, 1, c, 0.7 * k},
                                {2, 2, c * 3, 1.1},
                                {1, 1, c, 0.7 * k},
                                {3, 1, counts[(k + 3) % 7], 2.5}}));
  }
  // Re-saved: once as it was, once with another direction and count.
  for (int id : {ids[0], ids[5]}) {
    TDepotDoc document(id);
    EXPECT_TRUE(document.Save());
    ids.push_back(document.GetId());
  }
  {
    TDepotDoc document(ids[9]);
    document.SetIOType(1 - document.GetIOType());
    DOCUMENT_ITEM item = *document.GetItem(0);
    item.IOCount = 0.15;
    document.UpdateItem(0, item);
    EXPECT_TRUE(document.Save());
  }
  TDepotDoc(ids[3]).Delete();
  TDepotDoc::DeletePeriod(*QUOR::DateTime::Parse("2022-06-23"), true);
  SaveDocument(0, "2022-06-16 08:00:00", "EMPTY", {});
  const std::string statements[] = {
      // hard deletes: the first month through statements 127 and 128, one document alone
      db.Statements().SqlString(127, {"2020-01-31 23:59:59"}),
      db.Statements().SqlString(128, {"2020-01-31 23:59:59"}),
      "delete from T_DepotDoc where id = " + std::to_string(ids[6]),
      "update T_DepotDoc set IOType = 1 - IOType where id = " + std::to_string(ids[7]),
      "update T_DepotDoc set IOType = 2 where id = " + std::to_string(ids[8]),
      "update T_DepotDoc set T_Code = NULL where id = " + std::to_string(ids[10]),
      "update T_DepotDoc set T_Code = 'eD' where id = " + std::to_string(ids[11]),
      "update T_DocumentList set IOCount = 0.7 where idDepotDoc = " + std::to_string(ids[12]),
      "update T_DepotDoc set Deleted = 1 where id = 200",
      "delete from T_Company where id = 5",
      "delete from T_Category where id = 7",
      "delete from T_GoodsStorage where idGoods = 4",
      "update T_GoodsStorage set Deleted = 1 where idGoods = 6",
      "update T_GoodsStorage set StartCount = StartCount + 0.1 where idGoods = 2",
      "update T_GoodsInfo set Deleted = 1 where id = 8",
      "insert into T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) values "
      "(1, 3, 0.1, 0, 0), (1, 7, 0.2, 0, 0), (1, 12, 0.3, 0, 0)",
      // Companies whose names differ in letter case only, of the same kind (2 and 4) and of
      // another (3); documents of one company and of the two at the same instant; a company
      // without a name, a deleted one, and lines moved to, from and between documents.
      "update T_Company set T_Name = 'COMPANY 2' where id = 4",
      "update T_Company set T_Name = 'company 2' where id = 3",
      "update T_DepotDoc set idCompany = 2 + id % 3 where id % 5 = 0",
      "update T_DepotDoc set CreateDate = '2022-06-15 10:00:00' where id % 10 = 0",
      "update T_Company set T_Name = NULL where id = 9",
      "update T_Company set Deleted = 1 where id = 11",
      "update T_DocumentList set idDepotDoc = idDepotDoc + 1 where id % 11 = 0",
      "update T_DocumentList set IOPrice = IOPrice * 1.1, IOCount = IOCount / 3 where id % 13 = 0",
      "delete from T_DocumentList where id % 17 = 0",
      "update T_DocumentList set idDepotDoc = NULL where id % 19 = 0",
      // Goods without a category, equal names in one category but for letter case, a goods
      // without a name.
      "update T_GoodsInfo set idCategory = NULL where id = 5",
      "update T_GoodsInfo set idCategory = 3, T_Name = 'same NAME' where id in (11, 12)",
      "update T_GoodsInfo set idCategory = 3, T_Name = 'SAME name' where id = 13",
      "update T_GoodsInfo set idCategory = 3, T_Name = NULL where id = 14",
      // Documents without a date, and one whose date is a number.
      "update T_DepotDoc set CreateDate = NULL where id % 23 = 0",
      "update T_DepotDoc set CreateDate = 44700.5 where id = 41",
  };
  for (const std::string& sql : statements) EXPECT_GE(db.Exec(sql), 0) << sql;
}

TEST_F(StatementEquivalenceTest, EdgeDatabase) {
  UseGenerated({"edge", 40, 400, 2000});
  QUOR::DBAccess db;
  MakeEdges(db);
  ExpectSameAsDesigned();
}

}  // namespace
