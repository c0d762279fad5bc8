/*
 * Maps the main window's view and click state to its data commands. These cover the print and
 * export source of each view, the list the check-out confirmation acts on, the refresh mask, the
 * delete right for each item kind, and the pop-up menu. ChoosePopup first lets ChooseMenu pick the
 * menu and its shown entries by source, then adds the enabling flags that depend on the target and
 * on the tool bar's delete.
 */
#include "shell/mainwindow/rules/MainCommandRules.h"

#include "User.h"
#include "shell/mainwindow/rules/MainViewRules.h"

PrintSource PrintSourceOfView(int view) {
  switch (view) {
    case kViewGoodsList:
      return kPrintGoodsList;
    case kViewSearchGoods:
      return kPrintGoodsSearch;
    case kViewPeriodList:
      return kPrintPeriod;
    case kViewSearchPeriod:
      return kPrintPeriodSearch;
    case kViewCompany:
      return kPrintCompany;
    case kViewSearchCompany:
      return kPrintCompanySearch;
    case kViewGoodsDocument:
    case kViewPeriodDocument:
    case kViewCompanyDocument:
    case kViewSearchHistory:
      // Every document view prints the page the browser shows.
      return kPrintShownDocument;
    default:
      // Any other view prints nothing.
      return kPrintNothing;
  }
}

ExportSource ExportSourceOfView(int view) {
  switch (view) {
    case kViewGoodsList:
    case kViewSearchGoods:
      // Unlike printing, export does not tell a search from its plain list; both write the same
      // list kind.
      return kExportGoodsList;
    case kViewPeriodList:
    case kViewSearchPeriod:
      return kExportPeriodList;
    case kViewCompany:
    case kViewSearchCompany:
      return kExportCompanyList;
    case kViewGoodsDocument:
    case kViewPeriodDocument:
    case kViewCompanyDocument:
    case kViewSearchHistory:
      return kExportDocument;
    default:
      return kExportNothing;
  }
}

CheckOutList CheckOutListOfView(int view) {
  // Only the two plain document list views have a list to confirm check-out on; their searches get
  // none.
  if (view == kViewPeriodList) return kCheckOutPeriodList;
  if (view == kViewCompany) return kCheckOutCompanyList;
  return kCheckOutNone;
}

// Each list's tree is read with it, so that the tree lists the documents its list shows.
int RefreshListsMaskOfView(int view) {
  constexpr int period = kReloadDocumentTree | kRefreshPeriodList;
  constexpr int company = kReloadCompanyTree | kRefreshCompanyDocuments;
  if (view == kViewPeriodList) return period;
  if (view == kViewCompany) return company;
  // Every other view, searches included, reloads both trees and both lists.
  return period | company;
}

unsigned DeleteRightOfKind(int kind) {
  switch (kind) {
    case 1:
    case 2:
      return QUOR::uaGoodsDelete;
    case 3:
    case 4:
      return QUOR::uaDocDelete;
    case 5:
      return QUOR::uaCompanyDelete;
    default:
      // Kinds outside 1 to 5 need no right and return 0.
      return 0;
  }
}

namespace {

PopupChoice ChooseMenu(const PopupPlace& place) {
  PopupChoice choice;
  switch (place.source) {
    case kPopupGoodsTree:
      choice.menu = place.onNode ? kPopupGoodsNode : kPopupGoodsEmpty;
      break;
    case kPopupDocumentTree:
      choice.menu = place.onNode ? kPopupDocumentNode : kPopupDocumentEmpty;
      // In the document tree, edit document is shown only on a document node and not on a period.
      choice.showEditDocument = place.onNode && place.isDocument;
      break;
    case kPopupCompanyTree:
      choice.menu = place.onNode ? kPopupCompanyNode : kPopupCompanyEmpty;
      choice.showEditCompany = place.onNode && place.isCompany;
      // Any node not flagged as a company is offered edit document instead of edit company.
      choice.showEditDocument = place.onNode && !place.isCompany;
      break;
    case kPopupTimeList:
      // In the time list, a click that is not on a document leaves kNoPopup, so no menu shows.
      if (place.onNode && place.isDocument) {
        choice.menu = kPopupTimeListDocument;
        choice.showEditDocument = true;
      }
      break;
    case kPopupDocumentsList:
      if (place.onNode) {
        choice.menu = kPopupDocumentsRow;
        choice.showEditDocument = true;
        // The check-out entry's checked state mirrors the row's paid flag.
        choice.checkedOut = place.paid;
      }
      break;
  }
  return choice;
}

}  // namespace

PopupChoice ChoosePopup(const PopupPlace& place) {
  PopupChoice choice = ChooseMenu(place);
  // Edit document can be shown but stays disabled unless the chosen target is a document.
  choice.editDocumentEnabled = choice.showEditDocument && place.target == ikDocument;
  // Delete follows the tool bar's delete, whatever menu was chosen.
  choice.deleteEnabled = place.deletable;
  return choice;
}
