#include "DBBase.h"

#include <sqlite3.h>

#include "DBConnection.h"
#include "Exceptions.h"
#include "JetDialect.h"
#include "LanguageText.h"
#include "PreparedStatement.h"
#include "TGlobal.h"

namespace QUOR {
namespace {

sqlite3* Connection() {
  sqlite3* db = DBConnection::Current();
  if (db == nullptr) throw EDatabaseError("The database connection is not open");
  return db;
}

// Prepares the statement at `tail` and moves `tail` past it; null when only blanks or
// comments were left. A statement that still holds a bind parameter is refused: every
// value must have been written into the text.
sqlite3_stmt* PrepareNext(sqlite3* db, const char*& tail) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, tail, -1, &statement, &tail) != SQLITE_OK)
    throw EDatabaseError(sqlite3_errmsg(db));
  if (statement != nullptr && sqlite3_bind_parameter_count(statement) > 0) {
    const std::string text = sqlite3_sql(statement);
    sqlite3_finalize(statement);
    throw EDatabaseError("Statement holds a parameter without a value: " + text);
  }
  return statement;
}

// A write to a file that we may only read is refused in the program's own words, not in
// SQLite's; any other failure keeps SQLite's.
[[noreturn]] void StepFailed(sqlite3* db, int rc) {
  if ((rc & 0xff) == SQLITE_READONLY)
    throw EDatabaseError(LanguageMessage(
        "DB_ReadOnlyRefused", "The database is open for reading only: nothing can be saved."));
  throw EDatabaseError(sqlite3_errmsg(db));
}

void StepToEnd(sqlite3* db, sqlite3_stmt* statement) {
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) StepFailed(db, rc);
}

[[noreturn]] void EmptyCommand() { throw EDatabaseError("Command text was not set"); }

// A NUL character would end the statement text early: the statement would fail to parse,
// or run cut short. Only user text can bring one, so the text is refused as input.
void RefuseNul(const std::string& sql) {
  if (sql.find('\0') != std::string::npos)
    throw EDatabaseError(LanguageMessage(
        "DB_NulInText",
        "The text holds a NUL character (code 0), which cannot be stored or looked up; remove "
        "it and try again."));
}

// +1 when the statement opens the transaction wrapper's savepoint, -1 when it releases it.
int WrapperChange(sqlite3_stmt* statement) {
  const std::string savepoint = JetDialect::kTransactionSavepoint;
  const char* sql = sqlite3_sql(statement);
  std::string text = sql != nullptr ? sql : "";
  while (!text.empty() && (text.back() == ';' || text.back() == ' ' || text.back() == '\n'))
    text.pop_back();
  if (text == "SAVEPOINT " + savepoint) return 1;
  if (text == "RELEASE " + savepoint) return -1;
  return 0;
}

void RollbackWrapper(sqlite3* db, int depth) {
  const std::string savepoint = JetDialect::kTransactionSavepoint;
  const std::string rollback = "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint;
  for (; depth > 0; --depth) sqlite3_exec(db, rollback.c_str(), nullptr, nullptr, nullptr);
}

// The rows the statement itself changed, leaving out those its triggers changed (the
// maintained tables); 0 for a statement that changed nothing, whose own count is stale.
int OwnChanges(sqlite3* db, int totalBefore) {
  return sqlite3_total_changes(db) != totalBefore ? sqlite3_changes(db) : 0;
}

// Runs every statement of the text in order and gives the rows they changed; `result`,
// when given, is filled from the first statement that yields columns. A failure inside the
// transaction wrapper rolls the wrapper back before the error goes on.
int RunText(const std::string& sql, DataTable* result) {
  sqlite3* db = Connection();
  RefuseNul(sql);
  const std::string text = JetDialect::Rewrite(sql);
  const char* tail = text.c_str();
  int wrapperDepth = 0;
  bool ranAny = false;
  int rows = 0;
  try {
    while (*tail != '\0') {
      sqlite3_stmt* prepared = PrepareNext(db, tail);
      if (prepared == nullptr) continue;
      PreparedStatement statement(prepared);
      ranAny = true;
      const int totalBefore = sqlite3_total_changes(db);
      if (result != nullptr && sqlite3_column_count(prepared) > 0) {
        result->FillData(prepared);
        result = nullptr;
      } else {
        StepToEnd(db, prepared);
      }
      rows += OwnChanges(db, totalBefore);
      wrapperDepth += WrapperChange(prepared);
    }
  } catch (...) {
    RollbackWrapper(db, wrapperDepth);
    throw;
  }
  if (!ranAny) EmptyCommand();
  return rows;
}

// Prepares the first statement of the text (after the Jet dialect adapter).
sqlite3_stmt* PrepareFirst(sqlite3* db, const std::string& sql) {
  RefuseNul(sql);
  const std::string text = JetDialect::Rewrite(sql);
  const char* tail = text.c_str();
  sqlite3_stmt* prepared = PrepareNext(db, tail);
  if (prepared == nullptr) EmptyCommand();
  return prepared;
}

// Reads the first row of the query into `row`, which holds one Empty value per column
// before the row is read.
void ReadFirstRow(const std::string& sql, std::optional<DataRow>& row) {
  sqlite3* db = Connection();
  PreparedStatement statement(PrepareFirst(db, sql));
  sqlite3_stmt* prepared = statement.get();
  row.emplace(static_cast<size_t>(sqlite3_column_count(prepared)));
  const int rc = sqlite3_step(prepared);
  if (rc == SQLITE_DONE)
    throw EDatabaseError(
        "Either BOF or EOF is True, or the current record has been deleted. Requested "
        "operation requires a current record.");
  if (rc != SQLITE_ROW) throw EDatabaseError(sqlite3_errmsg(db));
  for (size_t c = 0; c < row->size(); ++c)
    (*row)[c] = DataTable::ReadColumn(prepared, static_cast<int>(c));
}

std::string JoinLines(const std::vector<std::string>& sqls) {
  std::string text;
  for (const std::string& sql : sqls) text += sql + ";\n";
  return text;
}

}  // namespace

DBBase::DBBase() { DBConnection::AddUser(); }

DBBase::~DBBase() { DBConnection::RemoveUser(); }

bool DBBase::ConnectDB() { return true; }

DataTable DBBase::RunQuery(const std::string& sql) {
  DataTable result;
  if (!ConnectDB()) return result;
  try {
    RunText(sql, &result);
  } catch (const Exception& e) {
    g.ShowException(e);
  }
  return result;
}

int DBBase::RunExec(const std::string& sql) {
  if (!ConnectDB()) return -1;
  try {
    return RunText(sql, nullptr);
  } catch (const Exception& e) {
    g.ShowException(e);
    return -1;
  }
}

int DBBase::ReadCells(sqlite3* db, const std::string& sql,
                      const std::function<bool(const RowCells&)>& onRow) {
  PreparedStatement statement(PrepareFirst(db, sql));
  const RowCells cells(statement.get());
  int rows = 0;
  for (;;) {
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw EDatabaseError(sqlite3_errmsg(db));
    ++rows;
    if (!onRow(cells)) break;
  }
  return rows;
}

int DBBase::ReadRows(sqlite3* db, const std::string& sql,
                     const std::function<bool(const DataRow&)>& onRow) {
  // One row object, reused: a long result is never held in memory.
  DataRow row;
  return ReadCells(db, sql, [&row, &onRow](const RowCells& cells) {
    cells.ReadRow(row);
    return onRow(row);
  });
}

int DBBase::RunRows(const std::string& sql, const std::function<bool(const DataRow&)>& onRow) {
  if (!ConnectDB()) return -1;
  try {
    return ReadRows(Connection(), sql, onRow);
  } catch (const Exception& e) {
    g.ShowException(e);
    return -1;
  }
}

int DBBase::RunCells(const std::string& sql, const std::function<bool(const RowCells&)>& onRow) {
  if (!ConnectDB()) return -1;
  try {
    return ReadCells(Connection(), sql, onRow);
  } catch (const Exception& e) {
    g.ShowException(e);
    return -1;
  }
}

DataTable DBBase::Query(const std::string& sql) { return RunQuery(sql); }

int DBBase::Exec(const std::string& sql) { return RunExec(sql); }

Variant DBBase::ExecScalar(const std::string& sql) {
  const DataTable table = Query(sql);
  if (table.ISNull()) return Variant::Null();
  return table.GetCell(0, 0);
}

DataTable DBBase::BatchQuery(const std::vector<std::string>& sqls) {
  return RunQuery(JoinLines(sqls));
}

std::string DBBase::TransactionText(const std::vector<std::string>& sqls) {
  return "BEGIN TRAN ;\n" + JoinLines(sqls) + "COMMIT TRAN ;\nIF @@error <> 0  ROLLBACK TRAN ";
}

DataTable DBBase::TransQuery(const std::vector<std::string>& sqls) {
  DataTable result;
  if (ConnectDB()) {
    try {
      RunText(TransactionText(sqls), &result);
    } catch (const Exception& e) {
      // The transaction was rolled back, so rows read inside it were never committed.
      result = DataTable();
      g.ShowException(e);
    }
  }
  Disconnect();
  return result;
}

int DBBase::TransExec(const std::vector<std::string>& sqls) {
  const int rows = RunExec(TransactionText(sqls));
  Disconnect();
  return rows;
}

DataTable DBBase::Query(int n) { return Query(m_Statements.SqlString(n)); }

DataTable DBBase::Query(int n, const TVarRecs& args) {
  return Query(m_Statements.SqlString(n, args));
}

int DBBase::QueryRows(int n, const TVarRecs& args,
                      const std::function<bool(const DataRow&)>& onRow) {
  return RunRows(m_Statements.SqlString(n, args), onRow);
}

int DBBase::QueryCells(int n, const TVarRecs& args,
                       const std::function<bool(const RowCells&)>& onRow) {
  return RunCells(m_Statements.SqlString(n, args), onRow);
}

int DBBase::Exec(int n) { return Exec(m_Statements.SqlString(n)); }

int DBBase::Exec(int n, const TVarRecs& args) { return Exec(m_Statements.SqlString(n, args)); }

Variant DBBase::ExecScalar(int n) { return ExecScalar(m_Statements.SqlString(n)); }

Variant DBBase::ExecScalar(int n, const TVarRecs& args) {
  return ExecScalar(m_Statements.SqlString(n, args));
}

std::optional<DataRow> DBBase::QueryRecord(int /*n*/, const TVarRecs& args) {
  std::optional<DataRow> row;
  if (!ConnectDB()) return row;
  try {
    ReadFirstRow(m_Statements.SqlString(0, args), row);
  } catch (const Exception& e) {
    g.ShowException(e);
  }
  Disconnect();
  return row;
}

}  // namespace QUOR
