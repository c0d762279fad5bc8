/*
 * Pins down the rules behind the main window's refresh, navigation, drops and period grouping. A
 * refresh is a bit mask of kReload*Tree and kRefresh* flags, chosen by RefreshMaskOfView,
 * RefreshMaskOfPage, RefreshCommandMask or RefreshMaskAfterStore. PlanRefresh turns a mask into a
 * RefreshPlan of trees to reload and handler runs per tree, which HandlerRunsOfPage and
 * ReloadsTree read back. Other tests map views to pages and to the trees to search, clear or
 * locate in, accept or refuse goods-tree drops, and compare dates by month or by day.
 */
#include <gtest/gtest.h>

#include "DateTime.h"
#include "shell/mainwindow/rules/MainViewRules.h"

namespace {

// The reasons of each refresh, by name.
constexpr int kGoodsSelection = kReloadGoodsTree | kRefreshGoodsList;
// A goods' document and period views share one mask: the goods tree plus both detail refreshes.
constexpr int kGoodsDetail = kReloadGoodsTree | kRefreshGoodsDocument | kRefreshGoodsPeriod;
constexpr int kPeriodSelection = kReloadDocumentTree | kRefreshPeriodList;
constexpr int kPeriodDocument = kReloadDocumentTree | kRefreshPeriodDocument;
constexpr int kCompanySelection = kReloadCompanyTree | kRefreshCompany;
constexpr int kCompanyDocument = kReloadCompanyTree | kRefreshCompanyDocuments;

}  // namespace

// The four search views answer -1, while the history-period search and no view answer 0; the test
// keeps the two results apart.
TEST(MainViewRules, RefreshMaskOfEachView) {
  const std::pair<int, int> cases[] = {
      {kViewGoodsList, kGoodsSelection},
      {kViewGoodsDocument, kGoodsDetail},
      {kViewGoodsPeriod, kGoodsDetail},
      {kViewPeriodList, kPeriodSelection},
      {kViewPeriodDocument, kPeriodDocument},
      {kViewCompany, kCompanySelection},
      {kViewCompanyDocument, kCompanyDocument},
      {kViewSearchGoods, -1},
      {kViewSearchHistory, -1},
      {kViewSearchPeriod, -1},
      {kViewSearchCompany, -1},
      {kViewSearchHistoryPeriod, 0},
      {kViewNone, 0},
  };
  for (auto [view, mask] : cases) EXPECT_EQ(RefreshMaskOfView(view), mask) << view;
}

TEST(MainViewRules, WhatEachMaskReloadsAndRuns) {
  struct Case {
    long long mask;
    RefreshPlan plan;
  };
  // A plan holds three tree-reload flags, then the handler runs for the goods, document and
  // company trees. Each refresh bit counts one run, except that the goods document and period bits
  // merge into one, so kGoodsDetail plus the list gives 2. Refresh bits without a reload bit
  // reload no tree.
  const Case cases[] = {
      {0, {}},
      {kGoodsSelection, {true, false, false, 1, 0, 0}},
      // A goods' document and period together: the goods handler runs once, not twice.
      {kGoodsDetail, {true, false, false, 1, 0, 0}},
      {kGoodsDetail | kRefreshGoodsList, {true, false, false, 2, 0, 0}},
      {kPeriodSelection, {false, true, false, 0, 1, 0}},
      {kPeriodDocument, {false, true, false, 0, 1, 0}},
      {kRefreshPeriodList | kRefreshPeriodDocument, {false, false, false, 0, 2, 0}},
      {kCompanySelection, {false, false, true, 0, 0, 1}},
      {kCompanyDocument, {false, false, true, 0, 0, 1}},
      {kRefreshPeriodList | kRefreshCompanyDocuments, {false, false, false, 0, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanRefresh(c.mask), c.plan) << c.mask;
}

// The list refresh of every other view (period and company lists) runs only the handler of
// the page shown on the left.
TEST(MainViewRules, ARefreshRunsTheHandlerOfThePageShownOnly) {
  // Period list plus company documents plans one run each for the document and company trees and
  // none for goods. Each page therefore reads only its own count, and kNoTree gets 0.
  const RefreshPlan lists = PlanRefresh(kRefreshPeriodList | kRefreshCompanyDocuments);
  EXPECT_EQ(HandlerRunsOfPage(lists, kGoodsTree), 0);
  EXPECT_EQ(HandlerRunsOfPage(lists, kDocumentTree), 1);
  EXPECT_EQ(HandlerRunsOfPage(lists, kCompanyTree), 1);
  EXPECT_EQ(HandlerRunsOfPage(PlanRefresh(kGoodsDetail | kRefreshGoodsList), kGoodsTree), 2);
  EXPECT_EQ(HandlerRunsOfPage(PlanRefresh(kGoodsDetail), kCompanyTree), 0);
  EXPECT_EQ(HandlerRunsOfPage(lists, kNoTree), 0);
}

TEST(MainViewRules, PagesSearchesClearsAndLocates) {
  // Views 1, then 2, 16 and 64, then 8, then 32 fall on pages 0 to 3; view 256 belongs to no page.
  EXPECT_EQ(PageOfView(1), 0);
  for (int view : {2, 16, 64}) EXPECT_EQ(PageOfView(view), 1);
  EXPECT_EQ(PageOfView(8), 2);
  EXPECT_EQ(PageOfView(32), 3);
  EXPECT_EQ(PageOfView(256), -1);
  for (int view : {1, 2, 4, 256, 512}) EXPECT_EQ(SearchTreeOfView(view), kGoodsTree);
  for (int view : {8, 2048}) EXPECT_EQ(SearchTreeOfView(view), kDocumentTree);
  for (int view : {32, 4096}) EXPECT_EQ(SearchTreeOfView(view), kCompanyTree);
  for (int view : {16, 64, 1024}) EXPECT_EQ(SearchTreeOfView(view), kNoTree);
  // Only views 256, 512, 2048 and 4096 have a tree to clear; every other view tried answers
  // kNoTree.
  EXPECT_EQ(ClearTreeOfView(256), kGoodsTree);
  EXPECT_EQ(ClearTreeOfView(512), kGoodsTree);
  EXPECT_EQ(ClearTreeOfView(2048), kDocumentTree);
  EXPECT_EQ(ClearTreeOfView(4096), kCompanyTree);
  for (int view : {1, 2, 8, 1024}) EXPECT_EQ(ClearTreeOfView(view), kNoTree);
  // The time list switches between paired views. Choosing a document turns 4 into 2 and 1024 into
  // 512; choosing a period turns 512 into 1024 and 2 into 4.
  EXPECT_EQ(ViewAfterTimeListDocument(4), 2);
  EXPECT_EQ(ViewAfterTimeListDocument(1024), 512);
  EXPECT_EQ(ViewAfterTimeListPeriod(512), 1024);
  EXPECT_EQ(ViewAfterTimeListPeriod(2), 4);
  // Locating kind 2 goes to the goods tree with view 2, and kind 3 opens view 16. Kind 5 goes to
  // the company tree, and kind 4 has no tree.
  EXPECT_EQ(LocateTargetOfKind(2).tree, kGoodsTree);
  EXPECT_EQ(LocateTargetOfKind(2).view, 2);
  EXPECT_EQ(LocateTargetOfKind(3).view, 16);
  EXPECT_EQ(LocateTargetOfKind(5).tree, kCompanyTree);
  EXPECT_EQ(LocateTargetOfKind(4).tree, kNoTree);
}

TEST(MainViewRules, GoodsTreeDrops) {
  // The base drop passes every check, and each refused case below breaks exactly one, so any
  // single failed condition refuses the drop.
  GoodsTreeDrop base;
  base.fromGoodsTree = base.userMayMove = base.hasTarget = true;
  base.targetId = 3;
  base.draggedParentId = 1;
  EXPECT_TRUE(AcceptsGoodsTreeDrop(base));
  struct Case {
    const char* name;
    void (*change)(GoodsTreeDrop&);
  };
  const Case refused[] = {
      {"from elsewhere", [](GoodsTreeDrop& d) { d.fromGoodsTree = false; }},
      {"no right", [](GoodsTreeDrop& d) { d.userMayMove = false; }},
      {"no target", [](GoodsTreeDrop& d) { d.hasTarget = false; }},
      {"onto a goods", [](GoodsTreeDrop& d) { d.targetIsGoods = true; }},
      {"goods onto the root", [](GoodsTreeDrop& d) { d.draggedIsGoods = true, d.targetId = -1; }},
      {"into itself", [](GoodsTreeDrop& d) { d.targetInDragged = true; }},
      {"onto its own parent", [](GoodsTreeDrop& d) { d.draggedParentId = 3; }},
  };
  for (const Case& c : refused) {
    GoodsTreeDrop drop = base;
    c.change(drop);
    EXPECT_FALSE(AcceptsGoodsTreeDrop(drop)) << c.name;
  }
  // Only a goods is kept from the root: a category dropped with targetId -1 is accepted.
  base.targetId = -1;
  EXPECT_TRUE(AcceptsGoodsTreeDrop(base)) << "a category may go to the root";
}

// The refresh follows the page shown on the left: its tree is read again even when the view
// on the right still belongs to another tree (the page's tree was empty, or a group was
// chosen, when the page came up).
TEST(MainViewRules, RefreshOfThePageShown) {
  struct Case {
    int view;
    NavTree page;
    int mask;
  };
  // The page wins over the view: kViewGoodsPeriod on the document page refreshes the period
  // selection, and no view takes the page's own selection mask. Search views keep -1, and the
  // history-period search keeps 0, on any page.
  const Case cases[] = {
      {kViewGoodsList, kGoodsTree, kGoodsSelection},
      {kViewGoodsPeriod, kGoodsTree, kGoodsDetail},
      {kViewPeriodList, kDocumentTree, kPeriodSelection},
      {kViewPeriodDocument, kDocumentTree, kPeriodDocument},
      {kViewCompany, kCompanyTree, kCompanySelection},
      {kViewCompanyDocument, kCompanyTree, kCompanyDocument},
      {kViewGoodsPeriod, kDocumentTree, kPeriodSelection},
      {kViewGoodsList, kCompanyTree, kCompanySelection},
      {kViewPeriodList, kGoodsTree, kGoodsSelection},
      {kViewNone, kDocumentTree, kPeriodSelection},
      {kViewNone, kCompanyTree, kCompanySelection},
      {kViewSearchGoods, kGoodsTree, -1},
      {kViewSearchPeriod, kDocumentTree, -1},
      {kViewSearchHistoryPeriod, kGoodsTree, 0},
      {kViewSearchCompany, kGoodsTree, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefreshMaskOfPage(c.view, c.page), c.mask) << c.view << " " << c.page;
}

// The refresh command reads the trees of the other pages again too: a page chosen next reads
// its lists then, and its tree lists the same documents. A search view keeps its own tree
// and list as the search left them.
TEST(MainViewRules, TheRefreshCommandReadsTheOtherPagesTreesToo) {
  struct Case {
    int view;
    NavTree page;
    int mask;
  };
  // The command adds reloads of the two other trees to the page's own mask. A search view gets
  // only those reloads, leaving its own tree and list as the search left them.
  const Case cases[] = {
      {kViewGoodsList, kGoodsTree, kGoodsSelection | kReloadDocumentTree | kReloadCompanyTree},
      {kViewGoodsPeriod, kGoodsTree, kGoodsDetail | kReloadDocumentTree | kReloadCompanyTree},
      {kViewPeriodList, kDocumentTree, kPeriodSelection | kReloadGoodsTree | kReloadCompanyTree},
      {kViewCompanyDocument, kCompanyTree,
       kCompanyDocument | kReloadGoodsTree | kReloadDocumentTree},
      {kViewNone, kCompanyTree, kCompanySelection | kReloadGoodsTree | kReloadDocumentTree},
      {kViewSearchPeriod, kDocumentTree, kReloadGoodsTree | kReloadCompanyTree},
      {kViewSearchHistoryPeriod, kGoodsTree, kReloadDocumentTree | kReloadCompanyTree},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefreshCommandMask(c.view, c.page), c.mask) << c.view << " " << c.page;
  // ReloadsTree reads the plan's flags: the period selection brings in the document tree, and the
  // extra bit brings in the company tree.
  const RefreshPlan plan = PlanRefresh(kPeriodSelection | kReloadCompanyTree);
  EXPECT_FALSE(ReloadsTree(plan, kGoodsTree));
  EXPECT_TRUE(ReloadsTree(plan, kDocumentTree));
  EXPECT_TRUE(ReloadsTree(plan, kCompanyTree));
  EXPECT_FALSE(ReloadsTree(plan, kNoTree));
}

TEST(MainViewRules, RefreshAfterAStore) {
  struct Case {
    int view;
    NavTree page;
    unsigned stored;
    long long mask;
  };
  // A store adds reloads by what was stored: documents touch the document and company trees, goods
  // the goods tree, and companies the company tree. A tree the page's mask already reloads adds
  // nothing, so goods stored on the goods page give kGoodsSelection alone. Search views get only
  // the added reloads.
  const Case cases[] = {
      // Documents go into the document tree and under their company.
      {kViewGoodsPeriod, kGoodsTree, kStoredDocuments,
       kGoodsDetail | kReloadDocumentTree | kReloadCompanyTree},
      {kViewPeriodList, kDocumentTree, kStoredDocuments, kPeriodSelection | kReloadCompanyTree},
      {kViewSearchPeriod, kDocumentTree, kStoredDocuments,
       kReloadDocumentTree | kReloadCompanyTree},
      {kViewGoodsList, kGoodsTree, kStoredGoods, kGoodsSelection},
      {kViewPeriodList, kDocumentTree, kStoredGoods, kPeriodSelection | kReloadGoodsTree},
      {kViewGoodsList, kGoodsTree, kStoredCompanies, kGoodsSelection | kReloadCompanyTree},
      {kViewCompany, kCompanyTree, kStoredCompanies, kCompanySelection},
      {kViewSearchGoods, kGoodsTree, kStoredCompanies, kReloadCompanyTree},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefreshMaskAfterStore(c.view, c.page, c.stored), c.mask) << c.view << " " << c.stored;
}

TEST(MainViewRules, PeriodsByMonthOrByDay) {
  using QUOR::DateTime::EncodeDate;
  // By month, the day and time are ignored but year and month must match, so 2026-01-08 noon and
  // 01-15 agree while the same date in 2025 does not. By day, only the time fraction is ignored.
  EXPECT_TRUE(SamePeriod(EncodeDate(2026, 1, 8) + 0.5, EncodeDate(2026, 1, 15), false));
  EXPECT_FALSE(SamePeriod(EncodeDate(2026, 1, 8), EncodeDate(2026, 1, 15), true));
  EXPECT_TRUE(SamePeriod(EncodeDate(2026, 1, 8) + 0.1, EncodeDate(2026, 1, 8) + 0.9, true));
  EXPECT_FALSE(SamePeriod(EncodeDate(2025, 1, 8), EncodeDate(2026, 1, 8), false));
  EXPECT_FALSE(SamePeriod(EncodeDate(2026, 2, 8), EncodeDate(2026, 1, 8), false));
}
