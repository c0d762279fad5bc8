#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "Convert.h"
#include "TGlobal.h"
#include "TableDepotDoc.h"
#include "TestSupport.h"
#include "User.h"
#include "WindowTestSupport.h"
#include "gui/MessageBoxRecorder.h"

namespace vtest {

// Rows of the window tests: the document fixture's goods, companies and storekeeper without
// the price right, one category for all goods, and a second warehouse with a shelf of its
// own that holds the washer.
constexpr int kScrew = 1;  // 10 on shelf 1, price 2
constexpr int kNut = 2;    // price 3
constexpr int kKeeper = 2;
constexpr int kShelf1 = 1;
constexpr int kSupplierJia = 1;

inline std::string WindowFixtureSql() {
  return ReadFile(SourcePath("tests/fixtures/stock-documents.sql")) +
         "INSERT INTO T_Storage (id, T_Name, StorageAdress, Principal, T_Remark, InsertTime, "
         "UpdateTime, Deleted) VALUES (2, '二号仓库', '', '', '', '2024-01-01 00:00:00', "
         "'2024-01-01 00:00:00', 0);\n"
         "INSERT INTO T_GoodsShelf (id, T_Name, idstorage, Capacity, T_Remark, InsertTime, "
         "UpdateTime, Deleted) VALUES (3, '三号货架', 2, 0, '', '2024-01-01 00:00:00', "
         "'2024-01-01 00:00:00', 0);\n"
         "UPDATE T_GoodsInfo SET DefaultShelfID = 3 WHERE id = 3;\n"
         "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES (1, '五金', -1, "
         "1, 0);\n"
         "UPDATE T_GoodsInfo SET idCategory = 1;\n"
         "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, InsertTime, "
         "UpdateTime, Deleted) VALUES (2, 1, 0, 0, '2024-01-01 00:00:00', '2024-01-01 00:00:00', "
         "0);\n"
         "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, InsertTime, "
         "UpdateTime, Deleted) VALUES (3, 3, 4, 4, '2024-01-01 00:00:00', '2024-01-01 00:00:00', "
         "0);\n";
}

class DocumentWindowFixture : public testing::Test {
 protected:
  DocumentWindowFixture() : database(WindowFixtureSql()) {
    database.LogIn();
    // Prints read the templates of the program folder.
    std::filesystem::copy(std::filesystem::current_path() / "Templates", g.m_AppPath + "Templates",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(g.m_TempFolder);
    g.m_DictTable.Set(QUOR::DataTable());
    g.m_DBConfig.AdjustPriceMode = 0;
  }
  ~DocumentWindowFixture() override { g.m_DictTable.Set(QUOR::DataTable()); }

  // The current user becomes the stored user with that id.
  void UseUser(int id) {
    delete g.m_CurrentUser;
    g.m_CurrentUser = new QUOR::User(id);
  }
  double Number(const std::string& sql) { return QUOR::Convert::ToDouble(door.ExecuteScalar(sql)); }
  std::string Text(const std::string& sql) {
    return QUOR::Convert::ToString(door.ExecuteScalar(sql));
  }
  void Exec(const std::string& sql) { ASSERT_GE(door.Execute(sql), 0) << sql; }
  // Stock on hand of a goods on a shelf, from the stored rows.
  double Stock(int goods, int shelf) {
    const std::string gs = std::to_string(goods);
    const std::string s = std::to_string(shelf);
    return Number(
        "select (select coalesce(sum(StartCount),0) from T_GoodsStorage where idGoods=" + gs +
        " and idShelf=" + s +
        " and Deleted=0) + (select coalesce(sum(case when D.IOType=0 then L.IOCount else "
        "-L.IOCount end),0) from T_DocumentList L join T_DepotDoc D on D.id=L.idDepotDoc where "
        "D.Deleted=0 and L.idGoods=" +
        gs + " and L.idShelf=" + s + ")");
  }
  int LiveDocuments() {
    return static_cast<int>(Number("select count(*) from T_DepotDoc where Deleted=0"));
  }

  WindowDatabase database;
  MessageBoxRecorder boxes;
  QUOR::TableDepotDoc door;
};

}  // namespace vtest
