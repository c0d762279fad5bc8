#pragma once

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vbench {

// What the shaped databases of the benchmarks are made with: the project's database scripts
// from the source tree, and statements that stop the benchmark when they fail.

inline std::string ReadDatabaseScript(const char* name) {
  const std::string path = std::string(VANTRY_SOURCE_DIR) + "/resources/db/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void ExecOrThrow(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
  const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  throw std::runtime_error(text);
}

}  // namespace vbench
