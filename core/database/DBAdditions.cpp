#include "DBAdditions.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "DBAdditionsScript.h"
#include "Exceptions.h"
#include "GoodsOpenings.h"
#include "TDBMainTain.h"

namespace QUOR {
namespace {

void Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
  const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  throw EDatabaseError(text);
}

// The first cell of the query as text; empty when it gives no row or fails.
std::string FirstCell(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  std::string cell;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
    cell = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  return cell;
}

std::atomic<bool> completeOnOpen = true;

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The connection's settings for a build, put back when it is done: SQLite's own small page
// cache, sorts in temporary files and no memory map. Index builds then sort in small runs
// that stay in the processor's caches; with the 64 MiB cache and the sorts in memory that
// suit the lists, the same script took twice as long. A setting that cannot be read (an
// interrupt came first) is left alone, so there is always a value to put back.
class BuildSettings {
 public:
  explicit BuildSettings(sqlite3* db) : m_Db(db) {
    for (const auto& [name, value] : kBuild) {
      const std::string current = FirstCell(db, std::string("PRAGMA ") + name);
      if (current.empty()) continue;
      m_Kept.emplace_back(name, current);
      Set(name, value);
    }
  }
  ~BuildSettings() {
    for (const auto& [name, value] : m_Kept) Set(name, value);
  }
  BuildSettings(const BuildSettings&) = delete;
  BuildSettings& operator=(const BuildSettings&) = delete;

 private:
  static constexpr std::pair<const char*, const char*> kBuild[] = {
      {"cache_size", "-2000"}, {"temp_store", "FILE"}, {"mmap_size", "0"}};

  void Set(const std::string& name, const std::string& value) {
    sqlite3_exec(m_Db, ("PRAGMA " + name + "=" + value).c_str(), nullptr, nullptr, nullptr);
  }

  sqlite3* m_Db;
  std::vector<std::pair<std::string, std::string>> m_Kept;
};

}  // namespace

const std::string& DBAdditions::Script() {
  static const std::string script = kDBAdditionsScript;
  return script;
}

namespace {

// The names that follow `marker` in the script, in its order.
std::vector<std::string> NamesAfter(const std::string& marker) {
  std::vector<std::string> names;
  const std::string& script = DBAdditions::Script();
  for (size_t at = script.find(marker); at != std::string::npos; at = script.find(marker, at)) {
    at += marker.size();
    size_t end = at;
    while (end < script.size() && IsNameChar(script[end])) ++end;
    names.push_back(script.substr(at, end - at));
  }
  return names;
}

std::string QuotedList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "'" : ", '") + name + "'";
  return list;
}

}  // namespace

std::vector<std::string> DBAdditions::ObjectNames() { return NamesAfter("IF NOT EXISTS "); }

std::vector<std::string> DBAdditions::ReplacedNames() {
  const std::vector<std::string> made = ObjectNames();
  std::vector<std::string> names;
  for (const std::string& name : NamesAfter("IF EXISTS "))
    if (std::find(made.begin(), made.end(), name) == made.end()) names.push_back(name);
  return names;
}

bool DBAdditions::Present(sqlite3* db) {
  const std::vector<std::string> names = ObjectNames();
  // Fails, and so reads as absent, while M_SumsAdded or V_SumAdding is missing.
  const std::string sql =
      "select (select count(*) from sqlite_master where name in (" + QuotedList(names) +
      ")) = " + std::to_string(names.size()) +
      " and not exists (select 1 from sqlite_master where name in (" + QuotedList(ReplacedNames()) +
      ")) and exists (select 1 from M_SumsAdded A, V_SumAdding V where A.Compensated = "
      "V.Compensated)";
  return FirstCell(db, sql) == "1";
}

void DBAdditions::Run(sqlite3* db) {
  Exec(db, Script());
  BuildOpenings(db);
}

bool DBAdditions::OpeningsBuilt(sqlite3* db) {
  return !FirstCell(db, "select 1 from M_GoodsOpeningBuilt limit 1").empty();
}

void DBAdditions::BuildOpenings(sqlite3* db) {
  if (OpeningsBuilt(db)) return;
  GoodsOpenings::Build(db);
  Exec(db, "insert into M_GoodsOpeningBuilt (Built) values (1)");
}

bool DBAdditions::Due(sqlite3* db) {
  if (Present(db) && OpeningsBuilt(db)) return false;
  const std::string version =
      FirstCell(db, "select T_KeyValue from T_SysConfig where T_KeyName = 'DBVersion'");
  return version == std::to_string(TDBMainTain::kTargetVersion);
}

void DBAdditions::Complete(sqlite3* db) {
  const BuildSettings settings(db);
  // An immediate transaction, so a second process opening the same file at the same time
  // waits and then finds the objects there.
  Exec(db, "BEGIN IMMEDIATE");
  try {
    if (!Present(db)) Exec(db, Script());
    BuildOpenings(db);
    Exec(db, "COMMIT");
  } catch (...) {
    // An interrupted statement may have rolled the transaction back already. Whatever
    // failed, the file is left as it was.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void DBAdditions::CompleteOnOpen(sqlite3* db) {
  if (!completeOnOpen || !Due(db)) return;
  try {
    Complete(db);
  } catch (const EDatabaseError&) {
  }
}

void DBAdditions::SetCompleteOnOpen(bool on) { completeOnOpen = on; }

}  // namespace QUOR
