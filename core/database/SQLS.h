#pragma once

#include <array>
#include <string>

#include "Format.h"

namespace QUOR {

// The numbered SQL statement texts of the system. Each number has a base text and may
// have an override in the Jet dialect; the override wins whenever it is present. The texts
// are grouped by who runs them, one source unit per group.
class SQLS {
 public:
  static constexpr int kCount = 200;

  SQLS();

  // The text of statement n as it stands; the empty text for a number without text.
  std::string SqlString(int n) const;
  // The text of statement n formatted with the arguments. A format error goes to the error
  // sink and gives the empty text.
  std::string SqlString(int n, const TVarRecs& args) const;

  // Fills the table with every group's texts.
  void ConstractSQLS();

 private:
  void SetBase(int n, std::string text);
  void SetOverride(int n, std::string text);
  // Statements that the core itself runs (entities, users, dictionary, numbering,
  // configuration).
  void AddCoreTexts();
  // Category tree, goods lists and searches, stock figures.
  void AddGoodsTexts();
  // Documents, companies, shelves and warehouses, reports.
  void AddDocumentTexts();
  // Statements that no part of the programs runs.
  void AddSpareTexts();

  std::array<std::string, kCount> m_Base;
  std::array<std::string, kCount> m_Override;
};

}  // namespace QUOR
