#include "shell/mainwindow/rules/MainViewRules.h"

#include <algorithm>

#include "DateTime.h"

int RefreshMaskOfView(int view) {
  switch (view) {
    case kViewGoodsList:
      return 3;
    case kViewGoodsDocument:
    case kViewGoodsPeriod:
      return 13;
    case kViewPeriodList:
      return 48;
    case kViewPeriodDocument:
      return 80;
    case kViewCompany:
      return 384;
    case kViewCompanyDocument:
      return 640;
    case kViewSearchGoods:
    case kViewSearchHistory:
    case kViewSearchPeriod:
    case kViewSearchCompany:
      return -1;
    default:
      return 0;
  }
}

RefreshPlan PlanRefresh(long long mask) {
  RefreshPlan plan;
  plan.reloadGoodsTree = mask & 1;
  plan.reloadDocumentTree = mask & 16;
  plan.reloadCompanyTree = mask & 128;
  // Bits 4 and 8 ask for the same as bit 2; together they run it once more, not twice.
  plan.goodsHandlerRuns = ((mask & 2) ? 1 : 0) + ((mask & 12) ? 1 : 0);
  plan.documentHandlerRuns = ((mask & 32) ? 1 : 0) + ((mask & 64) ? 1 : 0);
  plan.companyHandlerRuns = ((mask & 256) ? 1 : 0) + ((mask & 512) ? 1 : 0);
  return plan;
}

NavTree TreeOfView(int view) {
  switch (view) {
    case kViewGoodsList:
    case kViewGoodsDocument:
    case kViewGoodsPeriod:
      return kGoodsTree;
    case kViewPeriodList:
    case kViewPeriodDocument:
      return kDocumentTree;
    case kViewCompany:
    case kViewCompanyDocument:
      return kCompanyTree;
    default:
      return kNoTree;
  }
}

namespace {

bool IsSearchView(int view) {
  return view == kViewSearchGoods || view == kViewSearchHistory ||
         view == kViewSearchHistoryPeriod || view == kViewSearchPeriod ||
         view == kViewSearchCompany;
}

// A tree reloaded and its change handler run.
int TreeRefreshMask(NavTree tree) {
  switch (tree) {
    case kGoodsTree:
      return 1 | 2;
    case kDocumentTree:
      return 16 | 32;
    case kCompanyTree:
      return 128 | 256;
    default:
      return 0;
  }
}

}  // namespace

int RefreshMaskOfPage(int view, NavTree page) {
  if (IsSearchView(view) || page == kNoTree || TreeOfView(view) == page)
    return RefreshMaskOfView(view);
  return TreeRefreshMask(page);
}

long long RefreshMaskAfterStore(int view, NavTree page, unsigned stored) {
  long long mask = std::max(RefreshMaskOfPage(view, page), 0);
  if (stored & kStoredGoods) mask |= 1;
  if (stored & kStoredDocuments) mask |= 16 | 128;
  if (stored & kStoredCompanies) mask |= 128;
  return mask;
}

bool StoreChangesStockValue(unsigned stored) {
  return (stored & (kStoredGoods | kStoredDocuments)) != 0;
}

bool SamePeriod(double a, double b, bool byDay) {
  const QUOR::DateParts x = QUOR::DateTime::Decode(a);
  const QUOR::DateParts y = QUOR::DateTime::Decode(b);
  return x.year == y.year && x.month == y.month && (!byDay || x.day == y.day);
}

int PageOfView(int view) {
  switch (view) {
    case kViewGoodsList:
      return 0;
    case kViewGoodsDocument:
    case kViewPeriodDocument:
    case kViewCompanyDocument:
      return 1;
    case kViewPeriodList:
      return 2;
    case kViewCompany:
      return 3;
    default:
      return -1;
  }
}

NavTree SearchTreeOfView(int view) {
  switch (view) {
    case kViewGoodsList:
    case kViewGoodsDocument:
    case kViewGoodsPeriod:
    case kViewSearchGoods:
    case kViewSearchHistory:
      return kGoodsTree;
    case kViewPeriodList:
    case kViewSearchPeriod:
      return kDocumentTree;
    case kViewCompany:
    case kViewSearchCompany:
      return kCompanyTree;
    default:
      return kNoTree;
  }
}

NavTree ClearTreeOfView(int view) {
  switch (view) {
    case kViewSearchGoods:
    case kViewSearchHistory:
      return kGoodsTree;
    case kViewSearchPeriod:
      return kDocumentTree;
    case kViewSearchCompany:
      return kCompanyTree;
    default:
      return kNoTree;
  }
}

int ViewAfterTimeListDocument(int view) {
  return view == kViewSearchHistory || view == kViewSearchHistoryPeriod ? kViewSearchHistory
                                                                        : kViewGoodsDocument;
}

int ViewAfterTimeListPeriod(int view) {
  return view == kViewSearchHistory ? kViewSearchHistoryPeriod : kViewGoodsPeriod;
}

LocateTarget LocateTargetOfKind(long long kind) {
  switch (kind) {
    case 2:
      return {kGoodsTree, kViewGoodsDocument};
    case 3:
      return {kDocumentTree, kViewPeriodDocument};
    case 5:
      return {kCompanyTree, kViewCompany};
    default:
      return {};
  }
}

bool AcceptsGoodsTreeDrop(const GoodsTreeDrop& drop) {
  if (!drop.fromGoodsTree || !drop.userMayMove || !drop.hasTarget || drop.targetIsGoods)
    return false;
  // A goods always belongs to a category, never to the root.
  if (drop.draggedIsGoods && drop.targetId == -1) return false;
  return !drop.targetInDragged && drop.draggedParentId != drop.targetId;
}
