#pragma once

// The rules of the main window's views, free of widgets: which refresh mask a view sends,
// what a mask reloads and which change handlers it runs how often, which page a view shows,
// where a keyword search looks and what the clear button runs again.

// The views of the main window (m_View).
enum MainView : int {
  // Nothing on the right: the page on the left has nothing selected (an empty tree, or a
  // group of the company tree).
  kViewNone = 0,
  kViewGoodsList = 1,
  kViewGoodsDocument = 2,
  kViewGoodsPeriod = 4,
  kViewPeriodList = 8,
  kViewPeriodDocument = 16,
  kViewCompany = 32,
  kViewCompanyDocument = 64,
  kViewSearchGoods = 256,
  kViewSearchHistory = 512,
  kViewSearchHistoryPeriod = 1024,
  kViewSearchPeriod = 2048,
  kViewSearchCompany = 4096,
};

// The reasons a refresh mask carries, one bit each: a tree read again, or the right-hand
// side of a tree's selection shown again (its change handler runs).
enum RefreshReason : int {
  kReloadGoodsTree = 1 << 0,
  kRefreshGoodsList = 1 << 1,
  // A goods' document or period: both ask for what kRefreshGoodsList asks for, once more.
  kRefreshGoodsDocument = 1 << 2,
  kRefreshGoodsPeriod = 1 << 3,
  kReloadDocumentTree = 1 << 4,
  kRefreshPeriodList = 1 << 5,
  kRefreshPeriodDocument = 1 << 6,
  kReloadCompanyTree = 1 << 7,
  kRefreshCompany = 1 << 8,
  kRefreshCompanyDocuments = 1 << 9,
};

// The three navigation trees.
enum NavTree : int { kNoTree = -1, kGoodsTree = 0, kDocumentTree = 1, kCompanyTree = 2 };

// What one refresh mask does, in the order it is done: the tree reloads first, then the
// change handlers (each as often as given), the stock value with the goods tree's handler.
struct RefreshPlan {
  bool reloadGoodsTree = false;
  bool reloadDocumentTree = false;
  bool reloadCompanyTree = false;
  int goodsHandlerRuns = 0;
  int documentHandlerRuns = 0;
  int companyHandlerRuns = 0;
  bool operator==(const RefreshPlan&) const = default;
};

// How often a refresh of the plan runs the change handler of the page shown on the left;
// the handlers of the other pages do not run, so that they leave the view shown alone.
int HandlerRunsOfPage(const RefreshPlan& plan, NavTree page);

// The mask (RefreshReason bits) the refresh command sends in a view; -1 when it sends
// nothing.
int RefreshMaskOfView(int view);

// What a refresh mask reloads and runs.
RefreshPlan PlanRefresh(long long mask);

// The tree whose selection a view shows; kNoTree for the search views and kViewNone.
NavTree TreeOfView(int view);

// The mask the refresh command (tool bar, timer) sends with the view on the right and the
// tree's page on the left: the view's own mask when the view shows that tree's selection;
// otherwise the page's tree and its lists (its tree was empty, or a group was chosen, when
// the page came up), so that a tree that was empty fills. The search views as
// RefreshMaskOfView.
int RefreshMaskOfPage(int view, NavTree page);

// The mask of the refresh command (tool bar, timer): the page's (RefreshMaskOfPage), and the
// trees of the other pages read again, so that a page's tree lists the documents its lists
// show when the page is chosen next (its change handler reads them then).
int RefreshCommandMask(int view, NavTree page);

// Whether a refresh of the plan reads the tree again.
bool ReloadsTree(const RefreshPlan& plan, NavTree tree);

// What a window stored, for the refresh that follows it.
enum StoredData : unsigned { kStoredGoods = 1, kStoredDocuments = 2, kStoredCompanies = 4 };

// The mask after a store: the page's refresh, and the trees that list the stored records
// reloaded as well (goods: the goods tree; documents: the document tree and the company
// tree, which lists each company's documents; companies: the company tree).
long long RefreshMaskAfterStore(int view, NavTree page, unsigned stored);

// Whether two dates lie in one period of the document tree: the same month, or the same day
// when the tree is grouped by day.
bool SamePeriod(double a, double b, bool byDay);

// The right-hand page a view set through SetView shows (0 goods list, 1 goods panel and
// document, 2 period list, 3 company panel); -1 for any other value.
int PageOfView(int view);

// The tree a keyword search looks in from a view; kNoTree when the view searches nothing.
NavTree SearchTreeOfView(int view);

// The tree whose change handler the clear button runs in a view; kNoTree for none.
NavTree ClearTreeOfView(int view);

// The view after a time-list selection: a document or a period, from the view before.
int ViewAfterTimeListDocument(int view);
int ViewAfterTimeListPeriod(int view);

// The tree and tab a located item of this kind (2 goods, 3 document, 5 company) is found
// in, and the view it shows; kNoTree for other kinds.
struct LocateTarget {
  NavTree tree = kNoTree;
  int view = 0;
};
LocateTarget LocateTargetOfKind(long long kind);

// What decides whether a node dragged in the goods tree may be dropped on the node under
// the mouse.
struct GoodsTreeDrop {
  bool fromGoodsTree = false;
  bool userMayMove = false;
  bool hasTarget = false;
  bool targetIsGoods = false;
  bool draggedIsGoods = false;
  int targetId = 0;
  // The target is the dragged node itself or lies inside its subtree.
  bool targetInDragged = false;
  int draggedParentId = 0;
};
bool AcceptsGoodsTreeDrop(const GoodsTreeDrop& drop);
