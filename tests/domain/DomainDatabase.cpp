/*
 * Builds a fresh test database from the goods fixture script plus any extra SQL, then points the
 * global g at it: language file, current user, two decimals and adjust-price mode 0. The
 * constructor saves each global it overrides and the destructor writes them back, so a test leaves
 * g as it found it.
 */
#include "DomainDatabase.h"

#include "TGlobal.h"
#include "TableDepotDoc.h"
#include "TableDocDetail.h"

namespace vtest {

// extraSql runs after the fixture script, so it can update or delete fixture rows.
DomainDatabase::DomainDatabase(const std::string& extraSql)
    : m_Database(ReadFile(SourcePath("tests/fixtures/domain-goods.sql")) + extraSql),
      m_Language(SourcePath("resources/QNLanguage_zhCN.ini")),
      m_SavedLanguage(g.m_Language),
      m_SavedUser(g.m_CurrentUser),
      m_SavedDigits(g.m_DBConfig.FloatDigital),
      m_SavedAdjustMode(g.m_DBConfig.AdjustPriceMode) {
  g.m_Language = &m_Language;
  g.m_DBConfig.FloatDigital = 2;
  g.m_DBConfig.AdjustPriceMode = 0;
  LogIn(kAdmin);
}

DomainDatabase::~DomainDatabase() {
  g.m_Language = m_SavedLanguage;
  g.m_CurrentUser = m_SavedUser;
  g.m_DBConfig.FloatDigital = m_SavedDigits;
  g.m_DBConfig.AdjustPriceMode = m_SavedAdjustMode;
}

void DomainDatabase::LogIn(int userId) {
  m_User = std::make_unique<QUOR::User>(userId);
  // g only borrows the pointer; m_User owns the object, and the destructor body restores g before
  // m_User is destroyed.
  g.m_CurrentUser = m_User.get();
}

int DomainDatabase::AddDocument(int ioType, const std::string& date, const std::string& code,
                                const std::string& remark) {
  QUOR::TableDepotDoc document;
  document["T_Code"] = code;
  document["T_OrignCode"] = "";
  document["idCompany"] = 0;
  document["iduser"] = kAdmin;
  document["CreateDate"] = date;
  document["IOType"] = ioType;
  document["InvType"] = 1;
  document["DocStatus"] = 0;
  document["T_Remark"] = remark;
  return document.Insert();
}

int DomainDatabase::AddLine(int documentId, int goodsId, int shelfId, double count, double price) {
  QUOR::TableDocDetail line;
  line["idDepotDoc"] = documentId;
  line["idGoods"] = goodsId;
  line["idShelf"] = shelfId;
  line["IOCount"] = count;
  line["IOPrice"] = price;
  return line.Insert();
}

void DomainDatabase::DeleteDocument(int documentId) { QUOR::TableDepotDoc(documentId).Delete(); }

}  // namespace vtest
