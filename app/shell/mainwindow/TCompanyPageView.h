#pragma once

#include <string>

#include "shell/mainwindow/TDocumentPageView.h"

class QEvent;
class QLabel;
class QWidget;
class TCompanyTreeModel;
struct ViCompanyTree;
template <typename Record>
struct TPreparedTree;

// The companies page: the company tree, by type, with each company's documents under it; on
// the right the company's panel over its document list, or the document chosen.
class TCompanyPageView : public TDocumentPageView {
  Q_OBJECT
 public:
  TCompanyPageView(TListLoader* loader, QObject* parent);

  // The company's panel over its document list, made in the parent given.
  QWidget* CreateCompanyView(QWidget* parent);

  TCompanyTreeModel* TreeModel() const { return m_TreeModel; }
  // The company of the tree's current node; a document node's is its company's.
  int CurrentCompanyId() const;

  DELETE_ITEM CurrentItem() const override;
  int NodeOfItem(int id) const override;
  void ReloadTree() override;
  void RequestTree(const std::function<void()>& then, TListLoader::Urgency urgency) override;
  void TreeNodeChanged(const QModelIndex& node) override;

  // The company's panel, and its document list from the loader.
  void ShowCompanyDetails(int companyId);
  // The panel's captions without values, and no list under its title.
  void ShowNoCompany();
  // The documents of the current node's company that hold the keyword.
  int Search(const std::string& keyword) override;

 protected:
  void TreeCreated() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreatePanel();
  void LayoutPanel();
  void SwapTree(TPreparedTree<ViCompanyTree>* nodes);
  // The item of a company or document node; none for a group.
  static DELETE_ITEM ItemOfNode(const ViCompanyTree& node);

  TCompanyTreeModel* m_TreeModel;
  QWidget* plCompanyView = nullptr;
  QWidget* companyPanel = nullptr;
  QLabel* companyNameLabel = nullptr;
  QLabel* linkManLabel = nullptr;
  QLabel* telphoneLabel = nullptr;
  QLabel* faxNumberLabel = nullptr;
  QLabel* emailLabel = nullptr;
  QLabel* companyTypeLabel = nullptr;
};
