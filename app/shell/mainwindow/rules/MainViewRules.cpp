/*
 * Maps the main window's view codes and left-hand pages to refresh masks made of RefreshReason
 * bits, and turns a mask into a RefreshPlan of tree reloads and change-handler run counts.
 * RefreshMaskOfView gives a view's own mask. RefreshMaskOfPage chooses between that mask and the
 * page tree's mask, and RefreshCommandMask and RefreshMaskAfterStore build on it by adding reloads
 * of other trees. The remaining functions answer which page, search tree, clear tree or following
 * view a view code leads to, and whether a goods-tree drop is accepted. Every function is
 * free-standing and keeps no state, so they can be called in any order.
 */
#include "shell/mainwindow/rules/MainViewRules.h"

#include <algorithm>

#include "DateTime.h"

// Each search view listed here gives -1; any view not listed, such as kViewNone or
// kViewSearchHistoryPeriod, gives 0. Callers that build on this clamp -1 to 0 with std::max.
int RefreshMaskOfView(int view) {
  switch (view) {
    case kViewGoodsList:
      return kReloadGoodsTree | kRefreshGoodsList;
    case kViewGoodsDocument:
    case kViewGoodsPeriod:
      // A goods document and a goods period send the same mask, so PlanRefresh treats them alike.
      return kReloadGoodsTree | kRefreshGoodsDocument | kRefreshGoodsPeriod;
    case kViewPeriodList:
      return kReloadDocumentTree | kRefreshPeriodList;
    case kViewPeriodDocument:
      return kReloadDocumentTree | kRefreshPeriodDocument;
    case kViewCompany:
      return kReloadCompanyTree | kRefreshCompany;
    case kViewCompanyDocument:
      return kReloadCompanyTree | kRefreshCompanyDocuments;
    case kViewSearchGoods:
    case kViewSearchHistory:
    case kViewSearchPeriod:
    case kViewSearchCompany:
      return -1;
    default:
      return 0;
  }
}

// Each boolean counts as 0 or 1, so a handler's run count is the number of its reason groups
// present. For example, kViewGoodsDocument sends 1|4|8: the goods tree reloads and
// goodsHandlerRuns is 0 + 1 = 1. A mask with kRefreshGoodsList|kRefreshGoodsDocument gives 2.
RefreshPlan PlanRefresh(long long mask) {
  RefreshPlan plan;
  const auto has = [mask](int reasons) { return (mask & reasons) != 0; };
  plan.reloadGoodsTree = has(kReloadGoodsTree);
  plan.reloadDocumentTree = has(kReloadDocumentTree);
  plan.reloadCompanyTree = has(kReloadCompanyTree);
  // A goods' document and period ask for the same as its list; together they run it once
  // more, not twice.
  plan.goodsHandlerRuns = has(kRefreshGoodsList) + has(kRefreshGoodsDocument | kRefreshGoodsPeriod);
  // Each handler count lies between 0 and 2.
  plan.documentHandlerRuns = has(kRefreshPeriodList) + has(kRefreshPeriodDocument);
  plan.companyHandlerRuns = has(kRefreshCompany) + has(kRefreshCompanyDocuments);
  return plan;
}

// kNoTree and any other value give 0 runs.
int HandlerRunsOfPage(const RefreshPlan& plan, NavTree page) {
  switch (page) {
    case kGoodsTree:
      return plan.goodsHandlerRuns;
    case kDocumentTree:
      return plan.documentHandlerRuns;
    case kCompanyTree:
      return plan.companyHandlerRuns;
    default:
      return 0;
  }
}

// Unlike SearchTreeOfView, every search view maps to kNoTree here.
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

// This list includes kViewSearchHistoryPeriod, which RefreshMaskOfView does not list. For that
// view RefreshMaskOfPage therefore returns 0.
bool IsSearchView(int view) {
  return view == kViewSearchGoods || view == kViewSearchHistory ||
         view == kViewSearchHistoryPeriod || view == kViewSearchPeriod ||
         view == kViewSearchCompany;
}

// A tree reloaded and its change handler run.
int TreeRefreshMask(NavTree tree) {
  switch (tree) {
    case kGoodsTree:
      return kReloadGoodsTree | kRefreshGoodsList;
    case kDocumentTree:
      return kReloadDocumentTree | kRefreshPeriodList;
    case kCompanyTree:
      return kReloadCompanyTree | kRefreshCompany;
    default:
      return 0;
  }
}

// Only the reload bit, with no handler run, for the trees of pages that are not shown.
int TreeReloadMask(NavTree tree) {
  switch (tree) {
    case kGoodsTree:
      return kReloadGoodsTree;
    case kDocumentTree:
      return kReloadDocumentTree;
    case kCompanyTree:
      return kReloadCompanyTree;
    default:
      return 0;
  }
}

}  // namespace

// With kViewGoodsDocument on page kGoodsTree, the view's own mask 1|4|8 is returned. With the same
// view on page kDocumentTree, the page's mask 16|32 is returned. kViewNone on kCompanyTree maps to
// kNoTree, which differs from the page, so the result is 128|256.
int RefreshMaskOfPage(int view, NavTree page) {
  if (IsSearchView(view) || page == kNoTree || TreeOfView(view) == page)
    return RefreshMaskOfView(view);
  return TreeRefreshMask(page);
}

int RefreshCommandMask(int view, NavTree page) {
  // Clamping turns a search view's -1 into 0, so the command then only reloads the other trees.
  // For example, kViewSearchGoods on kGoodsTree gives 0 | 16 | 128 = 144. The page's own tree is
  // skipped in the loop.
  int mask = std::max(RefreshMaskOfPage(view, page), 0);
  for (NavTree tree : {kGoodsTree, kDocumentTree, kCompanyTree})
    if (tree != page) mask |= TreeReloadMask(tree);
  return mask;
}

bool ReloadsTree(const RefreshPlan& plan, NavTree tree) {
  switch (tree) {
    case kGoodsTree:
      return plan.reloadGoodsTree;
    case kDocumentTree:
      return plan.reloadDocumentTree;
    case kCompanyTree:
      return plan.reloadCompanyTree;
    default:
      return false;
  }
}

// Example: kViewPeriodDocument on kDocumentTree after storing documents gives 16|64, then |16|128,
// which is 208.
long long RefreshMaskAfterStore(int view, NavTree page, unsigned stored) {
  long long mask = std::max(RefreshMaskOfPage(view, page), 0);
  if (stored & kStoredGoods) mask |= kReloadGoodsTree;
  if (stored & kStoredDocuments) mask |= kReloadDocumentTree | kReloadCompanyTree;
  if (stored & kStoredCompanies) mask |= kReloadCompanyTree;
  return mask;
}

// With byDay false, only year and month are compared.
bool SamePeriod(double a, double b, bool byDay) {
  const QUOR::DateParts x = QUOR::DateTime::Decode(a);
  const QUOR::DateParts y = QUOR::DateTime::Decode(b);
  return x.year == y.year && x.month == y.month && (!byDay || x.day == y.day);
}

// kViewGoodsPeriod, kViewNone and every search view give -1.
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

// The document views (kViewPeriodDocument, kViewCompanyDocument) and kViewSearchHistoryPeriod
// search nothing.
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

// Both history views lead to kViewSearchHistory; every other view leads to kViewGoodsDocument.
int ViewAfterTimeListDocument(int view) {
  return view == kViewSearchHistory || view == kViewSearchHistoryPeriod ? kViewSearchHistory
                                                                        : kViewGoodsDocument;
}

// Only kViewSearchHistory leads to kViewSearchHistoryPeriod; every other view,
// kViewSearchHistoryPeriod included, gives kViewGoodsPeriod.
int ViewAfterTimeListPeriod(int view) {
  return view == kViewSearchHistory ? kViewSearchHistoryPeriod : kViewGoodsPeriod;
}

// For any other kind, the default target is returned: kNoTree and view 0 (kViewNone).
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

// A drop is refused outright when it comes from elsewhere, when the user lacks the right, when
// there is no target, or when the target is a goods node, since nothing goes under a goods.
bool AcceptsGoodsTreeDrop(const GoodsTreeDrop& drop) {
  if (!drop.fromGoodsTree || !drop.userMayMove || !drop.hasTarget || drop.targetIsGoods)
    return false;
  // A goods always belongs to a category, never to the root.
  if (drop.draggedIsGoods && drop.targetId == -1) return false;
  // A drop into the dragged node's own subtree is refused, because it would make a cycle. A drop
  // on its current parent is also refused, because it would move nothing.
  return !drop.targetInDragged && drop.draggedParentId != drop.targetId;
}
