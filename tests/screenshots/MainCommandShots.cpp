// The main window with a pop-up menu of its trees open, on the main window's fixture.
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <memory>

#include "Screenshots.h"
#include "TGlobal.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"

// The menu is a window of its own: it is painted onto the main window's picture where it
// opened.
VANTRY_SCREENSHOT_WITH_DATA(MainCompanyPopupMenu, "tests/fixtures/main-window.sql") {
  std::filesystem::create_directories(g.m_TempFolder);
  g.m_DBConfig.FloatDigital = 2;
  auto main = std::make_unique<TMainForm>();
  main->resize(1100, 720);
  main->show();
  main->WaitForLists();
  main->tsFuncListSet->setCurrentIndex(2);
  main->vtCompanys->expandAll();
  const QModelIndex company =
      main->m_CompanyTreeModel->IndexOfNode(main->m_CompanyTreeModel->FindNode(2, true));
  const QPoint at = main->vtCompanys->visualRect(company).center();
  emit main->vtCompanys->customContextMenuRequested(at);
  QPixmap picture = vshot::Grab(*main);
  QTest::qWait(50);
  {
    QPainter painter(&picture);
    painter.drawPixmap(main->mapFromGlobal(main->pabCompanyTree->pos()),
                       main->pabCompanyTree->grab());
  }
  main->pabCompanyTree->close();
  auto shown = std::make_unique<QLabel>();
  shown->setPixmap(picture);
  shown->resize(picture.size());
  return shown;
}
