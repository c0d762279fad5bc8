/*
 * Provides the document list that document pages share: a totals label over a sortable list. Its
 * model is filled either through the list loader (LoadDocuments) or at once on the GUI thread
 * (ShowFound, ClearDocuments, ShowNoDocuments). Each immediate fill first outdates this list's
 * loader kind, so a read still on its way cannot overwrite it. Choosing a row makes its document
 * the commands' target.
 */
#include "shell/mainwindow/TDocumentPageView.h"

#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "LanguageText.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/models/ModelTexts.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

namespace {

// A document list as shown, with its totals.
struct DocumentListResult {
  // The rows that FillDocumentList made from the read documents, and the sums it returned.
  std::vector<DOCUMENT_LIST_ITEM> shown;
  DocumentListTotals totals;
};

}  // namespace

TDocumentPageView::TDocumentPageView(TListLoader* loader, int listKind, const char* listModelName,
                                     QObject* parent)
    : TPageView(loader, parent), m_ListKind(listKind), m_ListModel(new TDocumentListModel(this)) {
  m_ListModel->setObjectName(listModelName);
}

void TDocumentPageView::AddDocumentList(QVBoxLayout* column, QWidget* panel, const char* totalsName,
                                        const char* listName) {
  AddTitledList(column, panel, totalsName, listName, m_Totals, m_DocumentList);
  AddView(m_DocumentList, m_ListModel);
  MakeSortable(m_DocumentList);
  SetColumnWidths(m_DocumentList, {120, 90, 70, 90, 80, 80, 150, 90});
  connect(m_DocumentList, &QTreeView::doubleClicked, this, [this](const QModelIndex& row) {
    if (row.isValid()) OpenDocumentToRead(m_ListModel->RecordAt(row.row()).id);
  });
}

void TDocumentPageView::ViewNodeChanged(QTreeView* view, const QModelIndex& node) {
  // The base handling runs for every view; only valid rows of this page's list go further.
  TPageView::ViewNodeChanged(view, node);
  if (view != m_DocumentList || !node.isValid()) return;
  const DOCUMENT_LIST_ITEM& document = m_ListModel->RecordAt(node.row());
  emit ActionsAllowed(kActionDelete);
  emit TargetChosen(m_DocumentList,
                    {document.id, document.T_Code, LanguageText("DocumentString"), ikDocument});
}

void TDocumentPageView::ShowTotals(double total, double paid, bool withPaid) {
  // With withPaid, a total of 100 and 30 paid give the total caption and 100, the unbalanced
  // caption and 70, then the balanced caption and 30, with a trailing space.
  QString text = ResourceText("TotalMoney") + NumberText(total);
  if (withPaid)
    text += ", " + ResourceText("UnBalanceItem") + NumberText(total - paid) + ", " +
            ResourceText("BalancedItem") + NumberText(paid);
  m_Totals->setText(text + " ");
}

void TDocumentPageView::LoadDocuments(DocumentListRead read) {
  m_Loader->Request(
      m_ListKind,
      [read = std::move(read)]() -> std::shared_ptr<void> {
        std::vector<DOCUMENT_LIST_ITEM> documents;
        read(documents);
        auto list = std::make_shared<DocumentListResult>();
        list->totals = FillDocumentList(documents, -1, list->shown);
        return list;
      },
      [this](const std::shared_ptr<void>& result) {
        DocumentListResult none;
        // A null result falls back to an empty local list, so the list empties and the totals show
        // zero.
        DocumentListResult& list = result ? *ResultAs<DocumentListResult>(result) : none;
        m_ListModel->SwapRecords(list.shown);
        ShowTotals(list.totals.total, list.totals.paid, false);
      });
}

void TDocumentPageView::ShowFound(const DocumentListRead& read) {
  // Outdated before reading, so a LoadDocuments result still on its way is dropped.
  m_Loader->Outdate(m_ListKind);
  std::vector<DOCUMENT_LIST_ITEM> documents, shown;
  read(documents);
  const DocumentListTotals totals = FillDocumentList(documents, -1, shown);
  m_ListModel->SetRecords(std::move(shown));
  // Only search results show the paid and unpaid parts.
  ShowTotals(totals.total, totals.paid, true);
}

void TDocumentPageView::ClearDocuments() {
  m_Loader->Outdate(m_ListKind);
  m_ListModel->SetRecords({});
  ShowTotals(0, 0, false);
}

void TDocumentPageView::ShowNoDocuments() {
  m_Loader->Outdate(m_ListKind);
  m_ListModel->SetRecords({});
  // The title is the language file's caption, looked up by the window's object name and the
  // label's object name.
  m_Totals->setText(FormText(m_Totals->window()->objectName(), m_Totals->objectName(), "Caption"));
}
