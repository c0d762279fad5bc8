#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>

#include "BackupArchive.h"
#include "TGlobal.h"
#include "TestDatabase.h"

namespace vtest {

// A fresh database that g uses, and helpers to make archives and look at databases.
class BackupFixture : public testing::Test {
 protected:
  // An archive at `archive` whose entry is the given file, written as the programs write it.
  void ArchiveFile(const std::string& file, const std::string& archive) {
    std::string error;
    ASSERT_TRUE(QUOR::BackupArchive::WriteArchive(file, archive, &error)) << error;
  }

  // A fresh database with the extra SQL, archived at `archive`; its bytes.
  std::string ArchiveNewDatabase(const std::string& extraSql, const std::string& archive) {
    const std::string file = database.CreateDatabase("source.db", extraSql);
    ArchiveFile(file, archive);
    std::string bytes = ReadFile(file);
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".extra.sql");
    return bytes;
  }

  // The names of the files in the database's folder.
  std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(database.Folder()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // The first column of the first row of a query on a database file, as text.
  static std::string Query(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string value = "<no database>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      value = "<error>";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        if (sqlite3_step(statement) == SQLITE_ROW) {
          const unsigned char* text = sqlite3_column_text(statement, 0);
          value = text ? reinterpret_cast<const char*>(text) : "<null>";
        } else {
          value = "<no row>";
        }
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
  }

  static std::string Marker(const std::string& file) {
    return Query(file, "SELECT T_KeyValue FROM T_SysConfig WHERE T_KeyName = 'Marker'");
  }

  static std::string MarkerSql(const std::string& value) {
    return "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('Marker', '" + value + "');";
  }

  TestDatabase database{MarkerSql("old")};
};

}  // namespace vtest
