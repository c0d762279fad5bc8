/*
 * Builds and runs a search window with three filter panels for goods, documents and companies, one
 * shown at a time, and a result list beside them. The type chosen on the tab bar or the type
 * buttons goes through ApplySearchType, which records it in m_SearchType, shows the matching panel
 * and replaces the result columns. btnSearchClick then calls the matching Search method, which
 * reads the filters, calls the domain search and keeps the found records in a result vector whose
 * order matches the list rows. Double click and print preview read those vectors by m_SearchType.
 * PrepareSearch reloads the storage, kind, company and user lists that the filters index into, so
 * it has to run before a search.
 */
#include "windows/documents/advanceSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "Convert.h"
#include "DateTime.h"
#include "LanguageText.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "domain/AdvanceSearchArgs.h"
#include "editors/CategorySelect.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "reports/ListPrint.h"

// Global instance pointer, declared extern in the header; it stays null until something assigns
// it.
TfmAdvanceSearch* fmAdvanceSearch = nullptr;

namespace {

// Text for the stock, price, count and money cells, the columns that AddRow right-aligns.
QString Figure(double value) { return ToQ(QUOR::TUtil::FormatDouble(value, -1)); }

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
  return Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

QComboBox* ComparisonBox(QWidget* parent, const char* name) {
  // The choices come in a fixed order with indexes 0, 1 and 2; SearchGoods passes the chosen
  // index, not the text, to ComparisonCondition, so the order of these items matters.
  auto* box = Named(new QComboBox(parent), name);
  box->addItems({QString::fromUtf8("大于"), QString::fromUtf8("等于"), QString::fromUtf8("小于")});
  box->setCurrentIndex(0);
  return box;
}

// The result columns of a search type: captions from the language file by key prefix.
void InstallColumns(QTreeView* tree, const char* prefix, const std::vector<int>& widths) {
  // There is one caption per width, and the key is the prefix followed by the column index: prefix
  // Srh_Column_Goods with six widths asks for Srh_Column_Goods0 through Srh_Column_Goods5.
  QStringList captions;
  for (size_t i = 0; i < widths.size(); ++i)
    captions << ResourceText(std::string(prefix) + std::to_string(i));
  SetTreeColumns(tree, captions, widths);
}

double ToDay(const QDate& date) {
  // Day number as used by the DateTime helpers; only year, month and day are taken from the date.
  return QUOR::DateTime::EncodeDate(date.year(), date.month(), date.day());
}

}  // namespace

TfmAdvanceSearch::TfmAdvanceSearch(QWidget* owner) : QWidget(owner, Qt::Window) {
  // Order matters here: the connections below need the widgets made by the Build methods, and
  // those methods set their default choices before any handler is connected.
  setObjectName("fmAdvanceSearch");
  // The program ends with its main window, whether or not this one is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QString::fromUtf8("高级搜索"));
  resize(860, 560);
  // The preview opener starts as ShowPrintPreview and can be replaced through SetPreviewShower.
  m_ShowPreview = ShowPrintPreview;
  auto* layout = new QVBoxLayout(this);
  auto* toolBar = Named(new QToolBar(this), "ToolBar1");
  tbExecReport = Named(new QToolButton(toolBar), "tbExecReport");
  tbExecReport->setText(QString::fromUtf8("开始搜索"));
  tbPrintPreview = Named(new QToolButton(toolBar), "tbPrintPreview");
  tbPrintPreview->setText(QString::fromUtf8("打印预览"));
  tbClose = Named(new QToolButton(toolBar), "tbClose");
  tbClose->setText(QString::fromUtf8("关闭(&C)"));
  for (QToolButton* button : {tbExecReport, tbPrintPreview, tbClose}) toolBar->addWidget(button);
  layout->addWidget(toolBar);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  tsFuncListSet = Named(new QTabBar(this), "tsFuncListSet");
  // Tab index i stands for search type i + 1; the type buttons below follow the same order.
  for (const char* tab : {"货物", "单据", "公司"}) tsFuncListSet->addTab(QString::fromUtf8(tab));
  left->addWidget(tsFuncListSet);
  auto* types = new QHBoxLayout;
  rbSearchGoods = Radio(this, "rbSearchGoods", "货物");
  rbSearchDocument = Radio(this, "rbSearchDocument", "单据");
  rbSearchCompany = Radio(this, "rbSearchCompany", "公司");
  for (QRadioButton* radio : {rbSearchGoods, rbSearchDocument, rbSearchCompany}) {
    types->addWidget(radio);
    // Only clicked reaches SearchTypeSelect; clicked comes from the user, so the setChecked calls
    // in ApplySearchType and PrepareSearch do not come back here.
    connect(radio, &QRadioButton::clicked, this, &TfmAdvanceSearch::SearchTypeSelect);
  }
  left->addLayout(types);
  goodsSearchPanel = BuildGoodsPanel();
  documentSearchPanel = BuildDocumentPanel();
  companySearchPanel = BuildCompanyPanel();
  // All three panels sit in the same column, and ApplySearchType shows one of them.
  for (QWidget* panel : {goodsSearchPanel, documentSearchPanel, companySearchPanel})
    left->addWidget(panel);
  left->addStretch(1);
  btnSearch = Named(new QPushButton(QString::fromUtf8("搜索"), this), "btnSearch");
  btnSearch->setDefault(true);
  left->addWidget(btnSearch);
  auto* leftPanel = new QWidget(this);
  leftPanel->setLayout(left);
  leftPanel->setFixedWidth(300);
  body->addWidget(leftPanel);
  vtSearchResult = Named(new QTreeView(this), "vtSearchResult");
  vtSearchResult->setRootIsDecorated(false);
  vtSearchResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The model is parented to the tree view, and every result row goes into it through AddRow.
  m_ResultModel = new QStandardItemModel(vtSearchResult);
  vtSearchResult->setModel(m_ResultModel);
  body->addWidget(vtSearchResult, 1);
  layout->addLayout(body, 1);

  connect(tsFuncListSet, &QTabBar::currentChanged, this,
          [this](int index) { ApplySearchType(index + 1); });
  connect(btnSearch, &QPushButton::clicked, this, &TfmAdvanceSearch::btnSearchClick);
  connect(tbExecReport, &QToolButton::clicked, this, &TfmAdvanceSearch::btnSearchClick);
  connect(tbPrintPreview, &QToolButton::clicked, this, &TfmAdvanceSearch::tbPrintPreviewClick);
  connect(tbClose, &QToolButton::clicked, this, &QWidget::close);
  // selectCategoryButton exists only after BuildGoodsPanel has run, so this connect must come
  // after the panels are built.
  connect(selectCategoryButton, &QToolButton::clicked, this,
          &TfmAdvanceSearch::selectCategoryButtonClick);
  connect(vtSearchResult, &QTreeView::doubleClicked, this,
          &TfmAdvanceSearch::vtSearchResultDblClick);
  // Every radio button in the window, the type buttons included, refreshes the dependent filter
  // fields when it toggles; findChildren finds the panel buttons only because the panels were
  // built above.
  for (QRadioButton* radio : findChildren<QRadioButton*>())
    connect(radio, &QRadioButton::toggled, this, &TfmAdvanceSearch::UpdateFilterSwitches);
  for (QCheckBox* check : {chkCheckOut, chkPrintDetailList})
    connect(check, &QCheckBox::toggled, this, &TfmAdvanceSearch::UpdateFilterSwitches);

  ApplyLanguage(this);
  // Tab captions come from one language entry split on the </BR> marker; at most three pieces are
  // used, and any missing piece leaves that tab's text as built.
  const std::vector<std::string> tabs = QUOR::TUtil::Split(LanguageText("TabsCaption"), "</BR>");
  for (size_t i = 0; i < tabs.size() && i < 3; ++i)
    tsFuncListSet->setTabText(static_cast<int>(i), ToQ(tabs[i]));
  // The default choices were set before the toggle connections existed, so the enabled state is
  // brought in line once here.
  UpdateFilterSwitches();
}

QWidget* TfmAdvanceSearch::BuildGoodsPanel() {
  // The category edit is read-only and only selectCategoryButtonClick writes it; the stock and
  // price rows each pair an unrestricted choice with a special one that has a comparison box and a
  // value.
  auto* panel = Named(new QWidget(this), "goodsSearchPanel");
  auto* form = new QGridLayout(panel);
  goodsKeywordsEdit = Named(new QLineEdit(panel), "goodsKeywordsEdit");
  goodsCategoryEdit = Named(new QLineEdit(panel), "goodsCategoryEdit");
  goodsCategoryEdit->setReadOnly(true);
  selectCategoryButton = Named(new QToolButton(panel), "selectCategoryButton");
  selectCategoryButton->setText(QString::fromUtf8("…"));
  cbStorageList = Named(new QComboBox(panel), "cbStorageList");
  rbAllCount = Radio(panel, "rbAllCount", "无限制");
  rbSpecialCount = Radio(panel, "rbSpecialCount", "特殊库存");
  specialCountComboBox = ComparisonBox(panel, "specialCountComboBox");
  specialCountEdit = Named(new QLineEdit(panel), "specialCountEdit");
  rbAllPrice = Radio(panel, "rbAllPrice", "无限制");
  rbSpecialPrice = Radio(panel, "rbSpecialPrice", "特殊单价");
  specialPriceComboBox = ComparisonBox(panel, "specialPriceComboBox");
  specialPriceEdit = Named(new QLineEdit(panel), "specialPriceEdit");
  form->addWidget(Named(new QLabel(QString::fromUtf8("关键字:"), panel), "lblGoodsKeywords"), 0, 0);
  form->addWidget(goodsKeywordsEdit, 0, 1, 1, 2);
  form->addWidget(Named(new QLabel(QString::fromUtf8("类别:"), panel), "lblGoodsCategory"), 1, 0);
  form->addWidget(goodsCategoryEdit, 1, 1);
  form->addWidget(selectCategoryButton, 1, 2);
  form->addWidget(Named(new QLabel(QString::fromUtf8("仓库:"), panel), "lblStorage"), 2, 0);
  form->addWidget(cbStorageList, 2, 1, 1, 2);
  // The count and price choices sit in their own child widgets, so each pair of radio buttons is
  // exclusive only within its own group.
  auto* countGroup = new QWidget(panel);
  auto* countLayout = new QGridLayout(countGroup);
  countLayout->setContentsMargins(0, 0, 0, 0);
  countLayout->addWidget(rbAllCount, 0, 0);
  countLayout->addWidget(rbSpecialCount, 0, 1);
  countLayout->addWidget(specialCountComboBox, 1, 0);
  countLayout->addWidget(specialCountEdit, 1, 1);
  auto* priceGroup = new QWidget(panel);
  auto* priceLayout = new QGridLayout(priceGroup);
  priceLayout->setContentsMargins(0, 0, 0, 0);
  priceLayout->addWidget(rbAllPrice, 0, 0);
  priceLayout->addWidget(rbSpecialPrice, 0, 1);
  priceLayout->addWidget(specialPriceComboBox, 1, 0);
  priceLayout->addWidget(specialPriceEdit, 1, 1);
  form->addWidget(Named(new QLabel(QString::fromUtf8("库存:"), panel), "lblCount"), 3, 0);
  form->addWidget(countGroup, 3, 1, 1, 2);
  form->addWidget(Named(new QLabel(QString::fromUtf8("单价:"), panel), "lblPrice"), 4, 0);
  form->addWidget(priceGroup, 4, 1, 1, 2);
  rbAllCount->setChecked(true);
  rbAllPrice->setChecked(true);
  return panel;
}

QWidget* TfmAdvanceSearch::BuildDocumentPanel() {
  // Filters by keyword, in or out direction with its kind, date range, payment state, company and
  // operator; the print-detail check is only read by tbPrintPreviewClick.
  auto* panel = Named(new QWidget(this), "documentSearchPanel");
  auto* form = new QGridLayout(panel);
  documentKeyWordsEdit = Named(new QLineEdit(panel), "documentKeyWordsEdit");
  rbAllDocuments = Radio(panel, "rbAllDocuments", "所有单据");
  rbInDocuments = Radio(panel, "rbInDocuments", "入库单");
  cbInMethodList = Named(new QComboBox(panel), "cbInMethodList");
  rbOutDocuments = Radio(panel, "rbOutDocuments", "出库单");
  cbOutMethodList = Named(new QComboBox(panel), "cbOutMethodList");
  rbAllDocumentTime = Radio(panel, "rbAllDocumentTime", "所有日期");
  rbSpecialDocumentTime = Radio(panel, "rbSpecialDocumentTime", "特殊时间");
  // Both pickers start at today and stay disabled until the special-time choice is checked.
  timeFromDatePicker = Named(new QDateEdit(QDate::currentDate(), panel), "timeFromDatePicker");
  timeToDatePicker = Named(new QDateEdit(QDate::currentDate(), panel), "timeToDatePicker");
  for (QDateEdit* picker : {timeFromDatePicker, timeToDatePicker}) {
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(kDateDisplayFormat);
  }
  // The payment check enables the unpaid/paid pair; SearchDocuments passes both states to
  // PaymentFilter.
  chkCheckOut = Named(new QCheckBox(QString::fromUtf8("款项"), panel), "chkCheckOut");
  rbUnCheckOut = Radio(panel, "rbUnCheckOut", "未收款");
  rbCheckOut = Radio(panel, "rbCheckOut", "已收款");
  chkPrintDetailList =
      Named(new QCheckBox(QString::fromUtf8("启用详细单据打印"), panel), "chkPrintDetailList");
  cbCompanyList = Named(new QComboBox(panel), "cbCompanyList");
  cbUserList = Named(new QComboBox(panel), "cbUserList");
  // Each pair of choices is a group of its own.
  auto group = [panel](std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(panel);
    auto* row = new QGridLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Widgets go two per row in reading order, index i at row i / 2 and column i % 2. In the first
    // group this puts rbAllDocuments at (0,0), a blank filler at (0,1), rbInDocuments with its
    // kind box on row 1 and rbOutDocuments with its box on row 2.
    int i = 0;
    for (QWidget* widget : widgets) {
      // Reparenting into the box makes each group exclusive on its own, so the document-kind, date
      // and payment radios do not uncheck one another.
      widget->setParent(box);
      row->addWidget(widget, i / 2, i % 2);
      ++i;
    }
    return box;
  };
  int row = 0;
  form->addWidget(Named(new QLabel(QString::fromUtf8("关键字:"), panel), "lblDocKeywords"), row, 0);
  form->addWidget(documentKeyWordsEdit, row++, 1);
  form->addWidget(group({rbAllDocuments, new QWidget, rbInDocuments, cbInMethodList, rbOutDocuments,
                         cbOutMethodList}),
                  row++, 0, 1, 2);
  form->addWidget(group({rbAllDocumentTime, rbSpecialDocumentTime}), row++, 0, 1, 2);
  form->addWidget(Named(new QLabel(QString::fromUtf8("从"), panel), "lblTimeFrom"), row, 0);
  form->addWidget(timeFromDatePicker, row++, 1);
  form->addWidget(Named(new QLabel(QString::fromUtf8("到"), panel), "lblTimeTo"), row, 0);
  form->addWidget(timeToDatePicker, row++, 1);
  form->addWidget(group({chkCheckOut, new QWidget, rbUnCheckOut, rbCheckOut}), row++, 0, 1, 2);
  form->addWidget(chkPrintDetailList, row++, 0, 1, 2);
  form->addWidget(Named(new QLabel(QString::fromUtf8("单位:"), panel), "lblCompany"), row, 0);
  form->addWidget(cbCompanyList, row++, 1);
  form->addWidget(Named(new QLabel(QString::fromUtf8("经办人:"), panel), "lblUser"), row, 0);
  form->addWidget(cbUserList, row++, 1);
  // The defaults are all kinds, all dates and unpaid; the unpaid choice is only read while the
  // payment check is set.
  rbAllDocuments->setChecked(true);
  rbAllDocumentTime->setChecked(true);
  rbUnCheckOut->setChecked(true);
  return panel;
}

QWidget* TfmAdvanceSearch::BuildCompanyPanel() {
  // The kind and postcode choices live in separate child widgets, so each set is exclusive only
  // within its own row; the postcode edit is hidden until the special postcode choice is checked.
  auto* panel = Named(new QWidget(this), "companySearchPanel");
  auto* form = new QGridLayout(panel);
  companyKeyWordsEdit = Named(new QLineEdit(panel), "companyKeyWordsEdit");
  auto* kinds = new QWidget(panel);
  auto* kindRow = new QHBoxLayout(kinds);
  kindRow->setContentsMargins(0, 0, 0, 0);
  rbAllCompany = Radio(kinds, "rbAllCompany", "所有");
  rbSupply = Radio(kinds, "rbSupply", "供应商");
  rbClient = Radio(kinds, "rbClient", "客户");
  for (QRadioButton* radio : {rbAllCompany, rbSupply, rbClient}) kindRow->addWidget(radio);
  auto* postCodes = new QWidget(panel);
  auto* postRow = new QHBoxLayout(postCodes);
  postRow->setContentsMargins(0, 0, 0, 0);
  rbAllCompanyPostCode = Radio(postCodes, "rbAllCompanyPostCode", "所有邮编");
  rbSpecialCompanyPostCode = Radio(postCodes, "rbSpecialCompanyPostCode", "特殊邮编");
  postRow->addWidget(rbAllCompanyPostCode);
  postRow->addWidget(rbSpecialCompanyPostCode);
  postcodeKeyWordsEdit = Named(new QLineEdit(panel), "postcodeKeyWordsEdit");
  form->addWidget(Named(new QLabel(QString::fromUtf8("关键字:"), panel), "lblComKeywords"), 0, 0);
  form->addWidget(companyKeyWordsEdit, 0, 1);
  form->addWidget(kinds, 1, 0, 1, 2);
  form->addWidget(postCodes, 2, 0, 1, 2);
  form->addWidget(postcodeKeyWordsEdit, 3, 0, 1, 2);
  rbAllCompany->setChecked(true);
  rbAllCompanyPostCode->setChecked(true);
  return panel;
}

// Sets each dependent field from the state of the choice that governs it; it reads every control
// each time, so it can be called after any change.
void TfmAdvanceSearch::UpdateFilterSwitches() {
  for (QWidget* control :
       {static_cast<QWidget*>(specialCountComboBox), static_cast<QWidget*>(specialCountEdit)})
    control->setEnabled(rbSpecialCount->isChecked());
  for (QWidget* control :
       {static_cast<QWidget*>(specialPriceComboBox), static_cast<QWidget*>(specialPriceEdit)})
    control->setEnabled(rbSpecialPrice->isChecked());
  cbInMethodList->setEnabled(rbInDocuments->isChecked());
  cbOutMethodList->setEnabled(rbOutDocuments->isChecked());
  timeFromDatePicker->setEnabled(rbSpecialDocumentTime->isChecked());
  timeToDatePicker->setEnabled(rbSpecialDocumentTime->isChecked());
  // The postcode edit is hidden rather than disabled.
  postcodeKeyWordsEdit->setVisible(rbSpecialCompanyPostCode->isChecked());
  rbUnCheckOut->setEnabled(chkCheckOut->isChecked());
  rbCheckOut->setEnabled(chkCheckOut->isChecked());
}

// Resets the window to a goods search with no stock or price limit and reloads every lookup list
// from the domain classes; it returns true in every path, also when a list fails to load.
bool TfmAdvanceSearch::PrepareSearch() {
  rbSearchGoods->setChecked(true);
  // setChecked does not emit clicked, so the type is applied by calling SearchTypeSelect directly.
  SearchTypeSelect();
  rbAllCount->setChecked(true);
  rbAllPrice->setChecked(true);
  // This covers the case where nothing toggled because the choices were already set.
  UpdateFilterSwitches();
  // count receives each loader's item count but is not read in this method; the filled vectors are
  // used instead.
  int count = 0;
  m_Storages.clear();
  const bool storages = TStorage::GetStorageArray(m_Storages, count);
  cbStorageList->clear();
  // Index 0 of the storage box is the all-storages entry, so storage k of m_Storages shows at
  // index k + 1; the company and user boxes below use the same layout.
  cbStorageList->addItem(ResourceText("AllStorage"));
  if (storages)
    for (TStorage& storage : m_Storages) cbStorageList->addItem(ToQ(storage.GetName()));
  cbStorageList->setCurrentIndex(0);

  // The in and out kind boxes get no "all" entry, so index i is m_InKinds[i] or m_OutKinds[i]; on
  // a failed load both the box and its kind list stay empty.
  auto fillKinds = [&count](QUOR::TDICT_CATEGORY category, std::vector<QUOR::Dict>& kinds,
                            QComboBox* box) {
    kinds.clear();
    box->clear();
    if (!QUOR::Dict::GetItemList(category, kinds, count)) return;
    for (QUOR::Dict& kind : kinds) box->addItem(ToQ(kind.GetWord()));
    box->setCurrentIndex(0);
  };
  fillKinds(QUOR::DICT_IN_TYPE, m_InKinds, cbInMethodList);
  fillKinds(QUOR::DICT_OUT_TYPE, m_OutKinds, cbOutMethodList);

  m_Companies.clear();
  const bool companies = TCompany::GetCompanyArray(m_Companies, count, -1);
  cbCompanyList->clear();
  cbCompanyList->addItem(ResourceText("AllCompany"));
  if (companies)
    for (const TCOMPANY_ITEM& company : m_Companies) cbCompanyList->addItem(ToQ(company.T_Name));
  cbCompanyList->setCurrentIndex(0);

  m_Users.clear();
  const bool users = QUOR::User::GetUserArray(m_Users, count);
  cbUserList->clear();
  cbUserList->addItem(ResourceText("AllOperator"));
  if (users)
    for (QUOR::User& user : m_Users)
      cbUserList->addItem(ToQ(QUOR::Convert::ToString(user["T_Name"])));
  cbUserList->setCurrentIndex(0);

  // Same value as the member's initializer, paired with the all-categories caption.
  m_CategoryIds = "-1";
  goodsCategoryEdit->setText(ResourceText("AllCategory"));
  return true;
}

void TfmAdvanceSearch::selectCategoryButtonClick() {
  std::string names;
  std::string ids;
  // A cancelled choice keeps the previous ids and caption; an empty name list shows the
  // all-categories caption while the returned ids are still stored.
  if (!TfrmCategorySelect::Choose(this, names, ids)) return;
  m_CategoryIds = ids;
  goodsCategoryEdit->setText(names.empty() ? ResourceText("AllCategory") : ToQ(names));
}

void TfmAdvanceSearch::SearchTypeSelect() {
  // If no type button is checked, type 0 is applied, which matches none of the panel, column or
  // search cases.
  int type = 0;
  if (rbSearchGoods->isChecked()) type = 1;
  if (rbSearchDocument->isChecked()) type = 2;
  if (rbSearchCompany->isChecked()) type = 3;
  ApplySearchType(type);
}

void TfmAdvanceSearch::ApplySearchType(int type) {
  // This is the single place where the search type changes. Dropping the kept results here means
  // double click and preview never read records of another type.
  m_SearchType = type;
  // The type buttons show the type chosen on the tabs too.
  QRadioButton* const typeButtons[] = {rbSearchGoods, rbSearchDocument, rbSearchCompany};
  if (type >= 1 && type <= 3 && !typeButtons[type - 1]->isChecked()) {
    // The blocker keeps the button's own signals quiet while code checks it, because the type is
    // already being applied here.
    const QSignalBlocker blocker(typeButtons[type - 1]);
    typeButtons[type - 1]->setChecked(true);
  }
  // The panel index is type - 1, in the order goods, documents, companies.
  ShowOnePanel(type - 1, {goodsSearchPanel, documentSearchPanel, companySearchPanel});
  m_GoodsResult.clear();
  m_DocumentResult.clear();
  m_CompanyResult.clear();
  // The number of widths sets the column count, six for goods and nine for documents and
  // companies, which matches the texts each Search method passes to AddRow.
  if (type == 1) InstallColumns(vtSearchResult, "Srh_Column_Goods", {120, 160, 70, 80, 80, 80});
  if (type == 2)
    InstallColumns(vtSearchResult, "Srh_Column_Doc", {100, 85, 70, 100, 70, 70, 120, 90, 70});
  if (type == 3)
    InstallColumns(vtSearchResult, "Srh_Column_Com", {60, 150, 80, 100, 100, 100, 100, 80, 150});
}

// After a search this equals the size of the current result vector, since each kept record adds
// one row.
int TfmAdvanceSearch::ResultCount() const { return m_ResultModel->rowCount(); }

void TfmAdvanceSearch::btnSearchClick() {
  // The list and every kept result are cleared first, so a failed search leaves an empty list;
  // with m_SearchType 0 the method only clears.
  m_ResultModel->removeRows(0, m_ResultModel->rowCount());
  m_GoodsResult.clear();
  m_DocumentResult.clear();
  m_CompanyResult.clear();
  if (m_SearchType == 1) SearchGoods();
  if (m_SearchType == 2) SearchDocuments();
  if (m_SearchType == 3) SearchCompanies();
}

namespace {

// One result row; the columns from firstFigure up to lastFigure hold numbers and stand
// right-aligned, as in the main window's lists.
void AddRow(QStandardItemModel* model, const QStringList& texts, int firstFigure = -1,
            int lastFigure = -1) {
  QList<QStandardItem*> row;
  for (const QString& text : texts) {
    auto* item = new QStandardItem(text);
    // row.size() is the index of the item being added, so with 3 and 4 the fourth and fifth
    // columns are right-aligned; the defaults -1 and -1 match no index, which leaves every column
    // left-aligned.
    if (row.size() >= firstFigure && row.size() <= lastFigure)
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row << item;
  }
  model->appendRow(row);
}

}  // namespace

void TfmAdvanceSearch::SearchGoods() {
  std::vector<int> storageIds;
  // The storage ids are rebuilt in m_Storages order, the order in which PrepareSearch filled the
  // box, and IdOfListEntry turns the box index into an id from this list.
  for (TStorage& storage : m_Storages) storageIds.push_back(storage.GetId());
  const int storageId = IdOfListEntry(cbStorageList->currentIndex(), storageIds);
  // The stock and price conditions stay empty while their unrestricted choice is checked;
  // otherwise the comparison index and the typed value go to ComparisonCondition.
  const std::string stock = rbSpecialCount->isChecked()
                                ? ComparisonCondition(specialCountComboBox->currentIndex(),
                                                      FromQ(specialCountEdit->text()))
                                : std::string();
  const std::string price = rbSpecialPrice->isChecked()
                                ? ComparisonCondition(specialPriceComboBox->currentIndex(),
                                                      FromQ(specialPriceEdit->text()))
                                : std::string();
  // On failure the list stays empty, since btnSearchClick has already cleared it; the search fills
  // m_GoodsResult, and its order becomes the row order that vtSearchResultDblClick relies on.
  if (!TGoods::AdvancedSearch(storageId, m_CategoryIds, stock, price,
                              FromQ(goodsKeywordsEdit->text()), m_GoodsResult))
    return;
  for (const viGoodsInfo& goods : m_GoodsResult)
    AddRow(m_ResultModel,
           {ToQ(goods.T_Code), ToQ(goods.GoodsName), ToQ(goods.CategoryName), Figure(goods.Storage),
            Figure(goods.GoodsPrice), ToQ(goods.GoodsUnit)},
           3, 4);
}

void TfmAdvanceSearch::SearchDocuments() {
  // direction -1 means both kinds of document, 0 in-documents and 1 out-documents. kind stays -1
  // unless the kind box of the chosen direction has a valid index into its list; an empty box
  // gives index -1, so kind stays -1.
  int direction = -1;
  int kind = -1;
  if (rbInDocuments->isChecked()) {
    direction = 0;
    const int index = cbInMethodList->currentIndex();
    if (index >= 0 && index < static_cast<int>(m_InKinds.size()))
      kind = m_InKinds[static_cast<size_t>(index)].GetId();
  } else if (rbOutDocuments->isChecked()) {
    direction = 1;
    const int index = cbOutMethodList->currentIndex();
    if (index >= 0 && index < static_cast<int>(m_OutKinds.size()))
      kind = m_OutKinds[static_cast<size_t>(index)].GetId();
  }
  // The bounds stay at DocumentDateBounds' defaults unless the special-time choice is checked;
  // then both picker days go through DateBoundsOfDays.
  DocumentDateBounds dates;
  if (rbSpecialDocumentTime->isChecked())
    dates = DateBoundsOfDays(ToDay(timeFromDatePicker->date()), ToDay(timeToDatePicker->date()));
  // Company and user ids are listed in the order their boxes were filled, for IdOfListEntry.
  std::vector<int> companyIds;
  for (const TCOMPANY_ITEM& company : m_Companies) companyIds.push_back(company.id);
  std::vector<int> userIds;
  for (QUOR::User& user : m_Users) userIds.push_back(user.GetId());
  // paid is -1 when there is no payment filter; otherwise only documents whose checkOut equals
  // paid == 1 are kept below.
  const int paid = PaymentFilter(chkCheckOut->isChecked(), rbUnCheckOut->isChecked());
  std::vector<DOCUMENT_LIST_ITEM> found;
  int count = 0;
  if (!TDepotDoc::AdvancedSearch(found, count, direction, kind, dates.from, dates.to,
                                 IdOfListEntry(cbCompanyList->currentIndex(), companyIds),
                                 IdOfListEntry(cbUserList->currentIndex(), userIds),
                                 FromQ(documentKeyWordsEdit->text())))
    return;
  // The search reports its count separately, and the vector is cut or padded to that count before
  // filtering.
  found.resize(static_cast<size_t>(count));
  for (const DOCUMENT_LIST_ITEM& doc : found)
    if (paid == -1 || doc.checkOut == (paid == 1)) m_DocumentResult.push_back(doc);
  // Rows come from the filtered m_DocumentResult, so list row i is m_DocumentResult[i]; columns 4
  // and 5, the count and the money, are right-aligned.
  for (const DOCUMENT_LIST_ITEM& doc : m_DocumentResult) {
    AddRow(m_ResultModel,
           {ToQ(doc.T_Code), DateText(doc.CreateDate), ToQ(doc.InvTypeWord), ToQ(doc.T_OrignCode),
            Figure(doc.TCount), Figure(doc.TMoney), ToQ(doc.CompanyName), ToQ(doc.UserName),
            ResourceText(doc.checkOut ? "Balanced" : "UnBalance")},
           4, 5);
  }
}

void TfmAdvanceSearch::SearchCompanies() {
  // kind -1 means all, 0 suppliers and 1 clients; the postcode is sent only while the special
  // postcode choice is checked and is empty otherwise.
  int kind = -1;
  if (rbSupply->isChecked()) kind = 0;
  if (rbClient->isChecked()) kind = 1;
  const std::string postCode =
      rbSpecialCompanyPostCode->isChecked() ? FromQ(postcodeKeyWordsEdit->text()) : std::string();
  int count = 0;
  if (!TCompany::Search(m_CompanyResult, count, kind, postCode, FromQ(companyKeyWordsEdit->text())))
    return;
  // The vector is sized to the reported count, and all nine columns stay left-aligned.
  m_CompanyResult.resize(static_cast<size_t>(count));
  for (const TCOMPANY_ITEM& c : m_CompanyResult)
    AddRow(m_ResultModel,
           {ToQ(c.CustomerType), ToQ(c.T_Name), ToQ(c.Linkman), ToQ(c.TelPhone), ToQ(c.FaxNumber),
            ToQ(c.Email), ToQ(c.T_Code), ToQ(c.PostCode), ToQ(c.CompanyAddress)});
}

void TfmAdvanceSearch::vtSearchResultDblClick() {
  // Sends the clicked row's record id and a kind code through LocateItem. The row indexes the
  // result vector of the current type, so the bound checks drop rows without a matching record, as
  // well as type 0.
  const QModelIndex current = vtSearchResult->currentIndex();
  if (!current.isValid()) return;
  const size_t row = static_cast<size_t>(current.row());
  long long id = -1;
  long long kind = 0;
  if (m_SearchType == 1 && row < m_GoodsResult.size()) {
    id = m_GoodsResult[row].id;
    kind = 2;
  } else if (m_SearchType == 2 && row < m_DocumentResult.size()) {
    id = m_DocumentResult[row].id;
    kind = 3;
  } else if (m_SearchType == 3 && row < m_CompanyResult.size()) {
    id = m_CompanyResult[row].id;
    kind = 5;
  } else {
    return;
  }
  emit LocateItem(id, kind);
}

void TfmAdvanceSearch::tbPrintPreviewClick() {
  // Needs print access; it builds a printout from the kept results of the current type and opens
  // the preview only if a path came back.
  if (!CheckAccess(this, QUOR::uaPrint)) return;
  std::string path;
  if (m_SearchType == 1)
    path = PrintGoodsList(FromQ(ResourceText("Srh_ResultGoodsList")),
                          FromQ(ResourceText("Srh_Result")),
                          std::make_unique<std::vector<viGoodsInfo>>(m_GoodsResult));
  else if (m_SearchType == 2)
    path = chkPrintDetailList->isChecked() ? PrintDocumentListDetail(m_DocumentResult)
                                           : PrintDocumentList(m_DocumentResult);
  else if (m_SearchType == 3)
    path = PrintCompanyList(m_CompanyResult);
  // The window exports nothing; its results are as narrow as its criteria.
  if (!path.empty()) m_ShowPreview(path, this, {{}, "Print_NarrowSearch"});
}
