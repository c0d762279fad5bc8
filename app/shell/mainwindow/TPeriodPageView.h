#pragma once

#include <string>

#include "shell/mainwindow/TDocumentPageView.h"

class QWidget;
class TTimeListModel;
struct viDepotTimeList;
template <typename Record>
struct TPreparedTree;

// The documents page: the periods (months, or days) with their documents under them; on the
// right a period's document list, or the document chosen.
class TPeriodPageView : public TDocumentPageView {
  Q_OBJECT
 public:
  TPeriodPageView(TListLoader* loader, QObject* parent);

  // The period's document list under its totals, made in the parent given.
  QWidget* CreateDocumentList(QWidget* parent);

  TTimeListModel* TreeModel() const { return m_TreeModel; }
  // The tree lists days rather than months.
  bool ByDay() const { return m_ByDay; }
  // The date of the tree's current node.
  double CurrentDate() const;

  DELETE_ITEM CurrentItem() const override;
  int NodeOfItem(int id) const override;
  void ReloadTree() override;
  void RequestTree(const std::function<void()>& then, TListLoader::Urgency urgency) override;
  void TreeNodeChanged(const QModelIndex& node) override;
  // The tree lists days, or months.
  void ShowByDay(bool byDay);

  // The period's document list, from the loader.
  void ShowDocumentsOfPeriod(double date);
  // The documents of the current node's period that hold the keyword.
  int Search(const std::string& keyword) override;

 protected:
  void TreeCreated() override;

 private:
  void SwapTree(TPreparedTree<viDepotTimeList>* nodes);
  DELETE_ITEM ItemOfNode(const viDepotTimeList& node) const;

  TTimeListModel* m_TreeModel;
  QWidget* plDocumentList = nullptr;
  bool m_ByDay = false;
};
