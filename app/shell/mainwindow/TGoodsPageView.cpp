#include "shell/mainwindow/TGoodsPageView.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "Dict.h"
#include "LanguageText.h"
#include "TGlobal.h"
#include "User.h"
#include "domain/DBErrorWatch.h"
#include "domain/TCategory.h"
#include "domain/TGoods.h"
#include "editors/GoodsInfo.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/GoodsClipboard.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TStockChart.h"
#include "shell/mainwindow/models/ModelTexts.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"

namespace {

// The category of the goods tree's root, whose list holds every goods.
constexpr int kAllGoods = -1;

// Reads the goods tree into a new category object, which takes over from the page's once
// the tree is shown (renames and moves act on its tree), and makes the model nodes ready.
// Null when a statement failed: the tree then keeps its nodes and is not taken as read, so
// the next refresh reads it again.
std::shared_ptr<TCategoryTreeModel::Prepared> LoadGoodsTree(TCategory& category) {
  viGoodsCategory* root = nullptr;
  const DBErrorWatch watch;
  category.GetGoodsTree(root);
  if (watch.Failed()) return nullptr;
  return std::make_shared<TCategoryTreeModel::Prepared>(TCategoryTreeModel::Prepare(root));
}

// The in-place editor of the goods tree's names. The new name is handed on once the editor
// has closed: the handler may ask a question and reloads the tree, neither of which may
// happen inside the editor's commit.
class TNodeNameDelegate : public QStyledItemDelegate {
 public:
  using NewText = std::function<void(const QModelIndex& node, const QString& text)>;
  TNodeNameDelegate(NewText newText, QObject* parent)
      : QStyledItemDelegate(parent), m_NewText(std::move(newText)) {}

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(index.data().toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) m_NewText(index, line->text());
  }

 private:
  NewText m_NewText;
};

// A goods or category node as the commands' item.
DELETE_ITEM ItemOfNode(const viGoodsCategory& node) {
  const bool goods = node.kind == viGoodsCategory::kindGoods;
  return {node.id, node.name, LanguageText(goods ? "GoodsString" : "CategoryString"),
          goods ? ikGoods : ikCategory};
}

}  // namespace

TGoodsPageView::TGoodsPageView(TListLoader* loader, QObject* parent)
    : TPageView(loader, parent),
      m_GoodsTreeModel(new TCategoryTreeModel(this)),
      m_TimeListModel(
          new TTimeListModel({QString::fromUtf8("信息"), QString::fromUtf8("日期")}, this)),
      m_GoodsListModel(new TGoodsListModel(this)),
      m_CategoryTree(std::make_unique<TCategory>()) {
  // Named, so that tests reach each list's rows as they reach its view.
  m_GoodsTreeModel->setObjectName("GoodsTreeModel");
  m_TimeListModel->setObjectName("TimeListModel");
  m_GoodsListModel->setObjectName("GoodsListModel");
}

TGoodsPageView::~TGoodsPageView() = default;

QWidget* TGoodsPageView::Owner() const { return m_Tree->window(); }

// --- The widgets

void TGoodsPageView::TreeCreated() {
  AddView(m_Tree, m_GoodsTreeModel);
  m_Tree->setDragDropMode(QAbstractItemView::InternalMove);
  m_Tree->setDragEnabled(true);
  m_Tree->setAcceptDrops(true);
  m_Tree->setDropIndicatorShown(true);
  m_GoodsTreeModel->SetDropHandlers(
      [this](int dragged, int target) { return AcceptsDrop(dragged, target); },
      [this](int dragged, int target) { MoveNode(dragged, target); });
  m_Tree->installEventFilter(this);
  auto* names = new TNodeNameDelegate(
      [this](const QModelIndex& index, const QString& text) {
        const int node = TTreeNodeModel::NodeOf(index);
        if (node <= 0 || node >= m_GoodsTreeModel->NodeCount()) return;
        viGoodsCategory record = m_GoodsTreeModel->Record(node);
        record.firstChild = record.nextSibling = nullptr;
        const int depth = m_GoodsTreeModel->Depth(node);
        QTimer::singleShot(0, this, [this, record, depth, name = FromQ(text.trimmed())] {
          vtGoodsCategoryNewText(record, depth, name);
        });
      },
      m_Tree);
  m_Tree->setItemDelegate(names);
  connect(names, &QAbstractItemDelegate::closeEditor, this, [this] { SetRenaming(false); });
}

QWidget* TGoodsPageView::CreateGoodsList(QWidget* parent) {
  plGoodsList = Panel("plGoodsList", parent);
  AddTitledList(Column(plGoodsList), plGoodsList, "categoryNameLabel", "vtGoodsList",
                categoryNameLabel, vtGoodsList);
  AddView(vtGoodsList, m_GoodsListModel);
  MakeSortable(vtGoodsList);
  SetColumnWidths(vtGoodsList, {120, 180, 100, 45, 80, 80, 90, 90, 100});
  connect(vtGoodsList, &QTreeView::doubleClicked, this, [this](const QModelIndex& row) {
    if (!row.isValid()) return;
    const int node = NodeOfItem(m_GoodsListModel->RecordAt(row.row()).id);
    if (node) SelectNode(m_Tree, m_GoodsTreeModel->IndexOfNode(node));
    emit PageWanted();
  });
  return plGoodsList;
}

QWidget* TGoodsPageView::CreateGoodsPanel(QWidget* parent) {
  goodsThumailPanel = Panel("goodsThumailPanel", parent);
  const auto label = [this](const char* name) { return Label(name, goodsThumailPanel); };
  goodsNameLabel = label("goodsNameLabel");
  goodsNameLabel->setStyleSheet("font-weight: bold;");
  goodsSpecialLabel = label("goodsSpecialLabel");
  currentStorageLabel = label("currentStorageLabel");
  goodsSNLabel = label("goodsSNLabel");
  goodsPriceLabel = label("goodsPriceLabel");
  goodsUnitLabel = label("goodsUnitLabel");
  storagePicChart = new TStockChart(goodsThumailPanel);
  FixPanel(goodsThumailPanel, this);
  return goodsThumailPanel;
}

QWidget* TGoodsPageView::CreateTimeList() {
  plGoodsDepot = Panel("plGoodsDepot");
  AddTitledList(Column(plGoodsDepot), plGoodsDepot, "depotTimeTitleLabel", "vtTimeList",
                depotTimeTitleLabel, vtTimeList);
  AddView(vtTimeList, m_TimeListModel);
  // A document of the time list takes a line per line of its text.
  vtTimeList->setUniformRowHeights(false);
  vtTimeList->setWordWrap(true);
  m_TimeListModel->SetLineHeight(vtTimeList->fontMetrics().height() + 4);
  SetColumnWidths(vtTimeList, {143, 75});
  // The information column takes what the date leaves; the time list gets room for a
  // document's usual lines ("数量：1200.00 金额：36000.00") beside its date.
  vtTimeList->header()->setStretchLastSection(false);
  vtTimeList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  vtTimeList->setIndentation(14);
  connect(vtTimeList, &QTreeView::doubleClicked, this, [this](const QModelIndex& row) {
    if (!row.isValid()) return;
    const viDepotTimeList& node = m_TimeListModel->Record(TTreeNodeModel::NodeOf(row));
    if (!node.GroupNode) OpenDocumentToRead(node.id);
  });
  return plGoodsDepot;
}

void TGoodsPageView::ShowGoodsPanels(bool shown) {
  plGoodsDepot->setVisible(shown);
  goodsThumailPanel->setVisible(shown);
}

bool TGoodsPageView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == goodsThumailPanel && event->type() == QEvent::Resize) LayoutGoodsPanel();
  if (watched == m_Tree && event->type() == QEvent::KeyPress) {
    // Ctrl+C and Ctrl+V copy and paste goods; the tree's own copy of the text is not used.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
      if (key->key() == Qt::Key_C) {
        emit CopyAsked();
        return true;
      }
      if (key->key() == Qt::Key_V) {
        PasteGoods();
        return true;
      }
    }
  }
  return TPageView::eventFilter(watched, event);
}

void TGoodsPageView::LayoutGoodsPanel() {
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

// --- The current node

const viGoodsCategory& TGoodsPageView::CurrentRecord() const {
  return m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(m_Tree->currentIndex()));
}

DELETE_ITEM TGoodsPageView::CurrentItem() const {
  if (!m_Tree->currentIndex().isValid()) return {};
  return ItemOfNode(CurrentRecord());
}

int TGoodsPageView::NodeOfItem(int id) const {
  return m_GoodsTreeModel->FindNode(id, viGoodsCategory::kindGoods);
}

// --- Tree and list reads

// The reload reads on the GUI thread and outdates a tree that is still on its way from the
// loader.
void TGoodsPageView::ReloadTree() {
  m_Loader->Outdate(kLoadGoodsTree);
  m_GoodsListAhead.reset();
  TreeReadStarts();
  auto category = std::make_unique<TCategory>();
  SwapTree(category, LoadGoodsTree(*category).get());
}

void TGoodsPageView::RequestTree(const std::function<void()>& then, TListLoader::Urgency urgency) {
  TreeReadStarts();
  // The category object is made here and goes with the request, which the loader frees on
  // the GUI thread: its database object belongs to the thread that made it.
  auto category = std::make_shared<std::unique_ptr<TCategory>>(std::make_unique<TCategory>());
  m_Loader->Request(
      kLoadGoodsTree, [category] { return LoadGoodsTree(**category); },
      [this, category, then](const std::shared_ptr<void>& result) {
        SwapTree(*category, ResultAs<TCategoryTreeModel::Prepared>(result));
        then();
      },
      urgency);
}

void TGoodsPageView::SwapTree(std::unique_ptr<TCategory>& category,
                              TCategoryTreeModel::Prepared* nodes) {
  const auto arrived = qScopeGuard([this] { emit TreeArrived(); });
  if (!nodes) return;
  TreeReadIn();
  // The tree held before goes on a worker: freeing its nodes here would make the GUI
  // thread wait for the heap of the worker that made them.
  m_Loader->Dispose(m_CategoryTree->ReleaseTree());
  m_CategoryTree = std::move(category);
  const auto key = [](const viGoodsCategory& r) { return std::pair<int, int>(r.id, r.kind); };
  ReloadKeepingState(m_Tree, m_GoodsTreeModel, key,
                     [this, nodes] { m_GoodsTreeModel->Swap(*nodes); });
}

void TGoodsPageView::LoadAtStart() {
  MarkLoading(vtGoodsList, true);
  LoadGoodsList(kAllGoods, {}, false);
  m_GoodsListAhead = kAllGoods;
  RequestTree([] {}, TListLoader::kShown);
}

void TGoodsPageView::LoadGoodsList(int categoryId, const std::string& keyword, bool search) {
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

// The goods handler of a refresh lists the goods of the category that is current before
// the tree reloads (its node is found again by id). That list is asked for first, so that
// it does not wait for the tree on the loader; the handler then finds it asked for.
void TGoodsPageView::LoadGoodsListAhead() {
  if (!m_Tree->currentIndex().isValid()) return;
  const viGoodsCategory& node = CurrentRecord();
  if (node.kind != viGoodsCategory::kindCategory) return;
  LoadGoodsList(node.id, {}, false);
  m_GoodsListAhead = node.id;
}

void TGoodsPageView::ForgetListAhead() { m_GoodsListAhead.reset(); }

// --- Change handlers

void TGoodsPageView::TreeNodeChanged(const QModelIndex& node) { vtGoodsCategoryChange(node, true); }

void TGoodsPageView::ViewNodeChanged(QTreeView* view, const QModelIndex& node) {
  if (view == m_Tree) vtGoodsCategoryChange(node, false);
  if (view == vtTimeList) vtTimeListChange(node);
  if (view == vtGoodsList) vtGoodsListChange(node);
}

// The goods or category becomes the target first: a document that the goods' time list
// selects again (see ShowGoodsDetails) is then the target, as it is the page shown.
void TGoodsPageView::vtGoodsCategoryChange(const QModelIndex& index, bool keepTimeListSelection) {
  if (!index.isValid()) return;
  const viGoodsCategory node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(index));
  const bool goods = node.kind == viGoodsCategory::kindGoods;
  m_Target = m_Tree;
  emit TargetChosen(m_Tree, node.rootFlag ? DELETE_ITEM() : ItemOfNode(node));
  if (!goods) {
    emit ViewChosen(kViewGoodsList);
    LoadGoodsList(node.id, {}, false);
    categoryNameLabel->setText(" " + ToQ(node.name));
  } else {
    emit ViewChosen(kViewGoodsDocument);
    ShowGoodsPanels(true);
    ShowGoodsDetails(node.id, keepTimeListSelection);
  }
  if (m_Target == m_Tree) emit ActionsAllowed(node.rootFlag ? kActionNone : kActionDelete);
}

void TGoodsPageView::vtGoodsListChange(const QModelIndex& row) {
  if (!row.isValid()) return;
  const viGoodsInfo& goods = m_GoodsListModel->RecordAt(row.row());
  emit ActionsAllowed(kActionDelete);
  m_Target = vtGoodsList;
  emit TargetChosen(vtGoodsList, {goods.id, goods.GoodsName, LanguageText("GoodsString"), ikGoods});
}

void TGoodsPageView::vtTimeListChange(const QModelIndex& index) {
  if (!index.isValid()) return;
  const viDepotTimeList node = m_TimeListModel->Record(TTreeNodeModel::NodeOf(index));
  if (node.GroupNode) {
    emit ActionsAllowed(kActionNone);
    emit DocumentShown(-1);
    emit TimeListNodeChosen(false);
    return;
  }
  emit ActionsAllowed(kActionDelete);
  m_Target = vtTimeList;
  emit TargetChosen(vtTimeList, {node.id, node.text, LanguageText("DocumentString"), ikDocument});
  emit DocumentShown(node.id);
  emit TimeListNodeChosen(true);
}

void TGoodsPageView::ShowGoodsDetails(int goodsId, bool keepTimeListSelection) {
  TGoods goods(goodsId);
  const int shownBefore = m_GoodsShown;
  m_GoodsShown = goodsId;
  const double stock = goods.GetCurrentStock();
  storagePicChart->SetValues(goods.GetWarnCount(), stock);
  goodsNameLabel->setText(ToQ(goods.GetName()));
  goodsSpecialLabel->setText(ResourceText("G_Special") + ToQ(goods.GetGoodsSpecial()));
  currentStorageLabel->setText(ResourceText("G_Storage") + NumberText(stock));
  goodsSNLabel->setText(ResourceText("G_Code") + ToQ(goods.GetCode()));
  goodsPriceLabel->setText(ResourceText("G_Price") + NumberText(goods.GetGoodsPrice()));
  goodsUnitLabel->setText(ResourceText("G_Unit") + ToQ(QUOR::Dict::GetWord(goods.GetGoodsUnit())));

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
    m_TimeListModel->Show(std::move(rows), false, LanguageText("X_00002"));
  }
  vtTimeList->expandAll();
  if (keep) {
    const int node = m_TimeListModel->FindNode(selected.id, selected.GroupNode != 0);
    if (node) SelectNode(vtTimeList, m_TimeListModel->IndexOfNode(node));
    if (vtTimeList->currentIndex().isValid()) return;
  }
  // Nothing kept: the first node, and no document shown.
  if (m_TimeListModel->rowCount() > 0) SelectNode(vtTimeList, m_TimeListModel->index(0, 0));
  emit DocumentShown(-1);
  emit ViewMarked(kViewGoodsPeriod);
}

// --- Keyword search

int TGoodsPageView::Search(const std::string& keyword) {
  const viGoodsCategory& node = CurrentRecord();
  if (node.kind != viGoodsCategory::kindGoods) {
    LoadGoodsList(kAllGoods, keyword, true);
    return kViewSearchGoods;
  }
  TGoods goods(node.id);
  std::vector<viDepotTimeList> rows;
  int count = 0;
  goods.SearchDocumentHistory(rows, count, keyword);
  QSignalBlocker block(vtTimeList->selectionModel());
  m_TimeListModel->Show(std::move(rows), false, LanguageText("X_00002"));
  vtTimeList->expandAll();
  return kViewSearchHistory;
}

// --- Goods copy through the clipboard

void TGoodsPageView::CopyGoods(const DELETE_ITEM& goods) {
  if (goods.kind != ikGoods) return;
  GoodsClipRecord record;
  std::copy_n(GoodsClipRecord::kMarker, 16, record.marker.begin());
  record.kind = ikGoods;
  record.id = goods.id;
  CopyGoodsToClipboard(record, QApplication::clipboard());
}

void TGoodsPageView::PasteGoods() {
  GoodsClipRecord record;
  if (!PasteGoodsFromClipboard(record, QApplication::clipboard()) || record.kind != ikGoods) return;
  if (!CheckAccess(Owner(), QUOR::uaGoodsCreate)) return;
  if (!m_Tree->currentIndex().isValid()) return;
  const viGoodsCategory& node = CurrentRecord();
  const int category = node.kind == viGoodsCategory::kindCategory ? node.id : node.parentId;
  // Only a live goods is copied: the goods tree holds every live goods.
  if (!NodeOfItem(record.id)) return;
  TGoods goods(record.id);
  if (!goods.CopyToCategory(category)) return;
  emit RefreshWanted(kReloadGoodsTree | kRefreshGoodsList);
}

// --- Drag and drop

bool TGoodsPageView::AcceptsDrop(int dragged, int target) const {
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

void TGoodsPageView::MoveNode(int dragged, int target) {
  if (!CheckAccess(Owner(), QUOR::uaGoodsEdit)) return;
  const TCategoryTreeModel& model = *m_GoodsTreeModel;
  const int moved = m_CategoryTree->UpdateNode(model.Record(dragged), model.Record(target).id,
                                               model.Depth(target) + 1, model.Depth(dragged));
  // The reload waits until the drag has ended: rebuilding the model inside the drop
  // would pull the rows from under the view's drag.
  if (moved >= 1) QTimer::singleShot(0, this, [this] { ReloadTree(); });
}

// --- Goods and categories

void TGoodsPageView::acCreateGoodsExecute() {
  if (!CheckAccess(Owner(), QUOR::uaGoodsCreate)) return;
  if (TCategory::GetCategoryCount() < 1) {
    ShowMessageById(Owner(), 27, 1, MB_ICONWARNING);
    return;
  }
  const DELETE_ITEM focused = CurrentItem();
  const int category = focused.kind == ikCategory ? focused.id : -1;
  if (!fmGoodsInfo) return;
  fmGoodsInfo->NewGoods(category);
  fmGoodsInfo->show();
}

void TGoodsPageView::acEditGoodsInfoExecute() {
  if (!CheckAccess(Owner(), QUOR::uaGoodsEdit)) return;
  const DELETE_ITEM focused = CurrentItem();
  if (focused.kind != ikGoods || !fmGoodsInfo) return;
  fmGoodsInfo->EditGoods(focused.id, -1);
  fmGoodsInfo->show();
}

// The new category goes under the selected category and is named in place at once.
void TGoodsPageView::acCreateFolderExecute() {
  if (!CheckAccess(Owner(), QUOR::uaGoodsCreate)) return;
  const QModelIndex focused = m_Tree->currentIndex();
  if (!focused.isValid()) return;
  const int parent = TTreeNodeModel::NodeOf(focused);
  const viGoodsCategory selected = m_GoodsTreeModel->Record(parent);
  if (selected.kind == viGoodsCategory::kindGoods) {
    ShowMessageById(Owner(), 0, 1, MB_ICONERROR);
    return;
  }
  viGoodsCategory record;
  record.name = LanguageText("CreateKind");
  record.id = -32767;
  record.kind = viGoodsCategory::kindCategory;
  record.parentId = selected.id;
  if (m_CategoryTree->AddCategory(record, m_GoodsTreeModel->Depth(parent) + 1) <= 0) return;
  ReloadTree();
  const int added = m_GoodsTreeModel->FindNode(record.id, viGoodsCategory::kindCategory);
  if (added <= 0) return;
  const QModelIndex index = m_GoodsTreeModel->IndexOfNode(added);
  m_Tree->expand(index.parent());
  m_Tree->scrollTo(index);
  StartRename(index);
}

void TGoodsPageView::acRenameCategoryExecute() {
  // Refused before the name is typed when it could not be stored.
  if (!CheckAccess(Owner(), QUOR::uaGoodsEdit)) return;
  const QModelIndex focused = m_Tree->currentIndex();
  if (focused.isValid()) StartRename(focused);
}

void TGoodsPageView::StartRename(const QModelIndex& node) {
  SetRenaming(true);
  m_Tree->setFocus();
  m_Tree->edit(node);
  if (!m_Tree->indexWidget(node)) SetRenaming(false);
}

// While a node is renamed the refresh timer would reload the tree under the editor, and
// the keyboard agent would take the typed letters.
void TGoodsPageView::SetRenaming(bool renaming) {
  g.m_KeyAgentEnabled = renaming ? 0 : 1;
  emit Renaming(renaming);
}

void TGoodsPageView::vtGoodsCategoryNewText(viGoodsCategory node, int depth,
                                            const std::string& text) {
  // An empty name, or the name it had, stores nothing.
  if (text.empty() || text == node.name) return;
  if (!CheckAccess(Owner(), QUOR::uaGoodsEdit)) return;
  if (node.kind == viGoodsCategory::kindGoods && TGoods::NameExists(text, node.id) &&
      ShowMessageByIdFmt(Owner(), 39, 1, MB_YESNO | MB_ICONWARNING, {text}) != IDYES)
    return;
  node.name = text;
  // The tree shows the new name once it is reloaded; until then it keeps the old one.
  if (m_CategoryTree->UpdateNode(node, node.parentId, depth, depth) > 0)
    QMetaObject::invokeMethod(
        this, [this] { emit RefreshWanted(kReloadGoodsTree); }, Qt::QueuedConnection);
}

bool TGoodsPageView::DeleteCategory() {
  const QModelIndex focused = m_Tree->currentIndex();
  if (!focused.isValid()) return false;
  const int node = TTreeNodeModel::NodeOf(focused);
  // The node above the deleted one takes the selection, found again after the reload.
  const int above = TTreeNodeModel::NodeOf(m_Tree->indexAbove(focused));
  const viGoodsCategory aboveRecord =
      above > 0 ? m_GoodsTreeModel->Record(above) : viGoodsCategory();
  const bool deleted = m_CategoryTree->DeleteNode(m_GoodsTreeModel->Record(node)) >= 0;
  if (deleted) ReloadTree();
  const int again = above > 0 ? m_GoodsTreeModel->FindNode(aboveRecord.id, aboveRecord.kind) : 0;
  if (again > 0) {
    SelectNode(m_Tree, m_GoodsTreeModel->IndexOfNode(again));
    m_Tree->setFocus();
  }
  return deleted;
}
