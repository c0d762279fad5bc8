// The main window's trees, lists, detail pages, refresh, locate, keyword search and the goods
// copy through the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "DateTime.h"
#include "Dict.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "User.h"
#include "domain/TCategory.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "domain/TStorage.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/GoodsClipboard.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/TSearchBar.h"
#include "shell/mainwindow/TStockChart.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/ModelTexts.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/ListFillers.h"
#include "shell/mainwindow/rules/MainViewRules.h"
#include "windows/documents/Documents.h"

namespace {

std::string Text(const char* key) { return g.m_Language ? g.m_Language->GetValue(key) : ""; }
QString QText(const char* key) { return ToQ(Text(key)); }

// The category of the goods tree's root, whose list holds every goods.
constexpr int kAllGoods = -1;

// Marks a view whose rows are on their way from the loader: a line over its empty rows and
// the busy cursor; its property "loading" says so to whoever asks.
void MarkLoading(QTreeView* view, bool loading) {
  view->setProperty("loading", loading);
  auto* label = view->viewport()->findChild<QLabel*>("loadingLabel");
  if (loading && !label) {
    label = new QLabel(QText("Main_Loading"), view->viewport());
    label->setObjectName("loadingLabel");
    label->setStyleSheet("color: gray;");
    label->move(8, 6);
    label->adjustSize();
  }
  if (label) label->setVisible(loading);
  if (loading)
    view->viewport()->setCursor(Qt::BusyCursor);
  else
    view->viewport()->unsetCursor();
}

void SetColumnWidths(QTreeView* view, std::initializer_list<int> widths) {
  int column = 0;
  for (int width : widths) view->header()->resizeSection(column++, width);
}

// Header clicks sort the list by that column, a second click on it the other way round.
void MakeSortable(QTreeView* view) {
  view->setRootIsDecorated(false);
  view->header()->setSectionsClickable(true);
  view->header()->setSortIndicatorShown(true);
  view->header()->setSortIndicator(-1, Qt::AscendingOrder);
  QObject::connect(view->header(), &QHeaderView::sortIndicatorChanged, view->model(),
                   [view](int column, Qt::SortOrder order) { view->model()->sort(column, order); });
}

}  // namespace

void TMainForm::CreateViews() {
  m_Loader = new TListLoader(this);
  m_StockLoader = new TListLoader(this);
  m_GoodsTreeModel = new TCategoryTreeModel(this);
  m_TimeListModel =
      new TTimeListModel({QString::fromUtf8("信息"), QString::fromUtf8("日期")}, this);
  m_PeriodPage = new TPeriodPageView(vtDocumentList, tbViewByMonth, tbViewByDay,
                                     lblTotalDocumentListMoney, plDocumentDisplay, m_Loader, this);
  connect(m_PeriodPage, &TPageView::ItemChosen, this, &TMainForm::ShowChosenItem);
  connect(m_PeriodPage, &TPageView::TreeArrived, this, [this] { TreeArrived(kDocumentTree); });
  m_CompanyPage =
      new TCompanyPageView(vtCompanys, companyPanel, lblTotalCompanyMoney, m_Loader, this);
  connect(m_CompanyPage, &TPageView::ItemChosen, this, &TMainForm::ShowChosenItem);
  connect(m_CompanyPage, &TPageView::NothingChosen, this, &TMainForm::ShowNothingChosen);
  connect(m_CompanyPage, &TPageView::TreeArrived, this, [this] { TreeArrived(kCompanyTree); });
  m_GoodsListModel = new TGoodsListModel(this);
  // Named, so that tests reach each list's rows as they reach its view.
  m_GoodsTreeModel->setObjectName("GoodsTreeModel");
  m_TimeListModel->setObjectName("TimeListModel");
  m_GoodsListModel->setObjectName("GoodsListModel");
  // A change of the current node runs the view's change handler; so does a click on the
  // current node when the commands' target came from elsewhere since.
  const auto bind = [this](QTreeView* view, QAbstractItemModel* model) {
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, view](const QModelIndex& current) { RunViewHandler(view, current); });
    connect(view, &QAbstractItemView::pressed, this, [this, view](const QModelIndex& node) {
      if (m_TargetView != view) RunViewHandler(view, node);
    });
  };
  bind(vtGoodsCategory, m_GoodsTreeModel);
  bind(vtDocumentList, m_PeriodPage->TreeModel());
  bind(vtCompanys, m_CompanyPage->TreeModel());
  bind(vtTimeList, m_TimeListModel);
  bind(vtGoodsList, m_GoodsListModel);
  bind(vtDetailDocumentList, m_PeriodPage->ListModel());
  bind(vtCompanyDocumentList, m_CompanyPage->ListModel());
  for (QTreeView* view : {vtGoodsCategory, vtDocumentList, vtCompanys}) view->setHeaderHidden(true);
  for (QTreeView* view : {vtDetailDocumentList, vtCompanyDocumentList}) {
    MakeSortable(view);
    SetColumnWidths(view, {120, 90, 70, 90, 80, 80, 150, 90});
  }
  MakeSortable(vtGoodsList);
  SetColumnWidths(vtGoodsList, {120, 180, 100, 45, 80, 80, 90, 90, 100});
  // A document of the time list takes a line per line of its text.
  vtTimeList->setUniformRowHeights(false);
  vtTimeList->setWordWrap(true);
  m_TimeListModel->SetLineHeight(vtTimeList->fontMetrics().height() + 4);
  SetColumnWidths(vtTimeList, {143, 75});
  // The information column takes what the date leaves; the time list gets room for a
  // document's usual lines ("数量：1200.00 金额：36000.00") beside its date, the document
  // page the rest.
  vtTimeList->header()->setStretchLastSection(false);
  vtTimeList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  vtTimeList->setIndentation(14);
  stDepotView->setSizes({340, 430});
  // The document's labels keep their height; the page takes the rest.
  for (QLabel* l : {documentViewSNLabel, documentViewDateLabel, documentViewRemarkLabel}) {
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    l->setContentsMargins(6, 2, 6, 2);
  }
  static_cast<QVBoxLayout*>(plDocumentDisplay->layout())->setStretchFactor(cwbDocumentDetail, 1);
  connect(vtGoodsList, &QTreeView::doubleClicked, this, [this](const QModelIndex& row) {
    if (!row.isValid()) return;
    const int node = m_GoodsTreeModel->FindNode(m_GoodsListModel->RecordAt(row.row()).id,
                                                viGoodsCategory::kindGoods);
    if (node) SelectNode(vtGoodsCategory, m_GoodsTreeModel->IndexOfNode(node));
    tsFuncListSet->setCurrentIndex(0);
  });
  for (QTreeView* view : {vtTimeList, vtDetailDocumentList, vtCompanyDocumentList})
    connect(view, &QTreeView::doubleClicked, this,
            [this, view](const QModelIndex& row) { DocumentDblClick(view, row); });
  vtGoodsCategory->installEventFilter(this);
  CreateGoodsPanel();
  vtGoodsCategory->setDragDropMode(QAbstractItemView::InternalMove);
  vtGoodsCategory->setDragEnabled(true);
  vtGoodsCategory->setAcceptDrops(true);
  vtGoodsCategory->setDropIndicatorShown(true);
  m_GoodsTreeModel->SetDropHandlers(
      [this](int dragged, int target) { return AcceptsDrop(dragged, target); },
      [this](int dragged, int target) { MoveNode(dragged, target); });
}

void TMainForm::DocumentDblClick(QTreeView* view, const QModelIndex& row) {
  if (!row.isValid() || !FmDocument) return;
  int id = 0;
  if (view == vtTimeList) {
    const viDepotTimeList& node = m_TimeListModel->Record(TTreeNodeModel::NodeOf(row));
    if (!node.GroupNode) id = node.id;
  } else {
    id = static_cast<const TDocumentListModel*>(view->model())->RecordAt(row.row()).id;
  }
  if (id < 1) return;
  FmDocument->OpenDocument(id, true);
  FmDocument->show();
  FmDocument->raise();
  FmDocument->activateWindow();
}

bool TMainForm::AcceptsDrop(int dragged, int target) const {
  const TCategoryTreeModel& model = *m_GoodsTreeModel;
  GoodsTreeDrop drop;
  drop.fromGoodsTree = true;
  drop.userMayMove = g.m_CurrentUser && g.m_CurrentUser->Permit(QUOR::uaGoodsCreate);
  drop.hasTarget = target > 0 && target < model.NodeCount();
  if (!drop.hasTarget) return false;
  drop.targetIsGoods = model.Record(target).kind == viGoodsCategory::kindGoods;
  drop.draggedIsGoods = model.Record(dragged).kind == viGoodsCategory::kindGoods;
  drop.targetId = model.Record(target).id;
  drop.targetInDragged = model.IsInside(target, dragged);
  drop.draggedParentId = model.Record(dragged).parentId;
  return AcceptsGoodsTreeDrop(drop);
}

void TMainForm::MoveNode(int dragged, int target) {
  const TCategoryTreeModel& model = *m_GoodsTreeModel;
  const int moved = m_CategoryTree->UpdateNode(model.Record(dragged), model.Record(target).id,
                                               model.Depth(target) + 1, model.Depth(dragged));
  // The reload waits until the drag has ended: rebuilding the model inside the drop
  // would pull the rows from under the view's drag.
  if (moved >= 1) QTimer::singleShot(0, this, [this] { ReloadGoodsTree(); });
}

void TMainForm::CreateGoodsPanel() {
  const auto label = [this](const char* name) { return PanelLabel(goodsThumailPanel, name); };
  goodsNameLabel = label("goodsNameLabel");
  goodsNameLabel->setStyleSheet("font-weight: bold;");
  goodsSpecialLabel = label("goodsSpecialLabel");
  currentStorageLabel = label("currentStorageLabel");
  goodsSNLabel = label("goodsSNLabel");
  goodsPriceLabel = label("goodsPriceLabel");
  goodsUnitLabel = label("goodsUnitLabel");
  storagePicChart = new TStockChart(goodsThumailPanel);
  FixPanel(goodsThumailPanel, this);
}

void TMainForm::LayoutGoodsPanel() {
  const PanelGrid grid(goodsThumailPanel->width());
  for (QLabel* l : {goodsNameLabel, goodsPriceLabel, goodsUnitLabel, goodsSNLabel,
                    goodsSpecialLabel, currentStorageLabel})
    l->resize(l->width(), 20);
  grid.Place(goodsNameLabel, 0, 0, 1);
  grid.Place(goodsPriceLabel, 0, 2, 2);
  grid.Place(goodsUnitLabel, 0, 3, 3);
  grid.Place(goodsSNLabel, 1, 0, 0);
  grid.Place(goodsSpecialLabel, 1, 1, 1);
  grid.Place(currentStorageLabel, 1, 2, 2);
  // The chart fills its whole cell.
  storagePicChart->setGeometry(40 + 3 * grid.cell, 1 + 25 + 2, grid.cell, 21);
}

void TMainForm::EnableDelete(bool enabled) {
  tbDelete->setEnabled(enabled);
  acDeleteCategory->setEnabled(enabled);
}

// --- Tree reloads

namespace {

// Reads the goods tree into a new category object, which takes over from the window's once
// the tree is shown (renames and moves act on its tree), and makes the model nodes ready.
std::shared_ptr<TCategoryTreeModel::Prepared> LoadGoodsTree(TCategory& category) {
  viGoodsCategory* root = nullptr;
  category.GetGoodsTree(root);
  return std::make_shared<TCategoryTreeModel::Prepared>(TCategoryTreeModel::Prepare(root));
}

}  // namespace

// The reloads below read on the GUI thread and outdate a tree of the same kind that is
// still on its way from the loader; the requests read on the loader's thread and call then
// once the tree is swapped in (or could not be read).

void TMainForm::ReloadGoodsTree() {
  m_Loader->Outdate(kLoadGoodsTree);
  m_GoodsListAhead.reset();
  auto category = std::make_unique<TCategory>();
  SwapGoodsTree(category, LoadGoodsTree(*category).get());
}

void TMainForm::RequestGoodsTree(const std::function<void()>& then) {
  // The category object is made here and goes with the request, which the loader frees on
  // the GUI thread: its database object belongs to the thread that made it.
  auto category = std::make_shared<std::unique_ptr<TCategory>>(std::make_unique<TCategory>());
  m_Loader->Request(
      kLoadGoodsTree, [category] { return LoadGoodsTree(**category); },
      [this, category, then](const std::shared_ptr<void>& result) {
        SwapGoodsTree(*category, ResultAs<TCategoryTreeModel::Prepared>(result));
        then();
      });
}

void TMainForm::LoadAtStart() {
  ShowNavPage(kGoodsTree);
  vtGoodsCategory->setFocus();
  for (QTreeView* view : {vtGoodsCategory, vtDocumentList, vtCompanys, vtGoodsList})
    MarkLoading(view, true);
  // The goods page's list first, so that it waits for no tree.
  LoadGoodsList(kAllGoods, {}, false);
  m_GoodsListAhead = kAllGoods;
  RequestGoodsTree([] {});
  m_PeriodPage->RequestTree([] {});
  m_CompanyPage->RequestTree([] {});
}

// When the tree's page is up without a node of its own (it came up, or was chosen, before
// its tree was in), the page shows the tree's first node, as it does when it comes up; the
// keyboard focus stays where the user has put it meanwhile.
void TMainForm::TreeArrived(int tree) {
  QTreeView* view = NavTreeView(tree);
  if (!view->property("loading").toBool()) return;
  MarkLoading(view, false);
  if (pcLeftNav->currentIndex() == tree && !view->currentIndex().isValid())
    ShowPageSelection(tree, false);
}

void TMainForm::SwapGoodsTree(std::unique_ptr<TCategory>& category,
                              TCategoryTreeModel::Prepared* nodes) {
  const auto arrived = qScopeGuard([this] { TreeArrived(kGoodsTree); });
  if (!nodes) return;
  m_CategoryTree = std::move(category);
  const auto key = [](const viGoodsCategory& r) { return std::pair<int, int>(r.id, r.kind); };
  ReloadKeepingState(vtGoodsCategory, m_GoodsTreeModel, key,
                     [this, nodes] { m_GoodsTreeModel->Swap(*nodes); });
}

void TMainForm::LoadGoodsList(int categoryId, const std::string& keyword, bool search) {
  using List = std::vector<viGoodsInfo>;
  // A refresh asked for this very list ahead of its goods tree: it is on its way or shown.
  const bool askedAhead = !search && m_GoodsListAhead == categoryId;
  m_GoodsListAhead.reset();
  if (askedAhead) return;
  m_Loader->Request(
      kLoadGoodsList,
      [categoryId, keyword, search]() -> std::shared_ptr<void> {
        auto list = std::make_shared<List>();
        if (search)
          TGoods::SearchByKeyword(keyword, *list);
        else
          TGoods::GetGoodsList(categoryId, *list);
        return list;
      },
      [this](const std::shared_ptr<void>& result) {
        MarkLoading(vtGoodsList, false);
        // Nothing found shows an empty list, never the one before.
        if (result)
          m_GoodsListModel->SwapRecords(*ResultAs<List>(result));
        else
          m_GoodsListModel->SetRecords({});
      });
}

void TMainForm::ShowStockValue() {
  const bool visible = g.m_CurrentUser && g.m_CurrentUser->Permit(QUOR::uaPriceView);
  if (!visible) {
    sbStockPanel->setText(QText("RepertorySum") + NumberText(0));
    return;
  }
  // The value before stays until the new one is read.
  if (sbStockPanel->text().isEmpty()) sbStockPanel->setText(QText("RepertorySum"));
  m_StockLoader->Request(
      kLoadStockValue,
      []() -> std::shared_ptr<void> {
        return std::make_shared<double>(TStorage::GetStorageTotalMoney());
      },
      [this](const std::shared_ptr<void>& result) {
        const double value = result ? *std::static_pointer_cast<double>(result) : 0;
        sbStockPanel->setText(QText("RepertorySum") + NumberText(value));
      });
}

bool TMainForm::WaitForLists(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  return m_Loader->WaitIdle(milliseconds) &&
         m_StockLoader->WaitIdle(std::max<int>(0, milliseconds - clock.elapsed()));
}

void TMainForm::RefreshAfterLogin() {
  ShowCurrentUser();
  ReloadGoodsTree();
  m_PeriodPage->ReloadTree();
  m_CompanyPage->ReloadTree();
  ShowStockValue();
  RunChangeHandler(pcLeftNav->currentIndex());
}

// --- Change handlers

void TMainForm::SelectNode(QTreeView* tree, const QModelIndex& node) {
  tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
  tree->scrollTo(node);
}

// A page that had nothing to show (its tree was empty) shows its tree's first node once the
// tree has one, as it would have when it came up.
void TMainForm::RunChangeHandler(int tree) {
  if (m_View == kViewNone && NavTreeView(tree)) SelectCurrentOrFirst(NavTreeView(tree));
  switch (tree) {
    case kGoodsTree:
      // Run again for the same node, the goods page keeps its time list's selection.
      vtGoodsCategoryChange(vtGoodsCategory->currentIndex(), true);
      break;
    case kDocumentTree:
      m_PeriodPage->TreeNodeChanged(vtDocumentList->currentIndex());
      break;
    case kCompanyTree:
      m_CompanyPage->TreeNodeChanged(vtCompanys->currentIndex());
      break;
    default:
      break;
  }
}

QModelIndex TMainForm::SelectCurrentOrFirst(QTreeView* tree) {
  QModelIndex node = tree->currentIndex();
  if (!node.isValid()) node = tree->model()->index(0, 0);
  if (!node.isValid()) return {};
  QSignalBlocker block(tree->selectionModel());
  tree->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
  return node;
}

QTreeView* TMainForm::NavTreeView(int tree) const {
  QTreeView* const trees[] = {vtGoodsCategory, vtDocumentList, vtCompanys};
  return tree >= kGoodsTree && tree <= kCompanyTree ? trees[tree] : nullptr;
}

void TMainForm::RunViewHandler(QTreeView* view, const QModelIndex& node) {
  if (view == vtGoodsCategory) vtGoodsCategoryChange(node);
  if (view == vtDocumentList) m_PeriodPage->TreeNodeChanged(node);
  if (view == vtCompanys) m_CompanyPage->TreeNodeChanged(node);
  if (view == vtTimeList) vtTimeListChange(node);
  if (view == vtGoodsList) vtGoodsListChange(node);
  if (view == vtDetailDocumentList || view == vtCompanyDocumentList)
    DocumentListRowChange(view, node);
}

void TMainForm::ShowChosenItem(QTreeView* from, int view, const DELETE_ITEM& item) {
  m_TargetView = from;
  EnableDelete(true);
  plGoodsDepot->hide();
  goodsThumailPanel->hide();
  SetView(view);
  m_Selected = item;
  // The document pane shows only for a document; its page is read after it shows.
  plDocumentDisplay->setVisible(item.kind == ikDocument);
  if (item.kind == ikDocument) ShowDocumentDetail(item.id);
}

void TMainForm::ShowNothingChosen(QTreeView* from) {
  m_TargetView = from;
  ShowNothing();
}

void TMainForm::ShowNothing() {
  SetView(kViewNone);
  m_Selected = DELETE_ITEM();
  EnableDelete(false);
}

// The goods or category becomes the target first: a document that the goods' time list
// selects again (see ShowGoodsDetails) is then the target, as it is the page shown.
void TMainForm::vtGoodsCategoryChange(const QModelIndex& index, bool keepTimeListSelection) {
  if (!index.isValid()) return;
  const viGoodsCategory node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(index));
  const bool goods = node.kind == viGoodsCategory::kindGoods;
  m_TargetView = vtGoodsCategory;
  if (node.rootFlag)
    m_Selected = DELETE_ITEM();
  else
    m_Selected = {node.id, node.name, Text(goods ? "GoodsString" : "CategoryString"),
                  goods ? ikGoods : ikCategory};
  if (!goods) {
    SetView(kViewGoodsList);
    LoadGoodsList(node.id, {}, false);
    categoryNameLabel->setText(" " + ToQ(node.name));
  } else {
    SetView(kViewGoodsDocument);
    plGoodsDepot->show();
    goodsThumailPanel->show();
    ShowGoodsDetails(node.id, keepTimeListSelection);
  }
  if (m_TargetView == vtGoodsCategory) EnableDelete(!node.rootFlag);
}

void TMainForm::vtGoodsListChange(const QModelIndex& row) {
  if (!row.isValid()) return;
  const viGoodsInfo& goods = m_GoodsListModel->RecordAt(row.row());
  EnableDelete(true);
  m_TargetView = vtGoodsList;
  m_Selected = {goods.id, goods.GoodsName, Text("GoodsString"), ikGoods};
}

void TMainForm::vtTimeListChange(const QModelIndex& index) {
  if (!index.isValid()) return;
  const viDepotTimeList node = m_TimeListModel->Record(TTreeNodeModel::NodeOf(index));
  if (node.GroupNode) {
    EnableDelete(false);
    plDocumentDisplay->hide();
    m_View = static_cast<short>(ViewAfterTimeListPeriod(m_View));
    return;
  }
  EnableDelete(true);
  m_TargetView = vtTimeList;
  m_Selected = {node.id, node.text, Text("DocumentString"), ikDocument};
  plDocumentDisplay->show();
  ShowDocumentDetail(node.id);
  m_View = static_cast<short>(ViewAfterTimeListDocument(m_View));
}

void TMainForm::DocumentListRowChange(QTreeView* list, const QModelIndex& row) {
  if (!row.isValid()) return;
  const auto* model = static_cast<const TDocumentListModel*>(list->model());
  const DOCUMENT_LIST_ITEM& document = model->RecordAt(row.row());
  EnableDelete(true);
  m_TargetView = list;
  m_Selected = {document.id, document.T_Code, Text("DocumentString"), ikDocument};
}

// --- Detail pages

void TMainForm::ShowGoodsDetails(int goodsId, bool keepTimeListSelection) {
  TGoods goods(goodsId);
  const int shownBefore = m_GoodsShown;
  m_GoodsShown = goodsId;
  const double stock = goods.GetCurrentStock();
  UpdateStockChart(goods.GetWarnCount(), stock);
  goodsNameLabel->setText(ToQ(goods.GetName()));
  goodsSpecialLabel->setText(QText("G_Special") + ToQ(goods.GetGoodsSpecial()));
  currentStorageLabel->setText(QText("G_Storage") + NumberText(stock));
  goodsSNLabel->setText(QText("G_Code") + ToQ(goods.GetCode()));
  goodsPriceLabel->setText(QText("G_Price") + NumberText(goods.GetGoodsPrice()));
  goodsUnitLabel->setText(QText("G_Unit") + ToQ(QUOR::Dict::GetWord(goods.GetGoodsUnit())));

  // The node selected before is found again only for the goods it belonged to: a document
  // holding other goods too would otherwise come back selected under another goods.
  const QModelIndex before = vtTimeList->currentIndex();
  const bool keep = keepTimeListSelection && before.isValid() && goodsId == shownBefore;
  const viDepotTimeList selected =
      keep ? m_TimeListModel->Record(TTreeNodeModel::NodeOf(before)) : viDepotTimeList();
  std::vector<viDepotTimeList> rows;
  int count = 0;
  goods.GetDocumentHistory(rows, count);
  {
    QSignalBlocker block(vtTimeList->selectionModel());
    m_TimeListModel->Rebuild(FillTimeList(rows, false, Text("X_00002")));
  }
  vtTimeList->expandAll();
  if (keep) {
    const int node = m_TimeListModel->FindNode(selected.id, selected.GroupNode != 0);
    if (node) SelectNode(vtTimeList, m_TimeListModel->IndexOfNode(node));
    if (vtTimeList->currentIndex().isValid()) return;
  }
  // Nothing kept: the first node, and no document shown.
  if (m_TimeListModel->rowCount() > 0) SelectNode(vtTimeList, m_TimeListModel->index(0, 0));
  plDocumentDisplay->hide();
  m_View = kViewGoodsPeriod;
}

void TMainForm::UpdateStockChart(double warnLevel, double stock) {
  storagePicChart->SetValues(warnLevel, stock);
}

void TMainForm::ShowDocumentsOfPeriod(double date) { m_PeriodPage->ShowDocumentsOfPeriod(date); }

void TMainForm::ShowCompanyDetails(int companyId) { m_CompanyPage->ShowCompanyDetails(companyId); }

void TMainForm::ShowDocumentDetail(int documentId) {
  int highlighted = -1;
  if (m_View == kViewGoodsDocument || m_View == kViewGoodsPeriod || m_View == kViewSearchHistory) {
    const QModelIndex focused = vtGoodsCategory->currentIndex();
    if (!focused.isValid()) return;
    const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(focused));
    if (node.kind == viGoodsCategory::kindGoods) highlighted = node.id;
  }
  TDepotDoc document(documentId);
  std::string path;
  const bool printed = document.PrintToHtml(path, highlighted);
  documentViewSNLabel->setText(QText("Doc_Code") + ToQ(document.GetCode()));
  documentViewDateLabel->setText(QText("Doc_Date") + ToQ(QUOR::DateTime::FormatDateTime(
                                                         "yyyy-mm-dd", document.GetCreateDate())));
  documentViewRemarkLabel->setText(QText("Doc_Remark") + ToQ(document.GetRemark()));
  // A document that could not be written shows the empty page, never the one before.
  cwbDocumentDetail->load(printed ? QUrl::fromLocalFile(ToQ(path)) : QUrl(kEmptyDocumentPage));
}

// --- Refresh and locate

// The page shown on the left decides with the view: a tree that was empty when its page came
// up is read again too (see RefreshMaskOfPage).
void TMainForm::tbRefreshClick() {
  const int mask = RefreshMaskOfPage(m_View, static_cast<NavTree>(pcLeftNav->currentIndex()));
  if (mask < 0) return;
  OnRefreshViews(mask);
}

void TMainForm::RefreshAfterStore(unsigned stored) {
  const NavTree page = static_cast<NavTree>(pcLeftNav->currentIndex());
  OnRefreshViews(RefreshMaskAfterStore(m_View, page, stored));
  if (StoreChangesStockValue(stored)) ShowStockValue();
}

void TMainForm::OnRefreshViews(long long mask) {
  const RefreshPlan plan = PlanRefresh(mask);
  // The trees load off the GUI thread; the change handlers run once every tree of this
  // refresh is swapped in.
  auto waiting = std::make_shared<int>(plan.reloadGoodsTree + plan.reloadDocumentTree +
                                       plan.reloadCompanyTree);
  if (*waiting == 0) {
    RunRefreshHandlers(plan);
    return;
  }
  const auto arrived = [this, plan, waiting] {
    if (--*waiting == 0) RunRefreshHandlers(plan);
  };
  if (plan.reloadGoodsTree && plan.goodsHandlerRuns > 0) LoadGoodsListAhead();
  if (plan.reloadGoodsTree) RequestGoodsTree(arrived);
  if (plan.reloadDocumentTree) m_PeriodPage->RequestTree(arrived);
  if (plan.reloadCompanyTree) m_CompanyPage->RequestTree(arrived);
}

void TMainForm::RunRefreshHandlers(const RefreshPlan& plan) {
  for (int run = 0; run < plan.goodsHandlerRuns; ++run) {
    RunChangeHandler(kGoodsTree);
    ShowStockValue();
  }
  for (int run = 0; run < plan.documentHandlerRuns; ++run) RunChangeHandler(kDocumentTree);
  for (int run = 0; run < plan.companyHandlerRuns; ++run) RunChangeHandler(kCompanyTree);
  m_GoodsListAhead.reset();
}

// The goods handler of a refresh lists the goods of the category that is current before
// the tree reloads (its node is found again by id). That list is asked for first, so that
// it does not wait for the tree on the loader; the handler then finds it asked for.
void TMainForm::LoadGoodsListAhead() {
  const QModelIndex current = vtGoodsCategory->currentIndex();
  if (!current.isValid()) return;
  const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(current));
  if (node.kind != viGoodsCategory::kindCategory) return;
  LoadGoodsList(node.id, {}, false);
  m_GoodsListAhead = node.id;
}

void TMainForm::OnLocateItem(long long id, long long kind) {
  const LocateTarget target = LocateTargetOfKind(kind);
  QTreeView* tree = nullptr;
  int node = 0;
  switch (target.tree) {
    case kGoodsTree:
      tree = vtGoodsCategory;
      node = m_GoodsTreeModel->FindNode(static_cast<int>(id), viGoodsCategory::kindGoods);
      break;
    case kDocumentTree:
      tree = vtDocumentList;
      node = m_PeriodPage->TreeModel()->FindNode(static_cast<int>(id), false);
      break;
    case kCompanyTree:
      tree = vtCompanys;
      node = m_CompanyPage->TreeModel()->FindNode(static_cast<int>(id), true);
      break;
    default:
      return;
  }
  const auto* model = static_cast<const TTreeNodeModel*>(tree->model());
  {
    QSignalBlocker block(tree->selectionModel());
    if (node)
      SelectNode(tree, model->IndexOfNode(node));
    else
      tree->selectionModel()->clear();
  }
  SetView(target.view);
  if (!node) {
    // Nothing to show or act on: the tab changes without running a change handler.
    m_Selected = DELETE_ITEM();
    EnableDelete(false);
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
  switch (SearchTreeOfView(m_View)) {
    case kGoodsTree: {
      const viGoodsCategory& node =
          m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(vtGoodsCategory->currentIndex()));
      if (node.kind == viGoodsCategory::kindGoods) {
        m_View = kViewSearchHistory;
        TGoods goods(node.id);
        std::vector<viDepotTimeList> rows;
        int count = 0;
        goods.SearchDocumentHistory(rows, count, keyword);
        QSignalBlocker block(vtTimeList->selectionModel());
        m_TimeListModel->Rebuild(FillTimeList(rows, false, Text("X_00002")));
        vtTimeList->expandAll();
      } else {
        m_View = kViewSearchGoods;
        LoadGoodsList(-1, keyword, true);
      }
      break;
    }
    case kDocumentTree:
      if (m_PeriodPage->SearchDocuments(keyword)) m_View = kViewSearchPeriod;
      break;
    case kCompanyTree:
      if (m_CompanyPage->SearchDocuments(keyword)) m_View = kViewSearchCompany;
      break;
    default:
      break;
  }
}

void TMainForm::clearSearchToolButtonClick() {
  const NavTree tree = ClearTreeOfView(m_View);
  if (tree != kNoTree) RunChangeHandler(tree);
}

// --- Goods copy through the clipboard

void TMainForm::CopyGoods() {
  if (m_Selected.kind != 2) return;
  GoodsClipRecord record;
  std::copy_n(GoodsClipRecord::kMarker, 16, record.marker.begin());
  record.kind = 2;
  record.id = m_Selected.id;
  CopyGoodsToClipboard(record, QApplication::clipboard());
}

void TMainForm::PasteGoods() {
  GoodsClipRecord record;
  if (!PasteGoodsFromClipboard(record, QApplication::clipboard()) || record.kind != 2) return;
  const QModelIndex focused = vtGoodsCategory->currentIndex();
  if (!focused.isValid()) return;
  const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(focused));
  const int category = node.kind == viGoodsCategory::kindCategory ? node.id : node.parentId;
  // Only a live goods is copied: the goods tree holds every live goods.
  if (!m_GoodsTreeModel->FindNode(record.id, viGoodsCategory::kindGoods)) return;
  TGoods goods(record.id);
  if (!goods.CopyToCategory(category)) return;
  OnRefreshViews(kReloadGoodsTree | kRefreshGoodsList);
}
