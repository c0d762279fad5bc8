#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TGoodsPageView.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"

// The page views run without the main window: in a bare host each makes its widgets, reads
// its tree from the loader and tells what a chosen node shows and allows by its signals
// alone. The fixture is tests/fixtures/main-window.sql (see MainViewsTest).
class PageViewsTest : public ::testing::Test {
 protected:
  PageViewsTest()
      : m_Database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/main-window.sql"))) {
    m_Database.LogIn();
  }
  ~PageViewsTest() override { m_Loader.Stop(); }

  // The page's tree, made in the host and read from the loader.
  void ReadTree(TPageView& page, const char* name) {
    page.CreateTree(&m_Host, name);
    page.RequestTree([] {}, TListLoader::kShown);
    ASSERT_TRUE(m_Loader.WaitIdle());
  }

  vtest::WindowDatabase m_Database;
  QWidget m_Host;
  TListLoader m_Loader;
};

// What a page said when a node was chosen: the view, the target's kind and id, and the
// commands allowed; -1 where it said nothing of it.
struct Told {
  int view = -1;
  int targetKind = -1;
  int targetId = -1;
  int actions = -1;
};

namespace {

Told Listen(TPageView& page, const std::function<void()>& choose) {
  Told told;
  QObject context;
  QObject::connect(&page, &TPageView::ItemChosen, &context,
                   [&told](QTreeView*, int view, const DELETE_ITEM& item) {
                     told.view = view;
                     told.targetKind = item.kind;
                     told.targetId = item.id;
                   });
  QObject::connect(&page, &TPageView::NothingChosen, &context, [&told](QTreeView*, int pageView) {
    told.targetKind = ikNone;
    told.view = pageView;
  });
  QObject::connect(&page, &TPageView::TargetChosen, &context,
                   [&told](QTreeView*, const DELETE_ITEM& item) {
                     told.targetKind = item.kind;
                     told.targetId = item.id;
                   });
  QObject::connect(&page, &TPageView::ActionsAllowed, &context,
                   [&told](unsigned actions) { told.actions = static_cast<int>(actions); });
  if (auto* goods = qobject_cast<TGoodsPageView*>(&page))
    QObject::connect(goods, &TGoodsPageView::ViewChosen, &context,
                     [&told](int view) { told.view = view; });
  choose();
  return told;
}

}  // namespace

TEST_F(PageViewsTest, TheGoodsPageTellsWhatANodeShowsAndAllows) {
  TGoodsPageView page(&m_Loader, nullptr);
  page.CreateGoodsList(&m_Host);
  page.CreateGoodsPanel(&m_Host);
  std::unique_ptr<QWidget> timeList(page.CreateTimeList());
  ReadTree(page, "vtGoodsCategory");
  const TCategoryTreeModel& model = *page.TreeModel();
  struct Case {
    const char* name;
    int id;
    unsigned char kind;
    Told told;
    int currentKind;
  };
  const Case cases[] = {
      // The root lists every goods and is nothing to delete.
      {"root", -1, 0, {kViewGoodsList, ikNone, 0, kActionNone}, ikCategory},
      {"category",
       2,
       viGoodsCategory::kindCategory,
       {kViewGoodsList, ikCategory, 2, kActionDelete},
       ikCategory},
      {"goods",
       1,
       viGoodsCategory::kindGoods,
       {kViewGoodsDocument, ikGoods, 1, kActionDelete},
       ikGoods},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QModelIndex node =
        c.id < 0 ? model.index(0, 0) : model.IndexOfNode(model.FindNode(c.id, c.kind));
    ASSERT_TRUE(node.isValid());
    page.Tree()->setCurrentIndex(node);
    const Told told = Listen(page, [&] { page.ViewNodeChanged(page.Tree(), node); });
    EXPECT_EQ(told.view, c.told.view);
    EXPECT_EQ(told.targetKind, c.told.targetKind);
    EXPECT_EQ(told.targetId, c.told.targetId);
    EXPECT_EQ(told.actions, c.told.actions);
    EXPECT_EQ(page.CurrentItem().kind, c.currentKind);
    ASSERT_TRUE(m_Loader.WaitIdle());
  }
  // Goods 1's time list: January with document 5, December with 2 and 1. A period allows
  // nothing and leaves the target; a document is the target and shows in the document pane.
  const TTimeListModel& times = *page.TimeListModel();
  ASSERT_EQ(times.rowCount(), 2);
  QSignalSpy shown(&page, &TPageView::DocumentShown);
  QSignalSpy timeNodes(&page, &TGoodsPageView::TimeListNodeChosen);
  Told told = Listen(page, [&] { page.ViewNodeChanged(page.TimeList(), times.index(0, 0)); });
  EXPECT_EQ(told.targetKind, -1);
  EXPECT_EQ(told.actions, static_cast<int>(kActionNone));
  const QModelIndex document = times.IndexOfNode(times.FindNode(5, false));
  told = Listen(page, [&] { page.ViewNodeChanged(page.TimeList(), document); });
  EXPECT_EQ(told.targetKind, ikDocument);
  EXPECT_EQ(told.targetId, 5);
  EXPECT_EQ(told.actions, static_cast<int>(kActionDelete));
  ASSERT_EQ(shown.count(), 2);
  EXPECT_EQ(shown.at(0).at(0).toInt(), -1);
  EXPECT_EQ(shown.at(1).at(0).toInt(), 5);
  ASSERT_EQ(timeNodes.count(), 2);
  EXPECT_FALSE(timeNodes.at(0).at(0).toBool());
  EXPECT_TRUE(timeNodes.at(1).at(0).toBool());
}

// The document and company pages: each node's view and item, and a located item made
// current without a word to the frame.
TEST_F(PageViewsTest, ThePeriodAndCompanyPagesTellWhatANodeShows) {
  TPeriodPageView periods(&m_Loader, nullptr);
  periods.CreateDocumentList(&m_Host);
  ReadTree(periods, "vtDocumentList");
  TCompanyPageView companies(&m_Loader, nullptr);
  companies.CreateCompanyView(&m_Host);
  ReadTree(companies, "vtCompanys");
  const TTimeListModel& periodModel = *periods.TreeModel();
  const TCompanyTreeModel& companyModel = *companies.TreeModel();
  struct Case {
    const char* name;
    TPageView* page;
    QModelIndex node;
    Told told;
  };
  const Case cases[] = {
      {"period", &periods, periodModel.index(0, 0), {kViewPeriodList, ikPeriod, -1, kActionDelete}},
      {"period document",
       &periods,
       periodModel.IndexOfNode(periodModel.FindNode(4, false)),
       {kViewPeriodDocument, ikDocument, 4, kActionDelete}},
      // The suppliers' group names nothing: the company page shows without a company.
      {"group", &companies, companyModel.index(0, 0), {kViewCompany, ikNone, -1, -1}},
      {"company",
       &companies,
       companyModel.IndexOfNode(companyModel.FindNode(2, true)),
       {kViewCompany, ikCompany, 2, kActionDelete}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.node.isValid());
    c.page->Tree()->setCurrentIndex(c.node);
    const Told told = Listen(*c.page, [&] { c.page->ViewNodeChanged(c.page->Tree(), c.node); });
    EXPECT_EQ(told.view, c.told.view);
    EXPECT_EQ(told.targetKind, c.told.targetKind);
    EXPECT_EQ(told.targetId, c.told.targetId);
    EXPECT_EQ(told.actions, c.told.actions);
    EXPECT_EQ(c.page->CurrentItem().kind, c.told.targetKind);
    ASSERT_TRUE(m_Loader.WaitIdle());
  }
  struct Located {
    TPageView* page;
    int id;
    bool found;
  };
  for (const Located& l : {Located{&periods, 3, true}, Located{&periods, 99, false},
                           Located{&companies, 1, true}, Located{&companies, 99, false}}) {
    TPageView* page = l.page;
    const int id = l.id;
    const bool found = l.found;
    const Told told = Listen(*page, [&] { page->Locate(id); });
    EXPECT_EQ(page->Tree()->currentIndex().isValid(), found) << id;
    EXPECT_EQ(page->CurrentItem().id, found ? id : 0) << id;
    EXPECT_EQ(told.targetKind, -1) << id;
  }
}
