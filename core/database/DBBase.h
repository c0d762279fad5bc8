#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataTable.h"
#include "Format.h"
#include "RowCells.h"
#include "SQLS.h"
#include "Variant.h"

struct sqlite3;

namespace QUOR {

// The core's door to the database. Runs a statement text (after the Jet dialect adapter)
// on the thread's connection and turns every database error into one error box and the
// failure value: an empty table, -1, Null or no row. A database object is made, used and
// destroyed on one thread.
class DBBase {
 public:
  DBBase();
  virtual ~DBBase();
  DBBase(const DBBase&) = delete;
  DBBase& operator=(const DBBase&) = delete;

  virtual DataTable Query(const std::string& sql);
  // Rows touched; -1 on failure.
  virtual int Exec(const std::string& sql);
  // The first cell; Null when the query gives no row or fails.
  virtual Variant ExecScalar(const std::string& sql);
  virtual bool ConnectDB();
  // The texts run as one command; the result is that of the first query among them.
  virtual DataTable BatchQuery(const std::vector<std::string>& sqls);
  // The texts run inside one transaction that is rolled back when one of them fails.
  virtual DataTable TransQuery(const std::vector<std::string>& sqls);
  virtual int TransExec(const std::vector<std::string>& sqls);

  DataTable Query(int n);
  DataTable Query(int n, const TVarRecs& args);
  int Exec(int n);
  int Exec(int n, const TVarRecs& args);
  Variant ExecScalar(int n);
  Variant ExecScalar(int n, const TVarRecs& args);
  // Runs query n and hands its rows, in order, one at a time to `onRow`, in one row object
  // that is reused, so a long result is never held in memory; `onRow` returns false to stop
  // reading. The number of rows handed over; -1 when the query failed (after the error box).
  int QueryRows(int n, const TVarRecs& args, const std::function<bool(const DataRow&)>& onRow);
  // The same with the row's cells read by `onRow` itself, straight from the statement.
  int QueryCells(int n, const TVarRecs& args, const std::function<bool(const RowCells&)>& onRow);
  // The same on the given connection with a final statement text (before the Jet dialect
  // adapter); throws EDatabaseError when the query fails.
  static int ReadRows(sqlite3* db, const std::string& sql,
                      const std::function<bool(const DataRow&)>& onRow);
  // One row by id: statement 0 with (table, id); n is not used. No row when the connection
  // fails; all-Empty values when no row has that id (after an error box).
  std::optional<DataRow> QueryRecord(int n, const TVarRecs& args);

  unsigned char Kind() const { return m_Kind; }
  // The database's current-time expression, written unquoted into the time columns.
  const std::string& DateFunction() const { return m_DateFunction; }
  const SQLS& Statements() const { return m_Statements; }

 protected:
  // This object lets go of the thread's connection; its next statement connects again and
  // so picks up a changed database path.
  void Disconnect() { m_Connected = false; }
  bool Connected() const { return m_Connected; }
  void SetConnected() { m_Connected = true; }

  unsigned char m_Kind = 0;
  std::string m_DateFunction;

 private:
  int RunExec(const std::string& sql);
  DataTable RunQuery(const std::string& sql);
  int RunRows(const std::string& sql, const std::function<bool(const DataRow&)>& onRow);
  int RunCells(const std::string& sql, const std::function<bool(const RowCells&)>& onRow);
  static int ReadCells(sqlite3* db, const std::string& sql,
                       const std::function<bool(const RowCells&)>& onRow);
  static std::string TransactionText(const std::vector<std::string>& sqls);

  SQLS m_Statements;
  bool m_Connected = false;
};

}  // namespace QUOR
