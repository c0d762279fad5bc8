#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Convert.h"
#include "DataTable.h"
#include "DateTime.h"
#include "ErrorCapture.h"
#include "TGlobal.h"
#include "TableDepotDoc.h"
#include "TestDatabase.h"
#include "User.h"

namespace vtest {

// Ids of the fixture rows (tests/fixtures/stock-documents.sql).
constexpr int kAdmin = 1;   // all rights
constexpr int kKeeper = 2;  // all rights but the price right
constexpr int kScrew = 1;   // opening stock 10 on shelf 1, reference price 2
constexpr int kNut = 2;     // no opening stock, empty model text
constexpr int kWasher = 3;
constexpr int kShelf1 = 1;
constexpr int kShelf2 = 2;
constexpr int kSupplierJia = 1;
constexpr int kClientYi = 2;
constexpr int kSupplierOBrien = 3;
constexpr int kPurchaseIn = 11;  // inbound kind 采购入库
constexpr int kSaleOut = 14;     // outbound kind 销售出库

inline std::string Fixtures(std::initializer_list<const char*> names) {
  std::string sql;
  for (const char* name : names) sql += ReadFile(SourcePath(std::string("tests/fixtures/") + name));
  return sql;
}

inline double Date(const std::string& text) { return *QUOR::DateTime::Parse(text); }

// A fresh database with the document fixtures, a current user and fresh caches.
class DocumentFixture : public testing::Test {
 protected:
  explicit DocumentFixture(std::initializer_list<const char*> scripts = {"stock-documents.sql"})
      : database(Fixtures(scripts)) {
    g.m_DictTable.Set(QUOR::DataTable());
    g.m_DBConfig.AdjustPriceMode = 0;
    // As at start-up: the users are cached before anyone logs in.
    QUOR::User::LoadUserTable();
    UseUser(kAdmin);
  }
  ~DocumentFixture() override {
    g.m_CurrentUser = nullptr;
    g.m_UserTable.Set(QUOR::DataTable());
    g.m_DictTable.Set(QUOR::DataTable());
    g.m_DBConfig.AdjustPriceMode = 0;
  }

  void UseUser(int id) {
    user = QUOR::User(id);
    g.m_CurrentUser = &user;
  }

  QUOR::DataTable Query(const std::string& sql) { return door.QueryList(sql); }
  void Exec(const std::string& sql) { ASSERT_GE(door.Execute(sql), 0) << sql; }
  double Number(const std::string& sql) { return QUOR::Convert::ToDouble(door.ExecuteScalar(sql)); }

  // Stock on hand as the system defines it: live opening stock plus inbound minus
  // outbound lines of live documents.
  double Stock(int goods, int shelf) {
    const std::string g = std::to_string(goods);
    const std::string s = std::to_string(shelf);
    return Number(
        "select (select coalesce(sum(StartCount),0) from T_GoodsStorage where idGoods=" + g +
        " and idShelf=" + s +
        " and Deleted=0) + (select coalesce(sum(case when D.IOType=0 then L.IOCount else "
        "-L.IOCount end),0) from T_DocumentList L join T_DepotDoc D on D.id=L.idDepotDoc where "
        "D.Deleted=0 and L.idGoods=" +
        g + " and L.idShelf=" + s + ")");
  }

  // Every row of the document and stock tables, for before/after comparisons.
  std::string Dump() {
    std::string text;
    for (const char* table : {"T_DepotDoc", "T_DocumentList", "T_GoodsStorage"}) {
      const QUOR::DataTable rows = Query(std::string("select * from ") + table + " order by id");
      for (int r = 0; r < rows.RowCount(); ++r) {
        text += table;
        for (int c = 0; c < rows.ColumnCount(); ++c)
          text += "|" + QUOR::Convert::ToString(rows.GetCell(r, c));
        text += "\n";
      }
    }
    return text;
  }

  TestDatabase database;
  ErrorCapture errors;
  QUOR::User user;
  QUOR::TableDepotDoc door;
};

}  // namespace vtest
