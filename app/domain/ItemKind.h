#pragma once

#include <string>

// The kind of the main window's selected item.
enum TItemKind : unsigned char {
  ikNone = 0,
  ikCategory = 1,
  ikGoods = 2,
  ikDocument = 3,
  ikPeriod = 4,
  ikCompany = 5
};

// The main window's selected item, as its delete and export commands take it.
struct DELETE_ITEM {
  int id = 0;
  std::string name;
  std::string kindText;
  TItemKind kind = ikNone;
};
