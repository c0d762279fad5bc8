#pragma once

#include <string>

#include "shell/mainwindow/TPageView.h"

class QLabel;
class QToolButton;
class QWidget;
class TDocumentListModel;
class TTimeListModel;
struct viDepotTimeList;
template <typename Record>
struct TPreparedTree;

// The documents page: the periods (months, or days) with their documents under them; on the
// right a period's document list, or the document chosen.
class TPeriodPageView : public TPageView {
  Q_OBJECT
 public:
  // The widgets are the main window's, laid out by it; the page fills and runs them. The
  // document pane is hidden when the period shown leaves the tree.
  TPeriodPageView(QTreeView* tree, QToolButton* byMonth, QToolButton* byDay, QLabel* totalLabel,
                  QWidget* documentPane, TListLoader* loader, QObject* parent);

  TTimeListModel* TreeModel() const { return m_TreeModel; }
  TDocumentListModel* ListModel() const { return m_ListModel; }
  // The tree lists days rather than months.
  bool ByDay() const { return m_ByDay; }
  // The date of the tree's current node.
  double CurrentDate() const;

  void ReloadTree() override;
  void RequestTree(const std::function<void()>& then) override;
  void TreeNodeChanged(const QModelIndex& node) override;

  // The period's document list, from the loader.
  void ShowDocumentsOfPeriod(double date);
  // The current period's documents that hold the keyword, read at once; false when no node
  // is current.
  bool SearchDocuments(const std::string& keyword);

 private:
  void SwapTree(TPreparedTree<viDepotTimeList>* nodes);
  void ShowByDay(bool byDay);

  TTimeListModel* m_TreeModel;
  TDocumentListModel* m_ListModel;
  QLabel* lblTotalDocumentListMoney;
  QWidget* plDocumentDisplay;
  bool m_ByDay = false;
};
