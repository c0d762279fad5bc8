/*
 * Builds a maximized report window that runs either a monthly summary report or an in/out detail
 * report, chosen in cbReportType, each with its own criteria panel. InitFilters loads the storage
 * and user lists and the default dates, and CreateReport makes the report object for the chosen
 * kind and sets the result columns. tbExecReportClick copies the panel into the report's criteria
 * through ReadCriteria and starts the report; its worker callbacks are queued onto the window's
 * thread and checked against a run token, and OnReportFinished hands the result to the model.
 * While m_Running is set, the type switch, report creation and toolbar actions either do nothing
 * or undo themselves, so the running report object stays in place.
 */
#include "windows/reports/ReportCenter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Convert.h"
#include "DateTime.h"
#include "LanguageText.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "editors/CategorySelect.h"
#include "editors/CompanyPicker.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"
#include "windows/reports/ReportResultModel.h"

namespace {

// First year in the year box; InitFilters and ReadCriteria both treat a year's item index as its
// offset from this.
constexpr int kFirstYear = 2000;

PreviewShower& PreviewOpener() {
  // A single opener shared by every window of this class, made on first use from ShowPrintPreview;
  // SetPreviewOpener swaps it.
  static PreviewShower opener = ShowPrintPreview;
  return opener;
}

template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  // The object name is read as Latin-1.
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
  QLabel* label = Named<QLabel>(parent, name);
  label->setText(QString::fromUtf8(text));
  return label;
}

QDateEdit* DateBox(QWidget* parent, const char* name) {
  QDateEdit* box = Named<QDateEdit>(parent, name);
  // Display format and calendar popup are the same for every date box in this window.
  box->setDisplayFormat("yyyy-MM-dd");
  box->setCalendarPopup(true);
  box->setMinimumWidth(120);
  return box;
}

// A read-only category box with its picker button "…" beside it.
QHBoxLayout* CategoryBox(QWidget* parent, const char* editName, const char* buttonName,
                         QLineEdit*& edit, QToolButton*& button) {
  edit = Named<QLineEdit>(parent, editName);
  edit->setReadOnly(true);
  button = Named<QToolButton>(parent, buttonName);
  button->setText(QString::fromUtf8("…"));
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addWidget(edit, 1);
  row->addWidget(button);
  return row;
}

// The date part of a date box as a day count.
double DayOf(const QDateEdit* box) {
  const QDate date = box->date();
  return QUOR::DateTime::EncodeDate(date.year(), date.month(), date.day());
}

void SetDay(QDateEdit* box, double day) {
  // Inverse of DayOf: decodes a day number into year, month and day and shows that date.
  const QUOR::DateParts parts = QUOR::DateTime::Decode(day);
  box->setDate(QDate(parts.year, parts.month, parts.day));
}

}  // namespace

// Global instance pointer; it stays null until something assigns it.
TfmReportCenter* fmReportCenter = nullptr;

PreviewShower TfmReportCenter::SetPreviewOpener(PreviewShower opener) {
  // Returns the opener it replaces, so a caller can put it back later.
  PreviewShower previous = std::move(PreviewOpener());
  PreviewOpener() = std::move(opener);
  return previous;
}

TfmReportCenter::TfmReportCenter(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("fmReportCenter");
  // A window of its own with a task-bar button, owned by no other window.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowState(windowState() | Qt::WindowMaximized);
  // BuildForm runs before ApplyLanguage, so every named widget already exists.
  BuildForm();
  ApplyLanguage(this);
}

// The report's destructor stops and waits for a run still going.
TfmReportCenter::~TfmReportCenter() {
  // The report is reset first, so a running worker has ended before the filter lists and the
  // picker are torn down.
  m_Report.reset();
  FreeFilterData();
}

// Order matters: edtcompany must exist before the company picker is attached to it, and the
// SelectReportType call at the end needs cbReportType and both panels.
void TfmReportCenter::BuildForm() {
  setWindowTitle(QString::fromUtf8("报表中心 - Quor免费仓库管理软件 - Quor软件 QuorSoft"));
  resize(781, 542);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = Named<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Each toolbar button gets its text and a standard style icon, and is appended in call order.
  const auto addButton = [this](const char* name, const char* text, QStyle::StandardPixmap icon) {
    QToolButton* button = Named<QToolButton>(ToolBar1, name);
    button->setText(QString::fromUtf8(text));
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->addWidget(button);
    return button;
  };
  tbExecReport = addButton("tbExecReport", "开始统计", QStyle::SP_MediaPlay);
  tbPrintPreview = addButton("tbPrintPreview", "打印预览", QStyle::SP_FileDialogContentsView);
  tbExportExcel = addButton("tbExportExcel", "导出Excel", QStyle::SP_DialogSaveButton);
  ToolBar1->addSeparator();
  tbClose = addButton("tbClose", "关闭(&C)", QStyle::SP_DialogCloseButton);
  connect(tbExecReport, &QToolButton::clicked, this, &TfmReportCenter::tbExecReportClick);
  connect(tbPrintPreview, &QToolButton::clicked, this, &TfmReportCenter::tbPrintPreviewClick);
  connect(tbExportExcel, &QToolButton::clicked, this, &TfmReportCenter::tbExportExcelClick);
  connect(tbClose, &QToolButton::clicked, this, &TfmReportCenter::tbCloseClick);
  layout->addWidget(ToolBar1);

  QWidget* panel1 = Named<QWidget>(this, "Panel1");
  auto* panelLayout = new QHBoxLayout(panel1);
  panelLayout->addWidget(Caption(panel1, "Label1", "请选择报表种类："));
  cbReportType = Named<QComboBox>(panel1, "cbReportType");
  cbReportType->addItems({QString::fromUtf8("月汇总报表"), QString::fromUtf8("出入库明细报表")});
  panelLayout->addWidget(cbReportType);
  panelLayout->addSpacing(24);
  panelLayout->addWidget(Caption(panel1, "Label4", "报表打印推荐使用A4横向打印"));
  panelLayout->addStretch();
  // activated fires only on a user choice, so the setCurrentIndex calls in SelectReportType and
  // cbReportTypeChange do not re-enter the handler.
  connect(cbReportType, &QComboBox::activated, this, &TfmReportCenter::cbReportTypeChange);
  layout->addWidget(panel1);

  setupPanelContainer = Named<QFrame>(this, "setupPanelContainer");
  setupPanelContainer->setFrameShape(QFrame::Box);
  setupPanelContainer->setStyleSheet("#setupPanelContainer { border: 1px solid #a0a0a0; }");
  auto* setupLayout = new QVBoxLayout(setupPanelContainer);
  setupLayout->setContentsMargins(6, 4, 6, 4);
  plCollectReport = BuildCollectPanel();
  plDetailReport = BuildDetailPanel();
  setupLayout->addWidget(plCollectReport);
  setupLayout->addWidget(plDetailReport);
  layout->addWidget(setupPanelContainer);

  vtReportResult = Named<QTreeView>(this, "vtReportResult");
  vtReportResult->setRootIsDecorated(false);
  vtReportResult->setUniformRowHeights(true);
  vtReportResult->setAlternatingRowColors(true);
  vtReportResult->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtReportResult->header()->setSectionsMovable(true);
  vtReportResult->header()->setStretchLastSection(false);
  vtReportResult->setStyleSheet(
      "QTreeView::item { border-right: 1px solid #d8d8d8; "
      "border-bottom: 1px solid #d8d8d8; }");
  // The model is parented to the tree view; CreateReport sets its columns.
  m_Model = new TReportResultModel(vtReportResult);
  vtReportResult->setModel(m_Model);
  layout->addWidget(vtReportResult, 1);

  // The waiting frame belongs to no layout and floats over the result view; PlaceWaitingPanel
  // positions it on each run and resize, and it is raised whenever it is shown.
  plWaiting = Named<QFrame>(this, "plWaiting");
  plWaiting->setFrameShape(QFrame::Box);
  plWaiting->setAutoFillBackground(true);
  plWaiting->setFixedSize(320, 80);
  auto* waitingLayout = new QVBoxLayout(plWaiting);
  waitingLayout->addWidget(Caption(plWaiting, "Label5", "正在生成报表，请稍后..."));
  pbReport = Named<QProgressBar>(plWaiting, "pbReport");
  waitingLayout->addWidget(pbReport);
  plWaiting->hide();

  // The company picker drops down over the window from under the company box.
  m_CompanyPicker = new TCompanyPicker(edtcompany, this, [this] { return CompanyKind(); });
  m_CompanyPicker->SetSelectAllOnEntry(true);
  // The window starts on the summary panel.
  SelectReportType(1);
}

QWidget* TfmReportCenter::BuildCollectPanel() {
  // Only one of the two date panels is visible at a time: the month panel by default, or the free
  // range while cbxAnyDate is checked.
  QWidget* panel = Named<QWidget>(setupPanelContainer, "plCollectReport");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Caption(panel, "Label2", "仓库："), 0, 0);
  cbStorageList = Named<QComboBox>(panel, "cbStorageList");
  cbStorageList->setMinimumWidth(160);
  grid->addWidget(cbStorageList, 0, 1);
  cbxAnyDate = Named<QCheckBox>(panel, "cbxAnyDate");
  cbxAnyDate->setText(QString::fromUtf8("按任意日期统计"));
  connect(cbxAnyDate, &QCheckBox::clicked, this, &TfmReportCenter::cbxAnyDateClick);
  grid->addWidget(cbxAnyDate, 0, 2);

  MonthSelPanel = Named<QWidget>(panel, "MonthSelPanel");
  auto* monthLayout = new QHBoxLayout(MonthSelPanel);
  monthLayout->setContentsMargins(0, 0, 0, 0);
  cbYearSel = Named<QComboBox>(MonthSelPanel, "cbYearSel");
  // The year and month boxes are editable, but ReadCriteria accepts only text that equals the
  // picked item.
  cbYearSel->setEditable(true);
  // Every year from 2000 to the year after this one.
  const int lastYear = QDate::currentDate().year() + 1;
  // Item index i stands for year kFirstYear + i; the list is fixed when the window is built.
  for (int year = kFirstYear; year <= lastYear; ++year) cbYearSel->addItem(QString::number(year));
  cbMonthSel = Named<QComboBox>(MonthSelPanel, "cbMonthSel");
  cbMonthSel->setEditable(true);
  for (int month = 1; month <= 12; ++month) cbMonthSel->addItem(QString::number(month));
  monthLayout->addWidget(cbYearSel);
  monthLayout->addWidget(Caption(MonthSelPanel, "Label6", "年"));
  monthLayout->addWidget(cbMonthSel);
  monthLayout->addWidget(Caption(MonthSelPanel, "Label7", "月"));
  grid->addWidget(MonthSelPanel, 0, 3);

  AnyDateSelPanel = Named<QWidget>(panel, "AnyDateSelPanel");
  auto* anyLayout = new QHBoxLayout(AnyDateSelPanel);
  anyLayout->setContentsMargins(0, 0, 0, 0);
  dtDateFrom = DateBox(AnyDateSelPanel, "dtDateFrom");
  dtDateTo = DateBox(AnyDateSelPanel, "dtDateTo");
  anyLayout->addWidget(dtDateFrom);
  anyLayout->addWidget(Caption(AnyDateSelPanel, "Label8", "至"));
  anyLayout->addWidget(dtDateTo);
  AnyDateSelPanel->hide();
  grid->addWidget(AnyDateSelPanel, 0, 4);

  grid->addWidget(Caption(panel, "Label3", "货品类别："), 1, 0);
  grid->addLayout(CategoryBox(panel, "goodsCategoryEdit", "selectCategoryButton", goodsCategoryEdit,
                              selectCategoryButton),
                  1, 1);
  connect(selectCategoryButton, &QToolButton::clicked, this,
          &TfmReportCenter::selectCategoryButtonClick);
  cbxFilterGoods = Named<QCheckBox>(panel, "cbxFilterGoods");
  cbxFilterGoods->setText(QString::fromUtf8("隐藏本月无出入库的货物"));
  grid->addWidget(cbxFilterGoods, 1, 2, 1, 2);
  grid->setColumnStretch(5, 1);
  return panel;
}

QWidget* TfmReportCenter::BuildDetailPanel() {
  // The date boxes start disabled because all-time is the checked default; only the two radio
  // click handlers change that.
  QWidget* panel = Named<QWidget>(setupPanelContainer, "plDetailReport");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  rbAllTime = Named<QRadioButton>(panel, "rbAllTime");
  rbAllTime->setText(QString::fromUtf8("所有时间段"));
  rbAllTime->setChecked(true);
  rbSpecialTime = Named<QRadioButton>(panel, "rbSpecialTime");
  rbSpecialTime->setText(QString::fromUtf8("指定时间段"));
  connect(rbAllTime, &QRadioButton::clicked, this, &TfmReportCenter::rbAllTimeClick);
  connect(rbSpecialTime, &QRadioButton::clicked, this, &TfmReportCenter::rbSpecialTimeClick);
  dtDetailStartDate = DateBox(panel, "dtDetailStartDate");
  dtDetailEndDate = DateBox(panel, "dtDetailEndDate");
  dtDetailStartDate->setEnabled(false);
  dtDetailEndDate->setEnabled(false);
  auto* dates = new QHBoxLayout;
  dates->addWidget(rbAllTime);
  dates->addWidget(rbSpecialTime);
  dates->addWidget(dtDetailStartDate);
  dates->addWidget(Caption(panel, "Label9", "至"));
  dates->addWidget(dtDetailEndDate);
  dates->addStretch();
  grid->addLayout(dates, 0, 0, 1, 6);

  grid->addWidget(Caption(panel, "Label10", "仓库："), 1, 0);
  cbDetailStorageList = Named<QComboBox>(panel, "cbDetailStorageList");
  grid->addWidget(cbDetailStorageList, 1, 1);
  grid->addWidget(Caption(panel, "Label11", "明细类型："), 1, 2);
  cbDetailListType = Named<QComboBox>(panel, "cbDetailListType");
  // Index 0 means all, 1 in and 2 out; ReadCriteria and CompanyKind subtract one, giving -1, 0 and
  // 1.
  cbDetailListType->addItems({QString::fromUtf8("所有明细"), QString::fromUtf8("入库明细"),
                              QString::fromUtf8("出库明细")});
  grid->addWidget(cbDetailListType, 1, 3);
  grid->addWidget(Caption(panel, "Label12", "经手人："), 1, 4);
  cbUserList = Named<QComboBox>(panel, "cbUserList");
  grid->addWidget(cbUserList, 1, 5);

  grid->addWidget(Caption(panel, "Label13", "货品类别："), 2, 0);
  grid->addLayout(
      CategoryBox(panel, "detailGoodsCategoryEdit", "Button1", detailGoodsCategoryEdit, Button1), 2,
      1);
  // Both category buttons share one handler and one id list, m_CategoryIdList.
  connect(Button1, &QToolButton::clicked, this, &TfmReportCenter::selectCategoryButtonClick);
  grid->addWidget(Caption(panel, "Label14", "货品名称："), 2, 2);
  edtGoodsName = Named<QLineEdit>(panel, "edtGoodsName");
  grid->addWidget(edtGoodsName, 2, 3);
  chkAccurateMatch = Named<QCheckBox>(panel, "chkAccurateMatch");
  chkAccurateMatch->setText(QString::fromUtf8("精确匹配?"));
  grid->addWidget(chkAccurateMatch, 2, 4);

  grid->addWidget(Caption(panel, "Label15", "往来单位："), 3, 0);
  edtcompany = Named<QLineEdit>(panel, "edtcompany");
  grid->addWidget(edtcompany, 3, 1);
  grid->addWidget(Caption(panel, "Label16", "单据编号："), 3, 2);
  edtDocumentSN = Named<QLineEdit>(panel, "edtDocumentSN");
  grid->addWidget(edtDocumentSN, 3, 3);
  grid->setColumnStretch(6, 1);
  return panel;
}

void TfmReportCenter::SelectReportType(unsigned char type) {
  // Type 1 is the summary and 2 the detail report, which is the combo index plus one. The call is
  // ignored while a report runs. The frame gets a fixed height for each panel, and the any-date
  // check shows only for the summary.
  if (m_Running) return;
  cbReportType->setCurrentIndex(type - 1);
  ShowOnePanel(type - 1, {plCollectReport, plDetailReport});
  setupPanelContainer->setFixedHeight(type == 1 ? 104 : 152);
  cbxAnyDate->setVisible(type == 1);
  setupPanelContainer->show();
}

bool TfmReportCenter::InitFilters() {
  // Returns true in every path, also when a list fails to load; in that case the boxes keep their
  // previous items.
  if (m_Running) return true;
  int count = 0;
  if (TStorage::GetStorageArray(m_Storages, count)) {
    FillStorageBox(cbStorageList);
    FillStorageBox(cbDetailStorageList);
  }
  if (QUOR::User::GetUserArray(m_Users, count)) {
    cbUserList->clear();
    cbUserList->addItem(ResourceText("AllOperator"));
    for (QUOR::User& user : m_Users)
      cbUserList->addItem(ToQ(QUOR::Convert::ToString(user["T_Name"])));
    cbUserList->setCurrentIndex(0);
  }
  // Makes a fresh report for the current type, which replaces any earlier report and its result.
  CreateReport();
  const QDate today = QDate::currentDate();
  // The year index is the offset from kFirstYear, or -1 when that offset lies past the end of the
  // list.
  cbYearSel->setCurrentIndex(
      today.year() - kFirstYear < cbYearSel->count() ? today.year() - kFirstYear : -1);
  cbMonthSel->setCurrentIndex(today.month() - 1);
  double from = 0;
  double to = 0;
  // Day 15 always lies inside the current month, and GetMonthRange writes that month's range,
  // which becomes the default span of both panels.
  QUOR::TUtil::GetMonthRange(QUOR::DateTime::EncodeDate(today.year(), today.month(), 15), from, to);
  for (QDateEdit* box : {dtDateFrom, dtDetailStartDate}) SetDay(box, from);
  for (QDateEdit* box : {dtDateTo, dtDetailEndDate}) SetDay(box, to);
  // -1 goes with the all-categories caption and is the value both panels start from.
  m_CategoryIdList = "-1";
  goodsCategoryEdit->setText(ResourceText("AllCategory"));
  detailGoodsCategoryEdit->setText(ResourceText("AllCategory"));
  return true;
}

void TfmReportCenter::FillStorageBox(QComboBox* box) {
  // Index 0 is the all-storages entry, so storage k of m_Storages lands at index k + 1;
  // SelectedStorageId undoes this offset.
  box->clear();
  box->addItem(QString::fromUtf8("所有仓库"));
  for (TStorage& storage : m_Storages) box->addItem(ToQ(storage.GetName()));
  box->setCurrentIndex(0);
}

bool TfmReportCenter::CreateReport() {
  if (m_Running) return true;
  FreeReport();
  // Index 1 means the detail list; any other index, -1 included, gives the summary. The report
  // itself supplies the column count and widths.
  if (cbReportType->currentIndex() == 1)
    m_Report = std::make_unique<TReportDetailList>();
  else
    m_Report = std::make_unique<TReportCollect>();
  m_Model->SetupColumns(*m_Report);
  for (int c = 0; c < m_Report->ColumnCount(); ++c)
    vtReportResult->setColumnWidth(c, m_Report->ColumnWidth(c));
  return true;
}

void TfmReportCenter::FreeReport() {
  if (m_Running) return;
  m_Report.reset();
}

void TfmReportCenter::FreeFilterData() {
  m_Storages.clear();
  m_Users.clear();
  // Also hides the company picker; the destructor calls this after the report is gone.
  m_CompanyPicker->ShowPicker(false);
}

int TfmReportCenter::SelectedStorageId(const QComboBox* box) const {
  // Index 0 (all) and any out-of-range index give 0, and index k gives the id of m_Storages[k -
  // 1]; GetId is reached through a const_cast from this const method.
  const int item = box->currentIndex();
  if (item <= 0 || item > static_cast<int>(m_Storages.size())) return 0;
  return const_cast<TStorage&>(m_Storages[static_cast<size_t>(item - 1)]).GetId();
}

bool TfmReportCenter::ReadCriteria() {
  // Starts from the report's current criteria, fills in the fields for its kind and writes them
  // back; on false the report is unchanged, and after a warning the box to correct gets the focus.
  TReportBase& report = *m_Report;
  TReportCriteria criteria = report.Criteria();
  const bool summary = report.Kind() == 1;
  QComboBox* storages = summary ? cbStorageList : cbDetailStorageList;
  if (storages->currentIndex() < 0) {
    ShowMessageById(this, 36, 1, MB_ICONWARNING);
    storages->setFocus();
    return false;
  }
  criteria.storageId = SelectedStorageId(storages);
  criteria.storageName = FromQ(storages->currentText());
  criteria.categoryIds = m_CategoryIdList;
  if (!summary) {
    criteria.categoryText = FromQ(detailGoodsCategoryEdit->text());
    criteria.dateFrom = DayOf(dtDetailStartDate);
    criteria.dateTo = DayOf(dtDetailEndDate);
    criteria.goodsId = -1;
    criteria.goodsNameFilter = FromQ(edtGoodsName->text());
    criteria.companyFilter = FromQ(edtcompany->text());
    // Detail type index 0, 1 or 2 becomes ioType -1, 0 or 1.
    criteria.ioType = cbDetailListType->currentIndex() - 1;
    criteria.documentNoFilter = FromQ(edtDocumentSN->text());
    criteria.allTime = rbAllTime->isChecked();
    criteria.exactMatch = chkAccurateMatch->isChecked();
    const int user = cbUserList->currentIndex();
    // Index 0 (all operators) or an out-of-range index gives -1; otherwise the user's id field is
    // used, and an id of 0 also becomes -1.
    criteria.userId = user <= 0 || user > static_cast<int>(m_Users.size())
                          ? -1
                          : QUOR::Convert::ToInt32(m_Users[static_cast<size_t>(user - 1)]["id"]);
    if (criteria.userId == 0) criteria.userId = -1;
    report.SetCriteria(criteria);
    return true;
  }
  if (cbxAnyDate->isChecked()) {
    criteria.dateFrom = DayOf(dtDateFrom);
    criteria.dateTo = DayOf(dtDateTo);
  } else {
    // Year and month come from the picked items, never from typed text.
    for (QComboBox* box : {cbYearSel, cbMonthSel}) {
      // In an editable box the shown text can differ from the picked item: typed text changes
      // currentText but not the item at currentIndex, and such a mismatch is rejected here.
      if (box->currentIndex() < 0 || box->currentText() != box->itemText(box->currentIndex())) {
        ShowMessageById(this, 37, 1, MB_ICONWARNING);
        box->setFocus();
        return false;
      }
    }
    // The year is kFirstYear plus the item index and the month is the index plus one, so month
    // index 5 gives month 6; day 15 selects the month whose range GetMonthRange writes into the
    // criteria.
    QUOR::TUtil::GetMonthRange(QUOR::DateTime::EncodeDate(kFirstYear + cbYearSel->currentIndex(),
                                                          cbMonthSel->currentIndex() + 1, 15),
                               criteria.dateFrom, criteria.dateTo);
  }
  criteria.categoryText = FromQ(goodsCategoryEdit->text());
  criteria.hideIdle = cbxFilterGoods->isChecked();
  report.SetCriteria(criteria);
  return true;
}

// Requires a report, no run in progress, the access check and valid criteria; only then does it
// show the waiting frame and start the report, whose callbacks come from its worker.
void TfmReportCenter::tbExecReportClick() {
  if (m_Running || !m_Report) return;
  if (!CheckAccess(this, QUOR::uaExportExcel) || !ReadCriteria()) return;
  pbReport->setValue(0);
  PlaceWaitingPanel();
  plWaiting->show();
  plWaiting->raise();
  // Each start gets a new token; IsCurrentRun drops queued callbacks that carry an older token or
  // arrive after m_Running turned false.
  const int token = ++m_RunToken;
  TReportNotify notify;
  // The worker only queues calls onto the window's thread; the window is never deleted while
  // its report runs.
  notify.progress = [this, token](int index, int count) {
    QMetaObject::invokeMethod(
        this,
        [this, token, index, count] {
          if (IsCurrentRun(token)) OnReportProgress(index, count);
        },
        Qt::QueuedConnection);
  };
  notify.finished = [this, token](unsigned char) {
    QMetaObject::invokeMethod(
        this,
        [this, token] {
          if (IsCurrentRun(token)) OnReportFinished();
        },
        Qt::QueuedConnection);
  };
  // If Start fails, m_Running stays false and the waiting frame is taken down at once.
  m_Running = m_Report->Start(notify);
  if (!m_Running) plWaiting->hide();
}

bool TfmReportCenter::IsCurrentRun(int token) const { return m_Running && token == m_RunToken; }

void TfmReportCenter::OnReportProgress(int position, int maximum) {
  // The maximum is set before the value; a value above the old maximum would otherwise be out of
  // range.
  pbReport->setMaximum(maximum);
  pbReport->setValue(position);
}

void TfmReportCenter::OnReportFinished() {
  // Waits for the worker to end before the model reads the result.
  m_Report->Wait();
  m_Running = false;
  m_Model->ShowResult(*m_Report);
  plWaiting->hide();
  vtReportResult->viewport()->update();
}

void TfmReportCenter::StopRun() {
  // The stopped report's result is not read and the model is cleared; because m_Running turns
  // false, callbacks still in the queue are ignored.
  if (!m_Running) return;
  m_Report->Stop();
  m_Running = false;
  m_Model->Clear();
  plWaiting->hide();
}

void TfmReportCenter::PlaceWaitingPanel() {
  // Centres the frame over the result view: a view 700 wide with the 320-wide frame gives a left
  // offset of 190 from the view's left edge.
  const QRect area = vtReportResult->geometry();
  plWaiting->move(area.left() + (area.width() - plWaiting->width()) / 2,
                  area.top() + (area.height() - plWaiting->height()) / 2);
}

void TfmReportCenter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the floating frame centred after every resize.
  PlaceWaitingPanel();
}

void TfmReportCenter::tbPrintPreviewClick() {
  if (m_Running || !m_Report) return;
  if (!CheckAccess(this, QUOR::uaPrint)) return;
  // The options carry the export button's text and a language key chosen by report kind, kind 1
  // taking the summary key.
  const char* narrower = m_Report->Kind() == 1 ? "Print_NarrowSummary" : "Print_NarrowDetail";
  PreviewOpener()(m_Report->Print(), this, {tbExportExcel->text(), narrower});
}

void TfmReportCenter::tbExportExcelClick() {
  // Needs a finished report with at least one item.
  if (m_Running || !m_Report || m_Report->ItemCount() < 1) return;
  m_Report->ExportExcel();
}

void TfmReportCenter::tbCloseClick() { close(); }

void TfmReportCenter::closeEvent(QCloseEvent* event) {
  // A running report is stopped and the picker hidden before the base class handles the close.
  StopRun();
  m_CompanyPicker->ShowPicker(false);
  QWidget::closeEvent(event);
}

void TfmReportCenter::cbReportTypeChange() {
  // While a report runs, the combo goes back to the running report's kind (its index is kind - 1);
  // otherwise the panel is switched and a new report of the chosen kind replaces the old one.
  if (m_Running) {
    cbReportType->setCurrentIndex(m_Report->Kind() - 1);
    return;
  }
  SelectReportType(static_cast<unsigned char>(cbReportType->currentIndex() + 1));
  CreateReport();
}

void TfmReportCenter::cbxAnyDateClick() {
  // Exactly one of the month panel and the free-range panel is visible.
  MonthSelPanel->setVisible(!cbxAnyDate->isChecked());
  AnyDateSelPanel->setVisible(cbxAnyDate->isChecked());
}

void TfmReportCenter::rbAllTimeClick() {
  // Both detail date boxes are disabled while all-time is chosen; ReadCriteria still reads their
  // dates.
  dtDetailStartDate->setEnabled(false);
  dtDetailEndDate->setEnabled(false);
}

void TfmReportCenter::rbSpecialTimeClick() {
  dtDetailStartDate->setEnabled(true);
  dtDetailEndDate->setEnabled(true);
}

void TfmReportCenter::selectCategoryButtonClick() {
  // Both panels share one id list. The caption goes to the edit for the current report's kind, or
  // for the combo's choice when there is no report, and a cancelled choice changes nothing.
  std::string names;
  std::string ids;
  if (!TfrmCategorySelect::Choose(this, names, ids)) return;
  m_CategoryIdList = ids;
  const bool detail = m_Report ? m_Report->Kind() == 2 : cbReportType->currentIndex() == 1;
  (detail ? detailGoodsCategoryEdit : goodsCategoryEdit)
      ->setText(ToQ(names.empty() ? LanguageText("AllCategory") : names));
}

int TfmReportCenter::CompanyKind() const {
  // Maps detail type index 0, 1 and 2 to -1, 0 and 1; an empty box's index -1 would give -2 and is
  // held at -1.
  return std::max(cbDetailListType->currentIndex() - 1, -1);
}
