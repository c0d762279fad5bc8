/*
 * Tests the start-up and before-upgrade backups of TAutoAccessBackup, each on a fresh window
 * database with a recorder of message boxes. The tests cover which LastStartup values lead to a
 * daily archive, that an archive is a zip holding one sound database, that a failure leaves
 * LastStartup and the folders as they were and shows one box with the folder and the reason, and
 * how many daily archives pruning keeps. OtherProgram runs the built program as a child in a
 * folder of its own. The test uses it to check that two programs sharing a temporary folder each
 * archive their own database, and that the child removes its start-up copy. The helpers read and
 * write the database files directly through sqlite3 and libzip.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "DBAccess.h"
#include "DateTime.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "ZipArchive.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/AutoAccessBackup.h"

namespace fs = std::filesystem;
namespace dt = QUOR::DateTime;
using namespace std::chrono_literals;

namespace {

// Opened read-write without the create flag, so a missing file fails the assertion instead of
// making an empty database; that ASSERT returns from this helper only.
void ExecSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// The first cell of the query on the database, as text; empty when there is none.
std::string QueryText(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string text;
  sqlite3_stmt* statement = nullptr;
  // Each step runs only when the one before succeeded; no row or a NULL first cell leaves text
  // empty. Finalize and close accept null, so they run on every path.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return text;
}

// A table that names the database, so an archive shows whose database it holds.
std::string MarkerSql(const std::string& name) {
  // Run on a database before it is copied, so "select name from Marker" on an extracted archive
  // tells which database it came from.
  return "create table Marker(name text); insert into Marker values ('" + name + "');";
}

// About `kilobytes` more of rows that do not compress.
std::string FillerSql(int kilobytes) {
  // One 1024-byte random blob per kilobyte, so the rows barely compress; e.g. FillerSql(1024) adds
  // about 1 MiB. "if not exists" lets it run again on the same database.
  return "create table if not exists Filler(b blob); with recursive n(i) as (select 1 union all "
         "select i + 1 from n where i < " +
         std::to_string(kilobytes) + ") insert into Filler select randomblob(1024) from n;";
}

}  // namespace

// Each test gets its own WindowDatabase and message box recorder, while m_Extract is one folder
// shared by every test of the class.
class AutoBackupTest : public ::testing::Test {
 protected:
  static std::string Day(int offset) {
    // Now() is floored and the offset added in whole days, e.g. Day(-1) is yesterday as
    // yyyy-mm-dd, the form compared with the stored LastStartup.
    return dt::FormatDateTime("yyyy-mm-dd", std::floor(dt::Now()) + offset);
  }
  static std::string TodaysArchive() {
    return TAutoAccessBackup::BackupFolder() + "AutoBackup_" +
           dt::FormatDateTime("yyyymmdd", dt::Now()) + ".VSBK";
  }
  static std::string Setting(const std::string& key) {
    QUOR::TableSysConfig config;
    return config.GetValueString(key);
  }
  static void SetSetting(const std::string& key, const std::string& value) {
    QUOR::TableSysConfig config;
    config.SetValue(key, value);
  }
  // File names only, without paths; a missing folder gives an empty set through the error_code
  // instead of throwing.
  static std::set<std::string> BackupFiles() {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(TAutoAccessBackup::BackupFolder(), error))
      names.insert(entry.path().filename().string());
    return names;
  }
  // The archive holds one entry named like itself, a sound database with the users of ours.
  static void ExpectSoundArchive(const std::string& archive) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a truncated or
    // foreign file fails here.
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(zip, nullptr) << archive;
    ASSERT_EQ(zip_get_num_entries(zip, 0), 1);
    EXPECT_EQ(std::string(zip_get_name(zip, 0, 0)), fs::path(archive).filename().string());
    zip_discard(zip);
    const std::string copy = Extracted(archive);
    // "ok" from integrity_check means a sound database, and admin as the first user code shows it
    // is a copy of the test's own database.
    EXPECT_EQ(QueryText(copy, "pragma integrity_check"), "ok");
    EXPECT_EQ(QueryText(copy, "select T_Code from T_User"), "admin");
  }
  // The database that the archive holds, extracted; empty when it cannot be.
  static std::string Extracted(const std::string& archive) {
    // Every call extracts to the same file, overwriting the last one, so each result must be used
    // before the next call.
    const std::string copy = m_Extract.File("extracted.db");
    Platform::ZipArchive zip;
    std::string error;
    const bool ok = zip.Open(archive, &error) && zip.ExtractEntry(0, copy, &error) == 0;
    EXPECT_TRUE(ok) << error;
    return ok ? copy : std::string();
  }
  // The message box texts that begin with the failed backup's text.
  std::vector<QString> FailureTexts() const {
    // An empty failure text would match every box, since every string starts with it, so in that
    // case none is counted.
    const QString failed = ToQ(g.m_Language->GetValue("AutoBackup_Failed"));
    std::vector<QString> texts;
    for (const QString& text : m_Boxes.Texts())
      if (!failed.isEmpty() && text.startsWith(failed)) texts.push_back(text);
    return texts;
  }

  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  static inline vtest::TempDir m_Extract;
};

TEST_F(AutoBackupTest, DailyArchiveByLastStartup) {
  enum Kind { kMissing, kDay, kText };
  const struct {
    const char* what;
    Kind kind;
    int day;  // kDay: days from today
    const char* text;
    bool archived;
  } cases[] = {
      {"yesterday", kDay, -1, "", true},      {"today", kDay, 0, "", false},
      {"tomorrow", kDay, 1, "", false},       {"long ago", kText, 0, "2001-01-01", true},
      {"missing key", kMissing, 0, "", true}, {"no date", kText, 0, "gestern", true},
      {"empty", kText, 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a backup folder or a LastStartup row, so no case sees another's
    // archive.
    fs::remove_all(TAutoAccessBackup::BackupFolder());
    QUOR::DBAccess db;
    db.Exec("delete from T_SysConfig where T_KeyName = 'LastStartup'");
    const std::string stored = c.kind == kDay ? Day(c.day) : c.text;
    if (c.kind != kMissing) {
      QUOR::TableSysConfig config;
      config.StoreValue("LastStartup", stored);
    }
    // BackupAtStartup returns 1 when it made an archive and 0 when none was due. Only a date
    // before today, text that is no date, an empty value or a missing key make one.
    EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), c.archived ? 1 : 0);
    EXPECT_EQ(fs::exists(TodaysArchive()), c.archived);
    // After an archive LastStartup becomes today; otherwise the stored text stays as it was, even
    // a future date.
    EXPECT_EQ(Setting("LastStartup"), c.archived ? Day(0) : stored);
    if (c.archived) {
      ExpectSoundArchive(TodaysArchive());
      // Only the archive is left in the backup folder.
      EXPECT_EQ(BackupFiles().size(), 1u) << "no work copy or partial archive is left";
    }
    // No start-up copy remains and no error box was shown in any case.
    EXPECT_FALSE(fs::exists(TAutoAccessBackup::StartupCopyPath()));
    EXPECT_TRUE(m_Boxes.Errors().empty());
  }
}

TEST_F(AutoBackupTest, AnArchiveOfTodayIsReplacedBySoundOne) {
  fs::create_directories(TAutoAccessBackup::BackupFolder());
  // A file with today's archive name that is no zip. With LastStartup yesterday an archive is due,
  // and it must replace that file.
  vtest::WriteFile(TodaysArchive(), "not an archive");
  SetSetting("LastStartup", Day(-1));
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 1);
  ExpectSoundArchive(TodaysArchive());
}

// Three failures in a row, each with an archive due; after each, LastStartup keeps yesterday, so
// the next start tries again.
TEST_F(AutoBackupTest, AFailedArchiveKeepsLastStartupAndLeavesNothing) {
  // DataBackup is a file, so no archive can be written into it.
  vtest::WriteFile(m_Database.Database().Folder() + "DataBackup", "in the way");
  SetSetting("LastStartup", Day(-1));
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  EXPECT_EQ(Setting("LastStartup"), Day(-1));
  // Any name ending in "_" or ".partial" in the database folder would be something left from an
  // unfinished write.
  for (const auto& entry : fs::directory_iterator(m_Database.Database().Folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.ends_with("_") || name.ends_with(".partial")) << name;
  }

  // The archive is written but cannot take its name (a folder holds it): the written one
  // goes, what held the name stays, and nothing half-written is left beside it.
  fs::remove(m_Database.Database().Folder() + "DataBackup");
  // A folder holding today's archive name, with a file inside, so the finished archive cannot be
  // renamed onto it.
  fs::create_directories(TodaysArchive());
  vtest::WriteFile(TodaysArchive() + "/kept", "made earlier today");
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  EXPECT_EQ(vtest::ReadFile(TodaysArchive() + "/kept"), "made earlier today");
  // The folder is the only entry left in the backup folder, so the written archive was removed.
  EXPECT_EQ(BackupFiles().size(), 1u);
  EXPECT_EQ(Setting("LastStartup"), Day(-1));

  // No start-up copy (its name is taken by a folder): no archive of an older copy either.
  fs::remove_all(TAutoAccessBackup::BackupFolder());
  fs::remove(TAutoAccessBackup::StartupCopyPath());
  // A folder with an entry inside it takes the start-up copy's name, so no copy can be made there.
  fs::create_directories(TAutoAccessBackup::StartupCopyPath() + "/blocked");
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  EXPECT_FALSE(fs::exists(TodaysArchive()));
  EXPECT_EQ(Setting("LastStartup"), Day(-1));
  // The blocking folder is removed so later tests do not meet it.
  fs::remove_all(TAutoAccessBackup::StartupCopyPath());
}

// Positive counts keep that many of the newest daily archives, and 10 keeps all six. 0, negative
// numbers, "abc" and "2x" keep all; " 2 " counts as 2. The other names are never removed.
TEST_F(AutoBackupTest, PruningKeepsTheNewestDailyArchives) {
  const struct {
    const char* days;
    size_t kept;  // of the six daily archives
  } cases[] = {{"3", 3},  {"1", 1},   {"10", 6},  {"0", 6},
               {"-2", 6}, {"abc", 6}, {" 2 ", 2}, {"2x", 6}};
  const std::vector<std::string> daily = {"AutoBackup_20200101.VSBK", "AutoBackup_20200102.VSBK",
                                          "AutoBackup_20200103.VSBK", "AutoBackup_20210101.VSBK",
                                          "AutoBackup_20221231.VSBK", "AutoBackup_20230101.VSBK"};
  const std::vector<std::string> others = {"BKUpdate_202001010101.VSBK", "Manual.VSBK",
                                           "AutoBackup_20190101.VSBK.partial"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    fs::remove_all(TAutoAccessBackup::BackupFolder());
    fs::create_directories(TAutoAccessBackup::BackupFolder());
    for (const auto& name : daily) vtest::WriteFile(TAutoAccessBackup::BackupFolder() + name, "");
    for (const auto& name : others) vtest::WriteFile(TAutoAccessBackup::BackupFolder() + name, "");
    SetSetting("AutoBackupDays", c.days);
    EXPECT_EQ(TAutoAccessBackup::PruneAutoBackups(), 1);
    std::set<std::string> expected(others.begin(), others.end());
    // The daily names are in ascending date order, so the newest are at the end; e.g. kept 3 keeps
    // 20210101, 20221231 and 20230101.
    expected.insert(daily.end() - static_cast<long>(c.kept), daily.end());
    EXPECT_EQ(BackupFiles(), expected);
  }
  fs::remove_all(TAutoAccessBackup::BackupFolder());
  // With no backup folder PruneAutoBackups returns 0, while with one it returned 1 above.
  EXPECT_EQ(TAutoAccessBackup::PruneAutoBackups(), 0) << "no folder";
}

TEST_F(AutoBackupTest, BeforeUpgradeArchiveIsMadeFromAFreshCopy) {
  // With LastStartup today the start-up backup makes nothing and leaves no copy and no folder, so
  // the upgrade backup must make both itself.
  SetSetting("LastStartup", Day(0));
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  ASSERT_FALSE(fs::exists(TAutoAccessBackup::StartupCopyPath()));
  ASSERT_FALSE(fs::exists(TAutoAccessBackup::BackupFolder())) << "made when needed";
  ASSERT_TRUE(TAutoAccessBackup::BackupBeforeUpdate());
  const std::set<std::string> files = BackupFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string name = *files.begin();
  EXPECT_TRUE(name.starts_with("BKUpdate_")) << name;
  // Only the length of the example name is used: BKUpdate_, twelve digits and .VSBK.
  EXPECT_EQ(name.size(), std::string("BKUpdate_202601021530.VSBK").size());
  ExpectSoundArchive(TAutoAccessBackup::BackupFolder() + name);
}

TEST_F(AutoBackupTest, NoArchiveDueCopiesNothing) {
  SetSetting("LastStartup", Day(0));
  fs::create_directories(g.m_TempFolder);
  // The program keeps its connection open, so its own -wal and -shm files are there.
  const QUOR::DBAccess keepOpen;
  SetSetting("LastStartup", Day(0));
  // Every file made in the temporary folder or the program folder is seen, even one that
  // is removed at once.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  for (const std::string& folder : {g.m_TempFolder, g.m_AppPath})
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  alignas(inotify_event) char buffer[4096];
  std::string made;
  // Each event is a header followed by len bytes of name; an event without a name is written as
  // "?".
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      made += std::string(event->len ? event->name : "?") + " ";
      p += sizeof(inotify_event) + event->len;
    }
  ::close(watch);
  // An empty string means no file was made in, or moved into, either folder.
  EXPECT_EQ(made, "");
  EXPECT_TRUE(m_Boxes.Texts().empty());
}

// Four ways for the daily backup to fail, each of which must show one box naming the folder and
// one of the listed reasons.
TEST_F(AutoBackupTest, AFailedDailyBackupIsShownWithItsReason) {
  enum Where { kBackupFolder, kTempFolder };
  const struct {
    const char* what;
    Where where;
    vtest::LimitedFolder::Kind kind;
    size_t bytes;
    // Rows held in the -wal by a connection that stays open while the backup runs, so the
    // database is larger than its main file.
    bool inWal;
    // The byte limits are 1 << 20 = 1 MiB, 64 << 10 = 64 KiB and 512 << 10 = 512 KiB. With the
    // filler in the -wal, the 512 KiB temporary folder fills during the copy.
    const char* reason;  // one of the reasons the box may give, "|" between them
  } cases[] = {
      {"read-only DataBackup", kBackupFolder, vtest::LimitedFolder::kReadOnly, 1 << 20, false,
       "Read-only file system|Permission denied"},
      {"full DataBackup", kBackupFolder, vtest::LimitedFolder::kSmall, 64 << 10, false,
       "No space left on device"},
      {"temporary folder smaller than the database", kTempFolder, vtest::LimitedFolder::kSmall,
       64 << 10, false, "空间不足"},
      {"temporary folder that fills during the copy", kTempFolder, vtest::LimitedFolder::kSmall,
       512 << 10, true, "No space left on device"},
  };
  // A connection of another program that stays open and never checkpoints.
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(g.m_DBFile.c_str(), &writer), SQLITE_OK);
  // With automatic checkpoints off, rows stay in the -wal until the test checkpoints them itself.
  sqlite3_exec(writer, "pragma wal_autocheckpoint=0", nullptr, nullptr, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_Boxes.Clear();
    SetSetting("LastStartup", Day(-1));
    // Each case starts from a database without filler, vacuumed and with an empty -wal, so the
    // cases do not add up.
    ExecSql(g.m_DBFile, "drop table if exists Filler; vacuum; pragma wal_checkpoint(truncate)");
    ASSERT_EQ(sqlite3_exec(writer, FillerSql(1024).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Without inWal the filler is moved into the main file.
    if (!c.inWal)
      sqlite3_exec(writer, "pragma wal_checkpoint(truncate)", nullptr, nullptr, nullptr);
    const std::string folder =
        c.where == kBackupFolder ? TAutoAccessBackup::BackupFolder() : g.m_TempFolder;
    // The folder is removed so that LimitedFolder makes it afresh with its limit.
    fs::remove_all(folder);
    vtest::LimitedFolder limited(folder, c.kind, c.bytes);
    // The skip ends the whole test, later cases included.
    if (!limited.Usable()) GTEST_SKIP() << "no folder of that kind can be made here";

    EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
    EXPECT_EQ(Setting("LastStartup"), Day(-1));
    const std::vector<QString> shown = FailureTexts();
    // Exactly one box is shown in all, and it is the failure box.
    ASSERT_EQ(m_Boxes.Texts().size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(ToQ(folder))) << shown[0].toStdString();
    bool named = false;
    // The reason texts vary by system, so any one of the listed texts is accepted.
    for (const QString& reason : QString(c.reason).split('|'))
      named = named || shown[0].contains(reason);
    EXPECT_TRUE(named) << shown[0].toStdString();
    std::error_code ec;
    EXPECT_TRUE(fs::is_empty(folder, ec)) << "nothing half-written is left";
    EXPECT_FALSE(fs::exists(TAutoAccessBackup::StartupCopyPath()));
  }
  sqlite3_close(writer);
}

// Another program in a program folder of its own: the program Vantry itself, started as a
// child with its libraries beside it and its temporary folder in `tempBase`.
class OtherProgram {
 public:
  // Hard-links the built program and its .so files into its own folder, copying any file that
  // cannot be linked. It also copies the config and language files and places the database as
  // Data/Vantry.db.
  OtherProgram(const std::string& database, const std::string& tempBase) : m_TempBase(tempBase) {
    const fs::path built = fs::path(VANTRY_PROGRAM).parent_path();
    for (const auto& entry : fs::directory_iterator(built)) {
      const std::string name = entry.path().filename().string();
      if (name != "Vantry" && entry.path().extension() != ".so") continue;
      std::error_code ec;
      fs::create_hard_link(entry.path(), m_Folder.File(name), ec);
      if (ec) fs::copy_file(entry.path(), m_Folder.File(name));
    }
    for (const char* file : {"resources/GlobalConfig.ini", "resources/QNLanguage_zhCN.ini"})
      fs::copy_file(vtest::SourcePath(file), m_Folder.File(fs::path(file).filename()));
    fs::create_directories(m_Folder.File("Data"));
    fs::copy_file(database, m_Folder.File("Data/Vantry.db"));
    // The test's three variables go first, and the inherited ones are copied without their own
    // versions of these, so each name appears once.
    m_Environment = {"TMPDIR=" + tempBase, "QT_QPA_PLATFORM=offscreen",
                     "ASAN_OPTIONS=detect_leaks=0"};
    for (char** variable = environ; *variable; ++variable) {
      const std::string text = *variable;
      if (!text.starts_with("TMPDIR=") && !text.starts_with("QT_QPA_PLATFORM=") &&
          !text.starts_with("ASAN_OPTIONS="))
        m_Environment.push_back(text);
    }
  }
  ~OtherProgram() { Stop(); }

  std::string TodaysArchive() const {
    return m_Folder.File("DataBackup/AutoBackup_" + dt::FormatDateTime("yyyymmdd", dt::Now()) +
                         ".VSBK");
  }
  std::string Log() const { return vtest::ReadFile(m_Folder.File("output.log")); }

  // Standard output goes to output.log, truncated at each start, and standard error is joined to
  // it.
  void Start() {
    const std::string program = m_Folder.File("Vantry");
    const std::string log = m_Folder.File("output.log");
    std::vector<char*> environment;
    for (std::string& text : m_Environment) environment.push_back(text.data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // If the spawn fails, m_Pid stays 0, which Running, TemporaryPath, WaitForArchive and Stop all
    // treat as no program.
    if (posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv, environment.data()) != 0)
      m_Pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  // The private temporary path that the program made for itself as it started (a folder
  // named after its process id in the temporary folder), with a trailing "/"; empty when
  // none came within the time.
  std::string TemporaryPath(std::chrono::seconds limit) const {
    // Polls every 5 ms, walking tempBase for a folder whose name starts with the pid and "-", e.g.
    // "4321-" for pid 4321.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string prefix = std::to_string(m_Pid) + "-";
    while (m_Pid > 0 && std::chrono::steady_clock::now() < deadline) {
      std::error_code ec;
      for (fs::recursive_directory_iterator it(m_TempBase, ec), end; !ec && it != end;
           it.increment(ec))
        if (it->is_directory() && it->path().filename().string().starts_with(prefix))
          return it->path().string() + "/";
      std::this_thread::sleep_for(5ms);
    }
    return {};
  }
  // waitpid with WNOHANG returns 0 while the child runs, and it reaps the child once it has ended.
  bool Running() const { return m_Pid > 0 && ::waitpid(m_Pid, nullptr, WNOHANG) == 0; }
  // Waits until the program made its daily archive.
  bool WaitForArchive(std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_Pid > 0 && !fs::exists(TodaysArchive()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    // The result comes from a last check, so an archive that appears at the deadline still counts.
    return fs::exists(TodaysArchive());
  }
  // Asks the program to end as the desktop does, and makes sure it has.
  void Stop() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    // Up to 500 × 20 ms = 10 s for the program to end before SIGKILL and a blocking wait.
    for (int i = 0; i < 500 && ::waitpid(m_Pid, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(20ms);
    if (::kill(m_Pid, 0) == 0) {
      ::kill(m_Pid, SIGKILL);
      ::waitpid(m_Pid, nullptr, 0);
    }
    // A second call, as from the destructor, does nothing.
    m_Pid = 0;
  }

 private:
  vtest::TempDir m_Folder;
  std::string m_TempBase;
  std::vector<std::string> m_Environment;
  pid_t m_Pid = 0;
};

// This program uses the other program's private temporary folder while a thread holds this
// database locked until the other program's archive exists. Each archive must then hold its own
// Marker.
TEST_F(AutoBackupTest, AnotherProgramOnTheSameTemporaryFolderStaysOutOfTheArchive) {
  ExecSql(g.m_DBFile, MarkerSql("this program"));
  SetSetting("LastStartup", Day(-1));
  vtest::TempDir tempBase;
  OtherProgram other(m_Database.Database().CreateDatabase("other.db", MarkerSql("other program")),
                     tempBase.Path());
  other.Start();
  // This program shares the other one's temporary folder, made as the other one starts.
  const std::string shared = other.TemporaryPath(10s);
  ASSERT_FALSE(shared.empty()) << other.Log();
  // The folder comes from the running child, so these globals are set only after it has started.
  g.m_TempPath = shared;
  g.m_TempFolder = shared + "~quorTmpFolder/";

  // This program's backup waits for its database, held by the test, while the other
  // program makes its daily archive; then it goes on.
  std::promise<void> held;
  int locked = SQLITE_ERROR;
  std::thread holder([&] {
    sqlite3* lock = nullptr;
    sqlite3_open(g.m_DBFile.c_str(), &lock);
    // Exclusive locking mode with "begin exclusive" keeps this program's backup waiting. The
    // result is kept and checked after the thread ends.
    locked = sqlite3_exec(lock, "pragma locking_mode=exclusive; begin exclusive", nullptr, nullptr,
                          nullptr);
    held.set_value();
    // The lock is released once the other archive exists, or after 60 s.
    other.WaitForArchive(60s);
    sqlite3_close(lock);
  });
  // The backup starts only once the lock is held.
  held.get_future().wait();
  const int made = TAutoAccessBackup::BackupAtStartup();
  holder.join();
  const bool otherMade = fs::exists(other.TodaysArchive());
  other.Stop();

  ASSERT_EQ(locked, SQLITE_OK);
  ASSERT_TRUE(otherMade) << other.Log();
  // Extracted reuses one file, so each query runs before the next extraction.
  EXPECT_EQ(QueryText(Extracted(other.TodaysArchive()), "select name from Marker"),
            "other program");
  ASSERT_EQ(made, 1);
  EXPECT_EQ(QueryText(Extracted(TodaysArchive()), "select name from Marker"), "this program");
  ExpectSoundArchive(TodaysArchive());
}

// The start-up copies of databases under the folder: "~vantry-<pid>-startup.tmp".
std::vector<std::string> StartupCopies(const std::string& folder) {
  std::vector<std::string> copies;
  std::error_code ec;
  // The error_code ends the walk at the first error instead of throwing.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("~vantry-") && name.find("-startup") != std::string::npos)
      copies.push_back(it->path().string());
  }
  return copies;
}

TEST_F(AutoBackupTest, TheStartedProgramRemovesItsStartupCopyOnceTheArchiveIsInPlace) {
  vtest::TempDir tempBase;
  OtherProgram program(m_Database.Database().CreateDatabase("started.db", MarkerSql("started")),
                       tempBase.Path());
  program.Start();
  // The archive must exist within 60 s before the copy is looked for.
  ASSERT_TRUE(program.WaitForArchive(60s)) << program.Log();
  // The program goes on to its login dialog and stays there; the copy, as large as the
  // database, must not wait for the program's end.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The copy must go within 10 s after the archive appears, while the program still runs.
  while (!StartupCopies(tempBase.Path()).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(program.Running()) << program.Log();
  EXPECT_EQ(StartupCopies(tempBase.Path()), std::vector<std::string>()) << program.Log();
  EXPECT_EQ(QueryText(Extracted(program.TodaysArchive()), "select name from Marker"), "started");
}

// DigestFile records the file, and WriteArchive archives it only if the file still matches the
// digest. Changed bytes of the same size, a shorter file and an empty one are each refused.
TEST_F(AutoBackupTest, AnArchiveHoldsTheCopyOnlyAsItWasWhenItsDigestWasTaken) {
  const struct {
    const char* what;
    std::string later;  // the file's content when it is archived
    bool archived;
  } cases[] = {
      {"unchanged", "the copy as it was made", true},
      {"other bytes of the same size", "the copy as it was MADE", false},
      {"shorter", "the copy", false},
      {"replaced by an empty file", "", false},
  };
  const vtest::TempDir dir;
  const std::string file = dir.File("copy.tmp");
  const std::string archive = dir.File("digest.VSBK");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vtest::WriteFile(file, "the copy as it was made");
    QUOR::BackupArchive::FileDigest digest;
    std::string error;
    ASSERT_TRUE(QUOR::BackupArchive::DigestFile(file, &digest, &error)) << error;
    vtest::WriteFile(file, c.later);
    EXPECT_EQ(QUOR::BackupArchive::WriteArchive(file, archive, &error, &digest), c.archived)
        << error;
    EXPECT_EQ(fs::exists(archive), c.archived);
    if (c.archived) {
      EXPECT_EQ(vtest::ReadFile(Extracted(archive)), "the copy as it was made");
    } else {
      // A refusal's error text begins with the archive's path.
      EXPECT_TRUE(error.starts_with(archive)) << error;
    }
    fs::remove(archive);
    // With the archive removed, only copy.tmp may remain in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "nothing half-written is left";
  }
}
