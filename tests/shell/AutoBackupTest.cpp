#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "AutoAccessBackup.h"
#include "DBAccess.h"
#include "DateTime.h"
#include "MessageBoxRecorder.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

namespace fs = std::filesystem;
namespace dt = QUOR::DateTime;

class AutoBackupTest : public ::testing::Test {
 protected:
  static std::string Day(int offset) {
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
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(zip, nullptr) << archive;
    ASSERT_EQ(zip_get_num_entries(zip, 0), 1);
    EXPECT_EQ(std::string(zip_get_name(zip, 0, 0)), fs::path(archive).filename().string());
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(zip, 0, 0, &stat), 0);
    std::string bytes(stat.size, '\0');
    zip_file_t* entry = zip_fopen_index(zip, 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(zip_fread(entry, bytes.data(), bytes.size()), static_cast<zip_int64_t>(stat.size));
    zip_fclose(entry);
    zip_discard(zip);
    const std::string copy = m_Extract.File("extracted.db");
    vtest::WriteFile(copy, bytes);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok");
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, "select T_Code from T_User", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "admin");
    sqlite3_finalize(statement);
    sqlite3_close(db);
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
    fs::remove_all(TAutoAccessBackup::BackupFolder());
    QUOR::DBAccess db;
    db.Exec("delete from T_SysConfig where T_KeyName = 'LastStartup'");
    const std::string stored = c.kind == kDay ? Day(c.day) : c.text;
    if (c.kind != kMissing) {
      QUOR::TableSysConfig config;
      config.StoreValue("LastStartup", stored);
    }
    EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), c.archived ? 1 : 0);
    EXPECT_EQ(fs::exists(TodaysArchive()), c.archived);
    EXPECT_EQ(Setting("LastStartup"), c.archived ? Day(0) : stored);
    if (c.archived) {
      ExpectSoundArchive(TodaysArchive());
      EXPECT_EQ(BackupFiles().size(), 1u) << "no work copy or partial archive is left";
      EXPECT_TRUE(fs::exists(TAutoAccessBackup::StartupCopyPath()));
    } else {
      EXPECT_FALSE(fs::exists(TAutoAccessBackup::StartupCopyPath()));
    }
    EXPECT_TRUE(m_Boxes.Errors().empty());
  }
}

TEST_F(AutoBackupTest, AnArchiveOfTodayIsReplacedBySoundOne) {
  fs::create_directories(TAutoAccessBackup::BackupFolder());
  vtest::WriteFile(TodaysArchive(), "not an archive");
  SetSetting("LastStartup", Day(-1));
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 1);
  ExpectSoundArchive(TodaysArchive());
}

TEST_F(AutoBackupTest, AFailedArchiveKeepsLastStartupAndLeavesNothing) {
  // DataBackup is a file, so no archive can be written into it.
  vtest::WriteFile(m_Database.Database().Folder() + "DataBackup", "in the way");
  SetSetting("LastStartup", Day(-1));
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  EXPECT_EQ(Setting("LastStartup"), Day(-1));
  for (const auto& entry : fs::directory_iterator(m_Database.Database().Folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.ends_with("_") || name.ends_with(".partial")) << name;
  }

  // The archive is written but cannot take its name (a folder holds it): the written one
  // goes, what held the name stays, and nothing half-written is left beside it.
  fs::remove(m_Database.Database().Folder() + "DataBackup");
  fs::create_directories(TodaysArchive());
  vtest::WriteFile(TodaysArchive() + "/kept", "made earlier today");
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  EXPECT_EQ(vtest::ReadFile(TodaysArchive() + "/kept"), "made earlier today");
  EXPECT_EQ(BackupFiles().size(), 1u);
  EXPECT_EQ(Setting("LastStartup"), Day(-1));

  // No start-up copy (its name is taken by a folder): no archive of an older copy either.
  fs::remove_all(TAutoAccessBackup::BackupFolder());
  fs::remove(TAutoAccessBackup::StartupCopyPath());
  fs::create_directories(TAutoAccessBackup::StartupCopyPath() + "/blocked");
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  EXPECT_FALSE(fs::exists(TodaysArchive()));
  EXPECT_EQ(Setting("LastStartup"), Day(-1));
  fs::remove_all(TAutoAccessBackup::StartupCopyPath());
}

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
    expected.insert(daily.end() - static_cast<long>(c.kept), daily.end());
    EXPECT_EQ(BackupFiles(), expected);
  }
  fs::remove_all(TAutoAccessBackup::BackupFolder());
  EXPECT_EQ(TAutoAccessBackup::PruneAutoBackups(), 0) << "no folder";
}

TEST_F(AutoBackupTest, BeforeUpgradeArchiveIsMadeFromAFreshCopy) {
  SetSetting("LastStartup", Day(0));
  EXPECT_EQ(TAutoAccessBackup::BackupAtStartup(), 0);
  ASSERT_FALSE(fs::exists(TAutoAccessBackup::StartupCopyPath()));
  ASSERT_FALSE(fs::exists(TAutoAccessBackup::BackupFolder())) << "made when needed";
  ASSERT_TRUE(TAutoAccessBackup::BackupBeforeUpdate());
  const std::set<std::string> files = BackupFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string name = *files.begin();
  EXPECT_TRUE(name.starts_with("BKUpdate_")) << name;
  EXPECT_EQ(name.size(), std::string("BKUpdate_202601021530.VSBK").size());
  ExpectSoundArchive(TAutoAccessBackup::BackupFolder() + name);
}
