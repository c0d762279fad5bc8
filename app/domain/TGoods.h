#pragma once

#include <string>
#include <vector>

#include "DataTable.h"
#include "TableGoodsInfo.h"
#include "domain/DepotTimeList.h"
#include "domain/TGoodsShelf.h"

// One opening-stock row of a goods (T_GoodsStorage) as the goods holds it.
struct stGoodsStorage {
  // What the next TGoods::Save does with the row.
  enum : unsigned char { stLoaded = 0, stNew = 1, stChanged = 2, stDeleted = 3 };

  int idShelf = 0;
  // Meaningful only for rows in state stChanged or stDeleted.
  int idGoodsStorage = 0;
  // -1 while the goods has never been saved.
  int idGoods = -1;
  unsigned char state = stLoaded;
  double StartCount = 0;
  // Moved together with StartCount; no stock figure reads it.
  double CurrentCount = 0;
  std::string ShelfName;
};

// One goods of a goods list, with its stock on hand.
struct viGoodsInfo {
  int id = 0;
  double Storage = 0;
  // 0 for a user without the price right.
  double GoodsPrice = 0;
  double GoodsAVGPrice = 0;
  std::string T_Code;
  std::string GoodsName;
  std::string CategoryName;
  // The unit word, looked up in the dictionary.
  std::string GoodsUnit;
  std::string GoodsSpecial;
  std::string T_AstRember;
  std::string CommodityDescribe;
};

// A goods: its T_GoodsInfo row with its opening stock per shelf, edited in memory and
// written as a whole; its stock figures and average price; and the goods lists and
// searches. Stock on hand is never stored: opening stock plus inbound minus outbound
// lines of live documents.
//
// Prices and money are 0 for a user without the price right, and the price setters do
// nothing for such a user. List operations return true when they found rows and leave
// the caller's list untouched otherwise.
class TGoods {
 public:
  // A new goods (id -1) with one opening-stock row of 0 on shelf 1.
  TGoods();
  // Loads the goods with that id and its opening-stock rows.
  explicit TGoods(int id);

  int GetId() const;
  std::string GetCode() const;
  void SetCode(const std::string& code);
  std::string GetName() const;
  void SetName(const std::string& name);
  std::string GetGoodsSpecial() const;
  void SetGoodsSpecial(const std::string& special);
  std::string GetAstRember() const;
  void SetAstRember(const std::string& mnemonic);
  std::string GetCommodityDescribe() const;
  void SetCommodityDescribe(const std::string& remark);
  double GetGoodsPrice() const;
  void SetGoodsPrice(double price);
  double GetGoodsAVGPrice() const;
  void SetGoodsAVGPrice(double price);
  double GetWarnCount() const;
  void SetWarnCount(double count);
  int GetWarnType() const;
  void SetWarnType(int type);
  int GetCategoryId() const;
  void SetCategoryId(int id);
  // Dictionary id of the unit word.
  int GetGoodsUnit() const;
  void SetGoodsUnit(int unit);
  void SetGoodsBrand(const std::string& brand);
  // Stores only the item's ShelfID.
  void SetDefaultShelfId(SHELFTREEITEM shelf);

  // The opening-stock rows in load order, with what the next save does with each.
  std::vector<stGoodsStorage>& StorageList() { return storageList; }
  const std::vector<stGoodsStorage>& StorageList() const { return storageList; }
  // True when more than one opening-stock row was loaded.
  bool IsMultiShelf() const { return multiShelf; }
  // Gives id to the rows that have no goods id yet.
  void SetStorageGoodsId(int id);

  // Writes the goods row and its opening-stock rows in one transaction: all of them, or
  // none and false.
  bool Save();
  // Marks the goods deleted and removes its opening-stock rows; its document lines stay.
  // False also when the goods had no opening-stock row to remove.
  bool Delete();
  // Saves a copy as a new goods (opening stock 0 on shelf 1); -1 keeps the category.
  bool CopyToCategory(int categoryId);
  // Another live goods already bears that name; id -1 for a goods not yet saved.
  static bool NameExists(const std::string& name, int id);
  // The next goods code; the empty text when none could be drawn.
  static std::string NewGoodsCode();

  // Opening stock over the rows not marked for deletion, unsaved edits included.
  double GetStartCount() const;
  // The opening stock of a goods kept on one shelf; nothing for a goods on several.
  void SetStartCount(double count);

  // Stock on hand over all shelves: the in-memory opening stock plus the stored lines.
  double GetCurrentStock();
  // Stock on hand on one shelf; 0 when the goods has no opening-stock row there.
  double GetShelfStock(int shelfId);
  // The default shelf with its warehouse id; its warehouse name is not looked up.
  SHELFTREEITEM GetDefaultShelf();
  // One item per opening-stock row, with its warehouse.
  bool GetShelfList(std::vector<SHELFTREEITEM>& items, int& count);
  // Recomputes the moving average price over the document lines and stores it; false,
  // with the reference price stored as average, when the goods has no such lines.
  bool RecalcAveragePrice();

  // The goods of a goods-list result.
  static bool MakeGoodsInfoList(const QUOR::DataTable& table, std::vector<viGoodsInfo>& list);
  // -1: all live goods; otherwise the goods filed directly under that category.
  static bool GetGoodsList(int categoryId, std::vector<viGoodsInfo>& list);
  // Code, name or model text (GoodsSpecial) contains the keyword.
  static bool SearchByKeyword(const std::string& keyword, std::vector<viGoodsInfo>& list);
  // Mnemonic code or name contains the text.
  static bool QuickSearch(const std::string& text, std::vector<viGoodsInfo>& list);
  // storageId -1: every warehouse; categoryIds "-1": every category, else ids separated
  // by ","; stockCondition and priceCondition: a comparison (">", "=", "<", ">=", "<=",
  // "<>") followed by a number, or empty; keyword: empty or a text that name, code,
  // mnemonic or model text contains ("%" and "_" are wildcards). A comparison that
  // does not parse is left out; only parsed numbers and quoted text reach the statement.
  static bool AdvancedSearch(int storageId, const std::string& categoryIds,
                             const std::string& stockCondition, const std::string& priceCondition,
                             const std::string& keyword, std::vector<viGoodsInfo>& list);

  // The live documents holding this goods, newest first, with its count and money.
  bool GetDocumentHistory(std::vector<viDepotTimeList>& rows, int& count);
  // The same, limited to documents whose number, source number or remark contains the
  // keyword.
  bool SearchDocumentHistory(std::vector<viDepotTimeList>& rows, int& count,
                             const std::string& keyword);

 private:
  void LoadStorage();
  void AppendDefaultStorage(int goodsId);
  bool WriteGoodsRow();
  bool WriteStorageRows();
  static bool FillHistory(const QUOR::DataTable& table, std::vector<viDepotTimeList>& rows,
                          int& count);
  static bool PriceVisible();

  QUOR::TableGoodsInfo goodsInfo;
  std::vector<stGoodsStorage> storageList;
  bool multiShelf = false;
};
