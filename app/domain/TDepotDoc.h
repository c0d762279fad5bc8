#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DataTable.h"
#include "TableDepotDoc.h"
#include "Variant.h"
#include "domain/DepotTimeList.h"

// One line of a document.
struct DOCUMENT_ITEM {
  int idGoods = 0;
  int idShelf = 0;
  // The stored T_DocumentList row the line was loaded from; no meaning in a line added in
  // memory.
  int idDetail = 0;
  // 1: written as a new row by the next save; every line the system holds is in state 1.
  unsigned char state = 1;
  double IOCount = 0;
  // 0 in lines loaded by a user without the price right.
  double IOPrice = 0;
  double TMoney = 0;
  // Stock on hand when the line was added; informational only.
  double StockCount = 0;
  std::string GoodsCode;
  std::string GoodsName;
  std::string GoodsSpecial;
  // The unit word.
  std::string GoodsUnit;
  std::string ShelfName;
};

// One row of a document list.
struct DOCUMENT_LIST_ITEM {
  int id = 0;
  // 0 inbound, 1 outbound.
  int IOType = 0;
  // The status bits of DocStatus (mask 0x3F).
  int status = 0;
  // The paid bit 0x40 of DocStatus.
  bool checkOut = false;
  double TCount = 0;
  // 0 for a user without the price right.
  double TMoney = 0;
  std::string T_OrignCode;
  std::string T_Code;
  std::string CompanyName;
  std::string UserName;
  std::string InvTypeWord;
  double CreateDate = 0;
};

// An inbound (IOType 0) or outbound (IOType 1) stock document: its T_DepotDoc header,
// its lines and the names shown with it; and the document lists and searches.
//
// Stock is never stored: it follows from the opening-stock rows and the lines of live
// documents. A save therefore marks the stored version deleted and writes the header and
// every line again (same number, new id), all in one transaction.
//
// List operations return true when they found rows and leave the caller's list and count
// untouched otherwise. Money is 0 for a user without the price right.
class TDepotDoc {
 public:
  // The status bit of a settled (paid) document, beside the status bits 0x3F.
  static constexpr int kCheckOutBit = 0x40;
  static constexpr int kStatusMask = 0x3F;

  // A new document (id -1).
  TDepotDoc();
  // Loads the document with that id and its live lines, in the order they were entered.
  explicit TDepotDoc(int id);

  int GetId() const;
  std::string GetCode() const;
  void SetCode(const std::string& code);
  std::string GetOrignCode() const;
  void SetOrignCode(const std::string& code);
  int GetCompanyId() const;
  void SetCompanyId(int id);
  int GetUserId() const;
  void SetUserId(int id);
  int GetIOType() const;
  void SetIOType(int type);
  // Dictionary id of the document kind.
  int GetInvType() const;
  void SetInvType(int type);
  double GetCreateDate() const;
  void SetCreateDate(double date);
  std::string GetRemark() const;
  void SetRemark(const std::string& remark);
  bool GetCheckOut() const;
  // Sets or clears the paid bit; the status bits stay.
  void SetCheckOut(bool settled);
  // The new status word, keeping the paid bit.
  void SetDocStatus(int status);

  int GetItemCount() const;
  // index in 0 to count - 1. The pointer is valid only until the next AddItem or
  // RemoveItem, which may move the lines: hold the index, not the pointer.
  DOCUMENT_ITEM* GetItem(int index);
  const DOCUMENT_ITEM* GetItem(int index) const;
  void AddItem(const DOCUMENT_ITEM& item);
  // Negative indexes and those at or beyond the count change nothing.
  void UpdateItem(int index, const DOCUMENT_ITEM& item);
  void RemoveItem(int index);

  // Writes the document as a new version: the stored one (if any) is marked deleted, the
  // header and every line are inserted, opening-stock rows are made for inbound lines.
  // All of it or nothing: on false the stored rows and this object's id are as before.
  // False also when the last GenerateCode could not draw a number.
  bool Save();
  // Marks the stored header and its lines deleted; true when the header was marked and
  // no statement failed (a document without lines has none to mark).
  bool DeleteRecords();
  // Marks the document and its lines deleted, in one transaction; true when it was done,
  // also for a document without lines.
  bool Delete();
  // An inbound document makes sure that the goods has an opening-stock row on the shelf.
  // False when the database failed.
  bool EnsureGoodsStorage(int goodsId, int shelfId);
  // Draws the next document number and stores it. When none could be drawn, the number
  // is left as it was, the empty text is returned and Save refuses until a number is set.
  std::string GenerateCode();
  // Sets or clears the paid bit of a stored document.
  static void ConfirmCheckOut(int documentId, bool settled);

  // All live documents, newest first.
  static bool GetTimeList(std::vector<viDepotTimeList>& list, int& count);
  // The same entries handed over one at a time, in order. False when none was read; after a
  // failure part way, the entries handed over are to be dropped.
  static bool ReadTimeList(const std::function<void(viDepotTimeList&&)>& onEntry);
  // The live documents of the day (byDay) or month of date, newest first; a keyword
  // limits them to those whose number, source number or remark contains it.
  static bool GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, double date,
                              const std::string& keyword, bool byDay);
  // A literal keyword would otherwise pick the overload below, through its bool.
  static bool GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, double date,
                              const char* keyword, bool byDay);
  static bool GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, double date,
                              bool byDay);
  // -1 leaves a number filter out; an empty dateFrom leaves the date filter out. The dates
  // ("yyyy-mm-dd" with an optional time) bound the document date, both excluded; dates
  // that do not parse leave the date filter out. Only documents with lines, a company and
  // a user are found.
  static bool AdvancedSearch(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, int ioType,
                             int invType, const std::string& dateFrom, const std::string& dateTo,
                             int companyId, int userId, const std::string& keyword);
  // Deletes every live document of the day or month; true when there was one and the
  // deletes were stored.
  static bool DeletePeriod(double date, bool byDay);
  // The rows of a period or company document list.
  static bool MakeDocumentList(const QUOR::DataTable& table, std::vector<DOCUMENT_LIST_ITEM>& list,
                               int& count);
  // The condition on number, source number and remark; one blank for no keyword.
  static std::string KeywordCondition(const std::string& keyword);

  // Printing and export. The templates lie in the program folder's Templates/; the
  // caller checks the user's rights and saves the document first. goodsId marks the lines
  // of that goods in red (-1: none).
  //
  // The page of the document from the default template of its direction
  // ("DocumentTemplate_In.htm" or "DocumentTemplate_Out.htm").
  bool PrintToHtml(std::string& path, int goodsId);
  // The page from the named template, written into the temporary folder; path is set
  // only when the page was written, or refused as too large (RefusePage: the preview says
  // so). Another failure shows what failed; false when no page was written.
  bool PrintToHtmlTemplate(std::string& path, const std::string& templateName, int goodsId);
  // The document as a table fragment of "DocumentTableTemplate.htm", for pages of several
  // documents; empty when the template cannot be read. False, with an empty table, when the
  // table would pass the largest page.
  bool GetHtmlTable(std::string& html, int goodsId);
  // The workbook of the document from the default template of its direction
  // ("DocumentTemplate_In.xlsx" or "DocumentTemplate_Out.xlsx").
  bool ExportToExcel();
  // Fills a copy of the named workbook template in the program folder's Exports/, named
  // after the document number, and opens it with the desktop's spreadsheet program. An
  // unreadable template shows message 12 and opens nothing. Always true.
  bool ExportToExcelTemplate(const std::string& templateName);

  // Names shown with the document: filled by loading, set by the document window before
  // a save, read by printing.
  std::string CompanyName;
  std::string UserName;
  std::string InvTypeWord;

 private:
  void LoadLines(int id);
  bool WriteVersion();
  bool WriteLine(int documentId, const DOCUMENT_ITEM& item);
  static bool PriceVisible();
  static void PeriodBounds(double date, bool byDay, std::string& from, std::string& to);

  QUOR::TableDepotDoc depotDoc;
  std::vector<DOCUMENT_ITEM> itemList;
  // The stored goods and price of each loaded line, by its row id: a user who may not see
  // prices re-saves the document with the prices it had.
  std::map<int, std::pair<int, QUOR::Variant>> storedPrices;
  bool numberFailed = false;
};
