#pragma once

#include <functional>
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

  // What a build came to.
  enum class BuildResult { NotNeeded, Built, Cancelled, Failed };
  // Told how far a build is, in steps (`done` of `total`), at each step and about every
  // 100 ms within one; returns false to cancel the build.
  using BuildProgress = std::function<bool(int done, int total)>;

  // The script's text.
  static const std::string& Script();
  // The script's statements, in order.
  static std::vector<std::string> Statements();
  // The objects the script makes, in its order: each name that follows IF NOT EXISTS.
  static std::vector<std::string> ObjectNames();
  // True when the file holds every object of the script.
  static bool Present(sqlite3* db);
  // Whether a file of the current version lacks an object of the script or the opening
  // figures; false for files of other versions, which are the upgrade's business.
  static bool Needed(sqlite3* db);
  // Runs the script on the connection, inside the caller's transaction, then builds the
  // stock summary's opening figures when the file has not had them built. Throws
  // EDatabaseError when a statement fails.
  static void Run(sqlite3* db);
  // Whether the file's opening figures were built (a row in M_GoodsOpeningBuilt).
  static bool OpeningsBuilt(sqlite3* db);
  // Builds them, inside the caller's transaction, unless they were built.
  static void BuildOpenings(sqlite3* db);

  // Builds what the file at `path` lacks (Needed) on a connection of its own, opened on the
  // calling thread (a worker's), in one transaction: the file gets all of it or, when the
  // build is cancelled through `progress` or fails, stays as it was. `progress` may be
  // empty. Failed gives the reason in `error`; a file that another connection keeps
  // locked for longer than the busy timeout fails too.
  static BuildResult Build(const std::string& path, const BuildProgress& progress,
                           std::string& error);
  // Called when a connection opens: the same build on that connection, without progress.
  // A file that cannot take it (read only, locked, not of that structure) is left as it
  // was: the statements that need an object then report what is missing.
  static void CompleteOnOpen(sqlite3* db);
};

}  // namespace QUOR
