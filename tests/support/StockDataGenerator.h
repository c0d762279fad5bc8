#pragma once

// Writes a realistic stock database for the benchmarks: the project's schema and initial
// data, then categories, warehouses and shelves, companies, goods with opening stock on two
// shelves of two warehouses, and documents with their lines spread over five years, all in
// one transaction through prepared statements. That file, of structure version 106 without
// the structure's additions (as files made before them are), is kept as the size's base; a
// copy of it then gets the additions and the stock summary's opening figures built, as a
// first open builds them, and becomes the size's database. Both are reused while the scripts
// they come from stay the same. One process at a time generates in a folder.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DBAdditions.h"

namespace vbench {

struct DataSize {
  const char* name;
  int goods;
  int documents;
  int lines;
};

inline constexpr DataSize kSizeS{"S", 1000, 20000, 100000};
inline constexpr DataSize kSizeM{"M", 10000, 100000, 500000};
inline constexpr DataSize kSizeL{"L", 20000, 400000, 2000000};
// About 11 minutes to generate and 3.8 GB on disk: only on request (--sizes).
inline constexpr DataSize kSizeXL{"XL", 100000, 2000000, 10000000};

// The sizes a benchmark runs: `defaults`, or those named by an argument --sizes=S,M,L,XL,
// which is taken out of the arguments before the benchmark library reads them.
inline std::vector<DataSize> SizesFromArguments(int& argc, char** argv,
                                                std::vector<DataSize> defaults) {
  static const char kFlag[] = "--sizes=";
  std::vector<DataSize> sizes = std::move(defaults);
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    if (std::strncmp(argv[k], kFlag, sizeof kFlag - 1) != 0) {
      argv[kept++] = argv[k];
      continue;
    }
    sizes.clear();
    std::stringstream names(argv[k] + sizeof kFlag - 1);
    for (std::string name; std::getline(names, name, ',');)
      for (const DataSize& size : {kSizeS, kSizeM, kSizeL, kSizeXL})
        if (name == size.name) sizes.push_back(size);
  }
  argc = kept;
  argv[argc] = nullptr;
  return sizes;
}

// The first day of the five years the documents span.
constexpr int kFirstYear = 2020;
constexpr int kYears = 5;
constexpr int kWarehouses = 4;
constexpr int kShelvesPerWarehouse = 5;
constexpr int kCategories = 60;
constexpr int kCompanies = 300;
// The parent id of a top-level category, as the program writes it: the tree's root is -1.
constexpr int kTopLevelParent = -1;

class StockDataGenerator {
 public:
  explicit StockDataGenerator(const DataSize& size) : m_Size(size) {}

  // The database file of this size under folder, generated when it is not there yet.
  std::string Ensure(const std::filesystem::path& folder) {
    const std::filesystem::path file = FileName(folder, "", Scripts().additions);
    if (std::filesystem::exists(file)) return file.string();
    FolderLock lock(folder);
    if (std::filesystem::exists(file)) return file.string();
    const std::string base = EnsureBaseLocked(folder);
    const std::filesystem::path partial = file.string() + ".partial";
    RemoveDatabase(partial);
    std::filesystem::copy_file(base, partial);
    Complete(partial.string());
    std::filesystem::rename(partial, file);
    return file.string();
  }

  // The size's generated rows of structure version 106 without the additions, as files made
  // before them are; generated when it is not there yet. Open a copy: a connection of the
  // programs would build the additions into it.
  std::string EnsureBase(const std::filesystem::path& folder) {
    const std::filesystem::path file = FileName(folder, "base-", "");
    if (std::filesystem::exists(file)) return file.string();
    FolderLock lock(folder);
    return EnsureBaseLocked(folder);
  }

 private:
  struct ScriptTexts {
    std::string schema;
    std::string data;
    std::string additions;
  };

  // Held while a file of the folder is generated, so two processes never write one at once.
  class FolderLock {
   public:
    explicit FolderLock(const std::filesystem::path& folder) {
      std::filesystem::create_directories(folder);
      m_Fd = ::open((folder / "generate.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (m_Fd < 0 || ::flock(m_Fd, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock " + (folder / "generate.lock").string());
    }
    ~FolderLock() { ::close(m_Fd); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

   private:
    int m_Fd = -1;
  };

  static const ScriptTexts& Scripts() {
    static const ScriptTexts texts{ReadText(ScriptPath("schema.sql")),
                                   ReadText(ScriptPath("initial-data.sql")),
                                   ReadText(ScriptPath("additions.sql"))};
    return texts;
  }

  // Raised whenever the generated rows change, so that files written before are not reused.
  static constexpr int kRowsVersion = 2;

  // stock-<size>-<kind><hash of the scripts the file comes from and the rows' version>.db
  std::filesystem::path FileName(const std::filesystem::path& folder, const char* kind,
                                 const std::string& additions) const {
    const ScriptTexts& scripts = Scripts();
    const auto version = std::hash<std::string>{}(scripts.schema + scripts.data + additions +
                                                  std::to_string(kRowsVersion));
    return folder /
           (std::string("stock-") + m_Size.name + "-" + kind + std::to_string(version) + ".db");
  }

  std::string EnsureBaseLocked(const std::filesystem::path& folder) {
    const std::filesystem::path file = FileName(folder, "base-", "");
    if (std::filesystem::exists(file)) return file.string();
    const std::filesystem::path partial = file.string() + ".partial";
    RemoveDatabase(partial);
    Generate(partial.string(), Scripts().schema + "\n" + Scripts().data);
    std::filesystem::rename(partial, file);
    return file.string();
  }

  static void RemoveDatabase(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      std::filesystem::remove(file.string() + suffix);
  }

  // The additions and opening figures, built as a first open builds them, then the planner's
  // statistics.
  static void Complete(const std::string& path) {
    sqlite3* db = Open(path, "cannot open ");
    try {
      Exec(db, "PRAGMA journal_mode=WAL");
      QUOR::DBAdditions::Complete(db);
      Exec(db, "ANALYZE; PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception& e) {
      sqlite3_close(db);
      throw std::runtime_error("building the additions of " + path + ": " + e.what());
    }
    sqlite3_close(db);
  }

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

  // A connection on the file; throws with `failure` and the path when it cannot be opened.
  static sqlite3* Open(const std::string& path, const char* failure) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) return db;
    sqlite3_close(db);
    throw std::runtime_error(failure + path);
  }

  void Generate(const std::string& path, const std::string& scripts) {
    sqlite3* db = Open(path, "cannot create ");
    try {
      Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
      Exec(db, scripts);
      Exec(db, "BEGIN");
      Fill(db);
      Exec(db, "COMMIT");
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
          .Int(3, c <= 10 ? kTopLevelParent : 1 + c % 10)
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
