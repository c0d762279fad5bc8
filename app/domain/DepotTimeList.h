#pragma once

#include <string>

// One entry of a document time list, and one row of a goods' document history, where
// `text` holds the document number with the goods' count and money.
struct viDepotTimeList {
  int id = 0;
  // 0 inbound, 1 outbound.
  int IOType = 0;
  std::string text;
  // Day count since 1899-12-30 with the time as fraction.
  double CreateDate = 0;
  // Set only by the main window's time tree: 1 for a period group node.
  unsigned char GroupNode = 0;
};
