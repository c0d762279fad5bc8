/*
 * Runs the companies page: a company tree, a panel of company labels and the inherited document
 * list. The tree is read either on the GUI thread by ReloadTree or through the list loader by
 * RequestTree. Both build nodes with LoadCompanyTree and end in SwapTree, which replaces the
 * model's nodes, keeps the view's state and always emits TreeArrived. Choosing a company node
 * fills the panel and loads its documents; choosing a group blanks both. The panel's labels are
 * placed again on each panel resize that eventFilter sees.
 */
#include "shell/mainwindow/TCompanyPageView.h"

#include <QEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <utility>

#include "LanguageText.h"
#include "domain/TCompany.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"

namespace {

// Null when the company tree cannot be read: the tree then keeps its nodes. The rows go
// straight into the tree's nodes as they are read; `expected` nodes are made room for.
std::shared_ptr<TCompanyTreeModel::Prepared> LoadCompanyTree(const std::string& suppliers,
                                                             const std::string& clients,
                                                             size_t expected) {
  // The builder gets the supplier and client captions and the expected node count before any row
  // arrives.
  TCompanyTreeModel::Builder builder(suppliers, clients, expected);
  // Each row is moved into the builder as ReadCompanyTree yields it; on a false return the nodes
  // built so far are dropped.
  if (!TCompany::ReadCompanyTree([&builder](ViCompanyTree&& row) { builder.Add(std::move(row)); }))
    return nullptr;
  // Wrapped in a shared pointer, because the loader hands results back as shared_ptr<void>.
  return std::make_shared<TCompanyTreeModel::Prepared>(builder.Finish());
}

}  // namespace

TCompanyPageView::TCompanyPageView(TListLoader* loader, QObject* parent)
    : TDocumentPageView(loader, kLoadCompanyList, "CompanyListModel", parent),
      m_TreeModel(new TCompanyTreeModel(this)) {
  // Named, so that tests reach the tree's rows as they reach its view.
  m_TreeModel->setObjectName("CompanyTreeModel");
}

void TCompanyPageView::TreeCreated() { AddView(m_Tree, m_TreeModel); }

QWidget* TCompanyPageView::CreateCompanyView(QWidget* parent) {
  plCompanyView = Panel("plCompanyView", parent);
  QVBoxLayout* company = Column(plCompanyView);
  companyPanel = Panel("companyPanel", plCompanyView);
  companyPanel->setMinimumHeight(120);
  company->addWidget(companyPanel);
  AddDocumentList(company, plCompanyView, "lblTotalCompanyMoney", "vtCompanyDocumentList");
  // The labels come after companyPanel exists, since they are made as its children.
  CreatePanel();
  return plCompanyView;
}

void TCompanyPageView::CreatePanel() {
  const auto label = [this](const char* name) { return Label(name, companyPanel); };
  companyNameLabel = label("companyNameLabel");
  companyNameLabel->setStyleSheet("font-weight: bold;");
  linkManLabel = label("linkManLabel");
  telphoneLabel = label("telphoneLabel");
  faxNumberLabel = label("faxNumberLabel");
  emailLabel = label("emailLabel");
  companyTypeLabel = label("companyTypeLabel");
  FixPanel(companyPanel, this);
}

bool TCompanyPageView::eventFilter(QObject* watched, QEvent* event) {
  // Every event still goes on to the base filter, so nothing is consumed here.
  if (watched == companyPanel && event->type() == QEvent::Resize) LayoutPanel();
  return TPageView::eventFilter(watched, event);
}

void TCompanyPageView::LayoutPanel() {
  const PanelGrid grid(companyPanel->width());
  grid.Place(companyNameLabel, 0, 0, 2);
  grid.Place(companyTypeLabel, 0, 3, 3);
  grid.Place(linkManLabel, 1, 0, 0);
  grid.Place(telphoneLabel, 1, 1, 1);
  grid.Place(faxNumberLabel, 1, 2, 2);
  grid.Place(emailLabel, 1, 3, 3);
  // An e-mail address is longer than a cell: its label goes on to the panel's right edge.
  emailLabel->resize(std::max(emailLabel->width(), companyPanel->width() - emailLabel->x() - 8),
                     emailLabel->height());
}

DELETE_ITEM TCompanyPageView::ItemOfNode(const ViCompanyTree& node) {
  // Group nodes give an empty item. Any node that is neither a group nor a company node is taken
  // as a document.
  if (TCompanyTreeModel::IsGroup(node)) return {};
  if (node.CompanyNode)
    return {node.CompanyID, node.CompanyName, LanguageText("CompanyString"), ikCompany};
  return {node.DocumentID, node.DocumentCode, LanguageText("DocumentString"), ikDocument};
}

DELETE_ITEM TCompanyPageView::CurrentItem() const {
  const QModelIndex current = m_Tree->currentIndex();
  // With no current node the item is empty and no record is read.
  if (!current.isValid()) return {};
  return ItemOfNode(m_TreeModel->Record(TTreeNodeModel::NodeOf(current)));
}

int TCompanyPageView::NodeOfItem(int id) const { return m_TreeModel->FindNode(id, true); }

int TCompanyPageView::CurrentCompanyId() const {
  return m_TreeModel->Record(TTreeNodeModel::NodeOf(m_Tree->currentIndex())).CompanyID;
}

// The reload reads on the GUI thread and outdates a tree that is still on its way from the
// loader.
void TCompanyPageView::ReloadTree() {
  // Outdated first, so that a tree from an earlier request arriving later is dropped instead of
  // replacing this one.
  m_Loader->Outdate(kLoadCompanyTree);
  TreeReadStarts();
  // The model's current node count is the builder's expected size. A failed read reaches SwapTree
  // as null.
  SwapTree(
      LoadCompanyTree(LanguageText("Supplier"), LanguageText("Client"), m_TreeModel->NodeCount())
          .get());
}

void TCompanyPageView::RequestTree(const std::function<void()>& then,
                                   TListLoader::Urgency urgency) {
  TreeReadStarts();
  // The read captures copies of the captions and the node count, so it touches nothing of the page
  // while it runs on the loader's thread.
  m_Loader->Request(
      kLoadCompanyTree,
      [suppliers = LanguageText("Supplier"), clients = LanguageText("Client"),
       expected = m_TreeModel->NodeCount()] {
        return LoadCompanyTree(suppliers, clients, expected);
      },
      [this, then](const std::shared_ptr<void>& result) {
        // SwapTree handles a null result, so then() runs whether or not the tree could be read.
        SwapTree(ResultAs<TCompanyTreeModel::Prepared>(result));
        then();
      },
      urgency);
}

void TCompanyPageView::SwapTree(TCompanyTreeModel::Prepared* nodes) {
  // The guard emits TreeArrived on every exit, the early null return included.
  const auto arrived = qScopeGuard([this] { emit TreeArrived(); });
  if (!nodes) return;
  TreeReadIn();
  // The swap runs inside ReloadKeepingState, which matches the view's state across the swap by
  // NodeKey.
  ReloadKeepingState(m_Tree, m_TreeModel, &TCompanyTreeModel::NodeKey,
                     [this, nodes] { m_TreeModel->Swap(*nodes); });
}

void TCompanyPageView::TreeNodeChanged(const QModelIndex& index) {
  if (!index.isValid()) return;
  const ViCompanyTree node = m_TreeModel->Record(TTreeNodeModel::NodeOf(index));
  // A group names nothing to show or act on: the page shows its panes with nothing in them,
  // never those of the company chosen before.
  if (TCompanyTreeModel::IsGroup(node)) {
    ShowNoCompany();
    emit NothingChosen(m_Tree, kViewCompany);
    return;
  }
  // Delete is allowed for company and document nodes alike. Only company nodes refresh the panel
  // below; a document node leaves it as it was.
  emit ActionsAllowed(kActionDelete);
  emit ItemChosen(m_Tree, node.CompanyNode ? kViewCompany : kViewCompanyDocument, ItemOfNode(node));
  if (node.CompanyNode) ShowCompanyDetails(node.CompanyID);
}

void TCompanyPageView::ShowCompanyDetails(int companyId) {
  TCompany company(companyId);
  companyNameLabel->setText(ResourceText("Com_FullName") + ToQ(company.GetName()));
  linkManLabel->setText(ResourceText("Com_Linkman") + ToQ(company.GetLinkman()));
  telphoneLabel->setText(ResourceText("Com_Phone") + ToQ(company.GetTelPhone()));
  faxNumberLabel->setText(ResourceText("Com_Fax") + ToQ(company.GetFaxNumber()));
  emailLabel->setText(ResourceText("Com_email") + ToQ(company.GetEmail()));
  companyTypeLabel->setText(ResourceText("Com_Type") +
                            ResourceText(company.GetCustomerType() == "0" ? "Supplier" : "Client"));
  // The list reads with a company object of the loader's thread.
  LoadDocuments([companyId](std::vector<DOCUMENT_LIST_ITEM>& documents) {
    TCompany reader(companyId);
    int count = 0;
    reader.GetDocumentList(documents, count);
  });
}

void TCompanyPageView::ShowNoCompany() {
  companyNameLabel->setText(ResourceText("Com_FullName"));
  linkManLabel->setText(ResourceText("Com_Linkman"));
  telphoneLabel->setText(ResourceText("Com_Phone"));
  faxNumberLabel->setText(ResourceText("Com_Fax"));
  emailLabel->setText(ResourceText("Com_email"));
  companyTypeLabel->setText(ResourceText("Com_Type"));
  // ShowNoDocuments also outdates any list still on its way, so an earlier company's documents
  // cannot appear under the blank panel.
  ShowNoDocuments();
}

int TCompanyPageView::Search(const std::string& keyword) {
  const QModelIndex focused = m_Tree->currentIndex();
  // With no current node, nothing is searched and kViewNone is returned.
  if (!focused.isValid()) return kViewNone;
  const int companyId = m_TreeModel->Record(TTreeNodeModel::NodeOf(focused)).CompanyID;
  // The keyword is captured by reference; ShowFound calls the reader at once, within this call.
  ShowFound([&keyword, companyId](std::vector<DOCUMENT_LIST_ITEM>& documents) {
    TCompany company(companyId);
    int count = 0;
    company.GetDocumentList(documents, count, keyword);
  });
  return kViewSearchCompany;
}
