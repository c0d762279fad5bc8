/*
 * Builds the test fixture the report tests run against. It loads a fresh database from the fixture
 * script, points the shared globals (language, temporary folder, decimal digits, current user) at
 * test values, and restores the saved values on destruction. Run hands a report its criteria,
 * starts it, collects every progress report, and blocks until the finished notice arrives or sixty
 * seconds pass.
 */
#include "ReportDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>

#include "Dict.h"
#include "TGlobal.h"

namespace vtest {

ReportDatabase::ReportDatabase()
    : m_ProgramFolder(g.m_AppPath),
      m_Database(ReadFile(SourcePath("tests/fixtures/reports.sql"))),
      m_Language(SourcePath("resources/QNLanguage_zhCN.ini")),
      m_SavedLanguage(g.m_Language),
      m_SavedUser(g.m_CurrentUser),
      m_SavedTempFolder(g.m_TempFolder),
      m_SavedDigits(g.m_DBConfig.FloatDigital) {
  // The database's folder stands in as the program folder: it gets the templates.
  std::filesystem::create_directory_symlink(m_ProgramFolder + "Templates",
                                            m_Database.Folder() + "Templates");
  // Each global taken over here was saved in the initializer list above, so the destructor can put
  // it back.
  g.m_Language = &m_Language;
  g.m_TempFolder = m_Temp.Path();
  g.m_DBConfig.FloatDigital = 2;
  QUOR::Dict::LoadDictToMemory();
  QUOR::User::LoadUserTable();
  LogIn(kAdmin);
}

// The globals are restored in the body, which runs before the members are destroyed, so
// g.m_CurrentUser never points at the freed m_User.
ReportDatabase::~ReportDatabase() {
  g.m_Language = m_SavedLanguage;
  g.m_CurrentUser = m_SavedUser;
  g.m_TempFolder = m_SavedTempFolder;
  g.m_DBConfig.FloatDigital = m_SavedDigits;
}

void ReportDatabase::LogIn(int userId) {
  m_User = std::make_unique<QUOR::User>(userId);
  g.m_CurrentUser = m_User.get();
}

std::vector<std::pair<int, int>> ReportDatabase::Run(TReportBase& report,
                                                     const TReportCriteria& criteria) {
  report.SetCriteria(criteria);
  return Run(report);
}

std::vector<std::pair<int, int>> ReportDatabase::Run(TReportBase& report) {
  // The mutex guards the progress vector because the callbacks can arrive on the report's own
  // thread while this thread waits.
  std::mutex mutex;
  std::vector<std::pair<int, int>> progress;
  std::promise<unsigned char> finished;
  TReportNotify notify;
  notify.progress = [&](int index, int count) {
    std::lock_guard<std::mutex> lock(mutex);
    progress.emplace_back(index, count);
  };
  notify.finished = [&](unsigned char kind) { finished.set_value(kind); };
  EXPECT_TRUE(report.Start(notify));
  std::future<unsigned char> done = finished.get_future();
  // On a timeout the run is stopped and the progress gathered so far is returned, so a hung report
  // fails the test instead of blocking it.
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the run did not finish";
    report.Stop();
    return progress;
  }
  EXPECT_EQ(done.get(), report.Kind());
  // Joins the run after its finished notice so the caller reads complete items.
  report.Wait();
  return progress;
}

}  // namespace vtest
