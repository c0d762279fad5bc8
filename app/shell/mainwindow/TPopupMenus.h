#pragma once

#include <QObject>
#include <QPoint>

#include "shell/mainwindow/rules/MainCommandRules.h"

class QAction;
class QMenu;
class QTreeView;
class TMainForm;

// The pop-up menus of the main window's trees and lists, made of the window's actions. A
// right click on a node selects and focuses it (its change handler runs) and shows the
// view's menu for nodes, with the entries that fit the node; on empty space the trees show
// their menu for empty space. The entries that act on the commands' target are enabled as
// the tool bar's commands are for it.
class TPopupMenus : public QObject {
  Q_OBJECT
 public:
  // The menus belong to the frame; its actions and trees are found by their names.
  explicit TPopupMenus(TMainForm* frame);

 private:
  void ShowPopup(QTreeView* view, PopupSource source, const QPoint& position);
  QMenu* NewMenu(const char* name, std::initializer_list<const char*> entries);
  QAction* Action(const char* name) const;

  TMainForm* m_Frame;
  QMenu* pabGCPopMenu;
  QMenu* pabGCPopMenuNoItem;
  QMenu* pabDocumentList;
  QMenu* pabDocumentListNoItem;
  QMenu* pabCompanyTree;
  QMenu* pabCompanyTreeNoItem;
  QMenu* pabTimeListMenu;
  QMenu* pabDocumentsList;
};
