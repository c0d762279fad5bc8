#pragma once

#include <string>
#include <vector>

#include "TableGoodsShelf.h"

// A shelf with its warehouse, as the shelf lists and the default-shelf lookup hand it out.
struct SHELFTREEITEM {
  // -1 for no shelf.
  int ShelfID = 0;
  int StorageID = 0;
  std::string ShelfName;
  // May be empty where the producer does not look the warehouse up.
  std::string StorageName;
};

// One shelf (T_GoodsShelf row), read only: shelves come with the database.
class TGoodsShelf {
 public:
  explicit TGoodsShelf(int id);

  std::string GetName() const;
  // The id of the shelf's warehouse.
  int GetStorageId() const;

  // All live shelves of live warehouses, by warehouse name and shelf name. False, with
  // the caller's list and count untouched, when there are none.
  static bool GetShelfList(std::vector<SHELFTREEITEM>& items, int& count);

 private:
  QUOR::TableGoodsShelf shelfInfo;
};
