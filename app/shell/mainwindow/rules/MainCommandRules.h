#pragma once

#include "domain/ItemKind.h"

// The rules of the main window's data commands, free of widgets: what print preview and
// Excel export produce in each view, which list the check-out confirmation acts on, the
// refresh mask of the refresh-lists command, the right each delete needs and which pop-up
// menu a right click shows with which entries.

// What the print preview prints in a view.
enum PrintSource : int {
  kPrintNothing,
  // The goods of the goods tree's focused category, or those the keyword finds.
  kPrintGoodsList,
  kPrintGoodsSearch,
  // The documents of the document tree's focused period, or those the keyword finds there.
  kPrintPeriod,
  kPrintPeriodSearch,
  // The selected company with its documents, or its documents the keyword finds.
  kPrintCompany,
  kPrintCompanySearch,
  // The page the document browser shows.
  kPrintShownDocument,
};
PrintSource PrintSourceOfView(int view);

// What the Excel export writes in a view.
enum ExportSource : int {
  kExportNothing,
  kExportGoodsList,
  kExportPeriodList,
  kExportCompanyList,
  // The selected document on its own.
  kExportDocument,
};
ExportSource ExportSourceOfView(int view);

// The document list whose selected row the check-out confirmation marks paid or unpaid.
enum CheckOutList : int { kCheckOutNone, kCheckOutPeriodList, kCheckOutCompanyList };
CheckOutList CheckOutListOfView(int view);

// The refresh mask the refresh-lists command sends in a view.
int RefreshListsMaskOfView(int view);

// The right the delete of an item of this kind (1 category ... 5 company) needs; 0 for none.
unsigned DeleteRightOfKind(int kind);

// Where a right click happened and on what.
enum PopupSource : int {
  kPopupGoodsTree,
  kPopupDocumentTree,
  kPopupCompanyTree,
  kPopupTimeList,
  kPopupDocumentsList,
};
struct PopupPlace {
  PopupSource source = kPopupGoodsTree;
  // A node or row is under the mouse.
  bool onNode = false;
  // The node is a document (document and company trees, time list).
  bool isDocument = false;
  // The node is a company (company tree).
  bool isCompany = false;
  // The row's document is paid (document lists).
  bool paid = false;
  // The commands' target once the click has chosen the node, and whether the tool bar's
  // delete is enabled for it.
  TItemKind target = ikNone;
  bool deletable = false;
};

// The pop-up menus of the trees and lists.
enum PopupMenu : int {
  kNoPopup,
  kPopupGoodsNode,
  kPopupGoodsEmpty,
  kPopupDocumentNode,
  kPopupDocumentEmpty,
  kPopupCompanyNode,
  kPopupCompanyEmpty,
  kPopupTimeListDocument,
  kPopupDocumentsRow,
};
// The menu a right click shows and its entries that depend on the node.
struct PopupChoice {
  PopupMenu menu = kNoPopup;
  bool showEditCompany = false;
  bool showEditDocument = false;
  // The check-out confirmation entry is checked.
  bool checkedOut = false;
  // Edit document and delete are enabled only where they act on the target: edit document on
  // a document, delete where the tool bar's delete is enabled.
  bool editDocumentEnabled = false;
  bool deleteEnabled = false;
  bool operator==(const PopupChoice&) const = default;
};
PopupChoice ChoosePopup(const PopupPlace& place);
