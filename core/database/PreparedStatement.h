#pragma once

#include <sqlite3.h>

namespace QUOR {

// Owns a prepared statement and finalizes it however the scope is left.
class PreparedStatement {
 public:
  explicit PreparedStatement(sqlite3_stmt* statement) : m_Statement(statement) {}
  ~PreparedStatement() { sqlite3_finalize(m_Statement); }
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;
  sqlite3_stmt* get() const { return m_Statement; }

 private:
  sqlite3_stmt* m_Statement;
};

}  // namespace QUOR
