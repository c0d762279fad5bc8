// The main window's page views and what they tell it: the view shown and the commands'
// target, the refresh and locate, and the keyword search.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWebEngineView>

#include "DateTime.h"
#include "TGlobal.h"
#include "User.h"
#include "domain/TDepotDoc.h"
#include "domain/TStorage.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/PreviewPage.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TGoodsPageView.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/TSearchBar.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/ModelTexts.h"
#include "shell/mainwindow/rules/MainViewRules.h"

// The pages are made before the window's widgets: they make the widgets of their own as the
// frame lays them out.
void TMainForm::CreatePages() {
  m_Loader = new TListLoader(this);
  m_StockLoader = new TListLoader(this);
  m_GoodsPage = new TGoodsPageView(m_Loader, this);
  m_PeriodPage = new TPeriodPageView(m_Loader, this);
  m_CompanyPage = new TCompanyPageView(m_Loader, this);
  HoldListsUntilPainted();
}

void TMainForm::HoldListsUntilPainted() {
  m_ListsHeld = true;
  m_Loader->Hold();
  m_StockLoader->Hold();
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) ReleaseLists();
  });
  QTimer::singleShot(1000, this, &TMainForm::ReleaseLists);
}

void TMainForm::ReleaseLists() {
  m_ListsHeld = false;
  m_Loader->Release();
  m_StockLoader->Release();
}

// The rest of the frame (the window's children) paints after the window itself: the lists
// are released once the event loop turns again.
void TMainForm::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (m_ListsHeld) QTimer::singleShot(0, this, &TMainForm::ReleaseLists);
}

void TMainForm::CreateViews() {
  for (int tree = kGoodsTree; tree <= kCompanyTree; ++tree) {
    TPageView* page = Page(tree);
    connect(page, &TPageView::ItemChosen, this, &TMainForm::ShowChosenItem);
    connect(page, &TPageView::NothingChosen, this, &TMainForm::ShowNothingChosen);
    connect(page, &TPageView::TargetChosen, this, &TMainForm::ChooseTarget);
    connect(page, &TPageView::ActionsAllowed, this, &TMainForm::AllowActions);
    // A page that is not shown (its tree read again behind another) leaves the document
    // pane to the page that is.
    connect(page, &TPageView::DocumentShown, this, [this, tree](int documentId) {
      if (pcLeftNav->currentIndex() == tree) ShowDocumentPane(documentId);
    });
    connect(page, &TPageView::TreeArrived, this, [this, tree] { TreeArrived(tree); });
    // A change of the current node runs the view's change handler; so does a click on the
    // current node when the commands' target came from elsewhere since.
    for (QTreeView* view : page->Views()) {
      connect(view->selectionModel(), &QItemSelectionModel::currentChanged, page,
              [page, view](const QModelIndex& current) { page->ViewNodeChanged(view, current); });
      connect(view, &QAbstractItemView::pressed, page, [this, page, view](const QModelIndex& node) {
        m_GoodsChoice.reset();
        if (m_TargetView != view) page->ViewNodeChanged(view, node);
      });
    }
  }
  connect(m_GoodsPage, &TGoodsPageView::ViewChosen, this, &TMainForm::SetView);
  connect(m_GoodsPage, &TGoodsPageView::ViewMarked, this,
          [this](int view) { m_View = static_cast<short>(view); });
  connect(m_GoodsPage, &TGoodsPageView::TimeListNodeChosen, this, [this](bool document) {
    m_View = static_cast<short>(document ? ViewAfterTimeListDocument(m_View)
                                         : ViewAfterTimeListPeriod(m_View));
  });
  connect(m_GoodsPage, &TGoodsPageView::CopyAsked, this,
          [this] { m_GoodsPage->CopyGoods(m_Selected); });
  connect(m_GoodsPage, &TGoodsPageView::RefreshWanted, this, &TMainForm::OnRefreshViews);
  connect(m_GoodsPage, &TGoodsPageView::PageWanted, this,
          [this] { tsFuncListSet->setCurrentIndex(kGoodsTree); });
  connect(m_GoodsPage, &TGoodsPageView::Renaming, this, [this](bool renaming) {
    if (renaming)
      refreshControlTimer->stop();
    else
      refreshControlTimer->start();
  });
  connect(tbViewByDay, &QToolButton::clicked, m_PeriodPage,
          [this] { m_PeriodPage->ShowByDay(true); });
  connect(tbViewByMonth, &QToolButton::clicked, m_PeriodPage,
          [this] { m_PeriodPage->ShowByDay(false); });
}

void TMainForm::AllowActions(unsigned actions) {
  const bool deletable = (actions & kActionDelete) != 0;
  tbDelete->setEnabled(deletable);
  acDeleteCategory->setEnabled(deletable);
}

// --- Loading

void TMainForm::LoadAtStart() {
  ShowNavPage(kGoodsTree);
  vtGoodsCategory->setFocus();
  for (QTreeView* view : {vtGoodsCategory, vtDocumentList, vtCompanys}) MarkLoading(view, true);
  // The goods page's list first, so that it waits for no tree.
  m_GoodsPage->LoadAtStart();
  m_PeriodPage->RequestTree([] {}, TListLoader::kShown);
  m_CompanyPage->RequestTree([] {}, TListLoader::kShown);
}

// When the tree's page is up without a node of its own (it came up, or was chosen, before
// its tree was in), the page shows the goods that the keyboard agent chose meanwhile, or else
// the tree's first node, as it does when it comes up; the keyboard focus stays where the user
// has put it meanwhile, unless it goes to the goods chosen.
void TMainForm::TreeArrived(int tree) {
  QTreeView* view = NavTreeView(tree);
  if (!view->property("loading").toBool()) return;
  MarkLoading(view, false);
  const std::optional<int> chosen = tree == kGoodsTree ? m_GoodsChoice : std::nullopt;
  if (chosen) m_GoodsChoice.reset();
  if (pcLeftNav->currentIndex() != tree) return;
  if (chosen && SelectGoodsInTree(*chosen)) return;
  if (!view->currentIndex().isValid()) ShowPageSelection(tree, false);
}

void TMainForm::ShowStockValue() {
  const bool visible = g.m_CurrentUser && g.m_CurrentUser->Permit(QUOR::uaPriceView);
  if (!visible) {
    sbStockPanel->setText(ResourceText("RepertorySum") + NumberText(0));
    return;
  }
  // The value before stays until the new one is read.
  if (sbStockPanel->text().isEmpty()) sbStockPanel->setText(ResourceText("RepertorySum"));
  m_StockLoader->Request(
      kLoadStockValue,
      []() -> std::shared_ptr<void> {
        return std::make_shared<double>(TStorage::GetStorageTotalMoney());
      },
      [this](const std::shared_ptr<void>& result) {
        const double value = result ? *std::static_pointer_cast<double>(result) : 0;
        sbStockPanel->setText(ResourceText("RepertorySum") + NumberText(value));
      });
}

bool TMainForm::WaitForLists(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  return m_Loader->WaitIdle(milliseconds) &&
         m_StockLoader->WaitIdle(std::max<int>(0, milliseconds - clock.elapsed()));
}

bool TMainForm::StopLists(int milliseconds) {
  // Both at once: the stock value's worker is interrupted while the lists' worker ends.
  QElapsedTimer clock;
  clock.start();
  const bool lists = m_Loader->Stop(milliseconds);
  return m_StockLoader->Stop(std::max<int>(0, milliseconds - clock.elapsed())) && lists;
}

void TMainForm::RefreshAfterLogin() {
  ShowCurrentUser();
  for (int tree = kGoodsTree; tree <= kCompanyTree; ++tree) Page(tree)->ReloadTree();
  ShowStockValue();
  RunChangeHandler(pcLeftNav->currentIndex());
}

// --- What the pages chose

// A page that had nothing to show (its tree was empty), or whose node shown is gone from
// its tree (deleted here or elsewhere), shows its tree's first node, as it would have when it
// came up; with no node at all it shows nothing.
void TMainForm::RunChangeHandler(int tree) {
  TPageView* page = Page(tree);
  if (!page) return;
  if ((m_View == kViewNone || !page->Tree()->currentIndex().isValid()) &&
      !SelectCurrentOrFirst(page->Tree()).isValid()) {
    ShowNothing();
    return;
  }
  page->TreeNodeChanged(page->Tree()->currentIndex());
}

QModelIndex TMainForm::SelectCurrentOrFirst(QTreeView* tree) {
  QModelIndex node = tree->currentIndex();
  if (!node.isValid()) node = tree->model()->index(0, 0);
  if (!node.isValid()) return {};
  QSignalBlocker block(tree->selectionModel());
  tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
  return node;
}

TPageView* TMainForm::Page(int tree) const {
  TPageView* const pages[] = {m_GoodsPage, m_PeriodPage, m_CompanyPage};
  return tree >= kGoodsTree && tree <= kCompanyTree ? pages[tree] : nullptr;
}

QTreeView* TMainForm::NavTreeView(int tree) const {
  TPageView* page = Page(tree);
  return page ? page->Tree() : nullptr;
}

void TMainForm::ShowChosenItem(QTreeView* from, int view, const DELETE_ITEM& item) {
  m_TargetView = from;
  m_GoodsPage->ShowGoodsPanels(false);
  SetView(view);
  m_Selected = item;
  // The document pane shows only for a document; its page is read after it shows.
  ShowDocumentPane(item.kind == ikDocument ? item.id : -1);
}

void TMainForm::ShowNothingChosen(QTreeView* from, int pageView) {
  m_TargetView = from;
  ShowNothing();
  ShowPageOfView(pageView);
}

void TMainForm::ShowNothing() {
  SetView(kViewNone);
  m_Selected = DELETE_ITEM();
  AllowActions(kActionNone);
}

void TMainForm::ChooseTarget(QTreeView* from, const DELETE_ITEM& item) {
  m_TargetView = from;
  m_Selected = item;
}

void TMainForm::ShowDocumentPane(int documentId) {
  plDocumentDisplay->setVisible(documentId >= 0);
  if (documentId >= 0) ShowDocumentDetail(documentId);
}

namespace {

// The page that the document pane shows in place of a document page it does not draw: the
// preview's reason, said of the pane, and the button that exports the document instead.
QString PaneRefusalPage(const TPreviewRefusal& refusal, const QString& exportButton) {
  TPreviewRefusal inPane = refusal;
  inPane.key = refusal.key == "Print_PageTooLarge" ? "Doc_PaneRefused" : "Doc_PaneTooLarge";
  QString body;
  for (const QString& paragraph :
       PreviewRefusalText(inPane, {exportButton, {}}).split("\r\n", Qt::SkipEmptyParts))
    body += "<p>" + paragraph.toHtmlEscaped() + "</p>";
  return "<html><head><meta charset=\"utf-8\"></head>"
         "<body style=\"margin:12px;font-family:sans-serif;font-size:14px\">" +
         body + "</body></html>";
}

}  // namespace

// In the goods views the document's lines of the goods chosen are marked.
void TMainForm::ShowDocumentDetail(int documentId) {
  int highlighted = -1;
  if (m_View == kViewGoodsDocument || m_View == kViewGoodsPeriod || m_View == kViewSearchHistory) {
    const DELETE_ITEM node = m_GoodsPage->CurrentItem();
    if (node.kind == ikNone) return;
    if (node.kind == ikGoods) highlighted = node.id;
  }
  TDepotDoc document(documentId);
  std::string path;
  const bool printed = document.PrintToHtml(path, highlighted);
  // The print preview is given the page, and says so when it is too large; the pane's
  // browser is not given a page that the preview would not take, since it cannot draw it,
  // and says why in its place.
  m_DocumentPage = path;
  const TPreviewRefusal refusal = CheckPreviewPage(path);
  documentViewSNLabel->setText(ResourceText("Doc_Code") + ToQ(document.GetCode()));
  documentViewDateLabel->setText(
      ResourceText("Doc_Date") +
      ToQ(QUOR::DateTime::FormatDateTime("yyyy-mm-dd", document.GetCreateDate())));
  documentViewRemarkLabel->setText(ResourceText("Doc_Remark") + ToQ(document.GetRemark()));
  if (!refusal.key.empty())
    cwbDocumentDetail->setHtml(PaneRefusalPage(refusal, ToolButton9->text()));
  else if (printed)
    cwbDocumentDetail->load(QUrl::fromLocalFile(ToQ(path)));
  else  // A document that could not be written shows the empty page, never the one before.
    cwbDocumentDetail->load(QUrl(kEmptyDocumentPage));
}

// --- Refresh and locate

// The page shown on the left decides with the view: a tree that was empty when its page came
// up is read again too (see RefreshMaskOfPage). The other pages' trees are read again as
// well; in a search view, whose list stays, only they and the stock value are.
void TMainForm::tbRefreshClick() {
  OnRefreshViews(RefreshCommandMask(m_View, static_cast<NavTree>(pcLeftNav->currentIndex())));
}

void TMainForm::RefreshAfterStore(unsigned stored) {
  const NavTree page = static_cast<NavTree>(pcLeftNav->currentIndex());
  OnRefreshViews(RefreshMaskAfterStore(m_View, page, stored));
}

// Every refresh reads the stock value again, beside the trees and lists: the stock may have
// changed in another program, or in a window while another page was shown.
void TMainForm::OnRefreshViews(long long mask) {
  const RefreshPlan plan = PlanRefresh(mask);
  if (mask != 0) ShowStockValue();
  const NavTree shown = static_cast<NavTree>(pcLeftNav->currentIndex());
  // The trees load off the GUI thread, each only when the file changed since it was read.
  // The page shown shows its selection again once its own tree is swapped in; the other
  // pages' trees are asked for after that, behind the lists it reads, one at a time.
  const auto handlers = [this, plan, shown] {
    RunRefreshHandlers(plan);
    for (int tree = kGoodsTree; tree <= kCompanyTree; ++tree)
      if (tree != shown && ReloadsTree(plan, static_cast<NavTree>(tree)))
        Page(tree)->RefreshTree([] {}, TListLoader::kBehind);
  };
  if (!ReloadsTree(plan, shown)) {
    handlers();
    return;
  }
  if (shown == kGoodsTree && plan.goodsHandlerRuns > 0) m_GoodsPage->LoadGoodsListAhead();
  Page(shown)->RefreshTree(handlers, TListLoader::kShown);
}

// Only the page shown on the left shows its selection again: the handler of another page
// would put that page's view in place of the one the user looks at. The other pages show
// their selection, as it is then, when they are chosen.
void TMainForm::RunRefreshHandlers(const RefreshPlan& plan) {
  const NavTree shown = static_cast<NavTree>(pcLeftNav->currentIndex());
  for (int run = 0; run < HandlerRunsOfPage(plan, shown); ++run) RunChangeHandler(shown);
  m_GoodsPage->ForgetListAhead();
}

void TMainForm::OnLocateItem(long long id, long long kind) {
  const LocateTarget target = LocateTargetOfKind(kind);
  TPageView* page = Page(target.tree);
  if (!page) return;
  const bool found = page->Locate(static_cast<int>(id));
  SetView(target.view);
  if (!found) {
    // Nothing to show or act on: the tab changes without running a change handler.
    m_Selected = DELETE_ITEM();
    AllowActions(kActionNone);
    QSignalBlocker block(tsFuncListSet);
    tsFuncListSet->setCurrentIndex(target.tree);
    pcLeftNav->setCurrentIndex(target.tree);
    return;
  }
  if (tsFuncListSet->currentIndex() == target.tree)
    tsFuncListSetChange(target.tree);
  else
    tsFuncListSet->setCurrentIndex(target.tree);
}

// --- Keyword search

void TMainForm::searchToolButtonClick() {
  if (!vtGoodsCategory->currentIndex().isValid()) return;
  const std::string keyword = plSimpleSearch->Keyword();
  if (keyword.empty()) return;
  TPageView* page = Page(SearchTreeOfView(m_View));
  const int view = page ? page->Search(keyword) : kViewNone;
  if (view != kViewNone) m_View = static_cast<short>(view);
}

void TMainForm::clearSearchToolButtonClick() {
  const NavTree tree = ClearTreeOfView(m_View);
  if (tree != kNoTree) RunChangeHandler(tree);
}
