/*
 * Implements TGoods: a goods row (goodsInfo) with its opening-stock rows per shelf (storageList),
 * loaded by both constructors and edited in memory with a state per row that Save turns into
 * inserts, updates and deletes inside one transaction. Stock figures combine the in-memory opening
 * stock with document line counts read through query ids, and RecalcAveragePrice replays the lines
 * as a moving average. The static lists and searches run query ids and turn the rows into
 * viGoodsInfo through MakeGoodsInfoList. AdvancedSearch builds its statement pieces only from
 * integers, parsed numbers and quoted keywords. Price reads, price writes and list money depend on
 * the current user's price-view right.
 */
#include "domain/TGoods.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "Convert.h"
#include "DBTransaction.h"
#include "Dict.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "TIDCreator.h"
#include "TableDocDetail.h"
#include "TableGoodsStorage.h"
#include "TextUtil.h"
#include "User.h"
#include "LanguageText.h"
#include "domain/TStorage.h"

using QUOR::Convert;
using QUOR::DataTable;

namespace {

// Ids of stored statements. Each must return the columns that the code reads, e.g. kSqlStorageRows
// gives shelf id, storage row id, shelf name, start count and current count in columns 0 to 4.
constexpr int kSqlStorageRows = 20;
constexpr int kSqlDeleteStorageRows = 48;
constexpr int kSqlNameTaken = 121;
constexpr int kSqlCountsByDirection = 47;
constexpr int kSqlShelfStock = 141;
constexpr int kSqlMovements = 64;
constexpr int kSqlCategoryGoods = 15;
constexpr int kSqlAllGoods = 16;
constexpr int kSqlQuickSearch = 25;
constexpr int kSqlKeywordSearch = 50;
constexpr int kSqlAdvancedSearch = 52;
constexpr int kSqlStorageShelves = 34;
constexpr int kSqlHistory = 17;
constexpr int kSqlHistorySearch = 51;
// The first shelf comes with the database; every new goods starts on it.
constexpr int kFirstShelf = 1;

}  // namespace

// Both constructors run LoadStorage, which appends a default row when none was loaded, so
// storageList is never empty after construction.
TGoods::TGoods() : goodsInfo() { LoadStorage(); }

TGoods::TGoods(int id) : goodsInfo(id) { LoadStorage(); }

int TGoods::GetId() const { return Convert::ToInt32(goodsInfo["id"]); }

std::string TGoods::GetCode() const { return Convert::ToString(goodsInfo["T_Code"]); }

void TGoods::SetCode(const std::string& code) { goodsInfo["T_Code"] = code; }

std::string TGoods::GetName() const { return Convert::ToString(goodsInfo["T_Name"]); }

void TGoods::SetName(const std::string& name) { goodsInfo["T_Name"] = name; }

std::string TGoods::GetGoodsSpecial() const { return Convert::ToString(goodsInfo["GoodsSpecial"]); }

void TGoods::SetGoodsSpecial(const std::string& special) { goodsInfo["GoodsSpecial"] = special; }

std::string TGoods::GetAstRember() const { return Convert::ToString(goodsInfo["T_AstRember"]); }

void TGoods::SetAstRember(const std::string& mnemonic) { goodsInfo["T_AstRember"] = mnemonic; }

std::string TGoods::GetCommodityDescribe() const {
  return Convert::ToString(goodsInfo["CommodityDescribe"]);
}

void TGoods::SetCommodityDescribe(const std::string& remark) {
  goodsInfo["CommodityDescribe"] = remark;
}

double TGoods::GetGoodsPrice() const {
  // The getters and setters are gated alike, so for a user without the right CopyToCategory copies
  // no price and the copy keeps its default.
  return PriceVisible() ? Convert::ToDouble(goodsInfo["GoodsPrice"]) : 0;
}

void TGoods::SetGoodsPrice(double price) {
  if (PriceVisible()) goodsInfo["GoodsPrice"] = price;
}

double TGoods::GetGoodsAVGPrice() const {
  return PriceVisible() ? Convert::ToDouble(goodsInfo["GoodsAVGPrice"]) : 0;
}

void TGoods::SetGoodsAVGPrice(double price) {
  if (PriceVisible()) goodsInfo["GoodsAVGPrice"] = price;
}

double TGoods::GetWarnCount() const { return Convert::ToDouble(goodsInfo["WarnCount"]); }

void TGoods::SetWarnCount(double count) { goodsInfo["WarnCount"] = count; }

int TGoods::GetWarnType() const { return Convert::ToInt32(goodsInfo["WarnType"]); }

void TGoods::SetWarnType(int type) { goodsInfo["WarnType"] = type; }

int TGoods::GetCategoryId() const { return Convert::ToInt32(goodsInfo["idcategory"]); }

void TGoods::SetCategoryId(int id) { goodsInfo["idcategory"] = id; }

int TGoods::GetGoodsUnit() const { return Convert::ToInt32(goodsInfo["GoodsUnit"]); }

void TGoods::SetGoodsUnit(int unit) { goodsInfo["GoodsUnit"] = unit; }

void TGoods::SetGoodsBrand(const std::string& brand) { goodsInfo["GoodsBrand"] = brand; }

void TGoods::SetDefaultShelfId(SHELFTREEITEM shelf) { goodsInfo["DefaultShelfID"] = shelf.ShelfID; }

bool TGoods::PriceVisible() {
  // A null current user counts as having no right, so prices then read 0.
  return g.m_CurrentUser != nullptr && g.m_CurrentUser->Permit(QUOR::uaPriceView);
}

void TGoods::LoadStorage() {
  const int goodsId = GetId();
  // Only a stored goods is queried; a stored goods whose query returns no rows also gets the
  // default row, which the next save inserts.
  if (goodsId != -1) {
    const DataTable table = goodsInfo.QueryList(kSqlStorageRows, {goodsId});
    for (int r = 0; r < table.RowCount(); ++r) {
      stGoodsStorage record;
      record.idShelf = Convert::ToInt32(table.GetCell(r, 0));
      record.idGoodsStorage = Convert::ToInt32(table.GetCell(r, 1));
      record.ShelfName = Convert::ToString(table.GetCell(r, 2));
      record.StartCount = Convert::ToDouble(table.GetCell(r, 3));
      record.CurrentCount = Convert::ToDouble(table.GetCell(r, 4));
      // The goods id is not among the query's columns; it comes from the goods itself.
      record.idGoods = goodsId;
      storageList.push_back(record);
    }
  }
  if (storageList.empty()) AppendDefaultStorage(goodsId);
  // Fixed from the row count at load time; rows added or marked later through StorageList do not
  // change it, and SetStartCount depends on it.
  multiShelf = storageList.size() > 1;
}

// A goods without opening-stock rows is put on the first shelf with 0, written by the
// next save.
void TGoods::AppendDefaultStorage(int goodsId) {
  TGoodsShelf shelf(kFirstShelf);
  stGoodsStorage record;
  record.idShelf = kFirstShelf;
  record.idGoods = goodsId;
  record.ShelfName = shelf.GetName();
  // stNew makes WriteStorageRows insert the row; for a new goods idGoods stays -1 until
  // WriteGoodsRow passes on the inserted id.
  record.state = stGoodsStorage::stNew;
  storageList.push_back(record);
  SHELFTREEITEM item;
  item.ShelfID = kFirstShelf;
  // The default shelf is set to shelf 1 as well, so a stored goods without rows has DefaultShelfID
  // changed in memory and written by its next Update.
  SetDefaultShelfId(item);
}

void TGoods::SetStorageGoodsId(int id) {
  // Both -1 and 0 count as no id yet; rows that already belong to a goods keep their id.
  for (stGoodsStorage& record : storageList)
    if (record.idGoods == -1 || record.idGoods == 0) record.idGoods = id;
}

bool TGoods::Save() {
  // On failure everything is rolled back, so the object must again describe what is
  // stored: a goods whose insert was undone is still a new goods.
  const QUOR::Variant idBefore = goodsInfo["id"];
  const std::vector<stGoodsStorage> storageBefore = storageList;
  QUOR::DBTransaction transaction;
  // The order matters: the goods row is written first so that new storage rows get its id before
  // they are inserted. Any false stops the chain.
  if (transaction.IsActive() && WriteGoodsRow() && WriteStorageRows() && transaction.Commit())
    return true;
  transaction.Rollback();
  // Rollback undoes the database. Restoring the id and the rows undoes the memory side, e.g. the
  // id from Insert and the goods id written into new rows.
  goodsInfo["id"] = idBefore;
  storageList = storageBefore;
  return false;
}

bool TGoods::WriteGoodsRow() {
  // A stored goods is updated, and an update that touches no row counts as a failure.
  if (GetId() != -1) return goodsInfo.Update() >= 1;
  const int id = goodsInfo.Insert();
  // Insert returns the new id; any value below 1 counts as a failure.
  if (id < 1) return false;
  SetStorageGoodsId(id);
  return true;
}

bool TGoods::WriteStorageRows() {
  for (const stGoodsStorage& record : storageList) {
    // Starts at 1 so that loaded rows, which are not written, pass the check below.
    int written = 1;
    switch (record.state) {
      case stGoodsStorage::stNew: {
        QUOR::TableGoodsStorage row;
        row["idGoods"] = record.idGoods;
        row["idShelf"] = record.idShelf;
        row["StartCount"] = record.StartCount;
        row["CurrentCount"] = record.CurrentCount;
        written = row.Insert();
        break;
      }
      case stGoodsStorage::stChanged: {
        // Changed and deleted rows open the stored row by idGoodsStorage, which must therefore be
        // valid in these states.
        QUOR::TableGoodsStorage row(record.idGoodsStorage);
        row["idShelf"] = record.idShelf;
        row["StartCount"] = record.StartCount;
        row["CurrentCount"] = record.CurrentCount;
        written = row.Update();
        break;
      }
      case stGoodsStorage::stDeleted: {
        QUOR::TableGoodsStorage row(record.idGoodsStorage);
        written = row.DeleteData();
        break;
      }
      default:
        break;
    }
    // The first write that affects no row stops the loop, and Save then rolls back everything
    // written before it.
    if (written < 1) return false;
  }
  return true;
}

bool TGoods::Delete() {
  QUOR::DBTransaction transaction;
  if (!transaction.IsActive() || goodsInfo.Delete() < 1) return false;
  const int removed = goodsInfo.Execute(kSqlDeleteStorageRows, {GetId()});
  if (removed < 0 || !transaction.Commit()) return false;
  // Zero removed rows still commits the goods' deletion but returns false.
  return removed >= 1;
}

bool TGoods::CopyToCategory(int categoryId) {
  // A fresh TGoods has id -1 and its own shelf-1 row with 0, so no opening stock is copied.
  TGoods copy;
  copy.SetCode(GetCode());
  // The name is the text X00046 followed by this name, but the code is copied unchanged, so the
  // two goods share a code.
  copy.SetName(LanguageText("X00046") + GetName());
  copy.SetGoodsSpecial(GetGoodsSpecial());
  copy.SetAstRember(GetAstRember());
  copy.SetGoodsPrice(GetGoodsPrice());
  copy.SetGoodsAVGPrice(GetGoodsAVGPrice());
  copy.SetWarnType(GetWarnType());
  copy.SetWarnCount(GetWarnCount());
  // -1 keeps this goods' category.
  copy.SetCategoryId(categoryId == -1 ? GetCategoryId() : categoryId);
  copy.SetGoodsUnit(GetGoodsUnit());
  copy.SetCommodityDescribe(GetCommodityDescribe());
  return copy.Save();
}

bool TGoods::NameExists(const std::string& name, int id) {
  QUOR::TableGoodsInfo query;
  // The name is quoted before it reaches the statement, and id is passed so that a goods is not
  // matched against itself.
  return query.QueryList(kSqlNameTaken, {Convert::ToQuoteString(name), id}).RowCount() > 0;
}

std::string TGoods::NewGoodsCode() { return QUOR::TIDCreator("GoodsID").GetValidSN(); }

double TGoods::GetStartCount() const {
  double sum = 0;
  // Rows marked for deletion are left out, so the sum includes unsaved edits.
  for (const stGoodsStorage& record : storageList)
    if (record.state != stGoodsStorage::stDeleted) sum += record.StartCount;
  return sum;
}

void TGoods::SetStartCount(double count) {
  // With several shelves there is no single row to set, so the call is ignored.
  if (multiShelf) return;
  for (stGoodsStorage& record : storageList) {
    if (record.state == stGoodsStorage::stDeleted) continue;
    // Only the first row not marked deleted changes, and CurrentCount moves by the same amount;
    // e.g. start 5, current 8 and a new start of 7 give current 10.
    record.CurrentCount += count - record.StartCount;
    record.StartCount = count;
    // A stNew row stays new so that it is still inserted rather than updated.
    if (record.state != stGoodsStorage::stNew) record.state = stGoodsStorage::stChanged;
    return;
  }
}

double TGoods::GetCurrentStock() {
  // Starts from the in-memory opening stock. Each result row has a direction in column 1 and a
  // count in column 2: 0 adds, 1 subtracts, and other directions are ignored. E.g. opening 10,
  // inbound 5 and outbound 3 give 12.
  double stock = GetStartCount();
  const DataTable table = goodsInfo.QueryList(kSqlCountsByDirection, {GetId()});
  for (int r = 0; r < table.RowCount(); ++r) {
    const int direction = Convert::ToInt32(table.GetCell(r, 1));
    const double count = Convert::ToDouble(table.GetCell(r, 2));
    if (direction == 0) stock += count;
    if (direction == 1) stock -= count;
  }
  return stock;
}

double TGoods::GetShelfStock(int shelfId) {
  return Convert::ToDouble(goodsInfo.ExecuteScalar(kSqlShelfStock, {GetId(), shelfId}));
}

SHELFTREEITEM TGoods::GetDefaultShelf() {
  SHELFTREEITEM item;
  const int shelfId = Convert::ToInt32(goodsInfo["DefaultShelfID"]);
  // Ids below 1 give shelf and storage ids of -1 and the name "Unknown" for both.
  if (shelfId < 1) {
    item.ShelfID = -1;
    item.StorageID = -1;
    item.ShelfName = "Unknown";
    item.StorageName = "Unknown";
    return item;
  }
  TGoodsShelf shelf(shelfId);
  item.ShelfID = shelfId;
  item.StorageID = shelf.GetStorageId();
  item.ShelfName = shelf.GetName();
  return item;
}

bool TGoods::GetShelfList(std::vector<SHELFTREEITEM>& items, int& count) {
  // After construction storageList always holds a row, so this is false only when a caller has
  // emptied it through StorageList.
  if (storageList.empty()) return false;
  std::vector<SHELFTREEITEM> list;
  for (const stGoodsStorage& record : storageList) {
    // Each row costs a shelf lookup and a warehouse lookup; rows marked for deletion are listed
    // too.
    TGoodsShelf shelf(record.idShelf);
    TStorage storage(shelf.GetStorageId());
    SHELFTREEITEM item;
    item.ShelfID = record.idShelf;
    item.StorageID = storage.GetId();
    item.ShelfName = record.ShelfName;
    item.StorageName = storage.GetName();
    list.push_back(item);
  }
  // The outputs are assigned only at the end, once the whole list is built.
  count = static_cast<int>(list.size());
  items = std::move(list);
  return true;
}

namespace {

// Rounding noise around zero is taken as zero.
double Snap(double value) { return std::fabs(value) <= 0.0000001 ? 0 : value; }

// The running balance of the moving average price; the opening stock is priced at the
// reference price.
struct AverageBalance {
  double count = 0;
  double money = 0;
  double average = 0;

  // The opening count is priced at the reference price; e.g. 10 at 2.0 gives money 20 and average
  // 2.0.
  void Open(double firstCount, double price) {
    count = firstCount;
    average = price;
    money = Snap(firstCount * price);
  }
  // Money grows by count x price and the average is recomputed; e.g. after the opening above, 10
  // in at 3.0 gives count 20, money 50 and average 2.5. A count at or below 0.000001 sets the
  // average to 0.
  void Inbound(double ioCount, double ioPrice) {
    count += ioCount;
    money += ioCount * ioPrice;
    average = count > 0.000001 ? Snap(money / count) : 0;
  }
  // Outbound stock leaves at the current average, so the average does not change; e.g. 5 out of
  // the balance above leaves count 15 and money 37.5.
  void Outbound(double ioCount) {
    count = Snap(count - ioCount);
    money = Snap(money - Snap(ioCount * average));
  }
};

}  // namespace

bool TGoods::RecalcAveragePrice() {
  QUOR::TableDocDetail lines;
  const DataTable table = lines.QueryList(kSqlMovements, {GetId()});
  // With no lines, the reference price becomes the average and is stored, and false is returned
  // whatever the update gives.
  if (table.RowCount() == 0) {
    SetGoodsAVGPrice(GetGoodsPrice());
    goodsInfo.Update();
    return false;
  }
  AverageBalance balance;
  for (int r = 0; r < table.RowCount(); ++r) {
    // Column 3 is read on every row but used only to open the balance on the first.
    const double price = Snap(Convert::ToDouble(table.GetCell(r, 3)));
    const int direction = Convert::ToInt32(table.GetCell(r, 5));
    const double ioCount = Snap(Convert::ToDouble(table.GetCell(r, 7)));
    const double ioPrice = Snap(Convert::ToDouble(table.GetCell(r, 8)));
    // The balance is opened before the first row's own movement is applied, so that movement
    // counts on top of the opening stock.
    if (r == 0) balance.Open(Convert::ToDouble(table.GetCell(r, 9)), price);
    if (direction == 0) balance.Inbound(ioCount, ioPrice);
    if (direction == 1) balance.Outbound(ioCount);
  }
  // For a user without the price right the setter ignores the average, yet Update still runs and
  // its result is returned.
  SetGoodsAVGPrice(balance.average);
  return goodsInfo.Update() >= 1;
}

bool TGoods::MakeGoodsInfoList(const DataTable& table, std::vector<viGoodsInfo>& list) {
  const int rows = table.RowCount();
  if (rows == 0) return false;
  const bool prices = PriceVisible();
  // Built in a separate vector and moved into list only when rows were found.
  std::vector<viGoodsInfo> result(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    viGoodsInfo& goods = result[static_cast<size_t>(r)];
    goods.id = Convert::ToInt32(table.GetCell(r, 0));
    goods.T_Code = Convert::ToString(table.GetCell(r, 1));
    goods.GoodsName = Convert::ToString(table.GetCell(r, 2));
    goods.CategoryName = Convert::ToString(table.GetCell(r, 3));
    // Column 4 holds a dictionary id, which is turned into its word.
    goods.GoodsUnit = QUOR::Dict::GetWord(Convert::ToInt32(table.GetCell(r, 4)));
    goods.GoodsPrice = prices ? Convert::ToDouble(table.GetCell(r, 5)) : 0;
    goods.GoodsSpecial = Convert::ToString(table.GetCell(r, 6));
    goods.Storage = Convert::ToDouble(table.GetCell(r, 7));
    goods.T_AstRember = Convert::ToString(table.GetCell(r, 8));
    goods.CommodityDescribe = Convert::ToString(table.GetCell(r, 9));
    goods.GoodsAVGPrice = prices ? Convert::ToDouble(table.GetCell(r, 10)) : 0;
  }
  list = std::move(result);
  return true;
}

bool TGoods::GetGoodsList(int categoryId, std::vector<viGoodsInfo>& list) {
  QUOR::TableGoodsInfo query;
  // -1 selects every goods, and any other value selects the goods of that category.
  const DataTable table = categoryId == -1 ? query.QueryList(kSqlAllGoods)
                                           : query.QueryList(kSqlCategoryGoods, {categoryId});
  return MakeGoodsInfoList(table, list);
}

bool TGoods::SearchByKeyword(const std::string& keyword, std::vector<viGoodsInfo>& list) {
  const std::string quoted = Convert::ToQuoteKeyword(keyword);
  QUOR::TableGoodsInfo query;
  // The statement takes the quoted keyword three times.
  return MakeGoodsInfoList(query.QueryList(kSqlKeywordSearch, {quoted, quoted, quoted}), list);
}

bool TGoods::QuickSearch(const std::string& text, std::vector<viGoodsInfo>& list) {
  const std::string quoted = Convert::ToQuoteKeyword(text);
  QUOR::TableGoodsInfo query;
  return MakeGoodsInfoList(query.QueryList(kSqlQuickSearch, {quoted, quoted}), list);
}

namespace {

// The shelves of a warehouse as "and idShelf IN (...)"; the empty text when it has none.
std::string ShelfFragment(QUOR::TableGoodsInfo& query, int storageId) {
  const DataTable table = query.QueryList(kSqlStorageShelves, {storageId});
  if (table.RowCount() == 0) return {};
  std::string ids;
  for (int r = 0; r < table.RowCount(); ++r) {
    if (r > 0) ids += ",";
    // Ids come back as integers and are rewritten by to_string; e.g. shelves 3 and 7 give "and
    // idShelf IN (3,7)".
    ids += std::to_string(Convert::ToInt32(table.GetCell(r, "id")));
  }
  return "and idShelf IN (" + ids + ")";
}

bool ParseInteger(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Accepts only text that is wholly an int in range: "12a" fails because stop is not end, a value
  // too large for int fails with an error, and the empty text fails.
  return !text.empty() && error == std::errc() && stop == end;
}

// The caller's id list written back from the integers it holds; other pieces are left
// out, so no text of the caller reaches the statement.
std::string CategoryFragment(const std::string& categoryIds) {
  // Only the exact text "-1" means every category; " -1" is parsed as a list.
  if (categoryIds == "-1") return " ";
  std::string ids;
  size_t start = 0;
  // Using <= visits the piece after the last comma, even when it is empty; e.g. "3, x,5" yields
  // "3,5".
  while (start <= categoryIds.size()) {
    size_t end = categoryIds.find(',', start);
    if (end == std::string::npos) end = categoryIds.size();
    int id = 0;
    if (ParseInteger(QUOR::TextUtil::Trim(categoryIds.substr(start, end - start)), id))
      ids += (ids.empty() ? "" : ",") + std::to_string(id);
    start = end + 1;
  }
  return " and T_GoodsInfo.idcategory in (" + ids + ")";
}

// A comparison typed by the user as its operator and the parsed number in the "." format;
// the empty text when it is not an operator followed by a finite number.
std::string Comparison(const std::string& condition) {
  // Two-character operators come first, so ">=5" is not read as ">" followed by "=5".
  static const char* const kOperators[] = {">=", "<=", "<>", ">", "<", "="};
  const std::string text = QUOR::TextUtil::Trim(condition);
  for (const std::string op : kOperators) {
    if (text.compare(0, op.size(), op) != 0) continue;
    double value = 0;
    // A number that does not parse, or that is infinite or NaN, drops the whole comparison.
    if (!QUOR::TUtil::bIsDigital(QUOR::TextUtil::Trim(text.substr(op.size())), value) ||
        !std::isfinite(value))
      return {};
    // The operator comes from the table and not from the user's text, so only it and the formatted
    // number reach the statement.
    return op + QUOR::Variant::FormatFloat(value);
  }
  return {};
}

std::string StockFragment(const std::string& stockCondition) {
  const std::string comparison = Comparison(stockCondition);
  if (comparison.empty()) return " ";
  // Compares opening storage plus inbound minus outbound, with null sums taken as 0.
  return " and (B.Storage+IIf(IsNull(C.ICount),0,C.ICount)-IIf(IsNull(D.OCount),0,D.OCount)) " +
         comparison;
}

std::string PriceFragment(const std::string& priceCondition) {
  const std::string comparison = Comparison(priceCondition);
  if (comparison.empty()) return " ";
  return " and T_GoodsInfo.GoodsPrice " + comparison;
}

std::string KeywordFragment(const std::string& keyword) {
  const std::string kw = Convert::ToQuoteKeyword(keyword);
  // An empty quoted keyword adds no condition.
  if (kw.empty()) return {};
  return "and ( T_GoodsInfo.T_Name LIKE '%" + kw + "%' or T_GoodsInfo.T_Code LIKE '%" + kw +
         "%' or T_GoodsInfo.T_AstRember LIKE '%" + kw + "%' or T_GoodsInfo.GoodsSpecial LIKE '%" +
         kw + "%')";
}

}  // namespace

bool TGoods::AdvancedSearch(int storageId, const std::string& categoryIds,
                            const std::string& stockCondition, const std::string& priceCondition,
                            const std::string& keyword, std::vector<viGoodsInfo>& list) {
  QUOR::TableGoodsInfo query;
  // With every warehouse, the shelf piece is a blank.
  std::string shelves = " ";
  if (storageId != -1) {
    shelves = ShelfFragment(query, storageId);
    // A warehouse without shelves holds no goods.
    if (shelves.empty()) return false;
  }
  // The five pieces go to the statement in this order: shelves, keyword, categories, stock, price.
  const DataTable table = query.QueryList(
      kSqlAdvancedSearch, {shelves, KeywordFragment(keyword), CategoryFragment(categoryIds),
                           StockFragment(stockCondition), PriceFragment(priceCondition)});
  return MakeGoodsInfoList(table, list);
}

bool TGoods::GetDocumentHistory(std::vector<viDepotTimeList>& rows, int& count) {
  return FillHistory(goodsInfo.QueryList(kSqlHistory, {GetId()}), rows, count);
}

bool TGoods::SearchDocumentHistory(std::vector<viDepotTimeList>& rows, int& count,
                                   const std::string& keyword) {
  const std::string quoted = Convert::ToQuoteKeyword(keyword);
  // The goods id comes first, then the quoted keyword three times.
  return FillHistory(goodsInfo.QueryList(kSqlHistorySearch, {GetId(), quoted, quoted, quoted}),
                     rows, count);
}

bool TGoods::FillHistory(const DataTable& table, std::vector<viDepotTimeList>& rows, int& count) {
  const int size = table.RowCount();
  if (size == 0) return false;
  // Without the price right, the money read from column 3 is replaced by 0.
  const bool prices = PriceVisible();
  const std::string countWord = LanguageText("X00047");
  const std::string moneyWord = LanguageText("X00048");
  std::vector<viDepotTimeList> history(static_cast<size_t>(size));
  for (int r = 0; r < size; ++r) {
    viDepotTimeList& row = history[static_cast<size_t>(r)];
    const double money = prices ? Convert::ToDouble(table.GetCell(r, 3)) : 0;
    row.id = Convert::ToInt32(table.GetCell(r, 0));
    row.CreateDate = Convert::ToDateTime(table.GetCell(r, 4));
    row.IOType = Convert::ToInt32(table.GetCell(r, 5));
    // Column 1, then a line break, then the count word with the count from column 2, then the
    // money word with the money, both formatted with -1.
    row.text = Convert::ToString(table.GetCell(r, 1)) + "\r\n" + countWord +
               QUOR::TUtil::FormatDouble(Convert::ToDouble(table.GetCell(r, 2)), -1) + moneyWord +
               QUOR::TUtil::FormatDouble(money, -1);
  }
  rows = std::move(history);
  count = size;
  return true;
}
