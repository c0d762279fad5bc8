#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "DBAccess.h"
#include "ErrorCapture.h"
#include "FieldName.h"
#include "TableSysConfig.h"
#include "TestDatabase.h"

namespace {

using QUOR::FieldName;

TEST(FieldNameTest, LooksUpTablesAndColumnsWithoutRegardToCase) {
  const FieldName names;
  EXPECT_EQ(names.GetFieldList("T_SysConfig"), "T_KeyName,T_KeyValue,InsertTime,UpdateTime");
  // The lower-case name still finds T_Company's column, at index 13.
  EXPECT_EQ(names.GetFieldIndex("T_Company", "mobile"), 13);
  EXPECT_EQ(names.GetFieldIndex("t_company", "Nothing"), -1);
  // T_EntityLocker is used by the program's statements but is not catalogued, so it has no count.
  EXPECT_EQ(names.GetFieldCount("T_EntityLocker"), -1);
  // Indexes run from 0 to count minus 1. T_User has ten columns, so 9 is the last one and 10 gives
  // the empty name.
  EXPECT_EQ(names.GetFieldName("T_User", 10), "");
  EXPECT_EQ(names.GetFieldName("T_User", 9), "Deleted");
  EXPECT_EQ(names.GetFieldList("T_Nothing"), "");
  // One count per catalogued table, in m_TableName order; the loop reads m_TableCount entries, so
  // both must agree.
  const int counts[] = {8, 8, 17, 8, 13, 9, 10, 9, 7, 18, 5, 7, 7};
  for (int t = 0; t < FieldName::m_TableCount; ++t)
    EXPECT_EQ(names.GetFieldCount(FieldName::m_TableName[t]), counts[t]) << t;
}

// The entity reads rows by position, so each table must store its columns in catalogue
// order (T_Company has one uncatalogued column at the end).
TEST(SchemaTest, TablesStoreTheirColumnsInCatalogueOrder) {
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  QUOR::DBAccess db;
  const FieldName names;
  for (int t = 0; t < FieldName::m_TableCount; ++t) {
    const std::string table = FieldName::m_TableName[t];
    const QUOR::DataTable columns = db.Query("select name from pragma_table_info('" + table + "')");
    const int expected = names.GetFieldCount(table) + (table == "T_Company" ? 1 : 0);
    ASSERT_EQ(columns.RowCount(), expected) << table;
    for (int c = 0; c < names.GetFieldCount(table); ++c)
      EXPECT_EQ(columns.GetCell(c, 0).AsString(), names.GetFieldName(table, c)) << table;
  }
  // T_Company has 18 catalogued columns at cid 0 to 17, so cid 18 is the extra one.
  EXPECT_EQ(
      db.ExecScalar("select name from pragma_table_info('T_Company') where cid = 18").AsString(),
      "AddtionalInfo");
  // The underscore is escaped because a bare _ matches any character in LIKE. The count exceeds
  // the 13 catalogued tables because tables such as T_EntityLocker are not catalogued.
  EXPECT_EQ(db.ExecScalar("select count(*) from sqlite_master where type = 'table' and name "
                          "like 'T\\_%' escape '\\'")
                .AsInt32(),
            15);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// The record stream checks each field against its column's kind in the catalogue.
TEST(SchemaTest, CatalogueKindsMatchTheDeclaredTypes) {
  vtest::TestDatabase database;
  QUOR::DBAccess db;
  const FieldName names;
  // Maps each declared type to a catalogue kind. at() throws for any other declared type, which
  // fails the test.
  const std::map<std::string, QUOR::FieldKind> kinds = {{"INTEGER", QUOR::FieldKind::Integer},
                                                        {"REAL", QUOR::FieldKind::Float},
                                                        {"TEXT", QUOR::FieldKind::Text},
                                                        {"DATETIME", QUOR::FieldKind::Date}};
  for (const char* table : FieldName::m_TableName) {
    const QUOR::DataTable types =
        db.Query(std::string("select type from pragma_table_info('") + table + "')");
    for (int c = 0; c < names.GetFieldCount(table); ++c)
      EXPECT_EQ(kinds.at(types.GetCell(c, 0).AsString()), names.GetFieldKind(table, c))
          << table << "." << names.GetFieldName(table, c);
  }
  // An index past the last column, or a table missing from the catalogue, gives Unknown.
  EXPECT_EQ(names.GetFieldKind("T_User", 10), QUOR::FieldKind::Unknown);
  EXPECT_EQ(names.GetFieldKind("T_EntityLocker", 0), QUOR::FieldKind::Unknown);
}

TEST(SchemaTest, NamesAndCodesCompareWithoutRegardToCase) {
  vtest::TestDatabase database;
  QUOR::DBAccess db;
  // The same admin row is matched here by 'ADMIN' and below by 'admin'.
  EXPECT_EQ(db.ExecScalar("select count(*) from T_User where T_Code = 'ADMIN'").AsInt32(), 1);
  EXPECT_EQ(db.ExecScalar("select count(*) from T_Dict where T_Word = 'gjcx'").AsInt32(), 1);
  EXPECT_EQ(
      db.ExecScalar("select count(*) from T_SysConfig where T_KeyName = 'dbversion'").AsInt32(), 1);
}

TEST(SchemaTest, InitialDataHoldsWhatTheProgramsRelyOn) {
  vtest::TestDatabase database;
  QUOR::DBAccess db;
  const auto admin = db.Query(
      "select T_Password, UserAccess, UserRole from T_User where "
      "T_Code = 'admin' and Deleted = 0");
  ASSERT_EQ(admin.RowCount(), 1);
  EXPECT_EQ(admin.GetCell(0, 0).AsString(), "0000");
  EXPECT_EQ(admin.GetCell(0, 1).AsInt64(), 0x1FFFFFFE);
  EXPECT_EQ(admin.GetCell(0, 2).AsInt64(), 0x1FFFFFFE);
  EXPECT_EQ(db.ExecScalar("select idstorage from T_GoodsShelf where id = 1").AsInt32(), 1);
  EXPECT_EQ(db.ExecScalar("select count(*) from T_Storage where id = 1").AsInt32(), 1);
  EXPECT_EQ(db.ExecScalar("select count(*) from T_IDS_Value where T_Name in "
                          "('GoodsID.Global', 'DocumentID.Global') and T_Inc = 1")
                .AsInt32(),
            2);
  for (int category : {0, 1, 2, 3, 900}) {
    // Numbered within the category: values and orders run 1, 2, ... (category 0 holds the
    // category numbers as values).
    const auto entries = db.Query("select T_Value, T_Order from T_Dict where Category = " +
                                  std::to_string(category) + " order by T_Order");
    ASSERT_GT(entries.RowCount(), 0) << category;
    for (int r = 0; r < entries.RowCount(); ++r) {
      // After sorting by T_Order, the orders must read 1, 2, 3 and so on, so a gap or a duplicate
      // fails.
      EXPECT_EQ(entries.GetCell(r, 1).AsInt32(), r + 1) << category;
      if (category != 0) {
        EXPECT_EQ(entries.GetCell(r, 0).AsInt32(), r + 1) << category;
      }
    }
  }
  const auto words = db.Query("select T_Word from T_Dict where Category = 900 order by T_Order");
  ASSERT_EQ(words.RowCount(), 4);
  // The four words of category 900 are joined in T_Order order and compared as one string.
  EXPECT_EQ(words.GetCell(0, 0).AsString() + words.GetCell(1, 0).AsString() +
                words.GetCell(2, 0).AsString() + words.GetCell(3, 0).AsString(),
            "RKCKGJCXBBZX");
}

// Member order matters. database is built first, and saved copies g.m_DBConfig at construction.
// The destructor body restores it before the members are torn down.
class TableSysConfigTest : public testing::Test {
 protected:
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  QUOR::DB_CONFIG saved = g.m_DBConfig;
  ~TableSysConfigTest() override { g.m_DBConfig = saved; }
};

TEST_F(TableSysConfigTest, InitDbConfigValueFillsTheConfiguration) {
  QUOR::TableSysConfig::InitDbConfigValue();
  const QUOR::DB_CONFIG& c = g.m_DBConfig;
  EXPECT_EQ(c.DBVersion, 106);
  EXPECT_GT(c.SoftVersion, 0);
  EXPECT_EQ(c.FloatDigital, 2);
  EXPECT_EQ(c.AutoBackupDays, 10);
  EXPECT_EQ(c.AdjustPriceMode, 0);  // even though the key holds "1"
  EXPECT_EQ(c.GoodsIDRule, "SN+顺序号:8");
  EXPECT_EQ(c.DocumentIDRule, "T+日期+_+顺序号");
  ASSERT_EQ(c.LastStartup.size(), 10u);
  // LastStartup is a ten-character date compared as text.
  EXPECT_LT(c.LastStartup, "2025-01-01");
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(TableSysConfigTest, MissingKeysReadAsZeroOrEmpty) {
  QUOR::DBAccess db;
  db.Exec("delete from T_SysConfig where T_KeyName in ('FloatDigital', 'GoodsID.Rule')");
  QUOR::TableSysConfig::InitDbConfigValue();
  EXPECT_EQ(g.m_DBConfig.FloatDigital, 0);
  EXPECT_EQ(g.m_DBConfig.GoodsIDRule, "");
  QUOR::TableSysConfig config;
  // ReadValue gives Null for the missing key, which InitDbConfigValue turned into 0.
  EXPECT_TRUE(config.ReadValue("FloatDigital").IsNull());
}

TEST_F(TableSysConfigTest, SetValueUpdatesOnlyExistingKeysAndDoublesQuotes) {
  QUOR::TableSysConfig config;
  // The apostrophe must be doubled in the generated SQL, or the update would not parse.
  config.SetValue("LastStartup", "it's 2024");
  EXPECT_EQ(config.GetValueString("LastStartup"), "it's 2024");
  // SetValue never inserts a key that is absent, even one containing a quote.
  config.SetValue("No'Such", "x");
  EXPECT_TRUE(config.ReadValue("No'Such").IsNull());
  QUOR::DBAccess db;
  // Still eight rows, so neither call added a key.
  EXPECT_EQ(db.ExecScalar("select count(*) from T_SysConfig").AsInt32(), 8);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(TableSysConfigTest, StoreValueUpdatesOrAddsTheKey) {
  QUOR::TableSysConfig config;
  QUOR::DBAccess db;
  db.Exec("delete from T_SysConfig where T_KeyName = 'LastStartup'");
  // StoreValue inserts the key when it is absent and updates it when present. The final count of 1
  // shows that the second call added no duplicate.
  EXPECT_TRUE(config.StoreValue("LastStartup", "2026-01-02"));
  EXPECT_EQ(config.GetValueString("LastStartup"), "2026-01-02");
  EXPECT_TRUE(config.StoreValue("LastStartup", "it's"));
  EXPECT_EQ(config.GetValueString("LastStartup"), "it's");
  EXPECT_EQ(
      db.ExecScalar("select count(*) from T_SysConfig where T_KeyName = 'LastStartup'").AsInt32(),
      1);
  EXPECT_EQ(errors.Count(), 0);
}

// The database file laid out in the program folder by the build opens and configures g.
TEST_F(TableSysConfigTest, ProgramFolderDatabaseOpens) {
  const std::string built = std::string(VANTRY_PROGRAM_DIR) + "/Data/Vantry.db";
  ASSERT_TRUE(std::filesystem::exists(built));
  // A copy: the build output is never opened by a test.
  std::filesystem::copy_file(built, database.Folder() + "built.db");
  // Points the fixture's database at the copy before the configuration is read.
  database.UseDatabase("built.db");
  QUOR::TableSysConfig::InitDbConfigValue();
  EXPECT_EQ(g.m_DBConfig.DBVersion, 106);
  EXPECT_EQ(g.m_DBConfig.FloatDigital, 2);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// A file already in WAL mode is only read by processes that open it together; switching
// it would take a lock that another starting process may hold.
TEST(SchemaTest, ProgramFolderDatabaseIsInWalMode) {
  std::ifstream in(std::string(VANTRY_PROGRAM_DIR) + "/Data/Vantry.db", std::ios::binary);
  char header[20] = {};
  // The file must hold at least the first 20 header bytes for the version check.
  ASSERT_TRUE(in.read(header, sizeof header));
  // The file format's read and write versions: 2 for WAL, 1 for a rollback journal.
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

}  // namespace
