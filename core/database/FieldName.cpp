/*
 * Describes the columns of the thirteen catalogued tables: their names in stored order and the
 * kind of value each holds. The constructor copies the table names and their column lists into two
 * parallel vectors. Each lookup first resolves the table name, ignoring case, to its index, then
 * uses that index in both the column list and the kind string. The entity record reader relies on
 * this: it takes its column count from GetFieldCount and checks each field's tag against
 * GetFieldKind.
 */
#include "FieldName.h"

#include <strings.h>

namespace QUOR {
namespace {

using Columns = std::vector<std::string>;

// Catalogue order; columns added by later structure versions stand at the end.
const Columns& CatalogueColumns(int table) {
  // The outer list must keep the order and count of m_TableName, since the constructor pairs the
  // two by index.
  static const std::vector<Columns> columns = {
      {"id", "T_Name", "StorageAdress", "Principal", "T_Remark", "InsertTime", "UpdateTime",
       "Deleted"},
      {"id", "T_Name", "idstorage", "Capacity", "T_Remark", "InsertTime", "UpdateTime", "Deleted"},
      {"id", "T_Name", "T_Code", "idCategory", "T_AstRember", "DefaultShelfID", "GoodsSpecial",
       "GoodsPrice", "GoodsUnit", "GoodsBrand", "WarnType", "WarnCount", "CommodityDescribe",
       "InsertTime", "UpdateTime", "Deleted", "GoodsAVGPrice"},
      {"id", "idGoods", "idShelf", "StartCount", "CurrentCount", "InsertTime", "UpdateTime",
       "Deleted"},
      {"id", "T_Code", "T_OrignCode", "idCompany", "iduser", "CreateDate", "IOType", "InvType",
       "DocStatus", "T_Remark", "InsertTime", "UpdateTime", "Deleted"},
      {"id", "idDepotDoc", "idGoods", "idShelf", "IOCount", "IOPrice", "InsertTime", "UpdateTime",
       "Deleted"},
      {"id", "T_Name", "T_Code", "T_Password", "UserAccess", "UserRole", "UserDiscription",
       "InsertTime", "UpdateTime", "Deleted"},
      {"id", "Category", "T_Value", "T_Word", "T_Note", "T_Order", "InsertTime", "UpdateTime",
       "Deleted"},
      {"id", "T_Name", "idparent", "T_Level", "InsertTime", "UpdateTime", "Deleted"},
      {"id", "T_Name", "T_Code", "CustomerType", "CompanyAddress", "PostCode", "Linkman",
       "TelPhone", "FaxNumber", "Email", "InsertTime", "UpdateTime", "Deleted", "Mobile",
       "TaxNumber", "Accounts", "OpenAccountBank", "MailingAddress"},
      {"id", "T_KeyName", "T_KeyValue", "InsertTime", "UpdateTime"},
      {"id", "T_Name", "T_Remark", "T_AskRember", "InsertTime", "UpdateTime", "Deleted"},
      {"id", "idComobo", "idGoods", "GoodsDefaultNum", "InsertTime", "UpdateTime", "Deleted"},
  };
  // at() throws for an index outside the list; the constructor only passes 0 to m_TableCount - 1.
  return columns.at(static_cast<size_t>(table));
}

// The kind of each column, in catalogue order: I integer, F floating point, T text, D date
// and time.
const std::string& CatalogueKinds(int table) {
  // Each string needs one letter per column of the same table, in the same order, since
  // GetFieldKind checks the index only against the column list.
  static const std::vector<std::string> kinds = {
      "ITTTTDDI",            // T_Storage
      "ITIFTDDI",            // T_GoodsShelf
      "ITTITITFITIFTDDIF",   // T_GoodsInfo
      "IIIFFDDI",            // T_GoodsStorage
      "ITTIIDIIITDDI",       // T_DepotDoc
      "IIIIFFDDI",           // T_DocumentList
      "ITTTIITDDI",          // T_User
      "IIITTIDDI",           // T_Dict
      "ITIIDDI",             // T_Category
      "ITTTTTTTTTDDITTTTT",  // T_Company
      "ITTDD",               // T_SysConfig
      "ITTTDDI",             // T_ComoboGoods
      "IIIFDDI",             // T_ComoboGoodsList
  };
  return kinds.at(static_cast<size_t>(table));
}

// Returns the first match, so "t_user" finds "T_User" at 6.
int FindNoCase(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (strcasecmp(names[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

const char* const FieldName::m_TableName[m_TableCount] = {
    "T_Storage",      "T_GoodsShelf",  "T_GoodsInfo",      "T_GoodsStorage", "T_DepotDoc",
    "T_DocumentList", "T_User",        "T_Dict",           "T_Category",     "T_Company",
    "T_SysConfig",    "T_ComoboGoods", "T_ComoboGoodsList"};

// Because m_Tables keeps catalogue order, the index TableIndex returns also selects the right
// CatalogueKinds entry.
FieldName::FieldName() {
  for (int t = 0; t < m_TableCount; ++t) {
    m_Tables.emplace_back(m_TableName[t]);
    m_Fields.push_back(CatalogueColumns(t));
  }
}

int FieldName::TableIndex(const std::string& table) const { return FindNoCase(m_Tables, table); }

std::string FieldName::GetFieldName(const std::string& table, int i) const {
  const int t = TableIndex(table);
  // A table outside the catalogue makes GetFieldCount return -1, so any index fails the range test
  // as well.
  if (t < 0 || i < 0 || i >= GetFieldCount(table)) return {};
  return m_Fields[static_cast<size_t>(t)][static_cast<size_t>(i)];
}

std::string FieldName::GetFieldList(const std::string& table) const {
  const int t = TableIndex(table);
  if (t < 0) return {};
  const Columns& columns = m_Fields[static_cast<size_t>(t)];
  std::string list;
  // Starting at 1 leaves out id. For T_SysConfig this gives
  // "T_KeyName,T_KeyValue,InsertTime,UpdateTime".
  for (size_t i = 1; i < columns.size(); ++i) list += (i > 1 ? "," : "") + columns[i];
  return list;
}

int FieldName::GetFieldIndex(const std::string& table, const std::string& column) const {
  const int t = TableIndex(table);
  // The column is matched ignoring case, so ("T_Dict", "t_value") gives 2.
  return t < 0 ? -1 : FindNoCase(m_Fields[static_cast<size_t>(t)], column);
}

int FieldName::GetFieldCount(const std::string& table) const {
  const int t = TableIndex(table);
  return t < 0 ? -1 : static_cast<int>(m_Fields[static_cast<size_t>(t)].size());
}

FieldKind FieldName::GetFieldKind(const std::string& table, int i) const {
  const int t = TableIndex(table);
  if (t < 0 || i < 0 || i >= GetFieldCount(table)) return FieldKind::Unknown;
  // A letter other than I, F, T or D gives Unknown. Unknown fits no tag except Null when an entity
  // record is read.
  switch (CatalogueKinds(t)[static_cast<size_t>(i)]) {
    case 'I':
      return FieldKind::Integer;
    case 'F':
      return FieldKind::Float;
    case 'T':
      return FieldKind::Text;
    case 'D':
      return FieldKind::Date;
    default:
      return FieldKind::Unknown;
  }
}

}  // namespace QUOR
