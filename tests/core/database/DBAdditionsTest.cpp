#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DataTable.h"
#include "ErrorCapture.h"
#include "TestDatabase.h"

namespace {

using QUOR::DBAdditions;

// Documents, lines and opening stock written before the maintained tables are built: an
// inbound and an outbound document, a deleted one, a deleted opening-stock row, and
// fractional counts.
const char kDocuments[] =
    "INSERT INTO T_GoodsInfo (id, T_Name, idCategory, Deleted) VALUES (1, 'screw', 1, 0), (2, "
    "'nut', 1, 0);\n"
    "INSERT INTO T_DepotDoc (id, T_Code, CreateDate, IOType, Deleted) VALUES (1, 'a', "
    "'2024-03-01 10:00:00', 0, 0), (2, 'B', '2024-03-02 10:00:00', 1, 0), (3, 'c', "
    "'2024-03-03 10:00:00', 0, 1);\n"
    "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) VALUES "
    "(1, 1, 1, 0.1, 2, 0), (1, 1, 1, 0.2, 2, 0), (1, 2, 1, 5, 1, 0), (2, 1, 1, 0.3, 3, 0), "
    "(3, 2, 1, 9, 1, 1);\n"
    "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, Deleted) VALUES (1, 1, 0.1, 0), "
    "(1, 2, 0.2, 0), (1, 3, 0.3, 0), (2, 1, 4, 1);\n";

// Every row of the maintained tables.
std::string MaintainedRows() {
  QUOR::DBAccess db;
  std::string text;
  for (const char* sql :
       {"select * from M_GoodsIOSum order by idGoods", "select * from M_GoodsMove order by idLine",
        "select * from M_GoodsStartSum order by idGoods",
        "select * from M_GoodsOpening order by idGoods, idStorage, PeriodStart",
        "select * from M_GoodsOpeningBuilt"}) {
    const QUOR::DataTable rows = db.Query(sql);
    for (int r = 0; r < rows.RowCount(); ++r) {
      for (int c = 0; c < rows.ColumnCount(); ++c)
        text += rows.GetCell(r, c).IsNull() ? "Null|" : rows.GetCell(r, c).AsString() + "|";
      text += "\n";
    }
  }
  return text;
}

bool Present() {
  QUOR::DBAccess db;
  return db.ExecScalar(
               "select count(*) from sqlite_master where name in ('M_GoodsIOSum', "
               "'M_GoodsMove', 'IX_DepotDoc_TimeList', 'TR_GoodsMove_DocUpdate')")
             .AsInt32() == 4;
}

TEST(DBAdditionsTest, NamesEveryObjectOfTheScript) {
  const std::vector<std::string> names = DBAdditions::ObjectNames();
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(names.front(), "IX_DepotDoc_TimeList");
  for (const char* name : {"M_GoodsMove", "IX_GoodsMove_Order", "TR_GoodsMove_LineInsert",
                           "M_GoodsIOSum", "TR_GoodsIOSum_MoveDelete"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A version-106 file made before the additions gets them when it is opened, filled from
// its rows exactly as the triggers would have kept them.
TEST(DBAdditionsTest, OpeningAnOlderFileOfTheCurrentVersionBuildsThem) {
  vtest::TestDatabase database(kDocuments);
  vtest::ErrorCapture errors;
  const std::string kept = MaintainedRows();
  ASSERT_NE(kept.find("0.3|"), std::string::npos);  // the triggers kept the tables
  // The summary's opening figures were built for the screw, at the first day of the
  // calendar and at the current month's start (the nut has no live opening-stock row, so
  // no summary lists it).
  ASSERT_EQ(QUOR::DBAccess().ExecScalar("select count(*) from M_GoodsOpening").AsInt32(), 2);
  database.CreateDatabase("older.db", kDocuments);
  vtest::RemoveAdditions(database.Folder() + "older.db");
  database.UseDatabase("older.db");
  EXPECT_TRUE(Present());
  EXPECT_EQ(MaintainedRows(), kept);
  EXPECT_EQ(errors.Count(), 0);
}

// Another version is the upgrade's business (or no business of this program): the file
// stays as it is, and so does a file the script cannot run on.
TEST(DBAdditionsTest, OtherFilesAreLeftAsTheyAre) {
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  const std::string older = database.CreateDatabase("older.db");
  vtest::RemoveAdditions(older);
  vtest::RunOnFile(older,
                   "update T_SysConfig set T_KeyValue = '105' where T_KeyName = 'DBVersion'");
  const std::string broken = database.CreateDatabase("broken.db");
  vtest::RemoveAdditions(broken);
  vtest::RunOnFile(broken, "DROP TABLE T_DocumentList");
  for (const char* name : {"older.db", "broken.db"}) {
    database.UseDatabase(name);
    EXPECT_FALSE(Present()) << name;
  }
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
