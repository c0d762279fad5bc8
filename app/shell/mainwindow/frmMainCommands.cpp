// The main window's data commands: delete of the selected item, new and edit of documents and
// companies and the check-out confirmation.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWebEngineView>

#include "TGlobal.h"
#include "TLanguageIni.h"
#include "User.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "editors/GoodsInfo.h"
#include "editors/Supply.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TGoodsPageView.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/TPopupMenus.h"
#include "shell/mainwindow/TSearchBar.h"
#include "shell/mainwindow/TViewOutput.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/rules/MainCommandRules.h"
#include "shell/mainwindow/rules/MainViewRules.h"
#include "windows/documents/Documents.h"

namespace {

QModelIndex FirstSelectedRow(QTreeView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? QModelIndex() : rows.first();
}

}  // namespace

void TMainForm::ConnectDataCommands() {
  mmCheckOutConfirm = NewAction("mmCheckOutConfirm");
  mmCheckOutConfirm->setCheckable(true);
  mmRefreshDocumentLists = NewAction("mmRefreshDocumentLists");
  pmDeleteItem = NewAction("pmDeleteItem");
  pmRefreshGoodsTree = NewAction("pmRefreshGoodsTree");
  pmRefreshDocumentTree = NewAction("pmRefreshDocumentTree");
  pmRefreshCompanyTree = NewAction("pmRefreshCompanyTree");
  const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
      {acDeleteCategory, &TMainForm::tbDeleteClick},
      {pmDeleteItem, &TMainForm::tbDeleteClick},
      {acInDepot, &TMainForm::acInDepotExecute},
      {acOutDepot, &TMainForm::acOutDepotExecute},
      {acEditDocument, &TMainForm::acEditDocumentExecute},
      {acNewCompany, &TMainForm::acNewCompanyExecute},
      {acEditCompany, &TMainForm::acEditCompanyExecute},
      {mmCheckOutConfirm, &TMainForm::mmCheckOutConfirmClick},
      {mmRefreshDocumentLists, &TMainForm::mmRefreshDocumentListsClick},
  };
  for (const auto& [action, command] : commands)
    connect(action, &QAction::triggered, this, command);
  const std::pair<QAction*, void (TGoodsPageView::*)()> goodsCommands[] = {
      {acCreateGoods, &TGoodsPageView::acCreateGoodsExecute},
      {acEditGoodsInfo, &TGoodsPageView::acEditGoodsInfoExecute},
      {acCreateFolder, &TGoodsPageView::acCreateFolderExecute},
      {acRenameCategory, &TGoodsPageView::acRenameCategoryExecute},
  };
  for (const auto& [action, command] : goodsCommands)
    connect(action, &QAction::triggered, m_GoodsPage, command);
  connect(pmRefreshGoodsTree, &QAction::triggered, m_GoodsPage, &TPageView::ReloadTree);
  connect(pmRefreshDocumentTree, &QAction::triggered, m_PeriodPage, &TPageView::ReloadTree);
  connect(pmRefreshCompanyTree, &QAction::triggered, m_CompanyPage, &TPageView::ReloadTree);
  m_Output = new TViewOutput(this, m_Loader, ToolButton9, [this] { return ViewContent(); });
  connect(mmPrint, &QAction::triggered, m_Output, &TViewOutput::mmPrintExecute);
  connect(acExportExcel, &QAction::triggered, m_Output, &TViewOutput::acExportExcelExecute);
  new TPopupMenus(this);
}

void TMainForm::SetPreviewShower(PreviewShower shower) {
  m_Output->SetPreviewShower(std::move(shower));
}

// --- Print preview and Excel export

TViewContent TMainForm::ViewContent() const {
  TViewContent content;
  content.view = m_View;
  content.selected = m_Selected;
  content.keyword = plSimpleSearch->LastKeyword();
  const QModelIndex goods = vtGoodsCategory->currentIndex();
  content.goodsFocused = goods.isValid();
  if (content.goodsFocused) {
    const viGoodsCategory& node = m_GoodsPage->CurrentRecord();
    content.categoryId = node.id;
    content.categoryName = node.name;
  }
  content.periodFocused = vtDocumentList->currentIndex().isValid();
  if (content.periodFocused) content.periodDate = m_PeriodPage->CurrentDate();
  content.byDay = m_PeriodPage->ByDay();
  content.companyFocused = vtCompanys->currentIndex().isValid();
  if (content.companyFocused) content.companyId = m_CompanyPage->CurrentCompanyId();
  content.shownDocument = m_DocumentPage;
  content.goodsList = &m_GoodsPage->ListModel()->Records();
  content.periodList = &m_PeriodPage->ListModel()->Records();
  content.companyList = &m_CompanyPage->ListModel()->Records();
  return content;
}

// --- Delete

void TMainForm::tbDeleteClick() {
  if (m_Selected.kind == ikNone) return;
  // Refused before the question: a user who answered it would expect the delete to happen.
  if (!CheckAccess(this, DeleteRightOfKind(m_Selected.kind))) return;
  if (ShowMessageByIdFmt(this, 13, 1, MB_YESNO | MB_ICONWARNING,
                         {m_Selected.kindText, m_Selected.name}) != IDYES)
    return;
  DeleteSelected();
}

// After a delete nothing shows or targets the deleted record: a tree node that was the
// target gives its place to the node above it before its tree is read again, and a search
// view's list is searched again.
bool TMainForm::DeleteSelected() {
  switch (m_Selected.kind) {
    case ikCategory:
      if (!m_GoodsPage->DeleteCategory()) return false;
      // The category's goods went with it.
      ShowStockValue();
      return true;
    case ikGoods: {
      TGoods goods(m_Selected.id);
      if (!goods.Delete()) return false;
      LeaveDeletedTarget();
      RefreshAfterStore(kStoredGoods);
      SearchAfterDelete();
      return true;
    }
    case ikDocument: {
      TDepotDoc document(m_Selected.id);
      if (!document.Delete()) return false;
      LeaveDeletedTarget();
      RefreshAfterStore(kStoredDocuments);
      SearchAfterDelete();
      return true;
    }
    case ikPeriod: {
      const QModelIndex focused = vtDocumentList->currentIndex();
      if (!focused.isValid()) return false;
      const bool deleted =
          TDepotDoc::DeletePeriod(m_PeriodPage->CurrentDate(), m_PeriodPage->ByDay());
      if (deleted) m_PeriodPage->LeaveCurrentNode();
      // The period's documents leave the company tree, and the stock value changes. A
      // delete that failed part-way may still have changed the file, so the trees are read
      // again either way.
      m_PeriodPage->ReloadTree();
      m_CompanyPage->ReloadTree();
      ShowStockValue();
      RunChangeHandler(kDocumentTree);
      return deleted;
    }
    case ikCompany: {
      const QModelIndex focused = vtCompanys->currentIndex();
      if (!focused.isValid()) return false;
      TCompany company(m_CompanyPage->CurrentCompanyId());
      // The company's documents stay; only its node and theirs leave the tree.
      if (!company.Delete()) return false;
      m_CompanyPage->LeaveCurrentNode();
      m_CompanyPage->ReloadTree();
      RunChangeHandler(kCompanyTree);
      return true;
    }
    case ikNone:
      break;
  }
  return false;
}

void TMainForm::LeaveDeletedTarget() {
  for (int tree = kGoodsTree; tree <= kCompanyTree; ++tree)
    if (m_TargetView == NavTreeView(tree)) Page(tree)->LeaveCurrentNode();
}

// A refresh leaves a search view's list as it is: the deleted row is searched away.
void TMainForm::SearchAfterDelete() {
  TPageView* page = Page(ClearTreeOfView(m_View));
  if (!page) return;
  m_Selected = DELETE_ITEM();
  m_TargetView = nullptr;
  AllowActions(kActionNone);
  ShowDocumentPane(-1);
  const int view = page->Search(plSimpleSearch->LastKeyword());
  if (view != kViewNone) m_View = static_cast<short>(view);
}

// --- Documents

void TMainForm::NewDocumentOfKind(unsigned char direction) {
  if (!CheckAccess(this, QUOR::uaDocCreate) || !FmDocument) return;
  FmDocument->SetDocumentKind(direction);
  FmDocument->NewDocument();
  if (m_View == kViewGoodsDocument || m_View == kViewGoodsPeriod) {
    const DELETE_ITEM node = m_GoodsPage->CurrentItem();
    if (node.kind == ikGoods) FmDocument->AddGoodsItem(node.id, 1);
  }
  FmDocument->show();
}

void TMainForm::acInDepotExecute() { NewDocumentOfKind(0); }

void TMainForm::acOutDepotExecute() { NewDocumentOfKind(1); }

void TMainForm::acEditDocumentExecute() {
  if (m_Selected.kind != ikDocument || m_Selected.id < 1 || !FmDocument) return;
  // Opened for editing only where the changes can be saved; a double click still shows it.
  if (!CheckAccess(this, QUOR::uaDocEdit)) return;
  FmDocument->OpenDocument(m_Selected.id, false);
  FmDocument->show();
}

void TMainForm::mmCheckOutConfirmClick() {
  if (!CheckAccess(this, QUOR::uaDocEdit)) return;
  QTreeView* list = nullptr;
  TDocumentListModel* model = nullptr;
  switch (CheckOutListOfView(m_View)) {
    case kCheckOutPeriodList:
      list = vtDetailDocumentList;
      model = m_PeriodPage->ListModel();
      break;
    case kCheckOutCompanyList:
      list = vtCompanyDocumentList;
      model = m_CompanyPage->ListModel();
      break;
    case kCheckOutNone:
      return;
  }
  const QModelIndex row = FirstSelectedRow(list);
  if (!row.isValid()) return;
  // The entry shows whether the row is paid: the command turns that round.
  const DOCUMENT_LIST_ITEM& document = model->RecordAt(row.row());
  TDepotDoc::ConfirmCheckOut(document.id, !document.checkOut);
  mmRefreshDocumentListsClick();
}

void TMainForm::mmRefreshDocumentListsClick() { OnRefreshViews(RefreshListsMaskOfView(m_View)); }

// --- Companies

void TMainForm::RunCompanyEditor(int companyId) {
  TFmSupply editor(this);
  if (companyId < 0)
    editor.NewRecord();
  else
    editor.OpenRecord(companyId);
  // Each company the editor stores refreshes the views as it is stored (TFmSupply's change
  // handler), also when the editor stays open for the next one.
  editor.exec();
}

void TMainForm::acNewCompanyExecute() {
  if (CheckAccess(this, QUOR::uaCompanyCreate)) RunCompanyEditor(-1);
}

void TMainForm::acEditCompanyExecute() {
  if (!CheckAccess(this, QUOR::uaCompanyEdit) || m_Selected.kind != ikCompany) return;
  RunCompanyEditor(m_Selected.id);
}
