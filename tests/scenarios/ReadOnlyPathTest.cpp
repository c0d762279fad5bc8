// A database file that the user may not write, met as a user meets it: a copy of the
// laid-out program folder, owned by the user, whose database file only someone else may
// write. Root may write any file, so a test run as root runs the program as nobody.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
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

// What the program met, as its role in ScenarioMain.cpp tells it.
struct Met {
  bool writable = true;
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
    if (line.startsWith("box ")) met.boxes.push_back(rest);
    if (line.startsWith("error ")) met.errors.push_back(rest);
    if (line.startsWith("exit ")) met.exitCode = std::stoi(rest);
  }
  return met;
}

class ReadOnlyPath : public testing::Test {
 protected:
  ReadOnlyPath() : m_Folder("") {}

  // The file as a program that could write it left it: its structure's additions built.
  void OpenedBefore() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    QUOR::DBAdditions::Complete(db);
    sqlite3_close(db);
  }

  std::string Database() const { return m_Folder.Path() + "Data/Vantry.db"; }

  // The language file's text of the key with the database file in its place, in the
  // role's one-line form.
  std::string Text(const char* key) const {
    const QUOR::TLanguageIni language(m_Folder.Path() + "QNLanguage_zhCN.ini");
    return QString::fromStdString(language.GetValue(key))
        .replace("%1", QString::fromStdString(Database()))
        .replace("\n", "\\n")
        .toStdString();
  }

  // Runs the program on the folder as a user who owns the folder but may only read the
  // database file.
  Met Run() {
    const bool root = ::geteuid() == 0;
    const std::string home = m_Folder.Path() + "home/";
    const std::string tmp = m_Folder.Path() + "tmp/";
    fs::create_directories(home);
    fs::create_directories(tmp);
    ::chmod(tmp.c_str(), 0700);
    ::chmod(m_Folder.Path().c_str(), 0755);
    if (root)
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Folder.Path()))
        if (entry.path() != Database() && ::chown(entry.path().c_str(), kNobody, kNobody) != 0)
          ADD_FAILURE() << "cannot hand " << entry.path() << " to nobody";
    if (root && ::chown(m_Folder.Path().c_str(), kNobody, kNobody) != 0)
      ADD_FAILURE() << "cannot hand the folder to nobody";
    ::chmod(Database().c_str(), 0444);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRoleVariable, "read-only");
    environment.insert(kFolderVariable, QString::fromStdString(m_Folder.Path()));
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
    return ReadOutput(program.readAllStandardOutput().toStdString());
  }

  void ExpectTheFileAsItWas(const std::string& before) {
    EXPECT_EQ(ReadFile(Database()), before);
    for (const char* beside : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(Database() + beside)) << beside;
  }

  ProgramFolder m_Folder;
};

// One box at the start says that nothing can be saved and why there is no daily backup;
// the daily backup that is due stays away, and each command that would store something is
// refused with one box of its own.
TEST_F(ReadOnlyPath, OneBoxSaysSoAndCommandsThatWriteAreRefused) {
  OpenedBefore();
  const std::string before = ReadFile(Database());
  const Met met = Run();
  ASSERT_FALSE(met.writable) << "the file must really be read-only for the program";
  EXPECT_EQ(met.exitCode, kExitNormal) << met.output;
  const std::vector<std::string> expected = {Text("DB_ReadOnly"), Text("DB_ReadOnlyRefused"),
                                             Text("DB_ReadOnlyRefused")};
  EXPECT_EQ(met.boxes, expected) << met.output;
  EXPECT_TRUE(met.errors.empty()) << met.output;
  EXPECT_FALSE(fs::exists(m_Folder.Path() + "DataBackup")) << "no daily archive";
  ExpectTheFileAsItWas(before);
}

// A file that this program has never opened (as the program folder's own) lacks the
// structure's additions, which a read-only file cannot take: one box says why, then the program
// ends.
TEST_F(ReadOnlyPath, AFileThatNeedsItsAdditionsEndsTheProgramWithOneBox) {
  const std::string before = ReadFile(Database());
  const Met met = Run();
  ASSERT_FALSE(met.writable) << "the file must really be read-only for the program";
  EXPECT_EQ(met.exitCode, kExitUpgradeFailed) << met.output;
  EXPECT_EQ(met.boxes, std::vector<std::string>{Text("DB_ReadOnlyNotPrepared")}) << met.output;
  EXPECT_TRUE(met.errors.empty()) << met.output;
  ExpectTheFileAsItWas(before);
}

}  // namespace
}  // namespace vtest
