#pragma once

// The floor of a statement in the benchmarks: a table that holds the statement's exact
// result rows, its columns named and declared as the statement's, so that reading it fills
// the same result table as the statement does.

#include <malloc.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vbench {

// Fixed allocator thresholds. glibc moves its own as large tables are freed, so the fill of
// 400,000 rows took 115 or 355 ms by whether it landed on kept or on fresh pages, and a
// statement and its floor were often timed in different regimes.
inline void FixAllocatorThresholds() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// Makes `table` on the connection's main database hold the rows of the final statement text
// `sql` (run on the connection, so its tables may come from an attached database), and
// checkpoints it, so the floor is read from the file itself, not page by page from the log.
inline void MakeFloor(sqlite3* db, const std::string& table, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  std::string columns;
  for (int c = 0; c < sqlite3_column_count(statement); ++c) {
    const char* type = sqlite3_column_decltype(statement, c);
    columns += std::string(c > 0 ? ", \"" : "\"") + sqlite3_column_name(statement, c) + "\" " +
               (type != nullptr ? type : "");
  }
  sqlite3_finalize(statement);
  const std::string script = "DROP TABLE IF EXISTS main." + table + "; CREATE TABLE main." + table +
                             " (" + columns + "); INSERT INTO main." + table + " " + sql +
                             "; PRAGMA main.wal_checkpoint(TRUNCATE)";
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace vbench
