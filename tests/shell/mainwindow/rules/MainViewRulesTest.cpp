#include <gtest/gtest.h>

#include "DateTime.h"
#include "shell/mainwindow/rules/MainViewRules.h"

TEST(MainViewRules, RefreshMaskOfEachView) {
  const std::pair<int, int> cases[] = {{1, 3},     {2, 13},   {4, 13},   {8, 48},   {16, 80},
                                       {32, 384},  {64, 640}, {256, -1}, {512, -1}, {2048, -1},
                                       {4096, -1}, {1024, 0}, {0, 0}};
  for (auto [view, mask] : cases) EXPECT_EQ(RefreshMaskOfView(view), mask) << view;
}

TEST(MainViewRules, WhatEachMaskReloadsAndRuns) {
  struct Case {
    long long mask;
    RefreshPlan plan;
  };
  const Case cases[] = {
      {0, {}},
      {3, {true, false, false, 1, 0, 0}},
      // Bits 4 and 8 together with 1: the goods handler runs once, not twice.
      {13, {true, false, false, 1, 0, 0}},
      {15, {true, false, false, 2, 0, 0}},
      {48, {false, true, false, 0, 1, 0}},
      {80, {false, true, false, 0, 1, 0}},
      {96, {false, false, false, 0, 2, 0}},
      {384, {false, false, true, 0, 0, 1}},
      {640, {false, false, true, 0, 0, 1}},
      {544, {false, false, false, 0, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanRefresh(c.mask), c.plan) << c.mask;
}

TEST(MainViewRules, PagesSearchesClearsAndLocates) {
  EXPECT_EQ(PageOfView(1), 0);
  for (int view : {2, 16, 64}) EXPECT_EQ(PageOfView(view), 1);
  EXPECT_EQ(PageOfView(8), 2);
  EXPECT_EQ(PageOfView(32), 3);
  EXPECT_EQ(PageOfView(256), -1);
  for (int view : {1, 2, 4, 256, 512}) EXPECT_EQ(SearchTreeOfView(view), kGoodsTree);
  for (int view : {8, 2048}) EXPECT_EQ(SearchTreeOfView(view), kDocumentTree);
  for (int view : {32, 4096}) EXPECT_EQ(SearchTreeOfView(view), kCompanyTree);
  for (int view : {16, 64, 1024}) EXPECT_EQ(SearchTreeOfView(view), kNoTree);
  EXPECT_EQ(ClearTreeOfView(256), kGoodsTree);
  EXPECT_EQ(ClearTreeOfView(512), kGoodsTree);
  EXPECT_EQ(ClearTreeOfView(2048), kDocumentTree);
  EXPECT_EQ(ClearTreeOfView(4096), kCompanyTree);
  for (int view : {1, 2, 8, 1024}) EXPECT_EQ(ClearTreeOfView(view), kNoTree);
  EXPECT_EQ(ViewAfterTimeListDocument(4), 2);
  EXPECT_EQ(ViewAfterTimeListDocument(1024), 512);
  EXPECT_EQ(ViewAfterTimeListPeriod(512), 1024);
  EXPECT_EQ(ViewAfterTimeListPeriod(2), 4);
  EXPECT_EQ(LocateTargetOfKind(2).tree, kGoodsTree);
  EXPECT_EQ(LocateTargetOfKind(2).view, 2);
  EXPECT_EQ(LocateTargetOfKind(3).view, 16);
  EXPECT_EQ(LocateTargetOfKind(5).tree, kCompanyTree);
  EXPECT_EQ(LocateTargetOfKind(4).tree, kNoTree);
}

TEST(MainViewRules, GoodsTreeDrops) {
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
  const Case cases[] = {
      {1, kGoodsTree, 3},        {4, kGoodsTree, 13},     {8, kDocumentTree, 48},
      {16, kDocumentTree, 80},   {32, kCompanyTree, 384}, {64, kCompanyTree, 640},
      {4, kDocumentTree, 48},    {1, kCompanyTree, 384},  {8, kGoodsTree, 3},
      {0, kDocumentTree, 48},    {0, kCompanyTree, 384},  {256, kGoodsTree, -1},
      {2048, kDocumentTree, -1}, {1024, kGoodsTree, 0},   {4096, kGoodsTree, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefreshMaskOfPage(c.view, c.page), c.mask) << c.view << " " << c.page;
}

TEST(MainViewRules, RefreshAfterAStore) {
  struct Case {
    int view;
    NavTree page;
    unsigned stored;
    long long mask;
    bool stockValue;
  };
  const Case cases[] = {
      // Documents go into the document tree and under their company.
      {4, kGoodsTree, kStoredDocuments, 13 | 16 | 128, true},
      {8, kDocumentTree, kStoredDocuments, 48 | 128, true},
      {2048, kDocumentTree, kStoredDocuments, 16 | 128, true},
      {1, kGoodsTree, kStoredGoods, 3, true},
      {8, kDocumentTree, kStoredGoods, 48 | 1, true},
      {1, kGoodsTree, kStoredCompanies, 3 | 128, false},
      {32, kCompanyTree, kStoredCompanies, 384, false},
      {256, kGoodsTree, kStoredCompanies, 128, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefreshMaskAfterStore(c.view, c.page, c.stored), c.mask) << c.view << " " << c.stored;
    EXPECT_EQ(StoreChangesStockValue(c.stored), c.stockValue) << c.stored;
  }
}

TEST(MainViewRules, PeriodsByMonthOrByDay) {
  using QUOR::DateTime::EncodeDate;
  EXPECT_TRUE(SamePeriod(EncodeDate(2026, 1, 8) + 0.5, EncodeDate(2026, 1, 15), false));
  EXPECT_FALSE(SamePeriod(EncodeDate(2026, 1, 8), EncodeDate(2026, 1, 15), true));
  EXPECT_TRUE(SamePeriod(EncodeDate(2026, 1, 8) + 0.1, EncodeDate(2026, 1, 8) + 0.9, true));
  EXPECT_FALSE(SamePeriod(EncodeDate(2025, 1, 8), EncodeDate(2026, 1, 8), false));
  EXPECT_FALSE(SamePeriod(EncodeDate(2026, 2, 8), EncodeDate(2026, 1, 8), false));
}
