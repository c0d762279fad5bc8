#pragma once

#include <memory>
#include <string>

#include "TLanguageIni.h"
#include "TestDatabase.h"
#include "User.h"

namespace vtest {

// A fresh database with the warehouses, shelves, categories and goods of
// tests/fixtures/domain-goods.sql, the language file loaded, two decimals configured and
// a current user: the administrator (all rights) or the clerk (no price right).
class DomainDatabase {
 public:
  static constexpr int kAdmin = 1;
  static constexpr int kClerk = 2;

  explicit DomainDatabase(const std::string& extraSql = {});
  ~DomainDatabase();
  DomainDatabase(const DomainDatabase&) = delete;
  DomainDatabase& operator=(const DomainDatabase&) = delete;

  void LogIn(int userId);
  // A document header written directly as a row; returns its id.
  int AddDocument(int ioType, const std::string& date, const std::string& code = "D",
                  const std::string& remark = {});
  // A line of a document; returns its id.
  int AddLine(int documentId, int goodsId, int shelfId, double count, double price);
  void DeleteDocument(int documentId);

 private:
  TestDatabase m_Database;
  QUOR::TLanguageIni m_Language;
  std::unique_ptr<QUOR::User> m_User;
  QUOR::TLanguageIni* m_SavedLanguage;
  QUOR::User* m_SavedUser;
  int m_SavedDigits;
  int m_SavedAdjustMode;
};

}  // namespace vtest
