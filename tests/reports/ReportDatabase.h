#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TLanguageIni.h"
#include "TestDatabase.h"
#include "User.h"
#include "reports/Treportbase.h"

namespace vtest {

// A fresh database with the goods and documents of tests/fixtures/reports.sql, the
// dictionary and users cached, the language file loaded, two decimals configured, prints
// going to a private temporary folder, and a current user: the administrator (all
// rights) or the clerk (no price right).
class ReportDatabase {
 public:
  static constexpr int kAdmin = 1;
  static constexpr int kClerk = 2;

  ReportDatabase();
  ~ReportDatabase();
  ReportDatabase(const ReportDatabase&) = delete;
  ReportDatabase& operator=(const ReportDatabase&) = delete;

  void LogIn(int userId);
  const std::string& TempFolder() const { return m_Temp.Path(); }

  // Runs the report to its end and returns the progress reports it sent.
  static std::vector<std::pair<int, int>> Run(TReportBase& report);
  // Hands the report the criteria, then runs it as above.
  static std::vector<std::pair<int, int>> Run(TReportBase& report, const TReportCriteria& criteria);

 private:
  // The test program's folder, whose Templates/ the prints and workbooks use.
  std::string m_ProgramFolder;
  TestDatabase m_Database;
  TempDir m_Temp;
  QUOR::TLanguageIni m_Language;
  std::unique_ptr<QUOR::User> m_User;
  QUOR::TLanguageIni* m_SavedLanguage;
  QUOR::User* m_SavedUser;
  std::string m_SavedTempFolder;
  int m_SavedDigits;
};

}  // namespace vtest
