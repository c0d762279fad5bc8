#include "DBAdditions.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>

#include "DBAdditionsScript.h"
#include "DBConnection.h"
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

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the text holds anything but blanks and comments.
bool HasStatement(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
    } else if (text.compare(at, 2, "--") == 0) {
      at = text.find('\n', at);
      if (at == std::string::npos) return false;
    } else {
      return true;
    }
  }
  return false;
}

// The connection's settings for a build, put back when it is done: SQLite's own small page
// cache, sorts in temporary files and no memory map. Index builds then sort in small runs
// that stay in the processor's caches; with the 64 MiB cache and the sorts in memory that
// suit the lists, the same script took twice as long.
class BuildSettings {
 public:
  explicit BuildSettings(sqlite3* db) : m_Db(db) {
    for (const char* name : kNames)
      m_Values.push_back(FirstCell(db, std::string("PRAGMA ") + name));
    sqlite3_exec(db, "PRAGMA cache_size=-2000; PRAGMA temp_store=FILE; PRAGMA mmap_size=0", nullptr,
                 nullptr, nullptr);
  }
  ~BuildSettings() {
    std::string restore;
    for (size_t k = 0; k < m_Values.size(); ++k)
      restore += std::string("PRAGMA ") + kNames[k] + "=" + m_Values[k] + ";";
    sqlite3_exec(m_Db, restore.c_str(), nullptr, nullptr, nullptr);
  }
  BuildSettings(const BuildSettings&) = delete;
  BuildSettings& operator=(const BuildSettings&) = delete;

 private:
  static constexpr const char* kNames[] = {"cache_size", "temp_store", "mmap_size"};
  sqlite3* m_Db;
  std::vector<std::string> m_Values;
};

// Tells the caller how far the build is: at each step, and from SQLite's progress handler
// about every 100 ms within a step. A false answer interrupts the statement that runs.
class BuildSteps {
 public:
  BuildSteps(sqlite3* db, const DBAdditions::BuildProgress& progress, int total)
      : m_Db(db), m_Progress(progress), m_Total(total) {
    if (m_Progress) sqlite3_progress_handler(db, 1000, Handler, this);
  }
  ~BuildSteps() {
    if (m_Progress) sqlite3_progress_handler(m_Db, 0, nullptr, nullptr);
  }
  BuildSteps(const BuildSteps&) = delete;
  BuildSteps& operator=(const BuildSteps&) = delete;

  // The next step begins (the first one is step 0); false when the caller cancels.
  bool Next() {
    if (m_Started) ++m_Done;
    m_Started = true;
    return Tell();
  }
  bool Finish() {
    m_Done = m_Total;
    return Tell();
  }
  bool Cancelled() const { return m_Cancelled; }

 private:
  using Clock = std::chrono::steady_clock;

  bool Tell() {
    m_Told = Clock::now();
    if (m_Progress && !m_Cancelled && !m_Progress(m_Done, m_Total)) m_Cancelled = true;
    return !m_Cancelled;
  }

  static int Handler(void* self) {
    auto* steps = static_cast<BuildSteps*>(self);
    if (Clock::now() - steps->m_Told >= std::chrono::milliseconds(100)) steps->Tell();
    return steps->m_Cancelled ? 1 : 0;
  }

  sqlite3* m_Db;
  const DBAdditions::BuildProgress& m_Progress;
  int m_Total;
  int m_Done = 0;
  bool m_Started = false;
  bool m_Cancelled = false;
  Clock::time_point m_Told = Clock::now();
};

// The whole build inside one immediate transaction, so a second process opening the same
// file at the same time waits and then finds it done; rolled back on failure or cancel.
DBAdditions::BuildResult BuildOn(sqlite3* db, const DBAdditions::BuildProgress& progress,
                                 std::string& error) {
  if (!DBAdditions::Needed(db)) return DBAdditions::BuildResult::NotNeeded;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return DBAdditions::BuildResult::Failed;
  }
  const std::vector<std::string> statements =
      DBAdditions::Present(db) ? std::vector<std::string>() : DBAdditions::Statements();
  const bool openings = !DBAdditions::OpeningsBuilt(db);
  BuildSettings settings(db);
  BuildSteps steps(db, progress, static_cast<int>(statements.size()) + (openings ? 1 : 0));
  try {
    for (const std::string& statement : statements) {
      if (!steps.Next()) break;
      Exec(db, statement);
    }
    if (openings && steps.Next()) DBAdditions::BuildOpenings(db);
    if (!steps.Cancelled() && steps.Finish()) {
      Exec(db, "COMMIT");
      return DBAdditions::BuildResult::Built;
    }
  } catch (const Exception& e) {
    // A database error, or a cell that cannot be read as the figures need it.
    error = e.what();
  }
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return steps.Cancelled() ? DBAdditions::BuildResult::Cancelled : DBAdditions::BuildResult::Failed;
}

}  // namespace

const std::string& DBAdditions::Script() {
  static const std::string script = kDBAdditionsScript;
  return script;
}

std::vector<std::string> DBAdditions::Statements() {
  const std::string& script = Script();
  std::vector<std::string> statements;
  size_t start = 0;
  for (size_t at = script.find(';'); at != std::string::npos; at = script.find(';', at + 1)) {
    const std::string text = script.substr(start, at + 1 - start);
    // A semicolon inside a trigger's body or a comment does not end the statement.
    if (!sqlite3_complete(text.c_str())) continue;
    if (HasStatement(text)) statements.push_back(text);
    start = at + 1;
  }
  return statements;
}

std::vector<std::string> DBAdditions::ObjectNames() {
  static const std::string kMarker = "IF NOT EXISTS ";
  std::vector<std::string> names;
  const std::string& script = Script();
  for (size_t at = script.find(kMarker); at != std::string::npos; at = script.find(kMarker, at)) {
    at += kMarker.size();
    size_t end = at;
    while (end < script.size() && IsNameChar(script[end])) ++end;
    names.push_back(script.substr(at, end - at));
  }
  return names;
}

bool DBAdditions::Present(sqlite3* db) {
  const std::vector<std::string> names = ObjectNames();
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "'" : ", '") + name + "'";
  const std::string count =
      FirstCell(db, "select count(*) from sqlite_master where name in (" + list + ")");
  return count == std::to_string(names.size());
}

bool DBAdditions::Needed(sqlite3* db) {
  const std::string version =
      FirstCell(db, "select T_KeyValue from T_SysConfig where T_KeyName = 'DBVersion'");
  if (version != std::to_string(TDBMainTain::kTargetVersion)) return false;
  return !Present(db) || !OpeningsBuilt(db);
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

DBAdditions::BuildResult DBAdditions::Build(const std::string& path, const BuildProgress& progress,
                                            std::string& error) {
  sqlite3* db = nullptr;
  try {
    db = DBConnection::OpenOwn(path);
  } catch (const EDatabaseError& e) {
    error = e.what();
    return BuildResult::Failed;
  }
  const BuildResult result = BuildOn(db, progress, error);
  sqlite3_close_v2(db);
  return result;
}

void DBAdditions::CompleteOnOpen(sqlite3* db) {
  std::string error;
  BuildOn(db, nullptr, error);
}

}  // namespace QUOR
