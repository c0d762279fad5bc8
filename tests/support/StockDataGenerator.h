#pragma once

// Writes a realistic stock database for the benchmarks: the project's schema and initial
// data, then categories, warehouses and shelves, companies, goods with opening stock on two
// shelves of two warehouses, and documents with their lines spread over five years, all in
// one transaction through prepared statements; last the structure's additions, which fill
// their maintained tables from those rows in one pass. A database already generated from
// the same scripts is reused.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vbench {

struct DataSize {
  const char* name;
  int goods;
  int documents;
  int lines;
};

// The first day of the five years the documents span.
constexpr int kFirstYear = 2020;
constexpr int kYears = 5;
constexpr int kWarehouses = 4;
constexpr int kShelvesPerWarehouse = 5;
constexpr int kCategories = 60;
constexpr int kCompanies = 300;

class StockDataGenerator {
 public:
  explicit StockDataGenerator(const DataSize& size) : m_Size(size) {}

  // The database file of this size under folder, generated when it is not there yet.
  std::string Ensure(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::string schema = ReadText(ScriptPath("schema.sql"));
    const std::string data = ReadText(ScriptPath("initial-data.sql"));
    const std::string additions = ReadText(ScriptPath("additions.sql"));
    const auto version = std::hash<std::string>{}(schema + data + additions);
    const std::filesystem::path file =
        folder / (std::string("stock-") + m_Size.name + "-" + std::to_string(version) + ".db");
    if (std::filesystem::exists(file)) return file.string();
    const std::filesystem::path partial = file.string() + ".partial";
    std::filesystem::remove(partial);
    Generate(partial.string(), schema + "\n" + data, additions);
    std::filesystem::rename(partial, file);
    return file.string();
  }

 private:
  static std::string ScriptPath(const char* name) {
    return std::string(VANTRY_SOURCE_DIR) + "/resources/db/" + name;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  class Insert {
   public:
    Insert(sqlite3* db, const char* sql) : m_Db(db) {
      if (sqlite3_prepare_v2(db, sql, -1, &m_Statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(m_Statement); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& Int(int index, int64_t value) {
      sqlite3_bind_int64(m_Statement, index, value);
      return *this;
    }
    Insert& Real(int index, double value) {
      sqlite3_bind_double(m_Statement, index, value);
      return *this;
    }
    Insert& Text(int index, const std::string& value) {
      sqlite3_bind_text(m_Statement, index, value.c_str(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
      return *this;
    }
    void Run() {
      if (sqlite3_step(m_Statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(m_Db));
      sqlite3_reset(m_Statement);
    }

   private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Statement = nullptr;
  };

  static void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message != nullptr ? message : "unknown error";
      sqlite3_free(message);
      throw std::runtime_error(text);
    }
  }

  static int ShelfId(int warehouse, int k) {
    // Shelf 1 of the initial data is the first shelf of warehouse 1.
    return 1 + (warehouse - 1) * kShelvesPerWarehouse + k;
  }

  // A date text of day `day` after the first day, at a working hour.
  std::string DateText(int day) {
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = kFirstYear;
    auto yearDays = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366 : 365; };
    while (day >= yearDays(year)) day -= yearDays(year++);
    int month = 0;
    for (;; ++month) {
      const int days = kMonthDays[month] + (month == 1 && yearDays(year) == 366 ? 1 : 0);
      if (day < days) break;
      day -= days;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month + 1, day + 1,
                  8 + static_cast<int>(m_Random() % 10), static_cast<int>(m_Random() % 60),
                  static_cast<int>(m_Random() % 60));
    return text;
  }

  // prefix followed by n in decimal.
  static std::string Named(const char* prefix, int64_t n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
  }

  int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_Random); }

  void Generate(const std::string& path, const std::string& scripts, const std::string& additions) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("cannot create " + path);
    }
    try {
      Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
      Exec(db, scripts);
      Exec(db, "BEGIN");
      Fill(db);
      Exec(db, "COMMIT");
      Exec(db, additions);
      Exec(db, "ANALYZE");
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
    sqlite3_close(db);
  }

  void Fill(sqlite3* db) {
    const std::string stamp = "'2020-01-01 00:00:00'";
    Insert storage(db, "insert into T_Storage (id, T_Name, Deleted) values (?, ?, 0)");
    for (int w = 2; w <= kWarehouses; ++w) storage.Int(1, w).Text(2, Named("Warehouse ", w)).Run();
    Insert shelf(
        db,
        "insert or ignore into T_GoodsShelf (id, T_Name, idstorage, Deleted) values (?, ?, ?, 0)");
    for (int w = 1; w <= kWarehouses; ++w)
      for (int k = 0; k < kShelvesPerWarehouse; ++k)
        shelf.Int(1, ShelfId(w, k)).Text(2, Named("Shelf ", w) + Named("-", k)).Int(3, w).Run();
    Insert category(
        db,
        "insert into T_Category (id, T_Name, idparent, T_Level, Deleted) values (?, ?, ?, ?, 0)");
    for (int c = 1; c <= kCategories; ++c)
      category.Int(1, c)
          .Text(2, Named("Category ", c))
          .Int(3, c <= 10 ? 0 : 1 + c % 10)
          .Int(4, c <= 10 ? 1 : 2)
          .Run();
    Insert company(
        db,
        "insert into T_Company (id, T_Name, T_Code, CustomerType, Deleted) values (?, ?, ?, ?, 0)");
    for (int c = 1; c <= kCompanies; ++c)
      company.Int(1, c)
          .Text(2, Named("Company ", c))
          .Text(3, Named("C", c))
          .Text(4, c % 2 ? "0" : "1")
          .Run();
    FillGoods(db, stamp);
    FillDocuments(db);
  }

  void FillGoods(sqlite3* db, const std::string& stamp) {
    Insert goods(
        db,
        ("insert into T_GoodsInfo (id, T_Name, T_Code, idCategory, T_AstRember, DefaultShelfID, "
         "GoodsSpecial, GoodsPrice, GoodsUnit, WarnType, WarnCount, InsertTime, UpdateTime, "
         "Deleted, GoodsAVGPrice) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0, " +
         stamp + ", " + stamp + ", ?, ?)")
            .c_str());
    Insert opening(
        db,
        "insert into T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
        "values (?, ?, ?, ?, 0)");
    m_GoodsShelves.assign(static_cast<size_t>(m_Size.goods) + 1, {0, 0});
    for (int g = 1; g <= m_Size.goods; ++g) {
      const double price = Uniform(100, 100000) / 100.0;
      std::string mnemonic;
      for (int k = 0; k < 4; ++k) mnemonic += static_cast<char>('A' + Uniform(0, 25));
      const int first = ShelfId(Uniform(1, kWarehouses), Uniform(0, kShelvesPerWarehouse - 1));
      int second = ShelfId(Uniform(1, kWarehouses), Uniform(0, kShelvesPerWarehouse - 1));
      if (second == first) second = first % (kWarehouses * kShelvesPerWarehouse) + 1;
      m_GoodsShelves[static_cast<size_t>(g)] = {first, second};
      goods.Int(1, g).Text(2, Named("Goods ", g)).Text(3, Named("SN", 100000 + g));
      goods.Int(4, Uniform(1, kCategories))
          .Text(5, mnemonic)
          .Int(6, first)
          .Text(7, Named("Spec ", g % 97));
      goods.Real(8, price).Int(9, g % 100 == 0 ? 1 : 0).Real(10, price * 0.9).Run();
      for (int s : {first, second}) {
        const double count = Uniform(0, 500);
        opening.Int(1, g).Int(2, s).Real(3, count).Real(4, count).Run();
      }
    }
  }

  std::vector<int> LineCounts() {
    std::vector<int> counts(static_cast<size_t>(m_Size.documents));
    long total = 0;
    for (int& c : counts) total += (c = Uniform(1, 9));
    while (total != m_Size.lines) {
      int& c = counts[static_cast<size_t>(Uniform(0, m_Size.documents - 1))];
      if (total < m_Size.lines && c < 20) ++c, ++total;
      if (total > m_Size.lines && c > 1) --c, --total;
    }
    return counts;
  }

  void FillDocuments(sqlite3* db) {
    Insert document(
        db,
        "insert into T_DepotDoc (id, T_Code, T_OrignCode, idCompany, iduser, CreateDate, IOType, "
        "InvType, DocStatus, T_Remark, InsertTime, UpdateTime, Deleted) "
        "values (?, ?, ?, ?, 1, ?, ?, 1, 0, ?, ?, ?, ?)");
    Insert line(
        db,
        "insert into T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, InsertTime, "
        "UpdateTime, Deleted) values (?, ?, ?, ?, ?, ?, ?, ?)");
    const int days = 365 * kYears + 1;
    const std::vector<int> counts = LineCounts();
    for (int d = 1; d <= m_Size.documents; ++d) {
      const std::string date =
          DateText(static_cast<int>(static_cast<int64_t>(d - 1) * days / m_Size.documents));
      const int ioType = Uniform(0, 99) < 55 ? 0 : 1;
      // About one document in fifty was replaced by a later save: header and lines deleted.
      const int deleted = Uniform(0, 49) == 0 ? 1 : 0;
      document.Int(1, d).Text(2, Named(ioType == 0 ? "RK" : "CK", d));
      document.Text(3, Named("V", d)).Int(4, Uniform(1, kCompanies)).Text(5, date).Int(6, ioType);
      document.Text(7, d % 7 == 0 ? Named("remark ", d) : "")
          .Text(8, date)
          .Text(9, date)
          .Int(10, deleted)
          .Run();
      for (int k = 0; k < counts[static_cast<size_t>(d - 1)]; ++k) {
        const int g = Uniform(1, m_Size.goods);
        const auto& shelves = m_GoodsShelves[static_cast<size_t>(g)];
        line.Int(1, d).Int(2, g).Int(3, k % 2 ? shelves.second : shelves.first);
        line.Real(4, Uniform(1, 20))
            .Real(5, Uniform(100, 100000) / 100.0)
            .Text(6, date)
            .Text(7, date)
            .Int(8, deleted)
            .Run();
      }
    }
  }

  DataSize m_Size;
  std::mt19937 m_Random{20240601};
  std::vector<std::pair<int, int>> m_GoodsShelves;
};

}  // namespace vbench
