#include "shell/mainwindow/TPeriodPageView.h"

#include <QLabel>
#include <QScopeGuard>
#include <utility>

#include "DateTime.h"
#include "LanguageText.h"
#include "domain/DBErrorWatch.h"
#include "domain/TDepotDoc.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"

namespace {

// The language text that formats a period's date, read on the GUI thread.
std::string PeriodPattern(bool byDay) { return LanguageText(byDay ? "X_00003" : "X_00002"); }

// The entries go straight into the tree's nodes as they are read; `expected` nodes are made
// room for. No document gives an empty tree; null when the reading failed, at its start or
// part way: the tree then keeps its nodes and is not taken as read, so the next refresh reads
// it again.
std::shared_ptr<TTimeListModel::Prepared> LoadDocumentTree(bool byDay, const std::string& pattern,
                                                           size_t expected) {
  TTimeListModel::Builder builder(byDay, pattern, expected);
  const DBErrorWatch watch;
  const bool read = TDepotDoc::ReadTimeList(
      [&builder](viDepotTimeList&& entry) { builder.Add(std::move(entry)); });
  if (watch.Failed() || (!read && !builder.Empty())) return nullptr;
  return std::make_shared<TTimeListModel::Prepared>(builder.Finish());
}

}  // namespace

TPeriodPageView::TPeriodPageView(TListLoader* loader, QObject* parent)
    : TDocumentPageView(loader, kLoadPeriodList, "PeriodListModel", parent),
      m_TreeModel(new TTimeListModel({QString::fromUtf8("时间")}, this)) {
  // Named, so that tests reach the tree's rows as they reach its view.
  m_TreeModel->setObjectName("DocumentTreeModel");
}

void TPeriodPageView::TreeCreated() { AddView(m_Tree, m_TreeModel); }

QWidget* TPeriodPageView::CreateDocumentList(QWidget* parent) {
  plDocumentList = Panel("plDocumentList", parent);
  AddDocumentList(Column(plDocumentList), plDocumentList, "lblTotalDocumentListMoney",
                  "vtDetailDocumentList");
  return plDocumentList;
}

void TPeriodPageView::ShowByDay(bool byDay) {
  m_ByDay = byDay;
  ReloadTree();
}

DELETE_ITEM TPeriodPageView::ItemOfNode(const viDepotTimeList& node) const {
  if (!node.GroupNode) return {node.id, node.text, LanguageText("DocumentString"), ikDocument};
  const std::string period =
      QUOR::DateTime::FormatDateTime(PeriodPattern(m_ByDay), node.CreateDate);
  return {-1, LanguageText("X_00001"), period, ikPeriod};
}

DELETE_ITEM TPeriodPageView::CurrentItem() const {
  const QModelIndex current = m_Tree->currentIndex();
  if (!current.isValid()) return {};
  return ItemOfNode(m_TreeModel->Record(TTreeNodeModel::NodeOf(current)));
}

int TPeriodPageView::NodeOfItem(int id) const { return m_TreeModel->FindNode(id, false); }

double TPeriodPageView::CurrentDate() const {
  return m_TreeModel->Record(TTreeNodeModel::NodeOf(m_Tree->currentIndex())).CreateDate;
}

// The reload reads on the GUI thread and outdates a tree that is still on its way from the
// loader.
void TPeriodPageView::ReloadTree() {
  m_Loader->Outdate(kLoadDocumentTree);
  TreeReadStarts();
  SwapTree(LoadDocumentTree(m_ByDay, PeriodPattern(m_ByDay), m_TreeModel->NodeCount()).get());
}

void TPeriodPageView::RequestTree(const std::function<void()>& then, TListLoader::Urgency urgency) {
  TreeReadStarts();
  m_Loader->Request(
      kLoadDocumentTree,
      [byDay = m_ByDay, pattern = PeriodPattern(m_ByDay), expected = m_TreeModel->NodeCount()] {
        return LoadDocumentTree(byDay, pattern, expected);
      },
      [this, then](const std::shared_ptr<void>& result) {
        SwapTree(ResultAs<TTimeListModel::Prepared>(result));
        then();
      },
      urgency);
}

void TPeriodPageView::SwapTree(TTimeListModel::Prepared* nodes) {
  const auto arrived = qScopeGuard([this] { emit TreeArrived(); });
  if (!nodes) return;
  TreeReadIn();
  const auto key = [](const viDepotTimeList& r) { return std::pair<int, int>(r.id, r.GroupNode); };
  // A period's node carries the id of its newest document, which a new document of the
  // period replaces: the period shown is found again by its date then.
  const int before = TTreeNodeModel::NodeOf(m_Tree->currentIndex());
  const bool periodShown =
      before > 0 && before < m_TreeModel->NodeCount() && m_TreeModel->Record(before).GroupNode;
  const double periodDate = periodShown ? m_TreeModel->Record(before).CreateDate : 0;
  bool kept =
      ReloadKeepingState(m_Tree, m_TreeModel, key, [this, nodes] { m_TreeModel->Swap(*nodes); });
  for (int row = 0; !kept && periodShown && row < m_TreeModel->rowCount(); ++row) {
    const QModelIndex period = m_TreeModel->index(row, 0);
    if (!SamePeriod(m_TreeModel->Record(TTreeNodeModel::NodeOf(period)).CreateDate, periodDate,
                    m_ByDay))
      continue;
    QSignalBlocker block(m_Tree->selectionModel());
    m_Tree->selectionModel()->setCurrentIndex(period, QItemSelectionModel::ClearAndSelect);
    kept = true;
  }
  // A period whose last document went is gone from the tree: its list must not stay.
  if (!kept) {
    ClearDocuments();
    emit DocumentShown(-1);
  }
}

void TPeriodPageView::TreeNodeChanged(const QModelIndex& index) {
  if (!index.isValid()) return;
  const viDepotTimeList node = m_TreeModel->Record(TTreeNodeModel::NodeOf(index));
  emit ActionsAllowed(kActionDelete);
  emit ItemChosen(m_Tree, node.GroupNode ? kViewPeriodList : kViewPeriodDocument, ItemOfNode(node));
  if (node.GroupNode) ShowDocumentsOfPeriod(node.CreateDate);
}

void TPeriodPageView::ShowDocumentsOfPeriod(double date) {
  LoadDocuments([date, byDay = m_ByDay](std::vector<DOCUMENT_LIST_ITEM>& documents) {
    int count = 0;
    TDepotDoc::GetDocumentList(documents, count, date, byDay);
  });
}

int TPeriodPageView::Search(const std::string& keyword) {
  if (!m_Tree->currentIndex().isValid()) return kViewNone;
  ShowFound([&keyword, date = CurrentDate(),
             byDay = m_ByDay](std::vector<DOCUMENT_LIST_ITEM>& documents) {
    int count = 0;
    TDepotDoc::GetDocumentList(documents, count, date, keyword, byDay);
  });
  return kViewSearchPeriod;
}
