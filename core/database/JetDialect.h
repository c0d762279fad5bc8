#pragma once

#include <string>

namespace QUOR {

// Turns a statement text written for the Jet engine into one SQLite runs. The statement
// table and the callers keep their Jet texts; this is the one place that knows both
// dialects. Only text outside quoted literals ('...' and "...", doubled quotes included)
// and outside bracketed names is rewritten:
//   [select ...]. AS X           ->  (select ...) AS X
//   IsNull(x)                    ->  ((x) IS NULL)
//   #2024-1-5 8:03#              ->  '2024-01-05 08:03:00'
//   @@IDENTITY                   ->  last_insert_rowid()
//   update T set T.col = ...     ->  update T set col = ...
//   BEGIN TRAN / COMMIT TRAN     ->  SAVEPOINT / RELEASE of kTransactionSavepoint
//   IF @@error <> 0 ROLLBACK TRAN  ->  removed; the runner rolls back on the first error
// and data definition, as a whole statement:
//   id AUTOINCREMENT (1, 1) PRIMARY KEY  ->  id INTEGER PRIMARY KEY AUTOINCREMENT
//   varchar(n), memo / Float / Integer / datetime  ->  TEXT COLLATE NOCASE / REAL / INTEGER /
//                                                    DATETIME
//   ALTER TABLE T ADD a x, b y   ->  ALTER TABLE T ADD COLUMN a x; ALTER TABLE T ADD COLUMN b y
//   ALTER TABLE T ALTER COLUMN c memo  ->  a statement that does nothing
class JetDialect {
 public:
  JetDialect() = delete;

  // The savepoint that stands for the BEGIN TRAN ... COMMIT TRAN wrapper.
  static constexpr const char* kTransactionSavepoint = "vantry_tran";

  static std::string Rewrite(const std::string& text);
};

}  // namespace QUOR
