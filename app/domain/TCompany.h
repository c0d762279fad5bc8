#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TableCompany.h"
#include "domain/TDepotDoc.h"

// One company of a company list.
struct TCOMPANY_ITEM {
  int id = 0;
  // GetCompanyArray: the stored kind ("0" supplier, "1" client); Search: its language word.
  std::string CustomerType;
  std::string T_Name;
  std::string T_Code;
  std::string CompanyAddress;
  std::string PostCode;
  std::string Linkman;
  std::string TelPhone;
  std::string FaxNumber;
  std::string Email;
  std::string Mobile;
  std::string TaxNumber;
  std::string Accounts;
  std::string OpenAccountBank;
  std::string MailingAddress;
  int reserved = 0;
};

// One entry of the company tree: a company with one of its live documents, or with
// DocumentID 0 when it has none.
struct ViCompanyTree {
  int CompanyID = 0;
  int DocumentID = 0;
  // Set only by the main window's company tree: 1 for a company node.
  unsigned char CompanyNode = 0;
  std::string CompanyName;
  std::string DocumentCode;
  // The stored kind text.
  std::string CustomerType;
};

// A supplier or client: its T_Company row, edited in memory and written by Save; and the
// company lists, lookup and search. List operations return true when they found rows and
// leave the caller's list untouched otherwise.
class TCompany {
 public:
  // What FindCompany gives when the database failed: not "none", which would make the
  // caller create the company a second time.
  static constexpr int kFindFailed = -2;

  // A new company (id -1).
  TCompany();
  // Loads the company with that id.
  explicit TCompany(int id);

  int GetId() const;
  std::string GetName() const;
  void SetName(const std::string& value);
  std::string GetCode() const;
  void SetCode(const std::string& value);
  // "0" supplier, "1" client.
  std::string GetCustomerType() const;
  void SetCustomerType(const std::string& value);
  std::string GetCompanyAddress() const;
  void SetCompanyAddress(const std::string& value);
  std::string GetPostCode() const;
  void SetPostCode(const std::string& value);
  std::string GetLinkman() const;
  void SetLinkman(const std::string& value);
  std::string GetTelPhone() const;
  void SetTelPhone(const std::string& value);
  std::string GetFaxNumber() const;
  void SetFaxNumber(const std::string& value);
  std::string GetEmail() const;
  void SetEmail(const std::string& value);
  std::string GetMobile() const;
  void SetMobile(const std::string& value);
  std::string GetTaxNumber() const;
  void SetTaxNumber(const std::string& value);
  std::string GetAccounts() const;
  void SetAccounts(const std::string& value);
  std::string GetOpenAccountBank() const;
  void SetOpenAccountBank(const std::string& value);
  std::string GetMailingAddress() const;
  void SetMailingAddress(const std::string& value);

  // Inserts a new company (keeping its new id) or updates a stored one.
  bool Save();
  // Marks the company deleted; its documents stay.
  bool Delete();
  // The company's live documents, newest first; a keyword limits them to those whose
  // number, source number or remark contains it.
  bool GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count,
                       const std::string& keyword);
  bool GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count);

  // customerType -1: every live company; otherwise those of that kind.
  static bool GetCompanyArray(std::vector<TCOMPANY_ITEM>& list, int& count, int customerType);
  // The id of the live company with exactly this name and kind; -1 when there is none,
  // kFindFailed when the database failed.
  static int FindCompany(const std::string& name, int customerType);
  // Every live company once per live document, or once with DocumentID 0; by name, kind,
  // then newest document first. The list is emptied first.
  static bool GetCompanyTree(std::vector<ViCompanyTree>& tree);
  // The same rows handed over one at a time, in order, so that a caller builds its own
  // records from them without a list in between. False when none was read; after a failure
  // part way, the rows handed over are to be dropped.
  static bool ReadCompanyTree(const std::function<void(ViCompanyTree&&)>& onRow);
  // customerType -1: any kind; postCode "-1" or empty: any post code; keyword: contained
  // in code or name.
  static bool Search(std::vector<TCOMPANY_ITEM>& list, int& count, int customerType,
                     const std::string& postCode, const std::string& keyword);
  // The first count elements, then a copy of item.
  static bool AppendItem(std::vector<TCOMPANY_ITEM>& list, int count, const TCOMPANY_ITEM& item);
  // The first count elements without the one at index; false, with the list unchanged,
  // when index is not one of them.
  static bool RemoveItem(std::vector<TCOMPANY_ITEM>& list, int count, int index);

 private:
  std::string Text(const char* column) const;

  QUOR::TableCompany company;
};
