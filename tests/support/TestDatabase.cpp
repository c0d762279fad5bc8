#include "TestDatabase.h"

#include <stdexcept>
#include <vector>

#include "DatabaseBuilder.h"
#include "TGlobal.h"

namespace vtest {
namespace {

std::vector<std::string> ProjectScripts() {
  std::vector<std::string> scripts;
  std::string list = VANTRY_DB_SCRIPTS;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find('|', start);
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
  CreateDatabase(kDatabaseName, extraSql);
  UseDatabase(kDatabaseName);
  g.m_AppPath = Folder();
  g.m_AppRoot = Folder();
  g.m_ConfigFile = m_Dir.File("GlobalConfig.ini");
  g.GetDBConnString();
}

TestDatabase::~TestDatabase() {
  g.m_ConfigFile = m_SavedConfigFile;
  g.m_AppPath = m_SavedAppPath;
  g.m_AppRoot = m_SavedAppRoot;
  g.m_DBFile = m_SavedDBFile;
}

std::string TestDatabase::CreateDatabase(const std::string& name,
                                         const std::string& extraSql) const {
  std::vector<std::string> scripts = ProjectScripts();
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

void TestDatabase::UseDatabase(const std::string& name) const {
  WriteFile(m_Dir.File("GlobalConfig.ini"),
            "[DataBase]\nDataPath={QuorV3App}\nDBName=" + name + "\n\n[Language]\nFile=\n");
}

}  // namespace vtest
