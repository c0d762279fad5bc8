#pragma once

#include <QMainWindow>
#include <QModelIndex>
#include <optional>

#include "domain/ItemKind.h"
#include "gui/printpreview/PreviewShower.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QWebEngineView;
struct RefreshPlan;
class TCompanyPageView;
class TGoodsPageView;
class TPeriodPageView;
class TListLoader;
class TPageView;
class TAdviseStrip;
class TSearchBar;
class TViewOutput;
struct TViewContent;
class TKeyAgentPanel;

// The program's main window: menu bar, tool bar, the navigation trees on the left (goods,
// documents, companies; one page at a time, chosen by the tab set under them), the pages of
// the right-hand side, the status bar, the refresh timer and the promotion strip.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kRefreshInterval = 180000;
  // The page of the document pane while it shows no document.
  static constexpr const char* kEmptyDocumentPage = "qrc:/HTML/EMPTYDOC";

  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;

  int View() const { return m_View; }
  const DELETE_ITEM& Selected() const { return m_Selected; }

  // Status panel 0: the current user.
  void ShowCurrentUser();

  // After a successful login of another user: every tree, the status bar's user and stock
  // value are read again, so no price of the previous user stays on screen.
  void RefreshAfterLogin();
  // Runs the GUI thread's events until the lists loaded off the GUI thread are shown.
  bool WaitForLists(int milliseconds = 30000);
  // Stops the reads of the lists and trees, each within the time given; false when one is
  // still busy then (see TListLoader::Stop): the window must then not be destroyed.
  bool StopLists(int milliseconds);

  // After a window stored goods, documents or companies (StoredData bits): the page shown
  // refreshes, the trees that list the stored records reload, and the stock value is read
  // again when it changed.
  void RefreshAfterStore(unsigned stored);

  // The document pane's page of the document.
  void ShowDocumentDetail(int documentId);

 protected:
  void paintEvent(QPaintEvent* event) override;

 public slots:
  void searchToolButtonClick();
  void clearSearchToolButtonClick();
  // Refresh of the current view; the views' refresh comes with the lists.
  void tbRefreshClick();
  void ExitExecute();
  void mmHelpAboutusExecute();
  // Another window asks for an item (2 goods, 3 document, 5 company) to be selected in its
  // tree and shown.
  void OnLocateItem(long long id, long long kind);

 private:
  // Menu bar and its actions.
  QMenuBar* ammMainMenu;
  QMenu* mmFile;
  QMenu* mmNewMenu;
  QMenu* mmInfo;
  QMenu* mmSearch;
  QMenu* mmReport;
  QMenu* mmTools;
  QMenu* mmHelp;
  QAction* acCreateGoods;
  QAction* acInDepot;
  QAction* acOutDepot;
  QAction* acNewCompany;
  QAction* mmLogout;
  QAction* mmChangepassword;
  QAction* mmUsermanage;
  QAction* mmPrint;
  QAction* Exit;
  QAction* mmProvider;
  QAction* mmClient;
  QAction* mmDict;
  QAction* mmSearchDepotDetail;
  QAction* mmCollectReport;
  QAction* acIODetailReport;
  QAction* mmToolsSystemSetup;
  QAction* acDBBackup;
  QAction* acDBRestore;
  QAction* acCallCalc;
  QAction* acCallNotepad;
  QAction* mmHelpContent;
  QAction* mmHelpHomePage;
  QAction* mmHelpSendMail;
  QAction* mmHelpReport;
  QAction* mmHelpAboutus;
  QAction* acDeleteCategory;
  QAction* acExportExcel;
  QAction* acCreateFolder;
  QAction* acEditGoodsInfo;
  QAction* acRenameCategory;
  QAction* acEditDocument;
  QAction* acEditCompany;
  QAction* acImportData;

  // Tool bar.
  QToolBar* ToolBar1;
  QToolButton* tbNews;
  QToolButton* ToolButton8;
  QToolButton* tbDelete;
  QToolButton* ToolButton9;
  QToolButton* tbRefresh;
  QToolButton* tbEnterDepot;
  QToolButton* tbDepartDepot;
  QToolButton* tbSearch;
  QToolButton* ToolButton3;

  // Left: navigation; the page views make the trees.
  QSplitter* stLeftRight;
  QWidget* plLeftNav;
  QLabel* funcListLabel;
  QStackedWidget* pcLeftNav;
  QTabBar* tsFuncListSet;
  QToolButton* tbNewCategory;
  QToolButton* tbNewGoods;
  QTreeView* vtGoodsCategory;
  QToolButton* tbViewByMonth;
  QToolButton* tbViewByDay;
  QTreeView* vtDocumentList;
  QToolButton* tbNewCompanyNav;
  QTreeView* vtCompanys;

  // Right: promotion strip, search bar and the four pages; the page views make the lists
  // and panels of their own.
  QWidget* plRightView;
  TAdviseStrip* palAdvise;
  TSearchBar* plSimpleSearch;
  QWidget* plGoodsList;
  QWidget* plDepotList;
  QSplitter* stDepotView;
  QTreeView* vtTimeList;
  QWidget* plDocumentDetail;
  QWidget* plDocumentDisplay;
  QLabel* documentViewSNLabel;
  QLabel* documentViewDateLabel;
  QLabel* documentViewRemarkLabel;
  QWebEngineView* cwbDocumentDetail;
  QWidget* plDocumentList;
  QTreeView* vtDetailDocumentList;
  QWidget* plCompanyView;
  QTreeView* vtCompanyDocumentList;
  TKeyAgentPanel* keyboardAgentPanel;

  // Bottom and timers.
  QStatusBar* sbMainStatusBar;
  QLabel* sbUserPanel;
  QLabel* sbStockPanel;
  QLabel* sbDatabasePanel;
  QTimer* refreshControlTimer;

  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateLeftNav();
  QWidget* CreateRightView();
  void CreateStatusBar();
  void FormCreate();
  void InitMainForm();
  void ShowStockValue();
  // The left side's page of the index (0 goods, 1 documents, 2 companies) and its title.
  void ShowNavPage(int index);
  void tsFuncListSetChange(int index);
  // The page's tree shows its current node, or its first, on the right; focus: the tree
  // takes the keyboard focus.
  void ShowPageSelection(int index, bool focus);
  void SetView(int view);
  // Of the four right-hand pages the one of the view shows; none for another view.
  void ShowPageOfView(int view);
  void OnRefreshViews(long long mask);
  void SelectGoodsNode(int goodsId);
  // Makes the goods' node current, with the focus; false when the tree has no such node.
  bool SelectGoodsInTree(int goodsId);

  // The page views and their signals (frmMainViews.cpp).
  void CreatePages();
  void CreateViews();
  // The window's first reads: the goods page at once, its trees and the goods list from
  // the loader, each pane marked as loading until its rows are in.
  void LoadAtStart();
  // The start's reads run once the window has painted its first frame, so that the frame
  // and the input after it do not wait for processors the loader's workers have taken; a
  // window that is hidden, or that does not paint within a second, has them run then.
  void HoldListsUntilPainted();
  void ReleaseLists();
  // A tree read since the window came up is in (or could not be read).
  void TreeArrived(int tree);
  void RunRefreshHandlers(const RefreshPlan& plan);
  // The commands that the target allows (PageAction bits).
  void AllowActions(unsigned actions);
  // The page on the left has nothing selected: nothing is shown on the right, nothing is
  // the commands' target.
  void ShowNothing();
  // A page's tree chose an item, or nothing, to show on the right and to act on.
  void ShowChosenItem(QTreeView* from, int view, const DELETE_ITEM& item);
  void ShowNothingChosen(QTreeView* from, int pageView);
  // A view of a page made the item the commands' target.
  void ChooseTarget(QTreeView* from, const DELETE_ITEM& item);
  // The document pane shows the document, or hides for none (-1).
  void ShowDocumentPane(int documentId);
  void RunChangeHandler(int tree);
  // Makes the tree's current node, or its first one when it has none, the selected one
  // without running its change handler; invalid for an empty tree.
  QModelIndex SelectCurrentOrFirst(QTreeView* tree);
  // The page of the goods, document or company tree (kGoodsTree, ...); none for another
  // number.
  TPageView* Page(int tree) const;
  QTreeView* NavTreeView(int tree) const;

  QAction* NewAction(const char* name);
  QToolButton* NewToolButton(const char* name, QAction* action, QWidget* parent);

  short m_View = 1;
  DELETE_ITEM m_Selected{-1, {}, {}, ikNone};
  // The page written for the document pane, or refused as too large; the pane shows it when
  // it could be drawn, and the print preview of the document view is given it.
  std::string m_DocumentPage;
  // The tree or list whose selection m_Selected is: a click on a node that is already
  // current there makes it the target again, although the selection does not change.
  QTreeView* m_TargetView = nullptr;
  TListLoader* m_Loader;
  TGoodsPageView* m_GoodsPage;
  TPeriodPageView* m_PeriodPage;
  TCompanyPageView* m_CompanyPage;
  // The stock value loads on a worker of its own, so that no list waits for it.
  TListLoader* m_StockLoader;
  bool m_ListsHeld = false;
  // A goods that the keyboard agent chose while the goods tree was still on its way: it is
  // selected when the tree arrives, unless the user has gone elsewhere meanwhile (another
  // page, a click in a list or tree).
  std::optional<int> m_GoodsChoice;

  // --- The data commands: delete, new and edit, check-out (frmMainCommands.cpp).
 public:
  // Where print pages are shown; the print preview unless replaced.
  void SetPreviewShower(PreviewShower shower);

 public slots:
  void tbDeleteClick();
  void acInDepotExecute();
  void acOutDepotExecute();
  void acEditDocumentExecute();
  void acNewCompanyExecute();
  void acEditCompanyExecute();
  void mmCheckOutConfirmClick();
  void mmRefreshDocumentListsClick();

 private:
  QAction* mmCheckOutConfirm;
  QAction* mmRefreshDocumentLists;
  QAction* pmDeleteItem;
  QAction* pmRefreshGoodsTree;
  QAction* pmRefreshDocumentTree;
  QAction* pmRefreshCompanyTree;

  void ConnectDataCommands();
  // What print and export of the current view read.
  TViewContent ViewContent() const;
  bool DeleteSelected();
  // The deleted target's tree node, when the target is one, makes way for the node above.
  void LeaveDeletedTarget();
  void SearchAfterDelete();
  void NewDocumentOfKind(unsigned char direction);
  void RunCompanyEditor(int companyId);

  TViewOutput* m_Output;

 public slots:
  // Logout rests the frame's timers while the login dialog is up.
  void mmLogoutExecute();

 private:
  // The refresh timer's tick: nothing without a logged-in user.
  void refreshControlTimerTimer();
};
