#include "DatabaseBuilder.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vtools {
namespace {

bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

bool RunScripts(const std::string& file, const std::vector<std::string>& scripts,
                std::string& error) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK;
  if (!ok) error = sqlite3_errmsg(db);
  // One transaction for all scripts: one sync at the end instead of one per statement.
  if (ok) ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < scripts.size(); ++i) {
    std::string text;
    ok = ReadScript(scripts[i], text, error);
    char* message = nullptr;
    if (ok && sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      error = scripts[i] + ": " + (message ? message : "error");
      ok = false;
    }
    sqlite3_free(message);
  }
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = file + ": " + sqlite3_errmsg(db);
    ok = false;
  }
  // The file is shipped in WAL mode, so processes that start together only read its mode;
  // switching a file to WAL takes a lock that another starting process may hold.
  if (ok && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = file + ": " + sqlite3_errmsg(db);
    ok = false;
  }
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    error = "cannot close " + file;
    ok = false;
  }
  return ok;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

bool BuildDatabase(const std::string& target, const std::vector<std::string>& scripts,
                   std::string& error) {
  const std::string building = target + ".building";
  RemoveQuietly(building);
  if (!RunScripts(building, scripts, error)) {
    RemoveQuietly(building);
    return false;
  }
  // A journal left beside the old file would be applied to the new one.
  RemoveQuietly(target + "-wal");
  RemoveQuietly(target + "-shm");
  RemoveQuietly(target + "-journal");
  std::error_code ec;
  std::filesystem::rename(building, target, ec);
  if (ec) {
    error = "cannot move " + building + " to " + target + ": " + ec.message();
    RemoveQuietly(building);
    return false;
  }
  return true;
}

}  // namespace vtools
