// The main window's data commands: delete of the selected item, new and edit of goods, categories,
// documents and companies, renaming in the goods tree and the check-out confirmation.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWebEngineView>

#include "TGlobal.h"
#include "TLanguageIni.h"
#include "User.h"
#include "domain/TCategory.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "editors/GoodsInfo.h"
#include "editors/Supply.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TCompanyPageView.h"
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

std::string Text(const char* key) { return g.m_Language ? g.m_Language->GetValue(key) : ""; }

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
      {acCreateGoods, &TMainForm::acCreateGoodsExecute},
      {acEditGoodsInfo, &TMainForm::acEditGoodsInfoExecute},
      {acCreateFolder, &TMainForm::acCreateFolderExecute},
      {acRenameCategory, &TMainForm::acRenameCategoryExecute},
      {acInDepot, &TMainForm::acInDepotExecute},
      {acOutDepot, &TMainForm::acOutDepotExecute},
      {acEditDocument, &TMainForm::acEditDocumentExecute},
      {acNewCompany, &TMainForm::acNewCompanyExecute},
      {acEditCompany, &TMainForm::acEditCompanyExecute},
      {mmCheckOutConfirm, &TMainForm::mmCheckOutConfirmClick},
      {mmRefreshDocumentLists, &TMainForm::mmRefreshDocumentListsClick},
      {pmRefreshGoodsTree, &TMainForm::ReloadGoodsTree},
  };
  for (const auto& [action, command] : commands)
    connect(action, &QAction::triggered, this, command);
  connect(pmRefreshDocumentTree, &QAction::triggered, m_PeriodPage, &TPageView::ReloadTree);
  connect(pmRefreshCompanyTree, &QAction::triggered, m_CompanyPage, &TPageView::ReloadTree);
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
      vtGoodsCategory);
  vtGoodsCategory->setItemDelegate(names);
  connect(names, &QAbstractItemDelegate::closeEditor, this, [this] { SetRenaming(false); });
  m_Output = new TViewOutput(this, m_Loader, [this] { return ViewContent(); });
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
    const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(goods));
    content.categoryId = node.id;
    content.categoryName = node.name;
  }
  content.periodFocused = vtDocumentList->currentIndex().isValid();
  if (content.periodFocused) content.periodDate = m_PeriodPage->CurrentDate();
  content.byDay = m_PeriodPage->ByDay();
  content.companyFocused = vtCompanys->currentIndex().isValid();
  if (content.companyFocused) content.companyId = m_CompanyPage->CurrentCompanyId();
  content.shownDocument = FromQ(cwbDocumentDetail->url().toLocalFile());
  content.goodsList = &m_GoodsListModel->Records();
  content.periodList = &m_PeriodPage->ListModel()->Records();
  content.companyList = &m_CompanyPage->ListModel()->Records();
  return content;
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
    case ikCategory: {
      const QModelIndex focused = vtGoodsCategory->currentIndex();
      if (!focused.isValid()) return false;
      const int node = TTreeNodeModel::NodeOf(focused);
      // The node above the deleted one takes the selection, found again after the reload.
      const int above = TTreeNodeModel::NodeOf(vtGoodsCategory->indexAbove(focused));
      const viGoodsCategory aboveRecord =
          above > 0 ? m_GoodsTreeModel->Record(above) : viGoodsCategory();
      const bool deleted = m_CategoryTree->DeleteNode(m_GoodsTreeModel->Record(node)) >= 0;
      if (deleted) ReloadGoodsTree();
      const int again =
          above > 0 ? m_GoodsTreeModel->FindNode(aboveRecord.id, aboveRecord.kind) : 0;
      if (again > 0) {
        SelectNode(vtGoodsCategory, m_GoodsTreeModel->IndexOfNode(again));
        vtGoodsCategory->setFocus();
      }
      return deleted;
    }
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

// --- Goods and categories

void TMainForm::acCreateGoodsExecute() {
  if (!CheckAccess(this, QUOR::uaGoodsCreate)) return;
  if (TCategory::GetCategoryCount() < 1) {
    ShowMessageById(this, 27, 1, MB_ICONWARNING);
    return;
  }
  int category = -1;
  const QModelIndex focused = vtGoodsCategory->currentIndex();
  if (focused.isValid()) {
    const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(focused));
    if (node.kind == viGoodsCategory::kindCategory) category = node.id;
  }
  if (!fmGoodsInfo) return;
  fmGoodsInfo->NewGoods(category);
  fmGoodsInfo->show();
}

void TMainForm::acEditGoodsInfoExecute() {
  if (!CheckAccess(this, QUOR::uaGoodsEdit)) return;
  const QModelIndex focused = vtGoodsCategory->currentIndex();
  if (!focused.isValid() || !fmGoodsInfo) return;
  const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(focused));
  if (node.kind != viGoodsCategory::kindGoods) return;
  fmGoodsInfo->EditGoods(node.id, -1);
  fmGoodsInfo->show();
}

// The new category goes under the selected category and is named in place at once.
void TMainForm::acCreateFolderExecute() {
  if (!CheckAccess(this, QUOR::uaGoodsCreate)) return;
  const QModelIndex focused = vtGoodsCategory->currentIndex();
  if (!focused.isValid()) return;
  const int parent = TTreeNodeModel::NodeOf(focused);
  const viGoodsCategory selected = m_GoodsTreeModel->Record(parent);
  if (selected.kind == viGoodsCategory::kindGoods) {
    ShowMessageById(this, 0, 1, MB_ICONERROR);
    return;
  }
  viGoodsCategory record;
  record.name = Text("CreateKind");
  record.id = -32767;
  record.kind = viGoodsCategory::kindCategory;
  record.parentId = selected.id;
  if (m_CategoryTree->AddCategory(record, m_GoodsTreeModel->Depth(parent) + 1) <= 0) return;
  ReloadGoodsTree();
  const int added = m_GoodsTreeModel->FindNode(record.id, viGoodsCategory::kindCategory);
  if (added <= 0) return;
  const QModelIndex index = m_GoodsTreeModel->IndexOfNode(added);
  vtGoodsCategory->expand(index.parent());
  vtGoodsCategory->scrollTo(index);
  StartRename(index);
}

void TMainForm::acRenameCategoryExecute() {
  const QModelIndex focused = vtGoodsCategory->currentIndex();
  if (focused.isValid()) StartRename(focused);
}

void TMainForm::StartRename(const QModelIndex& node) {
  SetRenaming(true);
  vtGoodsCategory->setFocus();
  vtGoodsCategory->edit(node);
  if (!vtGoodsCategory->indexWidget(node)) SetRenaming(false);
}

// While a node is renamed the refresh timer would reload the tree under the editor, and
// the keyboard agent would take the typed letters.
void TMainForm::SetRenaming(bool renaming) {
  g.m_KeyAgentEnabled = renaming ? 0 : 1;
  if (renaming)
    refreshControlTimer->stop();
  else
    refreshControlTimer->start();
}

void TMainForm::vtGoodsCategoryNewText(viGoodsCategory node, int depth, const std::string& text) {
  // An empty name, or the name it had, stores nothing.
  if (text.empty() || text == node.name) return;
  if (!CheckAccess(this, QUOR::uaGoodsEdit)) return;
  if (node.kind == viGoodsCategory::kindGoods && TGoods::NameExists(text, node.id) &&
      ShowMessageByIdFmt(this, 39, 1, MB_YESNO | MB_ICONWARNING, {text}) != IDYES)
    return;
  node.name = text;
  // The tree shows the new name once it is reloaded; until then it keeps the old one.
  if (m_CategoryTree->UpdateNode(node, node.parentId, depth, depth) > 0)
    QMetaObject::invokeMethod(
        this, [this] { OnRefreshViews(kReloadGoodsTree); }, Qt::QueuedConnection);
}

// --- Documents

void TMainForm::NewDocumentOfKind(unsigned char direction) {
  if (!CheckAccess(this, QUOR::uaDocCreate) || !FmDocument) return;
  FmDocument->SetDocumentKind(direction);
  FmDocument->NewDocument();
  if (m_View == kViewGoodsDocument || m_View == kViewGoodsPeriod) {
    const QModelIndex focused = vtGoodsCategory->currentIndex();
    if (focused.isValid()) {
      const viGoodsCategory& node = m_GoodsTreeModel->Record(TTreeNodeModel::NodeOf(focused));
      if (node.kind == viGoodsCategory::kindGoods) FmDocument->AddGoodsItem(node.id, 1);
    }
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
