/*
 * Builds the main window: actions first, then menus, tool bar, pages, the left navigation beside
 * the right-hand views, the status bar and a refresh timer. The left tab bar chooses the
 * navigation page; ShowPageSelection then selects that page's current or first node and runs its
 * change handler, which decides what the right-hand side shows. The timer refreshes the views
 * while a user is logged in. Logging out hides the window behind a login dialog and rereads every
 * view on success. State is shared with other windows through the global g and static handlers
 * such as TFmSupply's.
 */
#include "shell/mainwindow/frmMain.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "QNutil.h"
#include "TGlobal.h"
#include "User.h"
#include "domain/TStorage.h"
#include "editors/Supply.h"
#include "gui/WindowServices.h"
#include "shell/FmAbout.h"
#include "shell/FmLogin.h"
#include "shell/mainwindow/TAdviseStrip.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TGoodsPageView.h"
#include "shell/mainwindow/TKeyAgentBinding.h"
#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/TSearchBar.h"
#include "shell/mainwindow/TShellCommands.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"

// The menus and tool bar add actions that CreateActions makes, so it runs first.
TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  Q_INIT_RESOURCE(shell);
  setObjectName("MainForm");
  // The main thread's id comes from gettid and is stored as an int.
  g.m_MainThreadId = static_cast<int>(::gettid());
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreatePages();
  stLeftRight = new QSplitter(Qt::Horizontal, this);
  stLeftRight->setObjectName("stLeftRight");
  stLeftRight->addWidget(CreateLeftNav());
  stLeftRight->addWidget(CreateRightView());
  // Stretch 1 gives later width changes to the right-hand view; the left keeps its size.
  stLeftRight->setStretchFactor(1, 1);
  stLeftRight->setSizes({250, 750});
  setCentralWidget(stLeftRight);
  CreateStatusBar();
  CreateViews();
  refreshControlTimer = new QTimer(this);
  refreshControlTimer->setObjectName("refreshControlTimer");
  connect(refreshControlTimer, &QTimer::timeout, this, &TMainForm::refreshControlTimerTimer);
  ConnectDataCommands();
  // A company stored or removed in any window reloads the company tree.
  TFmSupply::SetChangeHandler([this] { RefreshAfterStore(kStoredCompanies); });
  resize(1024, 700);
  // Menus and tab-less widgets were made without text; ApplyLanguage runs once every widget
  // exists.
  ApplyLanguage(this);
  // FormCreate comes last: it starts the timer and loads data into widgets made above.
  FormCreate();
}

TMainForm::~TMainForm() {
  // Clears the static handler so a later company change cannot call into this destroyed window.
  TFmSupply::SetChangeHandler(nullptr);
  // The list loaders' workers go before the database and the windows they report to.
  m_Loader->Stop();
  m_StockLoader->Stop();
  // Only the program's own temporary folder goes; its parent is the user's private folder.
  QUOR::TUtil::DeleteFolder(g.m_TempFolder);
}

QAction* TMainForm::NewAction(const char* name) {
  // Parented to the window, so the direct-children lookups of TPopupMenus and TShellCommands find
  // it by name.
  auto* action = new QAction(this);
  action->setObjectName(name);
  return action;
}

QToolButton* TMainForm::NewToolButton(const char* name, QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // A button made without an action is connected by its caller.
  if (action) connect(button, &QToolButton::clicked, action, &QAction::trigger);
  return button;
}

void TMainForm::CreateActions() {
  acCreateGoods = NewAction("acCreateGoods");
  acInDepot = NewAction("acInDepot");
  acOutDepot = NewAction("acOutDepot");
  acNewCompany = NewAction("acNewCompany");
  mmLogout = NewAction("mmLogout");
  mmLogout->setShortcut(QKeySequence("Ctrl+L"));
  mmChangepassword = NewAction("mmChangepassword");
  mmUsermanage = NewAction("mmUsermanage");
  mmPrint = NewAction("mmPrint");
  Exit = NewAction("Exit");
  mmProvider = NewAction("mmProvider");
  mmClient = NewAction("mmClient");
  mmDict = NewAction("mmDict");
  mmSearchDepotDetail = NewAction("mmSearchDepotDetail");
  mmCollectReport = NewAction("mmCollectReport");
  acIODetailReport = NewAction("acIODetailReport");
  mmToolsSystemSetup = NewAction("mmToolsSystemSetup");
  acDBBackup = NewAction("acDBBackup");
  acDBRestore = NewAction("acDBRestore");
  acCallCalc = NewAction("acCallCalc");
  acCallNotepad = NewAction("acCallNotepad");
  mmHelpContent = NewAction("mmHelpContent");
  mmHelpHomePage = NewAction("mmHelpHomePage");
  mmHelpSendMail = NewAction("mmHelpSendMail");
  mmHelpReport = NewAction("mmHelpReport");
  mmHelpAboutus = NewAction("mmHelpAboutus");
  acDeleteCategory = NewAction("acDeleteCategory");
  // Delete starts disabled; the pop-up menus copy its enabled state to their own delete entry.
  acDeleteCategory->setEnabled(false);
  acExportExcel = NewAction("acExportExcel");
  acCreateFolder = NewAction("acCreateFolder");
  acEditGoodsInfo = NewAction("acEditGoodsInfo");
  acRenameCategory = NewAction("acRenameCategory");
  acEditDocument = NewAction("acEditDocument");
  acEditCompany = NewAction("acEditCompany");
  acImportData = NewAction("acImportData");
  // The data commands (print, export, delete, new and edit) are connected by their own unit
  // (ConnectDataCommands); the frame connects the program's own commands here.
  connect(Exit, &QAction::triggered, this, &TMainForm::ExitExecute);
  connect(mmHelpAboutus, &QAction::triggered, this, &TMainForm::mmHelpAboutusExecute);
  connect(mmLogout, &QAction::triggered, this, &TMainForm::mmLogoutExecute);
  // Owned by the window; its constructor looks up the actions made above, so it comes after all of
  // them.
  new TShellCommands(this);
}

void TMainForm::CreateMenus() {
  ammMainMenu = new QMenuBar(this);
  ammMainMenu->setObjectName("ammMainMenu");
  setMenuBar(ammMainMenu);
  const auto menu = [this](const char* name) {
    // Menus get empty titles here.
    QMenu* m = ammMainMenu->addMenu(QString());
    m->setObjectName(name);
    return m;
  };
  mmFile = menu("mmFile");
  mmNewMenu = mmFile->addMenu(QString());
  mmNewMenu->setObjectName("mmNewMenu");
  // The same submenu drops from the tool bar's new button.
  mmNewMenu->addActions({acCreateGoods, acInDepot, acOutDepot, acNewCompany});
  mmFile->addActions({mmLogout, mmChangepassword});
  mmFile->addSeparator();
  mmFile->addAction(mmUsermanage);
  mmFile->addSeparator();
  mmFile->addAction(mmPrint);
  mmFile->addSeparator();
  mmFile->addAction(Exit);
  mmInfo = menu("mmInfo");
  mmInfo->addActions({mmProvider, mmClient});
  mmInfo->addSeparator();
  mmInfo->addAction(mmDict);
  mmSearch = menu("mmSearch");
  mmSearch->addAction(mmSearchDepotDetail);
  mmReport = menu("mmReport");
  mmReport->addActions({mmCollectReport, acIODetailReport});
  mmTools = menu("mmTools");
  mmTools->addAction(mmToolsSystemSetup);
  mmTools->addSeparator();
  mmTools->addActions({acDBBackup, acDBRestore});
  mmTools->addSeparator();
  mmTools->addActions({acCallCalc, acCallNotepad});
  mmHelp = menu("mmHelp");
  mmHelp->addAction(mmHelpContent);
  mmHelp->addSeparator();
  mmHelp->addActions({mmHelpHomePage, mmHelpSendMail, mmHelpReport});
  mmHelp->addSeparator();
  mmHelp->addAction(mmHelpAboutus);
}

void TMainForm::CreateToolBar() {
  ToolBar1 = addToolBar(QString());
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setIconSize(QSize(32, 32));
  const auto button = [this](const char* name, QAction* action, QStyle::StandardPixmap icon) {
    QToolButton* b = NewToolButton(name, action, ToolBar1);
    // Tool bar buttons put the text under the icon, unlike NewToolButton's default of beside it.
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    ToolBar1->addWidget(b);
    return b;
  };
  tbNews = button("tbNews", nullptr, QStyle::SP_FileIcon);
  tbNews->setMenu(mmNewMenu);
  // With MenuButtonPopup the new menu opens from the button's arrow.
  tbNews->setPopupMode(QToolButton::MenuButtonPopup);
  ToolButton8 = button("ToolButton8", mmPrint, QStyle::SP_FileDialogContentsView);
  tbDelete = button("tbDelete", acDeleteCategory, QStyle::SP_TrashIcon);
  // The button is disabled on its own besides its action, so both are enabled separately.
  tbDelete->setEnabled(false);
  ToolButton9 = button("ToolButton9", acExportExcel, QStyle::SP_DialogSaveButton);
  ToolBar1->addSeparator();
  tbRefresh = button("tbRefresh", nullptr, QStyle::SP_BrowserReload);
  connect(tbRefresh, &QToolButton::clicked, this, &TMainForm::tbRefreshClick);
  tbEnterDepot = button("tbEnterDepot", acInDepot, QStyle::SP_ArrowDown);
  tbDepartDepot = button("tbDepartDepot", acOutDepot, QStyle::SP_ArrowUp);
  tbSearch = button("tbSearch", nullptr, QStyle::SP_FileDialogDetailedView);
  tbSearch->setCheckable(true);
  // Starts checked, and its toggle shows or hides the search bar.
  tbSearch->setChecked(true);
  ToolBar1->addSeparator();
  ToolButton3 = button("ToolButton3", Exit, QStyle::SP_DialogCloseButton);
}

QWidget* TMainForm::CreateLeftNav() {
  plLeftNav = Panel("plLeftNav");
  plLeftNav->setMinimumWidth(180);
  QVBoxLayout* layout = Column(plLeftNav);
  funcListLabel = TitleLabel("funcListLabel", plLeftNav);
  layout->addWidget(funcListLabel);
  pcLeftNav = new QStackedWidget(plLeftNav);
  pcLeftNav->setObjectName("pcLeftNav");
  // Buttons and names are paired by position, so names needs at least as many entries as buttons.
  const auto page = [this](const char* name, const char* bar,
                           std::initializer_list<QToolButton**> buttons,
                           std::initializer_list<const char*> names, TPageView* view,
                           QTreeView** tree, const char* treeName) {
    QWidget* p = Panel(name);
    QVBoxLayout* column = Column(p);
    auto* tools = new QToolBar(p);
    tools->setObjectName(bar);
    tools->setIconSize(QSize(16, 16));
    auto nameIt = names.begin();
    for (QToolButton** b : buttons) {
      *b = NewToolButton(*nameIt++, nullptr, tools);
      tools->addWidget(*b);
    }
    column->addWidget(tools);
    *tree = view->CreateTree(p, treeName);
    column->addWidget(*tree);
    // Pages are added in the order goods, documents, companies, the same order as the tabs below,
    // so a tab index is a page index.
    pcLeftNav->addWidget(p);
  };
  page("tsGoodsCategory", "tbGoodsNav", {&tbNewCategory, &tbNewGoods},
       {"tbNewCategory", "tbNewGoods"}, m_GoodsPage, &vtGoodsCategory, "vtGoodsCategory");
  page("tsDocumentList", "tbDocumentNav", {&tbViewByMonth, &tbViewByDay},
       {"tbViewByMonth", "tbViewByDay"}, m_PeriodPage, &vtDocumentList, "vtDocumentList");
  page("tsCompanys", "tbCompanyNav", {&tbNewCompanyNav}, {"tbNewCompany"}, m_CompanyPage,
       &vtCompanys, "vtCompanys");
  connect(tbNewCategory, &QToolButton::clicked, acCreateFolder, &QAction::trigger);
  connect(tbNewGoods, &QToolButton::clicked, acCreateGoods, &QAction::trigger);
  connect(tbNewCompanyNav, &QToolButton::clicked, acNewCompany, &QAction::trigger);
  layout->addWidget(pcLeftNav, 1);
  tsFuncListSet = new QTabBar(plLeftNav);
  tsFuncListSet->setObjectName("tsFuncListSet");
  tsFuncListSet->setShape(QTabBar::RoundedSouth);
  tsFuncListSet->setExpanding(true);
  for (const char* tab : {"货物", "出入库", "往来单位"})
    tsFuncListSet->addTab(QString::fromUtf8(tab));
  // Each tab change runs tsFuncListSetChange with the new index.
  connect(tsFuncListSet, &QTabBar::currentChanged, this, &TMainForm::tsFuncListSetChange);
  layout->addWidget(tsFuncListSet);
  return plLeftNav;
}

QWidget* TMainForm::CreateRightView() {
  plRightView = Panel("plRightView");
  QVBoxLayout* layout = Column(plRightView);

  palAdvise = new TAdviseStrip(plRightView);
  layout->addWidget(palAdvise);

  // The bar's advanced button triggers mmSearchDepotDetail.
  plSimpleSearch = new TSearchBar(mmSearchDepotDetail, plRightView);
  connect(plSimpleSearch, &TSearchBar::searchAsked, this, &TMainForm::searchToolButtonClick);
  connect(plSimpleSearch, &TSearchBar::clearAsked, this, &TMainForm::clearSearchToolButtonClick);
  connect(tbSearch, &QToolButton::toggled, plSimpleSearch, &QWidget::setVisible);
  layout->addWidget(plSimpleSearch);

  plGoodsList = m_GoodsPage->CreateGoodsList(plRightView);
  layout->addWidget(plGoodsList, 1);

  plDepotList = Panel("plDepotList", plRightView);
  QVBoxLayout* depot = Column(plDepotList);
  depot->addWidget(m_GoodsPage->CreateGoodsPanel(plDepotList));
  stDepotView = new QSplitter(Qt::Horizontal, plDepotList);
  stDepotView->setObjectName("stDepotView");
  QWidget* plGoodsDepot = m_GoodsPage->CreateTimeList();
  // The time list view exists only once CreateTimeList has run.
  vtTimeList = m_GoodsPage->TimeList();
  plDocumentDetail = Panel("plDocumentDetail");
  QVBoxLayout* detail = Column(plDocumentDetail);
  plDocumentDisplay = Panel("plDocumentDisplay", plDocumentDetail);
  QVBoxLayout* display = Column(plDocumentDisplay);
  documentViewSNLabel = Label("documentViewSNLabel", plDocumentDisplay);
  documentViewDateLabel = Label("documentViewDateLabel", plDocumentDisplay);
  documentViewRemarkLabel = Label("documentViewRemarkLabel", plDocumentDisplay);
  cwbDocumentDetail = new QWebEngineView(plDocumentDisplay);
  cwbDocumentDetail->setObjectName("cwbDocumentDetail");
  for (QWidget* w : std::initializer_list<QWidget*>{documentViewSNLabel, documentViewDateLabel,
                                                    documentViewRemarkLabel, cwbDocumentDetail})
    display->addWidget(w);
  // The document's labels keep their height; the page takes the rest.
  for (QLabel* l : {documentViewSNLabel, documentViewDateLabel, documentViewRemarkLabel}) {
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    l->setContentsMargins(6, 2, 6, 2);
  }
  // The page view takes all height the three labels leave.
  display->setStretchFactor(cwbDocumentDetail, 1);
  detail->addWidget(plDocumentDisplay);
  stDepotView->addWidget(plGoodsDepot);
  stDepotView->addWidget(plDocumentDetail);
  stDepotView->setStretchFactor(1, 1);
  // The time list gets room for a document's usual lines beside its date, the document page
  // the rest.
  stDepotView->setSizes({340, 430});
  // Stretch 1 lets the time list and document split take the depot panel's spare height.
  depot->addWidget(stDepotView, 1);
  layout->addWidget(plDepotList, 1);

  plDocumentList = m_PeriodPage->CreateDocumentList(plRightView);
  vtDetailDocumentList = m_PeriodPage->DocumentList();
  layout->addWidget(plDocumentList, 1);

  plCompanyView = m_CompanyPage->CreateCompanyView(plRightView);
  vtCompanyDocumentList = m_CompanyPage->DocumentList();
  layout->addWidget(plCompanyView, 1);

  keyboardAgentPanel = new TKeyAgentPanel(plRightView);
  // A goods chosen through the keyboard agent selects its node in the goods tree.
  auto* agent = new TKeyAgentBinding(this, keyboardAgentPanel);
  connect(agent, &TKeyAgentBinding::goodsChosen, this, &TMainForm::SelectGoodsNode);
  return plRightView;
}

void TMainForm::CreateStatusBar() {
  sbMainStatusBar = new QStatusBar(this);
  sbMainStatusBar->setObjectName("sbMainStatusBar");
  setStatusBar(sbMainStatusBar);
  const auto panel = [this](const char* name, int width) {
    QLabel* label = Label(name, sbMainStatusBar);
    label->setMinimumWidth(width);
    // Only the panel made with width 50, the database path, gets stretch 1 and takes the bar's
    // remaining width; the other two keep their minimum widths.
    sbMainStatusBar->addWidget(label, width == 50 ? 1 : 0);
    return label;
  };
  sbUserPanel = panel("sbUserPanel", 250);
  sbStockPanel = panel("sbStockPanel", 230);
  sbDatabasePanel = panel("sbDatabasePanel", 50);
}

void TMainForm::FormCreate() {
  InitMainForm();
  // The search box turns the agent off while it has the focus.
  g.m_KeyAgentEnabled = 1;
  // The document pane shows a page of its own until a document is chosen.
  cwbDocumentDetail->setUrl(QUrl(kEmptyDocumentPage));
  palAdvise->Start();
}

void TMainForm::InitMainForm() {
  setWindowTitle(ResourceText("App_SoftwareName") + " - " + ResourceText("App_Author"));
  refreshControlTimer->setInterval(kRefreshInterval);
  // The timer starts here, not in the constructor, so the first tick comes after the data is
  // loaded.
  refreshControlTimer->start();
  sbDatabasePanel->setText(ToQ(g.m_DBFile));
  ShowCurrentUser();
  LoadAtStart();
  ShowStockValue();
  SetView(1);
  // Reset after loading and SetView, so the commands start with no item chosen.
  m_Selected = DELETE_ITEM();
}

void TMainForm::ShowCurrentUser() {
  QString text = ResourceText("CurrentUser");
  // Without a user the panel shows only the label text.
  if (g.m_CurrentUser)
    text += ToQ(g.m_CurrentUser->GetCode()) + ", " +
            ToQ(QUOR::User::GetUserNameA(g.m_CurrentUser->GetId()));
  sbUserPanel->setText(text);
}

void TMainForm::ShowNavPage(int index) {
  // Indexed by the tab index, which tsFuncListSetChange keeps within 0..2.
  static const char* const titles[] = {"GoodsString", "DocumentString", "CompanyString"};
  pcLeftNav->setCurrentIndex(index);
  funcListLabel->setText(" " + ResourceText(titles[index]));
}

void TMainForm::tsFuncListSetChange(int index) {
  // Indexes outside the three tabs, such as -1 from a tab bar without tabs, are ignored.
  if (index < 0 || index > 2) return;
  // The user went to another page: a goods chosen before is not waited for any more.
  if (index != kGoodsTree) m_GoodsChoice.reset();
  ShowNavPage(index);
  // true: the page's tree also takes the focus.
  ShowPageSelection(index, true);
}

void TMainForm::ShowPageSelection(int index, bool focus) {
  const auto selectFirst = [this, focus](QTreeView* tree) {
    const QModelIndex node = SelectCurrentOrFirst(tree);
    if (node.isValid() && focus) tree->setFocus();
    return node;
  };
  // The page's own selection is what the right-hand side shows and the commands act on.
  if (!selectFirst(NavTreeView(index)).isValid()) {
    // An empty tree leaves the right-hand side blank and the change handler unrun.
    ShowNothing();
    return;
  }
  // The change handler runs only after the page's node is selected, so it reads that selection.
  RunChangeHandler(index);
  // The time list belongs to the goods page: only a goods shows it.
  const bool goodsPage = m_View == kViewGoodsDocument || m_View == kViewGoodsPeriod;
  // With the goods page showing a goods view, the time list's current or first row is selected and
  // passed to the goods page as if clicked.
  if (index == 0 && goodsPage && selectFirst(vtTimeList).isValid())
    m_GoodsPage->ViewNodeChanged(vtTimeList, vtTimeList->currentIndex());
}

void TMainForm::SetView(int view) {
  m_View = static_cast<short>(view);
  // m_View is stored before the panel switch.
  ShowPageOfView(view);
}

void TMainForm::ShowPageOfView(int view) {
  // PageOfView picks one of these four panels, listed in that order; ShowOnePanel shows that one.
  ShowOnePanel(PageOfView(view), {plGoodsList, plDepotList, plDocumentList, plCompanyView});
}

// Closing the main window ends the program; the other long-lived windows (document window,
// advanced search, report centre) are closed with it, so that none of them keeps the
// program running without its main window.
void TMainForm::ExitExecute() {
  // close returns false when the close was refused, and then the other windows stay open.
  if (close()) QApplication::closeAllWindows();
}

void TMainForm::mmHelpAboutusExecute() {
  TfrmAbout about(this);
  about.exec();
}

// Selects the goods node of the id in the goods tree (a category of the same id is not
// taken) and shows the tree; without such a node the tree loses its selection and focus.
// While the tree is still on its way the goods is selected when it arrives.
void TMainForm::SelectGoodsNode(int goodsId) {
  // A change of tab runs tsFuncListSetChange; for the goods tab it keeps any pending goods, so the
  // pending goods is reset here instead.
  tsFuncListSet->setCurrentIndex(kGoodsTree);
  m_GoodsChoice.reset();
  if (vtGoodsCategory->property("loading").toBool()) {
    // Only the id is stored here; while the tree loads, no node is selected.
    m_GoodsChoice = goodsId;
    return;
  }
  if (!SelectGoodsInTree(goodsId)) {
    vtGoodsCategory->selectionModel()->clear();
    vtGoodsCategory->clearFocus();
  }
}

bool TMainForm::SelectGoodsInTree(int goodsId) {
  const int node = m_GoodsPage->NodeOfItem(goodsId);
  // Node 0 means the goods has no node in the tree.
  if (!node) return false;
  vtGoodsCategory->setCurrentIndex(m_GoodsPage->TreeModel()->IndexOfNode(node));
  // Focus follows so the tree's keyboard actions act on the chosen goods.
  vtGoodsCategory->setFocus();
  return true;
}

// Both timers rest while the login dialog is up: no refresh and no promotion request runs
// for a user who is being replaced. A failed attempt keeps the user who was logged in; a
// new login reads every view again, so nothing of the previous user stays on screen.
void TMainForm::mmLogoutExecute() {
  refreshControlTimer->stop();
  palAdvise->SetTicking(false);
  hide();
  bool loggedIn = false;
  {
    // The dialog lives in its own scope, so it is destroyed before the views reload or the window
    // shows.
    TfrmLogin login;
    loggedIn = login.exec() == QDialog::Accepted;
  }
  if (!loggedIn) {
    ExitExecute();
    return;
  }
  // The views reload before the window shows again, so it never shows the previous user's data.
  RefreshAfterLogin();
  show();
  refreshControlTimer->start();
  palAdvise->SetTicking(true);
}

void TMainForm::refreshControlTimerTimer() {
  // Ticks with no user logged in do nothing; otherwise they act as a click on the refresh button.
  if (!g.m_CurrentUser) return;
  tbRefreshClick();
}
