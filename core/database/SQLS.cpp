/*
 * Keeps numbered statement texts in a base table and an override table of 200 slots each, filled
 * by the group adders. Each number is answered with its override, or else its base, optionally
 * formatted.
 */
#include "SQLS.h"

#include <utility>

#include "Exceptions.h"
#include "TGlobal.h"

namespace QUOR {

SQLS::SQLS() { ConstractSQLS(); }

void SQLS::ConstractSQLS() {
  m_Base.fill({});
  m_Override.fill({});
  AddCoreTexts();
  AddGoodsTexts();
  AddDocumentTexts();
  AddSpareTexts();
}

void SQLS::SetBase(int n, std::string text) { m_Base.at(static_cast<size_t>(n)) = std::move(text); }

void SQLS::SetOverride(int n, std::string text) {
  m_Override.at(static_cast<size_t>(n)) = std::move(text);
}

std::string SQLS::SqlString(int n) const {
  if (n < 0 || n >= kCount) return {};
  const std::string& override = m_Override[static_cast<size_t>(n)];
  // An override of "0" counts as none, so the base text is used.
  if (!override.empty() && override != "0") return override;
  return m_Base[static_cast<size_t>(n)];
}

std::string SQLS::SqlString(int n, const TVarRecs& args) const {
  try {
    return Format(SqlString(n), args);
  } catch (const Exception& e) {
    g.ShowException(e);
    return {};
  }
}

}  // namespace QUOR
