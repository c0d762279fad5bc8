#include "shell/mainwindow/TPageView.h"

#include <QLabel>

#include "LanguageText.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/models/ModelTexts.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/rules/ListFillers.h"

TPageView::TPageView(QTreeView* tree, TListLoader* loader, QObject* parent)
    : QObject(parent), m_Tree(tree), m_Loader(loader) {}

namespace {

QString QText(const char* key) { return ToQ(LanguageText(key)); }

// A document list as shown, with its totals.
struct DocumentListResult {
  std::vector<DOCUMENT_LIST_ITEM> shown;
  DocumentListTotals totals;
};

}  // namespace

void ShowDocumentListTotals(QLabel* label, double total, double paid, bool withPaid) {
  QString text = QText("TotalMoney") + NumberText(total);
  if (withPaid)
    text += ", " + QText("UnBalanceItem") + NumberText(total - paid) + ", " +
            QText("BalancedItem") + NumberText(paid);
  label->setText(text + " ");
}

void LoadDocumentList(TListLoader* loader, int kind, TDocumentListModel* model, QLabel* totalLabel,
                      DocumentListRead read) {
  loader->Request(
      kind,
      [read = std::move(read)]() -> std::shared_ptr<void> {
        std::vector<DOCUMENT_LIST_ITEM> documents;
        read(documents);
        auto list = std::make_shared<DocumentListResult>();
        list->totals = FillDocumentList(documents, -1, list->shown);
        return list;
      },
      [model, totalLabel](const std::shared_ptr<void>& result) {
        // A list that could not be read shows empty, never the one before.
        DocumentListResult none;
        DocumentListResult& list = result ? *ResultAs<DocumentListResult>(result) : none;
        model->SwapRecords(list.shown);
        ShowDocumentListTotals(totalLabel, list.totals.total, list.totals.paid, false);
      });
}

QLabel* PanelLabel(QWidget* panel, const char* name) {
  auto* label = new QLabel(panel);
  label->setObjectName(name);
  return label;
}

void FixPanel(QWidget* panel, QObject* watcher) {
  panel->setMinimumHeight(56);
  panel->setMaximumHeight(56);
  panel->installEventFilter(watcher);
}

void PanelGrid::Place(QWidget* control, int row, int first, int last) const {
  PlaceInCell(40 + first * cell, 1 + row * 25, 40 + (last + 1) * cell, 1 + (row + 1) * 25, control);
}
