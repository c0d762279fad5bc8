// The main window with a pop-up menu of its trees open, on the main window's fixture.
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <memory>

#include "Screenshots.h"
#include "TGlobal.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/mainwindow/models/TCompanyTreeModel.h"

using vtest::Find;
using vtest::NodeIndex;

// The menu is a window of its own: it is painted onto the main window's picture where it
// opened.
VANTRY_SCREENSHOT_WITH_DATA(MainCompanyPopupMenu, "tests/fixtures/main-window.sql") {
  std::filesystem::create_directories(g.m_TempFolder);
  g.m_DBConfig.FloatDigital = 2;
  auto main = std::make_unique<TMainForm>();
  main->resize(1100, 720);
  main->show();
  main->WaitForLists();
  vshot::WaitForBrowserPage(*Find<QWebEngineView>(*main, "cwbAdvise"));
  Find<QTabBar>(*main, "tsFuncListSet")->setCurrentIndex(2);
  Find<QTreeView>(*main, "vtCompanys")->expandAll();
  const QModelIndex company = NodeIndex<TCompanyTreeModel>(*main, "CompanyTreeModel", 2, true);
  const QPoint at = Find<QTreeView>(*main, "vtCompanys")->visualRect(company).center();
  emit Find<QTreeView>(*main, "vtCompanys")->customContextMenuRequested(at);
  // The click selects the company, whose documents come from the loader.
  main->WaitForLists();
  QPixmap picture = vshot::Grab(*main);
  (void)QTest::qWaitForWindowExposed(Find<QMenu>(*main, "pabCompanyTree"));
  {
    QPainter painter(&picture);
    painter.drawPixmap(main->mapFromGlobal(Find<QMenu>(*main, "pabCompanyTree")->pos()),
                       Find<QMenu>(*main, "pabCompanyTree")->grab());
  }
  Find<QMenu>(*main, "pabCompanyTree")->close();
  auto shown = std::make_unique<QLabel>();
  shown->setPixmap(picture);
  shown->resize(picture.size());
  return shown;
}
