// The main window's data commands: print preview and Excel export of the current view,
// delete of the selected item, new and edit of documents and companies, the check-out
// confirmation and the pop-up menus of the trees and lists.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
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
#include "gui/printpreview/fmPrintPreview.h"
#include "reports/ListPrint.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TGoodsPageView.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TGoodsListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/MainCommandRules.h"
#include "shell/mainwindow/rules/MainViewRules.h"
#include "windows/documents/Documents.h"

namespace {

std::string Text(const char* key) { return g.m_Language ? g.m_Language->GetValue(key) : ""; }

QModelIndex FirstSelectedRow(QTreeView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? QModelIndex() : rows.first();
}

}  // namespace

void TMainForm::ConnectDataCommands() {
  m_ShowPreview = ShowPrintPreview;
  mmCheckOutConfirm = NewAction("mmCheckOutConfirm");
  mmCheckOutConfirm->setCheckable(true);
  mmRefreshDocumentLists = NewAction("mmRefreshDocumentLists");
  pmDeleteItem = NewAction("pmDeleteItem");
  pmRefreshGoodsTree = NewAction("pmRefreshGoodsTree");
  pmRefreshDocumentTree = NewAction("pmRefreshDocumentTree");
  pmRefreshCompanyTree = NewAction("pmRefreshCompanyTree");
  const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
      {mmPrint, &TMainForm::mmPrintExecute},
      {acExportExcel, &TMainForm::acExportExcelExecute},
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
  // Print and export of a search view use the keyword the search was made with; an empty
  // box or its hint searches nothing and leaves the keyword as it was.
  const auto keepKeyword = [this] {
    const std::string keyword = FromQ(keywordsEdit->text());
    if (!keyword.empty() && keyword != Text("App_DefaultSearchText")) m_SearchKeyword = keyword;
  };
  connect(searchToolButton, &QToolButton::clicked, this, keepKeyword);
  connect(keywordsEdit, &QLineEdit::returnPressed, this, keepKeyword);
  CreatePopupMenus();
}

// --- Pop-up menus

void TMainForm::CreatePopupMenus() {
  const auto menu = [this](const char* name, std::initializer_list<QAction*> entries) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    // A null entry is a separator.
    for (QAction* entry : entries)
      if (entry)
        m->addAction(entry);
      else
        m->addSeparator();
    return m;
  };
  pabGCPopMenu = menu("pabGCPopMenu", {acCreateGoods, acCreateFolder, nullptr, pmRefreshGoodsTree,
                                       pmDeleteItem, acRenameCategory, acEditGoodsInfo});
  pabGCPopMenuNoItem =
      menu("pabGCPopMenuNoItem", {acCreateGoods, acCreateFolder, nullptr, pmRefreshGoodsTree});
  pabDocumentList = menu("pabDocumentList",
                         {mmPrint, nullptr, acEditDocument, pmRefreshDocumentTree, pmDeleteItem});
  pabDocumentListNoItem = menu("pabDocumentListNoItem", {pmRefreshDocumentTree});
  pabCompanyTree = menu("pabCompanyTree", {acNewCompany, nullptr, acEditCompany, acEditDocument,
                                           pmRefreshCompanyTree, pmDeleteItem});
  pabCompanyTreeNoItem =
      menu("pabCompanyTreeNoItem", {acNewCompany, nullptr, pmRefreshCompanyTree});
  pabTimeListMenu = menu("pabTimeListMenu", {acEditDocument});
  pabDocumentsList = menu("pabDocumentsList", {acEditDocument, nullptr, mmCheckOutConfirm,
                                               mmRefreshDocumentLists, pmDeleteItem});
  for (QTreeView* view : {vtGoodsCategory, vtDocumentList, vtCompanys, vtTimeList,
                          vtDetailDocumentList, vtCompanyDocumentList}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { ShowPopup(view, position); });
  }
}

// A right click on a node selects and focuses it (its change handler runs) and shows the
// view's menu for nodes; on empty space the trees show their menu for empty space.
void TMainForm::ShowPopup(QTreeView* view, const QPoint& position) {
  const QModelIndex hit = view->indexAt(position);
  const QModelIndex node = hit.isValid() ? hit.siblingAtColumn(0) : hit;
  PopupPlace place;
  place.onNode = node.isValid();
  const int number = TTreeNodeModel::NodeOf(node);
  if (view == vtGoodsCategory) {
    place.source = kPopupGoodsTree;
  } else if (view == vtDocumentList) {
    place.source = kPopupDocumentTree;
    place.isDocument = place.onNode && !m_PeriodPage->TreeModel()->Record(number).GroupNode;
  } else if (view == vtCompanys) {
    place.source = kPopupCompanyTree;
    const TCompanyTreeModel& model = *m_CompanyPage->TreeModel();
    place.isCompany = place.onNode && model.Record(number).CompanyNode &&
                      !TCompanyTreeModel::IsGroup(model.Record(number));
  } else if (view == vtTimeList) {
    place.source = kPopupTimeList;
    place.isDocument = place.onNode && !m_GoodsPage->TimeListModel()->Record(number).GroupNode;
  } else {
    place.source = kPopupDocumentsList;
    const auto* model = static_cast<TDocumentListModel*>(view->model());
    place.paid = place.onNode && model->RecordAt(node.row()).checkOut;
  }
  const PopupChoice choice = ChoosePopup(place);
  QMenu* const menus[] = {nullptr,
                          pabGCPopMenu,
                          pabGCPopMenuNoItem,
                          pabDocumentList,
                          pabDocumentListNoItem,
                          pabCompanyTree,
                          pabCompanyTreeNoItem,
                          pabTimeListMenu,
                          pabDocumentsList};
  QMenu* menu = menus[choice.menu];
  if (!menu) return;
  if (place.onNode) {
    view->selectionModel()->setCurrentIndex(
        node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setFocus();
  }
  acEditCompany->setVisible(choice.showEditCompany);
  acEditDocument->setVisible(choice.showEditDocument);
  mmCheckOutConfirm->setChecked(choice.checkedOut);
  menu->popup(view->viewport()->mapToGlobal(position));
}

// --- Print preview and Excel export

// The page the print preview shows in the current view; empty when there is none.
std::string TMainForm::PrintOfView() {
  std::vector<DOCUMENT_LIST_ITEM> documents;
  int count = 0;
  const PrintSource source = PrintSourceOfView(m_View);
  switch (source) {
    case kPrintGoodsList:
    case kPrintGoodsSearch: {
      const viGoodsCategory& node = m_GoodsPage->CurrentRecord();
      auto goods = std::make_unique<std::vector<viGoodsInfo>>();
      if (source == kPrintGoodsSearch)
        TGoods::SearchByKeyword(m_SearchKeyword, *goods);
      else
        TGoods::GetGoodsList(node.id, *goods);
      return PrintGoodsList(Text("GoodsList"), node.name, std::move(goods));
    }
    case kPrintPeriod:
    case kPrintPeriodSearch: {
      const double date = m_PeriodPage->CurrentDate();
      const bool byDay = m_PeriodPage->ByDay();
      if (source == kPrintPeriodSearch)
        TDepotDoc::GetDocumentList(documents, count, date, m_SearchKeyword, byDay);
      else
        TDepotDoc::GetDocumentList(documents, count, date, byDay);
      return PrintDocumentList(std::move(documents));
    }
    case kPrintCompany:
    case kPrintCompanySearch: {
      TCompany company(m_CompanyPage->CurrentCompanyId());
      if (source == kPrintCompanySearch) {
        company.GetDocumentList(documents, count, m_SearchKeyword);
        return PrintDocumentList(std::move(documents));
      }
      company.GetDocumentList(documents, count);
      return PrintCompanyDocList(company, std::move(documents));
    }
    case kPrintShownDocument:
      return FromQ(cwbDocumentDetail->url().toLocalFile());
    case kPrintNothing:
      break;
  }
  return {};
}

void TMainForm::mmPrintExecute() {
  if (!CheckAccess(this, QUOR::uaPrint)) return;
  const PrintSource source = PrintSourceOfView(m_View);
  if (source == kPrintNothing) return;
  // The lists print from the node that their tree has focused; without one nothing happens.
  QTreeView* tree = nullptr;
  if (source == kPrintGoodsList || source == kPrintGoodsSearch) tree = vtGoodsCategory;
  if (source == kPrintPeriod || source == kPrintPeriodSearch) tree = vtDocumentList;
  if (source == kPrintCompany || source == kPrintCompanySearch) tree = vtCompanys;
  if (tree && !tree->currentIndex().isValid()) return;
  // The preview opens even for an empty page: it then shows nothing.
  const std::string path = PrintOfView();
  m_ShowPreview(path, this);
}

void TMainForm::acExportExcelExecute() {
  if (!CheckAccess(this, QUOR::uaExportExcel)) return;
  // The lists export what they show: one still on its way from the loader is waited for,
  // so that the rows never belong to the item selected before.
  m_Loader->WaitIdle();
  switch (ExportSourceOfView(m_View)) {
    case kExportGoodsList: {
      DELETE_ITEM goods = m_Selected;
      goods.kind = ikGoods;
      ExportListToExcel(m_GoodsPage->ListModel()->Records(), goods);
      break;
    }
    case kExportPeriodList:
      ExportListToExcel(m_PeriodPage->ListModel()->Records(), m_Selected);
      break;
    case kExportCompanyList:
      ExportListToExcel(m_CompanyPage->ListModel()->Records(), m_Selected);
      break;
    case kExportDocument: {
      if (m_Selected.kind != ikDocument) break;
      TDepotDoc document(m_Selected.id);
      document.ExportToExcel();
      break;
    }
    case kExportNothing:
      break;
  }
}

// --- Delete

void TMainForm::tbDeleteClick() {
  if (m_Selected.kind == ikNone) return;
  if (ShowMessageByIdFmt(this, 13, 1, MB_YESNO | MB_ICONWARNING,
                         {m_Selected.kindText, m_Selected.name}) != IDYES)
    return;
  if (!CheckAccess(this, DeleteRightOfKind(m_Selected.kind))) return;
  DeleteSelected();
}

bool TMainForm::DeleteSelected() {
  switch (m_Selected.kind) {
    case ikCategory:
      return m_GoodsPage->DeleteCategory();
    case ikGoods: {
      TGoods goods(m_Selected.id);
      if (!goods.Delete()) return false;
      tbRefreshClick();
      return true;
    }
    case ikDocument: {
      TDepotDoc document(m_Selected.id);
      if (!document.Delete()) return false;
      RefreshAfterStore(kStoredDocuments);
      return true;
    }
    case ikPeriod: {
      const QModelIndex focused = vtDocumentList->currentIndex();
      if (!focused.isValid()) return false;
      if (!TDepotDoc::DeletePeriod(m_PeriodPage->CurrentDate(), m_PeriodPage->ByDay()))
        return false;
      m_PeriodPage->ReloadTree();
      // The period's documents leave the company tree, and the stock value changes.
      m_CompanyPage->ReloadTree();
      ShowStockValue();
      return true;
    }
    case ikCompany: {
      const QModelIndex focused = vtCompanys->currentIndex();
      if (!focused.isValid()) return false;
      TCompany company(m_CompanyPage->CurrentCompanyId());
      // The company's documents stay; only its node and theirs leave the tree.
      if (!company.Delete()) return false;
      m_CompanyPage->ReloadTree();
      return true;
    }
    case ikNone:
      break;
  }
  return false;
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
  FmDocument->OpenDocument(m_Selected.id, false);
  FmDocument->show();
}

void TMainForm::mmCheckOutConfirmClick() {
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
