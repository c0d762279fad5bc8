/*
 * Builds the main window's pop-up menus from the frame's existing actions and hooks a right click
 * on each named tree view to ShowPopup. ShowPopup finds the row under the mouse and reads from the
 * view's model what kind of node it is. It then asks ChoosePopup which menu fits. When one does,
 * it selects and focuses the node and asks ChoosePopup again, now with the frame's current target
 * and the delete command's state, to set which shared actions are visible, enabled or checked. The
 * actions are shared objects, so these states hold wherever else the same actions appear.
 */
#include "shell/mainwindow/TPopupMenus.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"
#include "shell/mainwindow/models/TDocumentListModel.h"
#include "shell/mainwindow/models/TTimeListModel.h"
#include "shell/mainwindow/rules/MainCommandRules.h"

namespace {

// The views with a pop-up menu and the place each one is.
struct PopupView {
  // The object name of a QTreeView under the frame, looked up with findChild.
  const char* name;
  // Passed unchanged to ShowPopup, which hands it to ChoosePopup.
  PopupSource source;
};
// The period list and the company list share one menu, so their right clicks are handled alike.
constexpr PopupView kPopupViews[] = {
    {"vtGoodsCategory", kPopupGoodsTree},
    {"vtDocumentList", kPopupDocumentTree},
    {"vtCompanys", kPopupCompanyTree},
    {"vtTimeList", kPopupTimeList},
    {"vtDetailDocumentList", kPopupDocumentsList},
    {"vtCompanyDocumentList", kPopupDocumentsList},
};

// What the node under the mouse is, read from the view's model.
void DescribeNode(const QAbstractItemModel* model, const QModelIndex& node, PopupPlace& place) {
  // Without a node the flags keep the values PopupPlace starts with.
  if (!place.onNode) return;
  // Records are read by the model's node number for the time list and company tree, but by row for
  // the document list below.
  const int number = TTreeNodeModel::NodeOf(node);
  if (const auto* times = dynamic_cast<const TTimeListModel*>(model)) {
    // A time list row counts as a document only when it is not a group node.
    place.isDocument = !times->Record(number).GroupNode;
  } else if (const auto* companies = dynamic_cast<const TCompanyTreeModel*>(model)) {
    const ViCompanyTree& record = companies->Record(number);
    // A company node that the model calls a group is not treated as a company.
    place.isCompany = record.CompanyNode && !TCompanyTreeModel::IsGroup(record);
  } else if (const auto* documents = dynamic_cast<const TDocumentListModel*>(model)) {
    // The paid flag comes from the record's checkOut field at the clicked row.
    place.paid = documents->RecordAt(node.row()).checkOut;
  }
}

}  // namespace

// The frame's actions and the six views must already exist: Action and the findChild below assert
// on missing names in debug builds.
TPopupMenus::TPopupMenus(TMainForm* frame) : QObject(frame), m_Frame(frame) {
  // A null entry is a separator.
  pabGCPopMenu =
      NewMenu("pabGCPopMenu", {"acCreateGoods", "acCreateFolder", nullptr, "pmRefreshGoodsTree",
                               "pmDeleteItem", "acRenameCategory", "acEditGoodsInfo"});
  pabGCPopMenuNoItem = NewMenu("pabGCPopMenuNoItem",
                               {"acCreateGoods", "acCreateFolder", nullptr, "pmRefreshGoodsTree"});
  pabDocumentList = NewMenu("pabDocumentList", {"mmPrint", nullptr, "acEditDocument",
                                                "pmRefreshDocumentTree", "pmDeleteItem"});
  pabDocumentListNoItem = NewMenu("pabDocumentListNoItem", {"pmRefreshDocumentTree"});
  pabCompanyTree =
      NewMenu("pabCompanyTree", {"acNewCompany", nullptr, "acEditCompany", "acEditDocument",
                                 "pmRefreshCompanyTree", "pmDeleteItem"});
  pabCompanyTreeNoItem =
      NewMenu("pabCompanyTreeNoItem", {"acNewCompany", nullptr, "pmRefreshCompanyTree"});
  pabTimeListMenu = NewMenu("pabTimeListMenu", {"acEditDocument"});
  pabDocumentsList = NewMenu("pabDocumentsList", {"acEditDocument", nullptr, "mmCheckOutConfirm",
                                                  "mmRefreshDocumentLists", "pmDeleteItem"});
  // Each view gets its own connection, and the lambda captures that view's source, so one
  // ShowPopup serves all views.
  for (const PopupView& entry : kPopupViews) {
    auto* view = frame->findChild<QTreeView*>(entry.name);
    Q_ASSERT(view);
    // Without CustomContextMenu the view does not emit customContextMenuRequested.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view, source = entry.source](const QPoint& position) {
              ShowPopup(view, source, position);
            });
  }
}

QAction* TPopupMenus::Action(const char* name) const {
  // Only direct children are searched, so the action must be parented straight to the frame, as
  // TMainForm::NewAction does.
  auto* action = m_Frame->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
  Q_ASSERT(action);
  return action;
}

QMenu* TPopupMenus::NewMenu(const char* name, std::initializer_list<const char*> entries) {
  // The menu is parented to the frame, so the frame deletes it; entries are added in list order.
  auto* menu = new QMenu(m_Frame);
  menu->setObjectName(name);
  for (const char* entry : entries)
    if (entry)
      menu->addAction(Action(entry));
    else
      menu->addSeparator();
  return menu;
}

void TPopupMenus::ShowPopup(QTreeView* view, PopupSource source, const QPoint& position) {
  // indexAt takes viewport coordinates, which is what customContextMenuRequested gives for a tree
  // view.
  const QModelIndex hit = view->indexAt(position);
  // A click on any column of a row maps to that row's first cell, the cell the node number is read
  // from.
  const QModelIndex node = hit.isValid() ? hit.siblingAtColumn(0) : hit;
  PopupPlace place;
  place.source = source;
  place.onNode = node.isValid();
  DescribeNode(view->model(), node, place);
  // The first ChoosePopup call's menu field indexes this array, so each menu's position is its
  // number; 0 means no menu.
  QMenu* const menus[] = {nullptr,
                          pabGCPopMenu,
                          pabGCPopMenuNoItem,
                          pabDocumentList,
                          pabDocumentListNoItem,
                          pabCompanyTree,
                          pabCompanyTreeNoItem,
                          pabTimeListMenu,
                          pabDocumentsList};
  // This first choice knows only the view and the node, not yet the target the selection will
  // produce.
  QMenu* menu = menus[ChoosePopup(place).menu];
  // With no menu nothing is selected and no action state changes.
  if (!menu) return;
  if (place.onNode) {
    // ClearAndSelect with Rows replaces any earlier selection with the whole row, making it the
    // current node.
    view->selectionModel()->setCurrentIndex(
        node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setFocus();
  }
  // The node's change handler has made it the target: the entries that act on the target
  // follow it.
  place.target = m_Frame->Selected().kind;
  // The pop-up's delete entry follows the tool bar's delete command: its enabled state is read
  // here.
  place.deletable = Action("acDeleteCategory")->isEnabled();
  // The second choice adds the target and delete state; its menu field is not used.
  const PopupChoice choice = ChoosePopup(place);
  Action("acEditCompany")->setVisible(choice.showEditCompany);
  Action("acEditDocument")->setVisible(choice.showEditDocument);
  Action("acEditDocument")->setEnabled(choice.editDocumentEnabled);
  Action("pmDeleteItem")->setEnabled(choice.deleteEnabled);
  Action("mmCheckOutConfirm")->setChecked(choice.checkedOut);
  // popup does not block; the position is mapped from viewport to screen coordinates.
  menu->popup(view->viewport()->mapToGlobal(position));
}
