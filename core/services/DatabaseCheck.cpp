#include "DatabaseCheck.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

#include "BackupText.h"
#include "Convert.h"
#include "DBBase.h"
#include "Exceptions.h"
#include "FieldName.h"
#include "SQLS.h"
#include "TDBMainTain.h"

namespace QUOR {
namespace {

// What each upgrade step adds to the structure (its statements in TDBMainTain): a table
// (no column) or a column, and the version that has it first.
struct Addition {
  int version;
  const char* table;
  const char* column;
};

constexpr Addition kAdditions[] = {
    {101, "T_Storage", "Deleted"},
    {101, "T_GoodsShelf", "Deleted"},
    {101, "T_User", "Deleted"},
    {101, "T_Company", "Deleted"},
    {101, "T_GoodsInfo", "Deleted"},
    {101, "T_GoodsStorage", "Deleted"},
    {101, "T_DepotDoc", "Deleted"},
    {101, "T_DocumentList", "Deleted"},
    {101, "T_Category", "Deleted"},
    {101, "T_Dict", "Deleted"},
    {101, "T_GoodsInfo", "GoodsAVGPrice"},
    {102, "T_ComoboGoods", nullptr},
    {102, "T_ComoboGoodsList", nullptr},
    {104, "T_Company", "Mobile"},
    {104, "T_Company", "TaxNumber"},
    {104, "T_Company", "Accounts"},
    {104, "T_Company", "OpenAccountBank"},
    {104, "T_Company", "MailingAddress"},
    {105, "T_Company", "AddtionalInfo"},
};

// The tables outside the entity catalogue that the programs use, as every version has them.
const DatabaseCheck::Table kUncatalogued[] = {
    {"T_EntityLocker", {"id", "iduser", "t_tablename", "t_identity", "timelocked", "lockedreason"}},
    {"T_IDS_Value", {"id", "T_Name", "T_Value", "T_Inc"}},
};

bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The structure of the programs' own version.
std::vector<DatabaseCheck::Table> CurrentStructure() {
  const FieldName catalogue;
  std::vector<DatabaseCheck::Table> tables;
  for (const char* name : FieldName::m_TableName) {
    DatabaseCheck::Table table{name, {}};
    for (int i = 0; i < catalogue.GetFieldCount(name); ++i)
      table.columns.push_back(catalogue.GetFieldName(name, i));
    tables.push_back(std::move(table));
  }
  // The last column of the companies is kept by the company editor, not by the catalogue.
  for (auto& table : tables)
    if (table.name == "T_Company") table.columns.push_back("AddtionalInfo");
  tables.insert(tables.end(), std::begin(kUncatalogued), std::end(kUncatalogued));
  return tables;
}

// Stops the integrity check when the caller says so, and tells how far it is: the check
// reads every page at least once, so the pages read so far against the file's page count.
struct CheckProgress {
  sqlite3* db;
  long long pages;
  const DatabaseCheck::Progress* progress;
  int percent = -1;
  bool stopped = false;

  static int Handler(void* self) { return static_cast<CheckProgress*>(self)->Tell() ? 0 : 1; }

  bool Tell() {
    int read = 0;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &read, &highest, 0);
    const int now = static_cast<int>(std::min<long long>(99, read * 100LL / std::max(pages, 1LL)));
    if (now == percent) return true;
    percent = now;
    stopped = !(*progress)(now);
    return !stopped;
  }
};

// Runs the query and gives its rows, as the program's database door reads them.
int Rows(sqlite3* db, const std::string& sql, std::vector<DataRow>* rows, std::string* error) {
  try {
    return DBBase::ReadRows(db, sql, [rows](const DataRow& row) {
      if (rows) rows->push_back(row);
      return true;
    });
  } catch (const Exception& e) {
    *error = e.what();
    return -1;
  }
}

// "ok", or the first fault the check found.
std::string FirstLine(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::string line;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    line = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    line = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return line;
}

long long PageCount(sqlite3* db) {
  const std::string count = FirstLine(db, "PRAGMA page_count");
  return std::all_of(count.begin(), count.end(), ::isdigit) && !count.empty() ? std::stoll(count)
                                                                              : 0;
}

bool CheckPages(sqlite3* db, const DatabaseCheck::Progress& progress, std::string* error) {
  CheckProgress tell{db, PageCount(db), &progress};
  if (progress && !tell.Tell()) {
    *error = BackupText("Bak_CheckStopped");
    return false;
  }
  if (progress) sqlite3_progress_handler(db, 10000, &CheckProgress::Handler, &tell);
  const std::string result = FirstLine(db, "PRAGMA integrity_check(1)");
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  if (result == "ok") {
    if (progress) progress(100);
    return true;
  }
  *error = tell.stopped ? BackupText("Bak_CheckStopped") : BackupText("Bak_Damaged", {result});
  return false;
}

// The structure version as the program reads it at start (statement 28 and the conversion
// of the configuration table); the key must be there exactly once, since the program reads
// it in more than one place and must find the same value each time.
int ReadVersion(sqlite3* db, std::string* error) {
  std::vector<DataRow> rows;
  const std::string sql =
      SQLS().SqlString(28, TVarRecs{Convert::ToQuoteString(std::string("DBVersion"))});
  std::string reason;
  if (Rows(db, sql, &rows, &reason) < 0) {
    *error = BackupText("Bak_VersionUnreadable", {reason});
    return 0;
  }
  if (rows.size() != 1) {
    *error = rows.empty() ? BackupText("Bak_NoVersion")
                          : BackupText("Bak_VersionRepeated", {std::to_string(rows.size())});
    return 0;
  }
  const int version = Convert::ToInt32(Convert::ToString(rows[0].at(0)));
  if (version > TDBMainTain::kTargetVersion) {
    *error = BackupText("Bak_NewerVersion", {std::to_string(version)});
  } else if (version < DatabaseCheck::kOldestVersion) {
    *error = BackupText("Bak_OtherProgram", {Convert::ToString(rows[0].at(0))});
  }
  return error->empty() ? version : 0;
}

// A table of that name, not a view or anything else that a query reads like one: the
// programs write to every table they use.
bool IsTable(sqlite3* db, const std::string& name) {
  std::vector<DataRow> rows;
  std::string ignored;
  const std::string sql = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" +
                          Convert::ToQuoteString(name) + "' COLLATE NOCASE";
  return Rows(db, sql, &rows, &ignored) > 0;
}

std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table) {
  std::vector<DataRow> rows;
  std::string ignored;
  Rows(db, "PRAGMA table_info(\"" + table + "\")", &rows, &ignored);
  std::vector<std::string> columns;
  for (const DataRow& row : rows) columns.push_back(Convert::ToString(row.at(1)));
  return columns;
}

bool CheckStructure(sqlite3* db, int version, std::string* error) {
  for (const DatabaseCheck::Table& table : DatabaseCheck::Structure(version)) {
    if (!IsTable(db, table.name)) {
      *error = BackupText("Bak_TableMissing", {table.name, std::to_string(version)});
      return false;
    }
    const std::vector<std::string> present = ColumnsOf(db, table.name);
    for (const std::string& column : table.columns) {
      const auto same = [&column](const std::string& name) { return SameName(name, column); };
      if (std::none_of(present.begin(), present.end(), same)) {
        *error = BackupText("Bak_ColumnMissing", {table.name, column});
        return false;
      }
    }
  }
  return true;
}

// The dictionary and the users load as at the program's start (before version 101 there is
// no soft delete yet, and the upgrade keeps every row).
bool CheckCaches(sqlite3* db, int version, std::string* error) {
  const SQLS statements;
  const bool live = version >= 101;
  const struct {
    std::string sql;
    const char* unreadable;
    const char* empty;
  } caches[] = {
      {live ? statements.SqlString(11) : "select * from T_Dict", "Bak_DictUnreadable",
       "Bak_DictEmpty"},
      {live ? statements.SqlString(6) : "select * from T_User", "Bak_UsersUnreadable",
       "Bak_UsersEmpty"},
  };
  for (const auto& cache : caches) {
    std::string reason;
    const int rows = Rows(db, cache.sql, nullptr, &reason);
    if (rows > 0) continue;
    *error = rows < 0 ? BackupText(cache.unreadable, {reason}) : BackupText(cache.empty);
    return false;
  }
  return true;
}

// A "file:" address that opens the file read-only and without any locking or journal: the
// checked file is private to the caller, and looking at it must not change it.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  constexpr const char* hex = "0123456789ABCDEF";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

std::vector<DatabaseCheck::Table> DatabaseCheck::Structure(int version) {
  std::vector<Table> tables = CurrentStructure();
  for (const Addition& addition : kAdditions) {
    if (addition.version <= version) continue;
    for (auto table = tables.begin(); table != tables.end(); ++table) {
      if (table->name != addition.table) continue;
      if (addition.column == nullptr) {
        tables.erase(table);
      } else {
        std::erase(table->columns, std::string(addition.column));
      }
      break;
    }
  }
  return tables;
}

bool DatabaseCheck::Check(const std::string& file, const Progress& progress, std::string* error) {
  std::string reason;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  bool ok = sqlite3_open_v2(ImmutableUri(file).c_str(), &db, flags, nullptr) == SQLITE_OK;
  if (!ok) reason = BackupText("Bak_NotOpenable", {sqlite3_errmsg(db)});
  // The check reads the whole file; a larger page cache than SQLite's default spares it
  // reading the same index pages again and again.
  if (ok) sqlite3_exec(db, "PRAGMA cache_size=-131072", nullptr, nullptr, nullptr);
  ok = ok && CheckPages(db, progress, &reason);
  int version = 0;
  ok = ok && (version = ReadVersion(db, &reason)) > 0;
  ok = ok && CheckStructure(db, version, &reason) && CheckCaches(db, version, &reason);
  sqlite3_close(db);
  if (!ok && error) *error = reason;
  return ok;
}

}  // namespace QUOR
