/*
 * Builds throwaway SQLite databases from the project's script list plus an optional test script,
 * writes the GlobalConfig.ini that names the file, and points the global g at the test's folder.
 * The constructor saves g's four path fields before changing them, and the destructor puts them
 * back. g.GetDBConnString is called last, once the file exists, the ini names it and
 * g.m_ConfigFile points at that ini. RunOnFile and RemoveAdditions work on a file through a SQLite
 * connection of their own, apart from g.
 */
#include "TestDatabase.h"

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

#include "DBAdditions.h"
#include "DatabaseBuilder.h"
#include "TGlobal.h"

namespace vtest {
namespace {

// Splits the build-time VANTRY_DB_SCRIPTS list on '|' and keeps the order; empty pieces are
// dropped, so "a||b|" yields {"a", "b"}.
std::vector<std::string> ProjectScripts() {
  std::vector<std::string> scripts;
  std::string list = VANTRY_DB_SCRIPTS;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find('|', start);
    // When no bar is left, the length npos takes the rest of the string.
    const std::string item = list.substr(start, end == std::string::npos ? end : end - start);
    if (!item.empty()) scripts.push_back(item);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return scripts;
}

}  // namespace

TestDatabase::TestDatabase(const std::string& extraSql)
    : m_SavedConfigFile(g.m_ConfigFile),
      m_SavedAppPath(g.m_AppPath),
      m_SavedAppRoot(g.m_AppRoot),
      m_SavedDBFile(g.m_DBFile) {
  // The file is built and named in the ini before g is pointed at the folder, so the connection
  // string is read from finished settings.
  CreateDatabase(kDatabaseName, extraSql);
  UseDatabase(kDatabaseName);
  g.m_AppPath = Folder();
  g.m_AppRoot = Folder();
  g.m_ConfigFile = m_Dir.File("GlobalConfig.ini");
  g.GetDBConnString();
}

// m_Dir is destroyed after this body, so the folder is removed only once g no longer names it.
TestDatabase::~TestDatabase() {
  g.m_ConfigFile = m_SavedConfigFile;
  g.m_AppPath = m_SavedAppPath;
  g.m_AppRoot = m_SavedAppRoot;
  g.m_DBFile = m_SavedDBFile;
}

std::string TestDatabase::CreateDatabase(const std::string& name,
                                         const std::string& extraSql) const {
  std::vector<std::string> scripts = ProjectScripts();
  // The test's script gets a file of its own in the folder and runs after every project script, so
  // its rows land on the initial data.
  if (!extraSql.empty()) {
    const std::string extra = m_Dir.File(name + ".extra.sql");
    WriteFile(extra, extraSql);
    scripts.push_back(extra);
  }
  std::string error;
  if (!vtools::BuildDatabase(m_Dir.File(name), scripts, error))
    throw std::runtime_error("test database: " + error);
  return m_Dir.File(name);
}

std::string TestDatabase::CreateDatabaseWithoutAdditions(const std::string& name, int lines) const {
  // Builds the full file, drops the additions, then adds bulk data: 400 goods with ids 101..500, a
  // storage row of 10 on shelf 1 for each goods above id 100, and 2000 documents with ids
  // 101..2100, dated over 2021-2023 and alternating IOType. Document line i points at document 101
  // + i % 2000 and goods 101 + i % 400, so i = 2000 gives document 101 and goods 101.
  const std::string path = CreateDatabase(name);
  RemoveAdditions(path);
  const std::string count = std::to_string(lines);
  RunOnFile(path,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO T_GoodsInfo (id, T_Name, idCategory, GoodsPrice, Deleted) "
            "SELECT 100 + i, 'goods' || i, 1, i, 0 FROM n;"
            "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, Deleted) "
            "SELECT id, 1, 10, 0 FROM T_GoodsInfo WHERE id > 100;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO T_DepotDoc (id, T_Code, CreateDate, IOType, Deleted) "
            "SELECT 100 + i, 'D' || i, printf('%04d-%02d-%02d 10:00:00', 2021 + i % 3, "
            "1 + i % 12, 1 + i % 28), i % 2, 0 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                count +
                ") INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, "
                "Deleted) SELECT 101 + i % 2000, 101 + i % 400, 1, 1 + i % 5, 2, 0 FROM n;");
  return path;
}

void TestDatabase::UseDatabase(const std::string& name) const {
  WriteFile(m_Dir.File("GlobalConfig.ini"),
            "[DataBase]\nDataPath={QuorV3App}\nDBName=" + name + "\n\n[Language]\nFile=\n");
}

// The file is opened without the create flag, so this never makes a new file. The message is
// copied into a string before sqlite3_free and sqlite3_close, since either one can release the
// text.
void RunOnFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(path + ": " + text);
}

// Drops names from last to first as one script. The prefix picks the kind: a name starting with
// TR_ gives DROP TRIGGER IF EXISTS and the name, and a name without a known prefix is dropped as a
// TABLE. IF EXISTS lets a name that is absent from the file pass.
void RemoveAdditions(const std::string& path) {
  std::string sql;
  const std::vector<std::string> names = QUOR::DBAdditions::ObjectNames();
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const std::string kind = name->rfind("TR_", 0) == 0   ? "TRIGGER"
                             : name->rfind("IX_", 0) == 0 ? "INDEX"
                             : name->rfind("V_", 0) == 0  ? "VIEW"
                                                          : "TABLE";
    sql += "DROP " + kind + " IF EXISTS " + *name + ";";
  }
  RunOnFile(path, sql);
}

}  // namespace vtest
