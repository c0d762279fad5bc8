/*
 * Loads, edits and stores stock documents, and answers the document lists and searches over
 * T_DepotDoc. Loading a document reads its header through depotDoc, then its lines through
 * LoadLines, which keeps each line's stored goods and price in storedPrices so that a user without
 * the price right re-saves them unchanged. Save runs WriteVersion inside one transaction.
 * WriteVersion marks the stored version deleted through DeleteRecords, inserts a new header,
 * inserts each line through WriteLine (which makes opening-stock rows through EnsureGoodsStorage),
 * then runs the sums statement once. numberFailed, set by a failed GenerateCode and cleared by
 * SetCode, blocks Save. The list functions build statement parameters from small condition helpers
 * and map rows through ListItem, using one column layout per statement.
 */
#include "domain/TDepotDoc.h"

#include <cmath>

#include "Convert.h"
#include "DBTransaction.h"
#include "DateTime.h"
#include "Dict.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "TIDCreator.h"
#include "TableCompany.h"
#include "TableDocDetail.h"
#include "TableGoodsStorage.h"
#include "User.h"
#include "domain/DBErrorWatch.h"
#include "domain/FillRows.h"
#include "domain/TGoods.h"

using QUOR::Convert;
using QUOR::DataTable;
using QUOR::Variant;

namespace {

// Stored as GoodsSpecial when a line's special cell is empty, so a loaded line never shows an
// empty special.
constexpr char kNoSpecial[] = "无";

// Statement numbers.
constexpr int kTimeList = 18;
constexpr int kDocumentLines = 19;
constexpr int kPeriodList = 45;
constexpr int kAdvancedSearch = 53;
// Marks every line of the header id passed as deleted; DeleteRecords runs it after the header is
// marked.
constexpr int kDeleteLines = 102;
// Looks up an opening-stock row by goods and shelf; an empty result means there is none yet.
constexpr int kStorageRow = 107;
constexpr int kWriteStatus = 118;
constexpr int kReadStatus = 119;
constexpr int kPeriodIds = 140;
// Run once per save, with the new header id, after all lines are inserted.
constexpr int kDocumentSums = 164;

// A date cell: Null and Empty read as the zero date.
double DateOf(const Variant& value) {
  return value.IsEmptyOrNull() ? 0 : Convert::ToDateTime(value);
}

// Splits the stored word: 0x43 gives status 3 with checkOut true, and 0x05 gives status 5 with
// checkOut false.
void SetStatus(DOCUMENT_LIST_ITEM& item, const Variant& docStatus) {
  const int word = Convert::ToInt32(docStatus);
  item.status = word & TDepotDoc::kStatusMask;
  item.checkOut = (word & TDepotDoc::kCheckOutBit) != 0;
}

// When the mode is 1, each line written and each document deleted recalculates its goods' average
// price; any other value leaves prices alone.
bool AdjustPriceMode() { return g.m_DBConfig.AdjustPriceMode == 1; }

void RecalcAveragePrice(int goodsId) {
  TGoods goods(goodsId);
  goods.RecalcAveragePrice();
}

// " and <column> = <value>", or one blank when the filter is not used (-1).
std::string NumberCondition(const std::string& column, int value) {
  // Only -1 drops the filter. 0 is a real value, so ("IOType", 0) gives " and T_DepotDoc.IOType =
  // 0".
  return value == -1 ? " " : " and T_DepotDoc." + column + " = " + std::to_string(value);
}

// Both bounds excluded; only parsed dates reach the statement.
std::string DateCondition(const std::string& dateFrom, const std::string& dateTo) {
  // An empty dateFrom drops the whole date filter, even when dateTo is set.
  if (dateFrom.empty()) return " ";
  const auto from = QUOR::DateTime::Parse(dateFrom);
  const auto to = QUOR::DateTime::Parse(dateTo);
  // If either bound fails to parse, both are dropped, so a half range is never sent.
  if (!from || !to) return " ";
  // The dates reach the statement as canonical text rebuilt from the parsed values, not as the
  // caller's text.
  return " and T_DepotDoc.CreateDate > #" + QUOR::DateTime::ToCanonicalText(*from) +
         "# and T_DepotDoc.CreateDate < #" + QUOR::DateTime::ToCanonicalText(*to) + "#";
}

std::string SearchKeywordCondition(const std::string& keyword) {
  const std::string quoted = Convert::ToQuoteKeyword(keyword);
  // No keyword gives empty text here, while KeywordCondition gives one blank.
  if (quoted.empty()) return {};
  return "and ( T_DepotDoc.T_Code LIKE '%" + quoted + "%' or T_DepotDoc.T_OrignCode LIKE '%" +
         quoted + "%' or T_DepotDoc.T_Remark LIKE '%" + quoted + "%')";
}

// Where the columns of a document list statement stand.
struct ListColumns {
  // Column indexes into a statement's result, one for each DOCUMENT_LIST_ITEM field that ListItem
  // fills.
  int id, code, orignCode, ioType, date, invType, company, user, count, money, status;
};

// Statements 45 and 46.
constexpr ListColumns kPeriodColumns{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Statement 53; its columns 6 and 7 (company and user ids) are not read.
constexpr ListColumns kSearchColumns{0, 1, 9, 10, 8, 11, 2, 3, 4, 5, 12};

// Reads one result row through layout c. InvTypeWord is the dictionary word for the stored kind
// id, and with prices false the money column is not read.
DOCUMENT_LIST_ITEM ListItem(const DataTable& table, int row, const ListColumns& c, bool prices) {
  DOCUMENT_LIST_ITEM item;
  item.id = Convert::ToInt32(table.GetCell(row, c.id));
  item.T_Code = Convert::ToString(table.GetCell(row, c.code));
  item.T_OrignCode = Convert::ToString(table.GetCell(row, c.orignCode));
  item.IOType = Convert::ToInt32(table.GetCell(row, c.ioType));
  item.CreateDate = DateOf(table.GetCell(row, c.date));
  item.InvTypeWord = QUOR::Dict::GetWord(Convert::ToInt32(table.GetCell(row, c.invType)));
  item.CompanyName = Convert::ToString(table.GetCell(row, c.company));
  item.UserName = Convert::ToString(table.GetCell(row, c.user));
  item.TCount = Convert::ToDouble(table.GetCell(row, c.count));
  item.TMoney = prices ? Convert::ToDouble(table.GetCell(row, c.money)) : 0;
  SetStatus(item, table.GetCell(row, c.status));
  return item;
}

bool FillList(const DataTable& table, std::vector<DOCUMENT_LIST_ITEM>& list, int& count,
              const ListColumns& columns, bool prices) {
  return FillRows(table, list, count, [&](const DataTable& rows, int row) {
    return ListItem(rows, row, columns, prices);
  });
}

// Cells by position: id, text, date, IOType.
viDepotTimeList TimeItem(const QUOR::RowCells& cells) {
  viDepotTimeList item;
  item.id = cells.Int32(0);
  item.text = cells.Text(1);
  item.CreateDate = DateOf(cells.Value(2));
  item.IOType = cells.Int32(3);
  return item;
}

// Statement 19's columns, in order: detail id, name, count, unit, price, money, shelf name,
// special, goods id, shelf id, code.
DOCUMENT_ITEM LineItem(const DataTable& table, int row) {
  DOCUMENT_ITEM item;
  item.idDetail = Convert::ToInt32(table.GetCell(row, 0));
  item.GoodsName = Convert::ToString(table.GetCell(row, 1));
  item.IOCount = Convert::ToDouble(table.GetCell(row, 2));
  // The unit cell is read as a number and truncated, so 3.0 and 3.7 both look up word 3.
  item.GoodsUnit =
      QUOR::Dict::GetWord(static_cast<int>(std::trunc(Convert::ToDouble(table.GetCell(row, 3)))));
  item.IOPrice = Convert::ToDouble(table.GetCell(row, 4));
  item.TMoney = Convert::ToDouble(table.GetCell(row, 5));
  item.ShelfName = Convert::ToString(table.GetCell(row, 6));
  item.GoodsSpecial = Convert::ToString(table.GetCell(row, 7));
  if (item.GoodsSpecial.empty()) item.GoodsSpecial = kNoSpecial;
  item.idGoods = Convert::ToInt32(table.GetCell(row, 8));
  item.idShelf = Convert::ToInt32(table.GetCell(row, 9));
  item.GoodsCode = Convert::ToString(table.GetCell(row, 10));
  // Every loaded line is state 1, so the next save writes it again as a new row under the new
  // header.
  item.state = 1;
  return item;
}

}  // namespace

TDepotDoc::TDepotDoc() = default;

// The header loads first because the user, company and kind ids that the names are looked up from
// come from it.
TDepotDoc::TDepotDoc(int id) : depotDoc(id) {
  UserName = QUOR::User::GetUserNameA(GetUserId());
  QUOR::TableCompany company(GetCompanyId());
  CompanyName = Convert::ToString(company["T_Name"]);
  InvTypeWord = QUOR::Dict::GetWord(GetInvType());
  LoadLines(id);
}

void TDepotDoc::LoadLines(int id) {
  const DataTable table = depotDoc.QueryList(kDocumentLines, {id});
  const bool prices = PriceVisible();
  for (int row = 0; row < table.RowCount(); ++row) {
    DOCUMENT_ITEM item = LineItem(table, row);
    // The raw stored price is kept before hiding, together with the goods id, so that WriteLine
    // restores it only to a line that still holds that goods.
    storedPrices[item.idDetail] = {item.idGoods, table.GetCell(row, 4)};
    // Only the copy shown is zeroed; storedPrices keeps the real value.
    if (!prices) item.IOPrice = item.TMoney = 0;
    itemList.push_back(item);
  }
}

bool TDepotDoc::PriceVisible() {
  // No current user counts as no price right.
  return g.m_CurrentUser != nullptr && g.m_CurrentUser->Permit(QUOR::uaPriceView);
}

int TDepotDoc::GetId() const { return depotDoc.id(); }
std::string TDepotDoc::GetCode() const { return Convert::ToString(depotDoc["T_Code"]); }
void TDepotDoc::SetCode(const std::string& code) {
  depotDoc["T_Code"] = code;
  // Setting any number clears a failed draw and lets Save run again.
  numberFailed = false;
}
std::string TDepotDoc::GetOrignCode() const { return Convert::ToString(depotDoc["T_OrignCode"]); }
void TDepotDoc::SetOrignCode(const std::string& code) { depotDoc["T_OrignCode"] = code; }
int TDepotDoc::GetCompanyId() const { return Convert::ToInt32(depotDoc["idCompany"]); }
void TDepotDoc::SetCompanyId(int id) { depotDoc["idCompany"] = id; }
int TDepotDoc::GetUserId() const { return Convert::ToInt32(depotDoc["idUser"]); }
void TDepotDoc::SetUserId(int id) { depotDoc["idUser"] = id; }
int TDepotDoc::GetIOType() const { return Convert::ToInt32(depotDoc["IOType"]); }
void TDepotDoc::SetIOType(int type) { depotDoc["IOType"] = type; }
int TDepotDoc::GetInvType() const { return Convert::ToInt32(depotDoc["InvType"]); }
void TDepotDoc::SetInvType(int type) { depotDoc["InvType"] = type; }
double TDepotDoc::GetCreateDate() const { return DateOf(depotDoc["CreateDate"]); }
void TDepotDoc::SetCreateDate(double date) {
  depotDoc["CreateDate"] = QUOR::DateTime::ToCanonicalText(date);
}
std::string TDepotDoc::GetRemark() const { return Convert::ToString(depotDoc["T_Remark"]); }
void TDepotDoc::SetRemark(const std::string& remark) { depotDoc["T_Remark"] = remark; }

bool TDepotDoc::GetCheckOut() const {
  return (Convert::ToInt32(depotDoc["DocStatus"]) & kCheckOutBit) != 0;
}

void TDepotDoc::SetCheckOut(bool settled) {
  const int word = Convert::ToInt32(depotDoc["DocStatus"]);
  // Clearing keeps only the low six bits, so 0x43 becomes 0x03; setting turns 0x03 into 0x43.
  depotDoc["DocStatus"] = settled ? (word | kCheckOutBit) : (word & kStatusMask);
}

void TDepotDoc::SetDocStatus(int status) {
  const int word = Convert::ToInt32(depotDoc["DocStatus"]);
  // status is taken as given and combined with the old paid bit: an old word of 0x41 with status 2
  // gives 0x42.
  depotDoc["DocStatus"] = status | (word & kCheckOutBit);
}

int TDepotDoc::GetItemCount() const { return static_cast<int>(itemList.size()); }

// at throws std::out_of_range for an index outside 0 to count - 1, while UpdateItem and RemoveItem
// ignore such an index.
DOCUMENT_ITEM* TDepotDoc::GetItem(int index) { return &itemList.at(static_cast<size_t>(index)); }

const DOCUMENT_ITEM* TDepotDoc::GetItem(int index) const {
  return &itemList.at(static_cast<size_t>(index));
}

void TDepotDoc::AddItem(const DOCUMENT_ITEM& item) {
  itemList.push_back(item);
  // state is forced to 1 whatever the caller passed; UpdateItem copies state as given.
  itemList.back().state = 1;
}

void TDepotDoc::UpdateItem(int index, const DOCUMENT_ITEM& item) {
  if (index >= 0 && index < GetItemCount()) itemList[static_cast<size_t>(index)] = item;
}

void TDepotDoc::RemoveItem(int index) {
  if (index >= 0 && index < GetItemCount()) itemList.erase(itemList.begin() + index);
}

bool TDepotDoc::Save() {
  if (numberFailed) return false;
  // WriteVersion changes depotDoc while writing, so a copy taken before it is what the object
  // returns to.
  const QUOR::TableDepotDoc stored = depotDoc;
  // Catches a database error from any statement in the write, so a failure that a step did not
  // report still prevents the commit.
  DBErrorWatch watch;
  QUOR::DBTransaction transaction;
  // The transaction is checked first so that nothing is written outside it.
  if (transaction.IsActive() && WriteVersion() && !watch.Failed() && transaction.Commit())
    return true;
  // The rows written are rolled back with the transaction; the object goes back with them.
  depotDoc = stored;
  return false;
}

// The header (after marking the stored version deleted) and every line. A stored version
// that is no longer there to be marked does not stop the save; a failed statement does,
// through the caller's error watch.
bool TDepotDoc::WriteVersion() {
  if (depotDoc.id() != -1) DeleteRecords();
  const int id = depotDoc.Insert();
  // Insert gives the new header id, below 1 on failure; each line is tied to this new id.
  if (id < 1) return false;
  for (const DOCUMENT_ITEM& item : itemList)
    if (!WriteLine(id, item)) return false;
  // The document lists' line sums, once for all lines: each line written took them away.
  return depotDoc.Execute(kDocumentSums, {id}) >= 0;
}

bool TDepotDoc::WriteLine(int documentId, const DOCUMENT_ITEM& item) {
  QUOR::TableDocDetail line;
  line["idDepotDoc"] = documentId;
  line["idGoods"] = item.idGoods;
  line["idShelf"] = item.idShelf;
  line["IOCount"] = item.IOCount;
  // The price right is checked for each line at the time it is written.
  if (PriceVisible()) {
    line["IOPrice"] = item.IOPrice;
  } else {
    // A user who may not see prices keeps the prices the stored line had.
    const auto stored = storedPrices.find(item.idDetail);
    // The goods check stops a stored price from moving to a line whose goods was changed; a line
    // whose idDetail matches no loaded row is written without IOPrice.
    if (stored != storedPrices.end() && stored->second.first == item.idGoods)
      line["IOPrice"] = stored->second.second;
  }
  // The opening-stock row is made only after the line is in; if either step fails, WriteVersion
  // stops.
  if (line.Insert() < 1 || !EnsureGoodsStorage(item.idGoods, item.idShelf)) return false;
  // Recalculating after each line lets the average include the line just written.
  if (AdjustPriceMode()) RecalcAveragePrice(item.idGoods);
  return true;
}

// A failed statement counts; finding no line rows to mark does not, since a document
// may have been saved without lines.
bool TDepotDoc::DeleteRecords() {
  // Delete gives the number of rows marked; below 1 means the header was not marked, and the lines
  // are then left alone.
  if (depotDoc.Delete() < 1) return false;
  // Zero line rows marked is success; only a negative result fails.
  return depotDoc.Execute(kDeleteLines, {depotDoc.id()}) >= 0;
}

bool TDepotDoc::Delete() {
  DBErrorWatch watch;
  QUOR::DBTransaction transaction;
  // The average prices are recalculated inside the same transaction, from the lines held in
  // memory.
  if (!transaction.IsActive() || !DeleteRecords()) return false;
  if (AdjustPriceMode())
    for (const DOCUMENT_ITEM& item : itemList) RecalcAveragePrice(item.idGoods);
  return !watch.Failed() && transaction.Commit();
}

bool TDepotDoc::EnsureGoodsStorage(int goodsId, int shelfId) {
  // Outbound documents (IOType other than 0) need no opening-stock row.
  if (GetIOType() != 0) return true;
  DBErrorWatch watch;
  QUOR::TableDepotDoc query;
  const DataTable rows = query.QueryList(kStorageRow, {goodsId, shelfId});
  // The watch tells a failed lookup from an empty one; otherwise a failure would look like a
  // missing row and a second row would be inserted.
  if (watch.Failed()) return false;
  if (!rows.ISNull()) return true;
  QUOR::TableGoodsStorage storage;
  storage["idGoods"] = goodsId;
  storage["idShelf"] = shelfId;
  // A new opening-stock row starts with zero counts.
  storage["StartCount"] = 0.0;
  storage["CurrentCount"] = 0.0;
  return storage.Insert() > 0;
}

std::string TDepotDoc::GenerateCode() {
  QUOR::TIDCreator creator("DocumentID");
  std::string number;
  // A series without a rule draws a counter but makes no number: a document must not be
  // stored without one either.
  if (!creator.GetValidSN(number) || number.empty()) {
    numberFailed = true;
    return {};
  }
  // SetCode also clears numberFailed, so a good draw after a failed one unblocks Save.
  SetCode(number);
  return number;
}

void TDepotDoc::ConfirmCheckOut(int documentId, bool settled) {
  QUOR::TableDepotDoc query;
  // Reads and writes outside any transaction. No status row leaves the document as it was;
  // settling 0x05 writes 0x45.
  const DataTable table = query.QueryList(kReadStatus, {documentId});
  if (table.ISNull()) return;
  int status = Convert::ToInt32(table.GetCell(0, 0));
  status = settled ? (status | kCheckOutBit) : (status & kStatusMask);
  query.Execute(kWriteStatus, {status, documentId});
}

bool TDepotDoc::GetTimeList(std::vector<viDepotTimeList>& list, int& count) {
  // TimeItem maps each row's cells.
  return FillRowsFromCells(kTimeList, list, count, TimeItem);
}

bool TDepotDoc::ReadTimeList(const std::function<void(viDepotTimeList&&)>& onEntry) {
  return ReadRowsFromCells(kTimeList, TimeItem, onEntry);
}

void TDepotDoc::PeriodBounds(double date, bool byDay, std::string& from, std::string& to) {
  double first = 0;
  double last = 0;
  if (byDay)
    QUOR::TUtil::GetDayRange(date, first, last);
  else
    QUOR::TUtil::GetMonthRange(date, first, last);
  // The day or month bounds go to the statements as canonical text.
  from = QUOR::DateTime::ToCanonicalText(first);
  to = QUOR::DateTime::ToCanonicalText(last);
}

std::string TDepotDoc::KeywordCondition(const std::string& keyword) {
  const std::string quoted = Convert::ToQuoteKeyword(keyword);
  // One blank rather than empty text fills the keyword slot of statement 45.
  if (quoted.empty()) return " ";
  return "and ( A.T_Code LIKE '%" + quoted + "%' or A.T_OrignCode LIKE '%" + quoted +
         "%' or A.T_Remark LIKE '%" + quoted + "%')";
}

bool TDepotDoc::GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, double date,
                                const std::string& keyword, bool byDay) {
  std::string from;
  std::string to;
  PeriodBounds(date, byDay, from, to);
  QUOR::TableDepotDoc query;
  // The parameters fill statement 45 in order: from, to, keyword condition.
  return MakeDocumentList(query.QueryList(kPeriodList, {from, to, KeywordCondition(keyword)}), list,
                          count);
}

bool TDepotDoc::GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, double date,
                                const char* keyword, bool byDay) {
  return GetDocumentList(list, count, date, std::string(keyword), byDay);
}

bool TDepotDoc::GetDocumentList(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, double date,
                                bool byDay) {
  return GetDocumentList(list, count, date, std::string(), byDay);
}

bool TDepotDoc::MakeDocumentList(const DataTable& table, std::vector<DOCUMENT_LIST_ITEM>& list,
                                 int& count) {
  // Whether prices show is decided once for the whole list, from the current user.
  return FillList(table, list, count, kPeriodColumns, PriceVisible());
}

bool TDepotDoc::AdvancedSearch(std::vector<DOCUMENT_LIST_ITEM>& list, int& count, int ioType,
                               int invType, const std::string& dateFrom, const std::string& dateTo,
                               int companyId, int userId, const std::string& keyword) {
  QUOR::TableDepotDoc query;
  // The six conditions are passed in statement order; an unused filter is one blank or empty text.
  return FillList(
      query.QueryList(kAdvancedSearch,
                      {NumberCondition("IOType", ioType), NumberCondition("InvType", invType),
                       DateCondition(dateFrom, dateTo), NumberCondition("idCompany", companyId),
                       NumberCondition("idUser", userId), SearchKeywordCondition(keyword)}),
      list, count, kSearchColumns, PriceVisible());
}

bool TDepotDoc::DeletePeriod(double date, bool byDay) {
  std::string from;
  std::string to;
  PeriodBounds(date, byDay, from, to);
  QUOR::TableDepotDoc query;
  const DataTable ids = query.QueryList(kPeriodIds, {from, to});
  // No ids means nothing to delete: the result is false, and no transaction is started.
  if (ids.ISNull()) return false;
  // Each document's delete is a savepoint of one transaction, so the period reaches the
  // disk in one write, not one per document; a document that fails is left as it was. A
  // transaction that cannot start or commit deleted nothing, and says so.
  QUOR::DBTransaction transaction;
  if (!transaction.IsActive()) return false;
  for (int row = 0; row < ids.RowCount(); ++row) {
    // Each document is loaded in full, so that Delete knows its lines for the price recalculation.
    TDepotDoc document(Convert::ToInt32(ids.GetCell(row, 0)));
    document.Delete();
    // An error that ended the whole transaction took the deletes before with it; the next
    // document would be stored on its own, and the period be left half deleted.
    if (!transaction.IsOpen()) return false;
  }
  return transaction.Commit();
}
