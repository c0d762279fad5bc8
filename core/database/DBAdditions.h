#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace QUOR {

// The additions to structure version 106 (resources/db/additions.sql, built into the
// library): indexes and maintained tables that files of that version made earlier lack.
// The script runs again harmlessly over a file that holds part of them, so adding to the
// structure means adding to the script.
class DBAdditions {
 public:
  DBAdditions() = delete;

  // The script's text.
  static const std::string& Script();
  // The objects the script makes, in its order: each name that follows IF NOT EXISTS.
  static std::vector<std::string> ObjectNames();
  // The objects the script drops and makes no more: those of earlier files, which a program
  // of before may have brought back beside the present ones.
  static std::vector<std::string> ReplacedNames();
  // True when the file holds every object of the script and none that it replaces, and its
  // kept sums were added the way the running SQLite adds (M_SumsAdded).
  static bool Present(sqlite3* db);
  // Runs the script on the connection, inside the caller's transaction, then builds the
  // stock summary's opening figures when the file has not had them built. Throws
  // EDatabaseError when a statement fails.
  static void Run(sqlite3* db);
  // Whether the file's opening figures were built (a row in M_GoodsOpeningBuilt).
  static bool OpeningsBuilt(sqlite3* db);
  // Builds them, inside the caller's transaction, unless they were built.
  static void BuildOpenings(sqlite3* db);
  // True when the file is of the current version and is not Present or lacks its opening
  // figures.
  static bool Due(sqlite3* db);
  // Runs the script where an object is missing and builds the opening figures where they
  // were not built, in one immediate transaction of its own. Throws EDatabaseError when
  // that fails (an interrupt among the reasons); the transaction is rolled back then, so
  // the file stays as it was.
  static void Complete(sqlite3* db);
  // Called when a connection opens: a file that is due is completed. A file that cannot
  // take it (read only, locked, not of that structure) is left as it was: the statements
  // that need an object then report what is missing.
  static void CompleteOnOpen(sqlite3* db);
  // Whether connections complete a file when they open it (so by default). A program that
  // completes the file on a worker behind a window of its own turns it off, so that no
  // connection of another thread builds it meanwhile.
  static void SetCompleteOnOpen(bool on);
};

}  // namespace QUOR
