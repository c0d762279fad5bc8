#include "shell/mainwindow/frmMain.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QResizeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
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
#include "TLanguageIni.h"
#include "ToolLaunch.h"
#include "User.h"
#include "domain/TStorage.h"
#include "editors/PasswordChange.h"
#include "editors/Supply.h"
#include "editors/systemSetup.h"
#include "gui/WindowServices.h"
#include "shell/FmAbout.h"
#include "shell/FmLogin.h"
#include "shell/mainwindow/TAdvisePage.h"
#include "shell/mainwindow/TCompanyPageView.h"
#include "shell/mainwindow/TGoodsPageView.h"
#include "shell/mainwindow/THttpPost.h"
#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/TKeyboardHook.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/TPeriodPageView.h"
#include "shell/mainwindow/models/TCategoryTreeModel.h"
#include "shell/mainwindow/rules/MainViewRules.h"
#include "windows/documents/advanceSearch.h"
#include "windows/reports/ReportCenter.h"

namespace {

QString LanguageText(const char* key) {
  return g.m_Language ? ToQ(g.m_Language->GetValue(key)) : QString();
}

}  // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  Q_INIT_RESOURCE(shell);
  setObjectName("MainForm");
  g.m_MainThreadId = static_cast<int>(::gettid());
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreatePages();
  stLeftRight = new QSplitter(Qt::Horizontal, this);
  stLeftRight->setObjectName("stLeftRight");
  stLeftRight->addWidget(CreateLeftNav());
  stLeftRight->addWidget(CreateRightView());
  stLeftRight->setStretchFactor(1, 1);
  stLeftRight->setSizes({250, 750});
  setCentralWidget(stLeftRight);
  CreateStatusBar();
  CreateViews();
  refreshControlTimer = new QTimer(this);
  refreshControlTimer->setObjectName("refreshControlTimer");
  tmrADTicker = new QTimer(this);
  tmrADTicker->setObjectName("tmrADTicker");
  tmrADTicker->setInterval(kAdviseInterval);
  connect(refreshControlTimer, &QTimer::timeout, this, &TMainForm::refreshControlTimerTimer);
  connect(tmrADTicker, &QTimer::timeout, this, &TMainForm::tmrADTickerTimer);
  ConnectDataCommands();
  // A company stored or removed in any window reloads the company tree.
  TFmSupply::SetChangeHandler([this] { RefreshAfterStore(kStoredCompanies); });
  resize(1024, 700);
  ApplyLanguage(this);
  FormCreate();
}

TMainForm::~TMainForm() {
  TFmSupply::SetChangeHandler(nullptr);
  // The list loaders' workers go before the database and the windows they report to.
  m_Loader->Stop();
  m_StockLoader->Stop();
  // Only the program's own temporary folder goes; its parent is the user's private folder.
  QUOR::TUtil::DeleteFolder(g.m_TempFolder);
}

QAction* TMainForm::NewAction(const char* name) {
  auto* action = new QAction(this);
  action->setObjectName(name);
  return action;
}

QToolButton* TMainForm::NewToolButton(const char* name, QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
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
  ConnectShellCommands();
}

void TMainForm::CreateMenus() {
  ammMainMenu = new QMenuBar(this);
  ammMainMenu->setObjectName("ammMainMenu");
  setMenuBar(ammMainMenu);
  const auto menu = [this](const char* name) {
    QMenu* m = ammMainMenu->addMenu(QString());
    m->setObjectName(name);
    return m;
  };
  mmFile = menu("mmFile");
  mmNewMenu = mmFile->addMenu(QString());
  mmNewMenu->setObjectName("mmNewMenu");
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
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    ToolBar1->addWidget(b);
    return b;
  };
  tbNews = button("tbNews", nullptr, QStyle::SP_FileIcon);
  tbNews->setMenu(mmNewMenu);
  tbNews->setPopupMode(QToolButton::MenuButtonPopup);
  ToolButton8 = button("ToolButton8", mmPrint, QStyle::SP_FileDialogContentsView);
  tbDelete = button("tbDelete", acDeleteCategory, QStyle::SP_TrashIcon);
  tbDelete->setEnabled(false);
  ToolButton9 = button("ToolButton9", acExportExcel, QStyle::SP_DialogSaveButton);
  ToolBar1->addSeparator();
  tbRefresh = button("tbRefresh", nullptr, QStyle::SP_BrowserReload);
  connect(tbRefresh, &QToolButton::clicked, this, &TMainForm::tbRefreshClick);
  tbEnterDepot = button("tbEnterDepot", acInDepot, QStyle::SP_ArrowDown);
  tbDepartDepot = button("tbDepartDepot", acOutDepot, QStyle::SP_ArrowUp);
  tbSearch = button("tbSearch", nullptr, QStyle::SP_FileDialogDetailedView);
  tbSearch->setCheckable(true);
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
  connect(tsFuncListSet, &QTabBar::currentChanged, this, &TMainForm::tsFuncListSetChange);
  layout->addWidget(tsFuncListSet);
  return plLeftNav;
}

QWidget* TMainForm::CreateRightView() {
  plRightView = Panel("plRightView");
  plRightView->installEventFilter(this);
  QVBoxLayout* layout = Column(plRightView);

  palAdvise = Panel("palAdvise", plRightView);
  palAdvise->setFixedHeight(kAdviseHeight);
  cwbAdvise = new QWebEngineView(palAdvise);
  cwbAdvise->setObjectName("cwbAdvise");
  cwbAdvise->setPage(new TAdvisePage(cwbAdvise));
  Column(palAdvise)->addWidget(cwbAdvise);
  m_HostHandler.Install(cwbAdvise);
  layout->addWidget(palAdvise);

  plSimpleSearch = Panel("plSimpleSearch", plRightView);
  auto* search = new QHBoxLayout(plSimpleSearch);
  search->setContentsMargins(4, 3, 4, 3);
  lblKeywords = Label("lblKeywords", plSimpleSearch);
  keywordsEdit = new QLineEdit(plSimpleSearch);
  keywordsEdit->setObjectName("keywordsEdit");
  searchToolButton = NewToolButton("searchToolButton", nullptr, plSimpleSearch);
  clearSearchToolButton = NewToolButton("clearSearchToolButton", nullptr, plSimpleSearch);
  ToolButton6 = NewToolButton("ToolButton6", mmSearchDepotDetail, plSimpleSearch);
  search->addWidget(lblKeywords);
  search->addWidget(keywordsEdit, 1);
  search->addWidget(searchToolButton);
  search->addWidget(clearSearchToolButton);
  search->addWidget(ToolButton6);
  connect(tbSearch, &QToolButton::toggled, plSimpleSearch, &QWidget::setVisible);
  connect(searchToolButton, &QToolButton::clicked, this, &TMainForm::searchToolButtonClick);
  connect(keywordsEdit, &QLineEdit::returnPressed, this, &TMainForm::searchToolButtonClick);
  connect(clearSearchToolButton, &QToolButton::clicked, this,
          &TMainForm::clearSearchToolButtonClick);
  keywordsEdit->installEventFilter(this);
  keywordsEdit->setText(LanguageText("App_DefaultSearchText"));
  keywordsEdit->setStyleSheet("color: gray;");
  layout->addWidget(plSimpleSearch);

  plGoodsList = m_GoodsPage->CreateGoodsList(plRightView);
  layout->addWidget(plGoodsList, 1);

  plDepotList = Panel("plDepotList", plRightView);
  QVBoxLayout* depot = Column(plDepotList);
  depot->addWidget(m_GoodsPage->CreateGoodsPanel(plDepotList));
  stDepotView = new QSplitter(Qt::Horizontal, plDepotList);
  stDepotView->setObjectName("stDepotView");
  QWidget* plGoodsDepot = m_GoodsPage->CreateTimeList();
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
  display->setStretchFactor(cwbDocumentDetail, 1);
  detail->addWidget(plDocumentDisplay);
  stDepotView->addWidget(plGoodsDepot);
  stDepotView->addWidget(plDocumentDetail);
  stDepotView->setStretchFactor(1, 1);
  // The time list gets room for a document's usual lines beside its date, the document page
  // the rest.
  stDepotView->setSizes({340, 430});
  depot->addWidget(stDepotView, 1);
  layout->addWidget(plDepotList, 1);

  plDocumentList = m_PeriodPage->CreateDocumentList(plRightView);
  vtDetailDocumentList = m_PeriodPage->DocumentList();
  layout->addWidget(plDocumentList, 1);

  plCompanyView = m_CompanyPage->CreateCompanyView(plRightView);
  vtCompanyDocumentList = m_CompanyPage->DocumentList();
  layout->addWidget(plCompanyView, 1);

  keyboardAgentPanel = new TKeyAgentPanel(plRightView);
  connect(keyboardAgentPanel, &TKeyAgentPanel::chosen, this, &TMainForm::ChooseAgentItem);
  return plRightView;
}

void TMainForm::CreateStatusBar() {
  sbMainStatusBar = new QStatusBar(this);
  sbMainStatusBar->setObjectName("sbMainStatusBar");
  setStatusBar(sbMainStatusBar);
  const auto panel = [this](const char* name, int width) {
    QLabel* label = Label(name, sbMainStatusBar);
    label->setMinimumWidth(width);
    sbMainStatusBar->addWidget(label, width == 50 ? 1 : 0);
    return label;
  };
  sbUserPanel = panel("sbUserPanel", 250);
  sbStockPanel = panel("sbStockPanel", 230);
  sbDatabasePanel = panel("sbDatabasePanel", 50);
}

void TMainForm::FormCreate() {
  InitMainForm();
  if (!m_KeyHook) {
    m_KeyHook = new TKeyboardHook(this);
    connect(m_KeyHook, &TKeyboardHook::AgentCharTyped, this, &TMainForm::OnKeyAgentChar,
            Qt::QueuedConnection);
  }
  g.m_KeyAgentEnabled = 1;
  StartAdvise();
  tmrADTicker->start();
}

void TMainForm::InitMainForm() {
  setWindowTitle(LanguageText("App_SoftwareName") + " - " + LanguageText("App_Author"));
  refreshControlTimer->setInterval(kRefreshInterval);
  refreshControlTimer->start();
  sbDatabasePanel->setText(ToQ(g.m_DBFile));
  ShowCurrentUser();
  LoadAtStart();
  ShowStockValue();
  SetView(1);
  m_Selected = DELETE_ITEM();
}

void TMainForm::ShowCurrentUser() {
  QString text = LanguageText("CurrentUser");
  if (g.m_CurrentUser)
    text += ToQ(g.m_CurrentUser->GetCode()) + ", " +
            ToQ(QUOR::User::GetUserNameA(g.m_CurrentUser->GetId()));
  sbUserPanel->setText(text);
}

void TMainForm::ShowNavPage(int index) {
  static const char* const titles[] = {"GoodsString", "DocumentString", "CompanyString"};
  pcLeftNav->setCurrentIndex(index);
  funcListLabel->setText(" " + LanguageText(titles[index]));
}

void TMainForm::tsFuncListSetChange(int index) {
  if (index < 0 || index > 2) return;
  ShowNavPage(index);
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
    ShowNothing();
    return;
  }
  RunChangeHandler(index);
  // The time list belongs to the goods page: only a goods shows it.
  const bool goodsPage = m_View == kViewGoodsDocument || m_View == kViewGoodsPeriod;
  if (index == 0 && goodsPage && selectFirst(vtTimeList).isValid())
    m_GoodsPage->ViewNodeChanged(vtTimeList, vtTimeList->currentIndex());
}

void TMainForm::SetView(int view) {
  m_View = static_cast<short>(view);
  ShowOnePanel(PageOfView(view), {plGoodsList, plDepotList, plDocumentList, plCompanyView});
}

// The promotion strip asks for its page only when a host is configured.
void TMainForm::tmrADTickerTimer() {
  if (g.m_AdviseHost.empty()) return;
  m_AdvisePost->Post(g.m_AdviseHost, g.m_RemoteConfigPath, "tokenkey=" + g.m_AdviseToken);
}

void TMainForm::StartAdvise() {
  // The document pane shows a page of its own until a document is chosen.
  cwbDocumentDetail->setUrl(QUrl(kEmptyDocumentPage));
  cwbAdvise->setUrl(QUrl("qrc:/HTML/MAINBAR"));
  if (!m_AdvisePost) {
    m_AdvisePost = new THttpPost(this);
    connect(m_AdvisePost, &THttpPost::replied, this, &TMainForm::AdviseReplied);
  }
  tmrADTickerTimer();
}

void TMainForm::AdviseReplied(const std::string& reply) {
  g.ReadRemoteConfig(reply);
  if (!g.m_SrvConfig.Loaded) return;
  const int height = g.m_SrvConfig.AdHeight;
  if (height >= 30 && height <= 90) palAdvise->setFixedHeight(height + 2);
  QMetaObject::invokeMethod(this, &TMainForm::OnAdviseReady, Qt::QueuedConnection);
}

// Closing the main window ends the program; the other long-lived windows (document window,
// advanced search, report centre) are closed with it, so that none of them keeps the
// program running without its main window.
void TMainForm::ExitExecute() {
  if (close()) QApplication::closeAllWindows();
}

void TMainForm::mmHelpAboutusExecute() {
  TfrmAbout about(this);
  about.exec();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The type-ahead panel floats in the bottom right corner of the right-hand side.
  if (watched == plRightView && event->type() == QEvent::Resize)
    keyboardAgentPanel->move(plRightView->width() - keyboardAgentPanel->width(),
                             plRightView->height() - keyboardAgentPanel->height());
  if (watched == keywordsEdit && event->type() == QEvent::FocusIn) {
    keywordsEdit->clear();
    keywordsEdit->setStyleSheet(QString());
    g.m_KeyAgentEnabled = 0;
  }
  if (watched == keywordsEdit && event->type() == QEvent::FocusOut) {
    keywordsEdit->setText(LanguageText("App_DefaultSearchText"));
    keywordsEdit->setStyleSheet("color: gray;");
    g.m_KeyAgentEnabled = 1;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Only web addresses are shown in the strip.
void TMainForm::OnAdviseReady() {
  const QUrl url(ToQ(g.m_SrvConfig.ServerRedirect1));
  if (TAdvisePage::IsWebAddress(url)) cwbAdvise->setUrl(url);
}

void TMainForm::OnKeyAgentChar(char16_t character) { keyboardAgentPanel->Open(QChar(character)); }

// The commands whose windows come with the commands of the main window run through their
// actions.
void TMainForm::ChooseAgentItem(const TKEYBOARD_AGENT_ITEM* item) {
  if (!item) return;
  switch (TKeyboardAgent::CommandOf(item->text)) {
    case TAgentCommand::InDepot:
      acInDepot->trigger();
      return;
    case TAgentCommand::OutDepot:
      acOutDepot->trigger();
      return;
    case TAgentCommand::AdvancedSearch:
      mmSearchDepotDetail->trigger();
      return;
    case TAgentCommand::MonthlyReport:
      mmCollectReport->trigger();
      return;
    case TAgentCommand::None:
      SelectGoodsNode(item->payload);
  }
}

// Selects the goods node of the id in the goods tree (a category of the same id is not
// taken) and shows the tree; without such a node the tree loses its selection and focus.
void TMainForm::SelectGoodsNode(int goodsId) {
  tsFuncListSet->setCurrentIndex(0);
  const int node = m_GoodsPage->NodeOfItem(goodsId);
  if (!node) {
    vtGoodsCategory->selectionModel()->clear();
    vtGoodsCategory->clearFocus();
    return;
  }
  vtGoodsCategory->setCurrentIndex(m_GoodsPage->TreeModel()->IndexOfNode(node));
  vtGoodsCategory->setFocus();
}

// ---- Shell commands ----

const QStringList TMainForm::kCalculators = {"gnome-calculator", "kcalc",         "mate-calc",
                                             "galculator",       "qalculate-gtk", "xcalc"};
const QStringList TMainForm::kTextEditors = {"gnome-text-editor", "gedit", "kwrite", "kate",
                                             "mousepad",          "pluma", "xed",    "leafpad"};

namespace {

TMainForm::ProcessStarter& Starter() {
  static TMainForm::ProcessStarter starter;
  return starter;
}

// The feedback page lies under the home page that the about box shows.
QString FeedbackPage() { return QString(TfrmAbout::kHomePage) + "feedback/"; }

// A program or page that could not be started or opened, named in the language text.
void TellFailure(QWidget* owner, const char* key, const QString& what) {
  ShowMessageText(owner, LanguageText(key).replace("%s", what), LanguageText("App_SoftwareName"),
                  MB_ICONERROR);
}

}  // namespace

void TMainForm::SetProcessStarter(ProcessStarter starter) { Starter() = std::move(starter); }

void TMainForm::ConnectShellCommands() {
  const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
      {mmSearchDepotDetail, &TMainForm::mmSearchDepotDetailExecute},
      {mmCollectReport, &TMainForm::mmCollectReportExecute},
      {acIODetailReport, &TMainForm::acIODetailReportExecute},
      {mmUsermanage, &TMainForm::mmUsermanageExecute},
      {mmToolsSystemSetup, &TMainForm::mmToolsSystemSetupExecute},
      {mmProvider, &TMainForm::mmProviderExecute},
      {mmClient, &TMainForm::mmClientExecute},
      {mmDict, &TMainForm::mmDictExecute},
      {acDBBackup, &TMainForm::acDBBackupExecute},
      {acDBRestore, &TMainForm::acDBRestoreExecute},
      {acImportData, &TMainForm::acImportDataExecute},
      {mmLogout, &TMainForm::mmLogoutExecute},
      {mmChangepassword, &TMainForm::mmChangepasswordExecute},
      {mmHelpContent, &TMainForm::mmHelpContentExecute},
      {mmHelpHomePage, &TMainForm::mmHelpHomePageExecute},
      {mmHelpSendMail, &TMainForm::mmHelpSendMailExecute},
      {mmHelpReport, &TMainForm::mmHelpReportExecute},
      {acCallCalc, &TMainForm::acCallCalcExecute},
      {acCallNotepad, &TMainForm::acCallNotepadExecute},
  };
  for (const auto& [action, handler] : commands)
    connect(action, &QAction::triggered, this, handler);
}

namespace {

// The long-lived windows stay open beside the main window.
void ShowBeside(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void TMainForm::mmSearchDepotDetailExecute() {
  if (!fmAdvanceSearch) return;
  fmAdvanceSearch->PrepareSearch();
  ShowBeside(fmAdvanceSearch);
}

void TMainForm::ShowReport(unsigned char type) {
  if (!fmReportCenter) return;
  fmReportCenter->SelectReportType(type);
  fmReportCenter->InitFilters();
  ShowBeside(fmReportCenter);
}

void TMainForm::mmCollectReportExecute() { ShowReport(1); }

void TMainForm::acIODetailReportExecute() { ShowReport(2); }

void TMainForm::mmUsermanageExecute() { ShowSetupPage(this, TfmResources::pgUsers); }

void TMainForm::mmToolsSystemSetupExecute() { ShowSetupPage(this, TfmResources::pgSystem); }

void TMainForm::mmProviderExecute() { ShowSetupPage(this, TfmResources::pgSuppliers); }

void TMainForm::mmClientExecute() { ShowSetupPage(this, TfmResources::pgClients); }

void TMainForm::mmDictExecute() { ShowSetupPage(this, TfmResources::pgDictionary); }

void TMainForm::acDBBackupExecute() {
  if (!CheckAccess(this, QUOR::uaDataBackup)) return;
  LaunchProgram("Vantrytool", ToolLaunch::kBackup);
}

void TMainForm::acDBRestoreExecute() {
  if (!CheckAccess(this, QUOR::uaDataRestore)) return;
  LaunchProgram("Vantrytool", ToolLaunch::kRestore);
}

void TMainForm::acImportDataExecute() {
  if (!CheckAccess(this, QUOR::uaDataImport)) return;
  LaunchProgram("QuorDataImport", kImportLaunch);
}

// The program folder is the folder of the running program (g.m_AppPath).
void TMainForm::LaunchProgram(const char* fileName, std::string_view argument) {
  const QString program = ToQ(g.m_AppPath) + fileName;
  if (!QFileInfo(program).isFile()) return;
  StartProgram(program, {QString::fromUtf8(argument.data(), argument.size())});
}

void TMainForm::CallDesktopProgram(const QStringList& commands) {
  for (const QString& command : commands) {
    const QString program = QStandardPaths::findExecutable(command);
    if (program.isEmpty()) continue;
    StartProgram(program, {});
    return;
  }
}

bool TMainForm::StartProgram(const QString& program, const QStringList& arguments) {
  const bool started =
      Starter() ? Starter()(program, arguments) : QProcess::startDetached(program, arguments);
  if (!started) TellFailure(this, "Shell_StartFailed", program);
  return started;
}

void TMainForm::acCallCalcExecute() { CallDesktopProgram(kCalculators); }

void TMainForm::acCallNotepadExecute() { CallDesktopProgram(kTextEditors); }

void TMainForm::OpenAddress(const QUrl& address) {
  if (!OpenUrl(address)) TellFailure(this, "Shell_OpenFailed", address.toDisplayString());
}

void TMainForm::mmHelpContentExecute() {
  const QString page = ToQ(g.m_AppPath) + kHelpFile;
  if (QFileInfo(page).isFile())
    OpenAddress(QUrl::fromLocalFile(page));
  else
    TellFailure(this, "Shell_OpenFailed", page);
}

void TMainForm::mmHelpHomePageExecute() { OpenAddress(QUrl(TfrmAbout::kHomePage)); }

void TMainForm::mmHelpSendMailExecute() {
  OpenAddress(QUrl(QString("mailto:") + TfrmAbout::kSupportMail));
}

void TMainForm::mmHelpReportExecute() { OpenAddress(QUrl(FeedbackPage())); }

void TMainForm::mmChangepasswordExecute() {
  TfrmPasswordChange dialog;
  dialog.exec();
}

// Both timers rest while the login dialog is up: no refresh and no promotion request runs
// for a user who is being replaced. A failed attempt keeps the user who was logged in; a
// new login reads every view again, so nothing of the previous user stays on screen.
void TMainForm::mmLogoutExecute() {
  refreshControlTimer->stop();
  tmrADTicker->stop();
  hide();
  bool loggedIn = false;
  {
    TfrmLogin login;
    loggedIn = login.exec() == QDialog::Accepted;
  }
  if (!loggedIn) {
    ExitExecute();
    return;
  }
  RefreshAfterLogin();
  show();
  refreshControlTimer->start();
  tmrADTicker->start();
}

void TMainForm::refreshControlTimerTimer() {
  if (!g.m_CurrentUser) return;
  tbRefreshClick();
}
