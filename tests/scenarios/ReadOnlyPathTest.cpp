// A database that the user may not write, met as a user meets it: a copy of the laid-out
// program folder, owned by the user, whose database file or database folder only someone
// else may write. Root may write any file, so a test run as root runs the program as
// nobody. The program runs the "read-only" role of ScenarioMain.cpp.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DBAdditions.h"
#include "ProgramRun.h"
#include "TLanguageIni.h"
#include "shell/Vantry.h"

namespace vtest {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kNobody = 65534;

// What the user may not write.
enum class Barred { kFile, kFolder };

// What the program met, as its role tells it.
struct Met {
  bool writable = true;
  bool folderWritable = true;
  bool mainWindow = false;
  // What each command that would store something led to.
  std::map<std::string, std::vector<std::string>> after;
  std::vector<std::string> boxes;
  std::vector<std::string> errors;
  int exitCode = -1;
  std::string output;
};

Met ReadOutput(const std::string& output) {
  Met met;
  met.output = output;
  for (const QString& line : QString::fromStdString(output).split('\n')) {
    const std::string rest = line.section(' ', 1).toStdString();
    if (line.startsWith("writable ")) met.writable = rest == "1";
    if (line.startsWith("folder-writable ")) met.folderWritable = rest == "1";
    if (line == "main window") met.mainWindow = true;
    if (line.startsWith("after "))
      met.after[line.section(' ', 1, 1).toStdString()].push_back(
          line.section(' ', 2).toStdString());
    if (line.startsWith("box ")) met.boxes.push_back(rest);
    if (line.startsWith("error ")) met.errors.push_back(rest);
    if (line.startsWith("exit ")) met.exitCode = std::stoi(rest);
  }
  return met;
}

std::string DataFolder(const ProgramFolder& folder) { return folder.Path() + "Data"; }

std::string Database(const ProgramFolder& folder) { return folder.Path() + "Data/Vantry.db"; }

// The file as a program that could write it left it: its structure's additions built.
void OpenedBefore(const ProgramFolder& folder) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Database(folder).c_str(), &db), SQLITE_OK);
  QUOR::DBAdditions::Complete(db);
  sqlite3_close(db);
}

// The language file's text of the key with the database file and its folder in their
// places, in the role's one-line form.
std::string LanguageLine(const ProgramFolder& folder, const char* key) {
  const QUOR::TLanguageIni language(folder.Path() + "QNLanguage_zhCN.ini");
  return QString::fromStdString(language.GetValue(key))
      .replace("%1", QString::fromStdString(Database(folder)))
      .replace("%2", QString::fromStdString(DataFolder(folder)))
      .replace("\n", "\\n")
      .toStdString();
}

// Every file of the database's folder with its bytes.
std::map<std::string, std::string> FolderContents(const ProgramFolder& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder(folder)))
    contents[entry.path().filename().string()] = ReadFile(entry.path().string());
  return contents;
}

// Runs the program on the folder as a user who owns the folder but may not write what
// `barred` names: the database file, or the database's folder (the file stays writable).
Met RunAsUser(const ProgramFolder& folder, Barred barred) {
  const bool root = ::geteuid() == 0;
  const std::string home = folder.Path() + "home/";
  const std::string tmp = folder.Path() + "tmp/";
  fs::create_directories(home);
  fs::create_directories(tmp);
  ::chmod(tmp.c_str(), 0700);
  ::chmod(folder.Path().c_str(), 0755);
  if (root)
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path()))
      if ((barred == Barred::kFolder || entry.path() != Database(folder)) &&
          ::chown(entry.path().c_str(), kNobody, kNobody) != 0)
        ADD_FAILURE() << "cannot hand " << entry.path() << " to nobody";
  if (root && ::chown(folder.Path().c_str(), kNobody, kNobody) != 0)
    ADD_FAILURE() << "cannot hand the folder to nobody";
  ::chmod(Database(folder).c_str(), barred == Barred::kFile ? 0444 : 0644);
  ::chmod(DataFolder(folder).c_str(), barred == Barred::kFolder ? 0555 : 0755);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kRoleVariable, "read-only");
  environment.insert(kFolderVariable, QString::fromStdString(folder.Path()));
  environment.insert("HOME", QString::fromStdString(home));
  environment.insert("TMPDIR", QString::fromStdString(tmp));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString self = QCoreApplication::applicationFilePath();
  if (root)
    program.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", self});
  else
    program.start(self, {});
  EXPECT_TRUE(program.waitForFinished(300000)) << "the program ends";
  EXPECT_EQ(program.exitCode(), 0);
  // The folder is removed with the test.
  ::chmod(DataFolder(folder).c_str(), 0755);
  return ReadOutput(program.readAllStandardOutput().toStdString());
}

void ExpectTheFileAsItWas(const ProgramFolder& folder, const std::string& before) {
  EXPECT_EQ(ReadFile(Database(folder)), before);
  for (const char* beside : {"-wal", "-shm", "-journal"})
    EXPECT_FALSE(fs::exists(Database(folder) + beside)) << beside;
}

// The first cell of the query's first row on the file as it is now, log included.
std::string QueryCell(const ProgramFolder& folder, const char* sql) {
  return vtest::QueryCell(Database(folder), sql);
}

// Every command of the main window and the document window that stores something, as
// the role gives them.
const char* const kWriteCommands[] = {
    "acInDepot",         "acOutDepot",     "acCreateGoods",    "acEditGoodsInfo", "acCreateFolder",
    "acRenameCategory",  "tbDelete",       "acNewCompany",     "acEditCompany",   "acEditDocument",
    "mmCheckOutConfirm", "tbEditDocument", "mmChangepassword",
};

// One box at the start says that nothing can be saved and why there is no daily backup;
// the daily backup that is due stays away, and each command that would store something is
// refused with one box of its own before the user has typed or answered anything: no
// editor or dialog opens, no name is put up for typing, no question is asked.
TEST(ReadOnlyPath, OneBoxSaysSoAndEachCommandThatWritesIsRefusedBeforeAnyInput) {
  const ProgramFolder folder(kMainWindowFixture);
  OpenedBefore(folder);
  const std::string before = ReadFile(Database(folder));
  const Met met = RunAsUser(folder, Barred::kFile);
  ASSERT_FALSE(met.writable) << "the file must really be read-only for the program";
  EXPECT_EQ(met.exitCode, kExitNormal) << met.output;
  const std::vector<std::string> refused = {"box " + LanguageLine(folder, "DB_ReadOnlyRefused")};
  for (const char* command : kWriteCommands) {
    const auto outcome = met.after.find(command);
    EXPECT_TRUE(outcome != met.after.end() && outcome->second == refused)
        << command << " led to something else:\n"
        << met.output;
  }
  ASSERT_FALSE(met.boxes.empty()) << met.output;
  EXPECT_EQ(met.boxes.front(), LanguageLine(folder, "DB_ReadOnly"));
  EXPECT_EQ(met.boxes.size(), 1 + std::size(kWriteCommands)) << met.output;
  EXPECT_TRUE(met.errors.empty()) << met.output;
  EXPECT_FALSE(fs::exists(folder.Path() + "DataBackup")) << "no daily archive";
  ExpectTheFileAsItWas(folder, before);
}

// A file that this program has never opened (as the program folder's own) lacks the
// structure's additions, which a read-only file cannot take: one box says why, then the program
// ends.
TEST(ReadOnlyPath, AFileThatNeedsItsAdditionsEndsTheProgramWithOneBox) {
  const ProgramFolder folder(kMainWindowFixture);
  const std::string before = ReadFile(Database(folder));
  const Met met = RunAsUser(folder, Barred::kFile);
  ASSERT_FALSE(met.writable) << "the file must really be read-only for the program";
  EXPECT_EQ(met.exitCode, kExitUpgradeFailed) << met.output;
  EXPECT_EQ(met.boxes, std::vector<std::string>{LanguageLine(folder, "DB_ReadOnlyNotPrepared")})
      << met.output;
  EXPECT_TRUE(met.errors.empty()) << met.output;
  ExpectTheFileAsItWas(folder, before);
}

// What lies beside a database file that the user may write, in a folder that the user may
// not write, and the box of the start: SQLite keeps a log and its index beside the file
// while it is open, and can neither read nor store without making them or writing them.
struct FolderCase {
  const char* name;
  std::vector<const char*> beside;
  // The key of the one box of the start, which ends the program; none where the program
  // starts and stores as usual.
  const char* key;
};

const FolderCase kFolderCases[] = {
    {"nothing beside the file", {}, "DB_FolderNotWritable"},
    {"an index without its log", {"-shm"}, "DB_FolderNotWritable"},
    {"the log and its index, both writable", {"-wal", "-shm"}, nullptr},
};

TEST(ReadOnlyPath, AFolderThatTakesNoLogEndsTheStartWithOneBoxThatSaysWhy) {
  for (const FolderCase& state : kFolderCases) {
    SCOPED_TRACE(state.name);
    const ProgramFolder folder(kMainWindowFixture);
    OpenedBefore(folder);
    for (const char* suffix : state.beside) WriteFile(Database(folder) + suffix, "");
    const std::map<std::string, std::string> before = FolderContents(folder);
    const Met met = RunAsUser(folder, Barred::kFolder);
    ASSERT_TRUE(met.writable && !met.folderWritable)
        << "the file must be writable and its folder not, for the program";
    EXPECT_TRUE(met.errors.empty()) << met.output;
    if (state.key) {
      EXPECT_EQ(met.exitCode, kExitUpgradeFailed) << met.output;
      EXPECT_EQ(met.boxes, std::vector<std::string>{LanguageLine(folder, state.key)}) << met.output;
      EXPECT_FALSE(fs::exists(folder.Path() + "DataBackup")) << "no daily archive";
      EXPECT_TRUE(FolderContents(folder) == before) << "the database's folder as it was";
      continue;
    }
    EXPECT_EQ(met.exitCode, kExitNormal) << met.output;
    EXPECT_TRUE(met.mainWindow) << met.output;
    EXPECT_TRUE(fs::exists(folder.Path() + "DataBackup")) << "the daily archive";
    EXPECT_EQ(QueryCell(folder, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(
        QueryCell(folder, "SELECT T_KeyValue FROM T_SysConfig WHERE T_KeyName = 'LastStartup'"),
        QDate::currentDate().toString("yyyy-MM-dd").toStdString())
        << "stored through the log";
  }
}

}  // namespace
}  // namespace vtest
