#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QModelIndex>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/ItemKind.h"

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
class TCategory;
struct RefreshPlan;
struct DOCUMENT_LIST_ITEM;
struct viDepotTimeList;
struct viGoodsCategory;
template <typename Record>
struct TPreparedTree;
class TCategoryTreeModel;
class TCompanyPageView;
class TPeriodPageView;
class TDocumentListModel;
class TGoodsListModel;
class TListLoader;
class TStockChart;
class TTimeListModel;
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

  // After a window stored goods, documents or companies (StoredData bits): the page shown
  // refreshes, the trees that list the stored records reload, and the stock value is read
  // again when it changed.
  void RefreshAfterStore(unsigned stored);

  // The goods panel, lists and detail pages. The goods' time list keeps the node selected
  // before when asked (a refresh, a return to the page), and starts from its first node
  // otherwise.
  void ShowGoodsDetails(int goodsId, bool keepTimeListSelection = true);
  void ShowDocumentsOfPeriod(double date);
  void ShowCompanyDetails(int companyId);
  void ShowDocumentDetail(int documentId);
  void UpdateStockChart(double warnLevel, double stock);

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The models of the trees and lists.
  TCategoryTreeModel* m_GoodsTreeModel;
  TTimeListModel* m_TimeListModel;
  TGoodsListModel* m_GoodsListModel;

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

  // Left: navigation.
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

  // Right: promotion strip, search bar and the four pages.
  QWidget* plRightView;
  TAdviseStrip* palAdvise;
  TSearchBar* plSimpleSearch;
  QWidget* plGoodsList;
  QLabel* categoryNameLabel;
  QTreeView* vtGoodsList;
  QWidget* plDepotList;
  QWidget* goodsThumailPanel;
  QLabel* goodsNameLabel;
  QLabel* goodsSpecialLabel;
  QLabel* currentStorageLabel;
  QLabel* goodsSNLabel;
  QLabel* goodsPriceLabel;
  QLabel* goodsUnitLabel;
  TStockChart* storagePicChart;
  QSplitter* stDepotView;
  QWidget* plGoodsDepot;
  QLabel* depotTimeTitleLabel;
  QTreeView* vtTimeList;
  QWidget* plDocumentDetail;
  QWidget* plDocumentDisplay;
  QLabel* documentViewSNLabel;
  QLabel* documentViewDateLabel;
  QLabel* documentViewRemarkLabel;
  QWebEngineView* cwbDocumentDetail;
  QWidget* plDocumentList;
  QLabel* lblTotalDocumentListMoney;
  QTreeView* vtDetailDocumentList;
  QWidget* plCompanyView;
  QWidget* companyPanel;
  QLabel* lblTotalCompanyMoney;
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
  void OnRefreshViews(long long mask);
  void SelectGoodsNode(int goodsId);

  // The trees, lists and detail pages (frmMainViews.cpp).
  void CreateViews();
  void CreateGoodsPanel();
  void LayoutGoodsPanel();
  void ReloadGoodsTree();
  // The window's first reads: the goods page at once, its trees and the goods list from
  // the loader, each pane marked as loading until its rows are in.
  void LoadAtStart();
  // A tree read since the window came up is in (or could not be read).
  void TreeArrived(int tree);
  // The same reloads read on the loader's thread; then runs once the tree is in.
  void RequestGoodsTree(const std::function<void()>& then);
  void SwapGoodsTree(std::unique_ptr<TCategory>& category, TPreparedTree<viGoodsCategory>* nodes);
  void RunRefreshHandlers(const RefreshPlan& plan);
  void LoadGoodsListAhead();
  void LoadGoodsList(int categoryId, const std::string& keyword, bool search);
  void EnableDelete(bool enabled);
  // The page on the left has nothing selected: nothing is shown on the right, nothing is
  // the commands' target.
  void ShowNothing();
  // A page's tree chose an item, or nothing, to show on the right and to act on.
  void ShowChosenItem(QTreeView* from, int view, const DELETE_ITEM& item);
  void ShowNothingChosen(QTreeView* from);
  void vtGoodsCategoryChange(const QModelIndex& node, bool keepTimeListSelection = false);
  void vtGoodsListChange(const QModelIndex& row);
  void vtTimeListChange(const QModelIndex& node);
  void DocumentListRowChange(QTreeView* list, const QModelIndex& row);
  void RunChangeHandler(int tree);
  // Makes the tree's current node, or its first one when it has none, the selected one
  // without running its change handler; invalid for an empty tree.
  QModelIndex SelectCurrentOrFirst(QTreeView* tree);
  // The goods, document or company tree (kGoodsTree, ...); none for another number.
  QTreeView* NavTreeView(int tree) const;
  // The change handler of a tree or list of the window for one of its nodes.
  void RunViewHandler(QTreeView* view, const QModelIndex& node);
  void SelectNode(QTreeView* tree, const QModelIndex& node);
  void CopyGoods();
  void PasteGoods();
  bool AcceptsDrop(int dragged, int target) const;
  void MoveNode(int dragged, int target);

  // A double click on a document of the time list or of a document list opens it,
  // read-only, in the document window.
  void DocumentDblClick(QTreeView* view, const QModelIndex& row);

  QAction* NewAction(const char* name);
  QToolButton* NewToolButton(const char* name, QAction* action, QWidget* parent);

  std::unique_ptr<TCategory> m_CategoryTree;
  short m_View = 1;
  DELETE_ITEM m_Selected{-1, {}, {}, ikNone};
  // The tree or list whose selection m_Selected is: a click on a node that is already
  // current there makes it the target again, although the selection does not change.
  QTreeView* m_TargetView = nullptr;
  int m_GoodsShown = -1;
  TListLoader* m_Loader;
  TPeriodPageView* m_PeriodPage;
  TCompanyPageView* m_CompanyPage;
  // The stock value loads on a worker of its own, so that no list waits for it.
  TListLoader* m_StockLoader;
  // The category whose goods list a refresh asked for ahead of its goods tree.
  std::optional<int> m_GoodsListAhead;

  // --- The data commands: delete, new and edit, check-out (frmMainCommands.cpp).
 public:
  using PreviewShower = std::function<void(const std::string& path, QWidget* owner)>;
  // Where print pages are shown; the print preview unless replaced.
  void SetPreviewShower(PreviewShower shower);

 public slots:
  void tbDeleteClick();
  void acCreateGoodsExecute();
  void acEditGoodsInfoExecute();
  void acCreateFolderExecute();
  void acRenameCategoryExecute();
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
  void NewDocumentOfKind(unsigned char direction);
  void RunCompanyEditor(int companyId);
  void StartRename(const QModelIndex& node);
  void SetRenaming(bool renaming);
  void vtGoodsCategoryNewText(viGoodsCategory node, int depth, const std::string& text);

  TViewOutput* m_Output;

 public slots:
  // Logout rests the frame's timers while the login dialog is up.
  void mmLogoutExecute();

 private:
  // The refresh timer's tick: nothing without a logged-in user.
  void refreshControlTimerTimer();
};
