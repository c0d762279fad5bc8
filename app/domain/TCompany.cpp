/*
 * Wraps one T_Company row so a company's fields can be read and written, and offers static list
 * calls: all companies or those of one kind, a lookup by name, the company tree of documents and a
 * keyword search, as well as a company's document list. Text fields go through the row's indexer
 * and are converted to strings. Save inserts when the row id is -1 and updates otherwise. Table
 * results go through FillRows, which keeps the caller's list when nothing is found. The tree is
 * read cell by cell, and the search's condition text is built here and passed as statement
 * arguments.
 */
#include "domain/TCompany.h"

#include "Convert.h"
#include "LanguageText.h"
#include "domain/DBErrorWatch.h"
#include "domain/FillRows.h"

using QUOR::Convert;
using QUOR::DataTable;

namespace {

// Statement numbers.
constexpr int kCompaniesOfType = 36;
constexpr int kCompanyTree = 37;
constexpr int kAllCompanies = 39;
constexpr int kCompanyDocuments = 46;
constexpr int kCompanySearch = 57;
constexpr int kFindByName = 108;

// Reads a cell by its column position; the search rows are read this way.
std::string TextOf(const DataTable& table, int row, int column) {
  return Convert::ToString(table.GetCell(row, column));
}

// Reads a cell by its column name; the stored rows are read this way, so their column order does
// not matter.
std::string NamedText(const DataTable& table, int row, const std::string& column) {
  return Convert::ToString(table.GetCell(row, column));
}

// A row of T_Company read by column name.
TCOMPANY_ITEM StoredItem(const DataTable& table, int row) {
  TCOMPANY_ITEM item;
  item.id = Convert::ToInt32(table.GetCell(row, std::string("id")));
  item.CustomerType = NamedText(table, row, "CustomerType");
  item.T_Name = NamedText(table, row, "T_Name");
  item.T_Code = NamedText(table, row, "T_Code");
  item.CompanyAddress = NamedText(table, row, "CompanyAddress");
  item.PostCode = NamedText(table, row, "PostCode");
  item.Linkman = NamedText(table, row, "Linkman");
  item.TelPhone = NamedText(table, row, "TelPhone");
  item.FaxNumber = NamedText(table, row, "FaxNumber");
  item.Email = NamedText(table, row, "Email");
  item.Mobile = NamedText(table, row, "Mobile");
  item.TaxNumber = NamedText(table, row, "TaxNumber");
  item.Accounts = NamedText(table, row, "Accounts");
  item.OpenAccountBank = NamedText(table, row, "OpenAccountBank");
  item.MailingAddress = NamedText(table, row, "MailingAddress");
  return item;
}

// A row of the company search, read by position; the kind as its language word.
TCOMPANY_ITEM SearchItem(const DataTable& table, int row) {
  TCOMPANY_ITEM item;
  item.T_Name = TextOf(table, row, 0);
  item.T_Code = TextOf(table, row, 1);
  // A kind cell of "0" gives the Supplier word; any other value gives the Client word.
  item.CustomerType = LanguageText(TextOf(table, row, 2) == "0" ? "Supplier" : "Client");
  item.CompanyAddress = TextOf(table, row, 3);
  item.PostCode = TextOf(table, row, 4);
  item.Linkman = TextOf(table, row, 5);
  item.TelPhone = TextOf(table, row, 6);
  item.FaxNumber = TextOf(table, row, 7);
  item.Email = TextOf(table, row, 8);
  // The id is at position 9, between the email and the mobile, so the search statement's columns
  // must keep this order.
  item.id = Convert::ToInt32(table.GetCell(row, 9));
  item.Mobile = TextOf(table, row, 10);
  item.TaxNumber = TextOf(table, row, 11);
  item.Accounts = TextOf(table, row, 12);
  item.OpenAccountBank = TextOf(table, row, 13);
  item.MailingAddress = TextOf(table, row, 14);
  return item;
}

ViCompanyTree TreeItem(const QUOR::RowCells& cells) {
  ViCompanyTree item;
  item.CompanyID = cells.Int32(0);
  item.CompanyName = cells.Text(1);
  item.DocumentID = cells.Int32(2);
  item.DocumentCode = cells.Text(3);
  item.CustomerType = cells.Text(4);
  return item;
}

std::string SearchKeywordCondition(const std::string& keyword) {
  // Example: keyword ab gives a condition matching "%ab%" in either the code or the name. A
  // keyword that quotes to empty adds no condition.
  const std::string quoted = Convert::ToQuoteKeyword(keyword);
  if (quoted.empty()) return {};
  return "and ( T_Company.T_Code LIKE '%" + quoted + "%' or T_Company.T_Name LIKE '%" + quoted +
         "%')";
}

std::string TypeCondition(int customerType) {
  // -1 means every kind: a single space is returned in place of a condition.
  if (customerType == -1) return " ";
  return " and T_Company.CustomerType = '" + std::to_string(customerType) + "'";
}

std::string PostCodeCondition(const std::string& postCode) {
  const std::string quoted = Convert::ToQuoteKeyword(postCode);
  // A post code of "-1" or one that quotes to empty adds no condition, only a single space.
  if (quoted == "-1" || quoted.empty()) return " ";
  return "and ( T_Company.PostCode LIKE '%" + quoted + "%')";
}

}  // namespace

TCompany::TCompany() = default;

TCompany::TCompany(int id) : company(id) {}

int TCompany::GetId() const { return company.id(); }

std::string TCompany::Text(const char* column) const { return Convert::ToString(company[column]); }

std::string TCompany::GetName() const { return Text("T_Name"); }
void TCompany::SetName(const std::string& value) { company["T_Name"] = value; }
std::string TCompany::GetCode() const { return Text("T_Code"); }
void TCompany::SetCode(const std::string& value) { company["T_Code"] = value; }
std::string TCompany::GetCustomerType() const { return Text("CustomerType"); }
void TCompany::SetCustomerType(const std::string& value) { company["CustomerType"] = value; }
std::string TCompany::GetCompanyAddress() const { return Text("CompanyAddress"); }
void TCompany::SetCompanyAddress(const std::string& value) { company["CompanyAddress"] = value; }
std::string TCompany::GetPostCode() const { return Text("PostCode"); }
void TCompany::SetPostCode(const std::string& value) { company["PostCode"] = value; }
std::string TCompany::GetLinkman() const { return Text("Linkman"); }
void TCompany::SetLinkman(const std::string& value) { company["Linkman"] = value; }
std::string TCompany::GetTelPhone() const { return Text("TelPhone"); }
void TCompany::SetTelPhone(const std::string& value) { company["TelPhone"] = value; }
std::string TCompany::GetFaxNumber() const { return Text("FaxNumber"); }
void TCompany::SetFaxNumber(const std::string& value) { company["FaxNumber"] = value; }
std::string TCompany::GetEmail() const { return Text("Email"); }
void TCompany::SetEmail(const std::string& value) { company["Email"] = value; }
std::string TCompany::GetMobile() const { return Text("Mobile"); }
void TCompany::SetMobile(const std::string& value) { company["Mobile"] = value; }
std::string TCompany::GetTaxNumber() const { return Text("TaxNumber"); }
void TCompany::SetTaxNumber(const std::string& value) { company["TaxNumber"] = value; }
std::string TCompany::GetAccounts() const { return Text("Accounts"); }
void TCompany::SetAccounts(const std::string& value) { company["Accounts"] = value; }
std::string TCompany::GetOpenAccountBank() const { return Text("OpenAccountBank"); }
void TCompany::SetOpenAccountBank(const std::string& value) { company["OpenAccountBank"] = value; }
std::string TCompany::GetMailingAddress() const { return Text("MailingAddress"); }
void TCompany::SetMailingAddress(const std::string& value) { company["MailingAddress"] = value; }

// A row with id -1 is inserted, and any other is updated; the call succeeds only when the result
// is above zero. ResolveCompany reads GetId after this to get the new company's id.
bool TCompany::Save() { return (company.id() == -1 ? company.Insert() : company.Update()) > 0; }

bool TCompany::Delete() { return company.Delete() > 0; }

bool TCompany::GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count,
                               const std::string& keyword) {
  // Statement 46 takes the company's id and the keyword condition; MakeDocumentList turns the
  // result into the list and count.
  return TDepotDoc::MakeDocumentList(
      company.QueryList(kCompanyDocuments, {GetId(), TDepotDoc::KeywordCondition(keyword)}), list,
      count);
}

bool TCompany::GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count) {
  return GetDocumentList(list, count, std::string());
}

bool TCompany::GetCompanyArray(std::vector<TCOMPANY_ITEM>& list, int& count, int customerType) {
  QUOR::TableCompany query;
  // -1 selects statement 39, with every company; any other type selects statement 36 with that
  // type.
  const DataTable table = customerType == -1 ? query.QueryList(kAllCompanies)
                                             : query.QueryList(kCompaniesOfType, {customerType});
  return FillRows(table, list, count, StoredItem);
}

int TCompany::FindCompany(const std::string& name, int customerType) {
  // The watch must exist before the query runs. Without it, a failed query gives an empty table
  // that looks the same as no match.
  DBErrorWatch watch;
  QUOR::TableCompany query;
  const DataTable table =
      query.QueryList(kFindByName, {Convert::ToQuoteString(name), customerType});
  if (watch.Failed()) return kFindFailed;
  // The first cell of the first row is taken as the id; an empty result means no match, so -1 is
  // returned.
  return table.ISNull() ? -1 : Convert::ToInt32(table.GetCell(0, 0));
}

bool TCompany::GetCompanyTree(std::vector<ViCompanyTree>& tree) {
  // The tree is cleared first, so an empty or failed read leaves it empty rather than as it was.
  // The count is not handed back.
  tree.clear();
  int count = 0;
  return FillRowsFromCells(kCompanyTree, tree, count, TreeItem);
}

bool TCompany::ReadCompanyTree(const std::function<void(ViCompanyTree&&)>& onRow) {
  // Rows are passed to onRow as they are read and are not gathered; rows passed before a failure
  // stay with the caller.
  return ReadRowsFromCells(kCompanyTree, TreeItem, onRow);
}

bool TCompany::Search(std::vector<TCOMPANY_ITEM>& list, int& count, int customerType,
                      const std::string& postCode, const std::string& keyword) {
  QUOR::TableCompany query;
  return FillRows(
      query.QueryList(kCompanySearch, {SearchKeywordCondition(keyword), TypeCondition(customerType),
                                       PostCodeCondition(postCode)}),
      list, count, SearchItem);
}

bool TCompany::AppendItem(std::vector<TCOMPANY_ITEM>& list, int count, const TCOMPANY_ITEM& item) {
  // The list is first cut or padded to count entries and then the item is appended. Example: a
  // list of 5 with count 3 ends with 4 entries, the old last two gone.
  list.resize(static_cast<size_t>(count));
  list.push_back(item);
  return true;
}

bool TCompany::RemoveItem(std::vector<TCOMPANY_ITEM>& list, int count, int index) {
  // The index is checked against count, and count must not exceed the list's size. Example: size
  // 5, count 4 and index 1 leave the old entries 0, 2 and 3.
  if (index < 0 || index >= count || static_cast<size_t>(count) > list.size()) return false;
  list.resize(static_cast<size_t>(count));
  list.erase(list.begin() + index);
  return true;
}
