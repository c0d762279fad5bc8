/*
 * The stock-document window: a tool bar, header fields, a grid of lines over TDepotListModel, a
 * goods picker, a saving panel and an advice strip. NewDocument and OpenDocument clear the form,
 * create a TDepotDoc, then LoadDocumentToForm fills the combos and the grid. Saving reads the
 * fields into a DocumentForm, lets ::FormToDocument apply them to the document, then calls Save.
 * Printing and export first save an unstored document through SaveUnstored. The name cell is
 * edited through an overlay line edit and the picker, driven by eventFilter and current-cell
 * changes. Count and price edits reach vtDepotListNewText through the model's handler.
 */
#include "windows/documents/Documents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <cmath>

#include "Convert.h"
#include "DateTime.h"
#include "LanguageText.h"
#include "QNutil.h"
#include "RegularFile.h"
#include "TGlobal.h"
#include "domain/DocumentFormRules.h"
#include "editors/CompanyPicker.h"
#include "editors/GoodsInfo.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "printing/PrintOutput.h"
#include "printing/THtml.h"
#include "windows/documents/DepotListModel.h"

// The destructor clears this pointer only when it points to the window being destroyed.
TFmDocument* FmDocument = nullptr;

namespace {

constexpr int kMsgSaveFailed = 14;
constexpr int kMsgPrintUnsaved = 15;
constexpr int kMsgExportUnsaved = 44;
// The saving picture is a few kilobytes.
constexpr std::uint64_t kMaxPictureBytes = 16u << 20;

// The parent takes ownership; every button shows text only.
QToolButton* NewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QString::fromUtf8(caption));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// Date values of the domain and the picker's date and time, to the second.
QDateTime ToQDateTime(double value) {
  const QUOR::DateParts p = QUOR::DateTime::Decode(value);
  return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

double FromQDateTime(const QDateTime& value) {
  QUOR::DateParts p;
  p.year = value.date().year();
  p.month = value.date().month();
  p.day = value.date().day();
  p.hour = value.time().hour();
  p.minute = value.time().minute();
  p.second = value.time().second();
  return QUOR::DateTime::Encode(p);
}

// The categories under the node, each indented one more per level.
void AddCategoryItems(QComboBox* box, const viGoodsCategory* node, int level) {
  // Only category nodes are listed, and the recursion runs only through them, so goods and
  // anything under goods are skipped. Level 1 gets two spaces, level 2 four; each item's data is
  // the category id.
  for (; node; node = node->nextSibling) {
    if (node->kind != viGoodsCategory::kindCategory) continue;
    box->addItem(QString(level * 2, ' ') + ToQ(node->name), node->id);
    AddCategoryItems(box, node->firstChild, level + 1);
  }
}

}  // namespace

TFmDocument::TFmDocument(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("fmDocument");
  // The program ends with its main window, whether or not this one is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(900, 620);
  // PrintItemClick shows its page through this function object, which starts as ShowPrintPreview.
  m_ShowPreview = ShowPrintPreview;
  // An id of -1 means no company chosen; FormToDocument hands it on as chosenCompanyId.
  m_ChosenCompany.id = -1;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  layout->addWidget(ToolBar1);
  layout->addWidget(BuildHeader());
  BuildGrid();
  // The grid gets stretch 1, so it takes every bit of extra height.
  layout->addWidget(goodsListContainerPanel, 1);

  // The saving panel is a child of the window but is kept out of the layout; ShowSavingPanel
  // places it over the middle.
  BuildSavingPanel();

  palAdvise = new QWidget(this);
  palAdvise->setObjectName("palAdvise");
  // The strip is 22 pixels high; the local page in ShowAdvisePage sets its body to 20.
  palAdvise->setFixedHeight(22);
  auto* adviseLayout = new QVBoxLayout(palAdvise);
  adviseLayout->setContentsMargins(0, 0, 0, 0);
  cwbAdvise = new QWebEngineView(palAdvise);
  cwbAdvise->setObjectName("cwbAdvise");
  m_HostHandler.Install(cwbAdvise);
  adviseLayout->addWidget(cwbAdvise);
  layout->addWidget(palAdvise);

  documentStatusBar = new QStatusBar(this);
  documentStatusBar->setObjectName("documentStatusBar");
  layout->addWidget(documentStatusBar);
  ApplyLanguage(this);
  // The format is set after ApplyLanguage, so it is the one in force whatever that pass does.
  documentCreateDate->setDisplayFormat(kDateTimeDisplayFormat);
}

// The panel shown over the window while a save runs: the picture of the program folder's
// templates beside the text. Without the picture file the text stands alone.
void TFmDocument::BuildSavingPanel() {
  auto* frame = new QFrame(this);
  frame->setObjectName("pnlSaving");
  frame->setFrameShape(QFrame::Box);
  frame->setBackgroundRole(QPalette::Base);
  frame->setAutoFillBackground(true);
  pnlSaving = frame;
  auto* layout = new QHBoxLayout(pnlSaving);
  layout->setContentsMargins(16, 12, 24, 12);
  layout->setSpacing(12);
  imgSaving = new QLabel(pnlSaving);
  imgSaving->setObjectName("imgSaving");
  QPixmap picture;
  // A picture is only read from a regular file of a picture's size: anything else in its
  // place (a pipe, a device) could block the window or never end.
  std::string bytes;
  // Only a kRead result loads bytes; any other result leaves the pixmap null, which hides the
  // label below.
  if (Platform::ReadRegularFile(g.m_AppPath + "Templates/DocProcessing.bmp", kMaxPictureBytes,
                                bytes) == Platform::TFileRead::kRead)
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                         static_cast<uint>(bytes.size()));
  imgSaving->setPixmap(picture);
  imgSaving->setVisible(!picture.isNull());
  layout->addWidget(imgSaving);
  lblSaving = new QLabel(QString::fromUtf8("正在保存单据，请稍后....."), pnlSaving);
  lblSaving->setObjectName("lblSaving");
  layout->addWidget(lblSaving);
  pnlSaving->hide();
}

TFmDocument::~TFmDocument() {
  // The grid's editor may still commit while the children go; it must find no document.
  m_LineModel->SetDocument(nullptr, false);
  if (FmDocument == this) FmDocument = nullptr;
}

void TFmDocument::BuildToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  tbSaveAndExit = NewButton(ToolBar1, "tbSaveAndExit", "保存并关闭(&S)");
  tbSaveAndNew = NewButton(ToolBar1, "tbSaveAndNew", "保存并新建");
  btnSave = NewButton(ToolBar1, "btnSave", "保存");
  tbEditDocument = NewButton(ToolBar1, "tbEditDocument", "修改");
  tbEditDocument->setToolTip(QString::fromUtf8("编辑单据"));
  btnPrint = NewButton(ToolBar1, "btnPrint", "打印");
  // With MenuButtonPopup, the button's main part prints with template 0, and its arrow opens this
  // menu, which LoadTemplates fills with the other templates.
  pabTemplateBar = new QMenu(btnPrint);
  pabTemplateBar->setObjectName("pabTemplateBar");
  btnPrint->setMenu(pabTemplateBar);
  btnPrint->setPopupMode(QToolButton::MenuButtonPopup);
  tbExport2Excel = NewButton(ToolBar1, "tbExport2Excel", "导出到Excel");
  pabExcelTemplateBar = new QMenu(tbExport2Excel);
  pabExcelTemplateBar->setObjectName("pabExcelTemplateBar");
  tbExport2Excel->setMenu(pabExcelTemplateBar);
  tbExport2Excel->setPopupMode(QToolButton::MenuButtonPopup);
  tbClose = NewButton(ToolBar1, "tbClose", "关闭");
  for (QToolButton* button :
       {tbSaveAndExit, tbSaveAndNew, btnSave, tbEditDocument, btnPrint, tbExport2Excel, tbClose})
    ToolBar1->addWidget(button);
  connect(tbSaveAndExit, &QToolButton::clicked, this, &TFmDocument::tbSaveAndExitClick);
  connect(tbSaveAndNew, &QToolButton::clicked, this, &TFmDocument::tbSaveAndNewClick);
  connect(btnSave, &QToolButton::clicked, this, &TFmDocument::btnSaveClick);
  connect(tbEditDocument, &QToolButton::clicked, this, &TFmDocument::tbEditDocumentClick);
  connect(btnPrint, &QToolButton::clicked, this, [this] { PrintItemClick(0); });
  connect(tbExport2Excel, &QToolButton::clicked, this, [this] { ExcelExportItemClick(0); });
  connect(tbClose, &QToolButton::clicked, this, &TFmDocument::tbCloseClick);
}

QWidget* TFmDocument::BuildHeader() {
  auto* header = new QWidget(this);
  header->setObjectName("plHeader");
  auto* grid = new QGridLayout(header);
  titleLabel = new QLabel(header);
  titleLabel->setObjectName("titleLabel");
  QFont big = titleLabel->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  titleLabel->setFont(big);
  titleLabel->setAlignment(Qt::AlignCenter);
  grid->addWidget(titleLabel, 0, 0, 1, 4);
  chkCheckOut = new QCheckBox(QString::fromUtf8("款已结"), header);
  chkCheckOut->setObjectName("chkCheckOut");
  // The check box is hidden and never put in the grid layout, yet loading sets it and
  // FormToDocument reads it.
  chkCheckOut->hide();
  auto addField = [&](const char* labelName, const char* caption, QWidget* field, int row,
                      int column) {
    auto* label = new QLabel(QString::fromUtf8(caption), header);
    label->setObjectName(labelName);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
  };
  edtInnerCode = new QLineEdit(header);
  edtInnerCode->setObjectName("edtInnerCode");
  edtOrginCode = new QLineEdit(header);
  edtOrginCode->setObjectName("edtOrginCode");
  documentCreateDate = new QDateTimeEdit(header);
  documentCreateDate->setObjectName("documentCreateDate");
  documentCreateDate->setCalendarPopup(true);
  cbDocumentMethod = new QComboBox(header);
  cbDocumentMethod->setObjectName("cbDocumentMethod");
  edtcompany = new QLineEdit(header);
  edtcompany->setObjectName("edtcompany");
  cbUserList = new QComboBox(header);
  cbUserList->setObjectName("cbUserList");
  remarkEdit = new QLineEdit(header);
  remarkEdit->setObjectName("remarkEdit");
  addField("lblInnerCode", "单 据 号: ", edtInnerCode, 1, 0);
  addField("lblOrginCode", "凭证号: ", edtOrginCode, 1, 2);
  addField("lblCreateDate", "日期: ", documentCreateDate, 2, 0);
  addField("lblDocumentMethod", "类  型: ", cbDocumentMethod, 2, 2);
  addField("lblCompany", "相关单位: ", edtcompany, 3, 0);
  addField("lblUser", "经办人: ", cbUserList, 3, 2);
  addField("lblRemark", "备注信息: ", remarkEdit, 4, 0);
  // remarkEdit is added again to span three columns over the cell addField gave it.
  grid->addWidget(remarkEdit, 4, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // The picker asks for m_Direction through the lambda each time, so it sees the direction current
  // when it opens.
  m_CompanyPicker = new TCompanyPicker(edtcompany, this, [this] { return m_Direction; });
  plCompanySelect = m_CompanyPicker->Host();
  // Only a choice in the picker fills m_ChosenCompany; typing in the box resets its id in
  // edtcompanyChange.
  connect(m_CompanyPicker, &TCompanyPicker::companyChosen, this,
          [this](const TCOMPANY_ITEM& company) { m_ChosenCompany = company; });

  // The code box is handled apart in eventFilter: on focus in it loses the auto-number text, and
  // on focus out an empty box gets it back.
  edtInnerCode->installEventFilter(this);
  // Coming into another field closes the goods picker; into the company box as well, whose
  // own picker opens there.
  for (QWidget* field : {static_cast<QWidget*>(edtOrginCode), static_cast<QWidget*>(remarkEdit),
                         static_cast<QWidget*>(documentCreateDate),
                         static_cast<QWidget*>(cbUserList), static_cast<QWidget*>(edtcompany)})
    field->installEventFilter(this);
  // textEdited fires only for typing, so setText during a load does not drop the chosen company.
  connect(edtcompany, &QLineEdit::textEdited, this, &TFmDocument::edtcompanyChange);
  return header;
}

void TFmDocument::BuildGrid() {
  goodsListContainerPanel = new QWidget(this);
  goodsListContainerPanel->setObjectName("goodsListContainerPanel");
  auto* layout = new QVBoxLayout(goodsListContainerPanel);
  layout->setContentsMargins(4, 4, 4, 4);
  vtDepotList = new QTreeView(goodsListContainerPanel);
  vtDepotList->setObjectName("vtDepotList");
  vtDepotList->setRootIsDecorated(false);
  vtDepotList->setAllColumnsShowFocus(false);
  // CurrentChanged opens the count or price editor as soon as such a cell becomes current.
  vtDepotList->setEditTriggers(QAbstractItemView::CurrentChanged |
                               QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
  m_LineModel = new TDepotListModel(this);
  // The model's setData reaches the document only through vtDepotListNewText.
  m_LineModel->SetNewTextHandler([this](int row, int column, const QString& text) {
    return vtDepotListNewText(row, column, text);
  });
  vtDepotList->setModel(m_LineModel);
  // One width for each of the kColumns columns.
  const int widths[] = {230, 150, 60, 90, 90, 120};
  for (int i = 0; i < TDepotListModel::kColumns; ++i) vtDepotList->setColumnWidth(i, widths[i]);
  // The money column keeps its width, so the total stands under the prices.
  vtDepotList->header()->setStretchLastSection(false);
  layout->addWidget(vtDepotList);
  connect(vtDepotList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFmDocument::vtDepotListFocusChanged);
  // A click on the cell that is current already changes no current cell: the name cell's
  // editor opens from the click then, and from Enter and F2 (eventFilter).
  connect(vtDepotList, &QAbstractItemView::clicked, this, &TFmDocument::OpenNameEditor);
  vtDepotList->installEventFilter(this);
  // A view without a current cell makes its first cell current when it next gets the focus:
  // the window coming back with the focus it had in the grid, or a cell editor handing the
  // focus back. That cell is the name cell, whose editor drops the goods picker down. So
  // after every reload the grid says it has no current cell, and one is set only by the user
  // or by this window.
  connect(m_LineModel, &QAbstractItemModel::modelReset, vtDepotList,
          [this] { vtDepotList->setCurrentIndex({}); });

  // The name cell uses this overlay on the viewport instead of a model editor, placed on the cell
  // by ShowAssistEditor.
  itemEditor = new QLineEdit(vtDepotList->viewport());
  itemEditor->setObjectName("itemEditor");
  itemEditor->hide();
  itemEditor->installEventFilter(this);
  connect(itemEditor, &QLineEdit::textChanged, this, [this](const QString& text) {
    // m_AssistReady is false while ShowAssistEditor sets the text, so that setText does not
    // search; ShowGoodsPicker fills the list once instead.
    if (m_AssistReady) FillPicker(FromQ(text));
  });
  deleteItemButton = new QToolButton(vtDepotList->viewport());
  deleteItemButton->setObjectName("deleteItemButton");
  deleteItemButton->setText(QString::fromUtf8("×"));
  deleteItemButton->hide();
  connect(deleteItemButton, &QToolButton::clicked, this, &TFmDocument::deleteItemButtonClick);
  BuildGoodsPicker();
}

void TFmDocument::BuildGoodsPicker() {
  // The picker is a child of the grid, so it is positioned in the grid's coordinates.
  plGoodsSelect = new QWidget(vtDepotList);
  plGoodsSelect->setObjectName("plGoodsSelect");
  plGoodsSelect->setAutoFillBackground(true);
  plGoodsSelect->resize(420, 240);
  auto* layout = new QVBoxLayout(plGoodsSelect);
  layout->setContentsMargins(2, 2, 2, 2);
  cbCategory = new QComboBox(plGoodsSelect);
  cbCategory->setObjectName("cbCategory");
  layout->addWidget(cbCategory);
  vtGoodsList = new QTreeView(plGoodsSelect);
  vtGoodsList->setObjectName("vtGoodsList");
  vtGoodsList->setRootIsDecorated(false);
  // Extended selection lets tbSelectConfirmClick add several goods at once.
  vtGoodsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtGoodsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_PickerModel = new QStandardItemModel(0, 4, this);
  m_PickerModel->setHorizontalHeaderLabels({QString::fromUtf8("助记码"),
                                            QString::fromUtf8("名称/规格"),
                                            QString::fromUtf8("数量"), QString::fromUtf8("单位")});
  vtGoodsList->setModel(m_PickerModel);
  vtGoodsList->setColumnWidth(0, 100);
  vtGoodsList->setColumnWidth(1, 200);
  vtGoodsList->setColumnWidth(2, 80);
  layout->addWidget(vtGoodsList, 1);
  auto* buttons = new QHBoxLayout;
  tbAllGoods = NewButton(plGoodsSelect, "tbAllGoods", "全部");
  tbSelectConfirm = NewButton(plGoodsSelect, "tbSelectConfirm", "确定选择");
  tbNewGoods = NewButton(plGoodsSelect, "tbNewGoods", "添加新货物");
  tbClosePanel = NewButton(plGoodsSelect, "tbClosePanel", "关闭");
  for (QToolButton* button : {tbAllGoods, tbSelectConfirm, tbNewGoods, tbClosePanel})
    buttons->addWidget(button);
  layout->addLayout(buttons);
  plGoodsSelect->hide();
  connect(vtGoodsList, &QTreeView::doubleClicked, this, &TFmDocument::AddPickedGoods);
  // An empty search text makes FillPicker list the chosen category.
  connect(cbCategory, &QComboBox::activated, this, [this] { FillPicker({}); });
  connect(tbAllGoods, &QToolButton::clicked, this, [this] {
    cbCategory->setCurrentIndex(0);
    FillPicker({});
  });
  connect(tbSelectConfirm, &QToolButton::clicked, this, &TFmDocument::tbSelectConfirmClick);
  connect(tbNewGoods, &QToolButton::clicked, this, &TFmDocument::tbNewGoodsClick);
  connect(tbClosePanel, &QToolButton::clicked, this, &TFmDocument::HideAssistInputPanel);
}

bool TFmDocument::Permit(unsigned right) const {
  // With no current user, every right is refused.
  return g.m_CurrentUser && g.m_CurrentUser->Permit(static_cast<QUOR::UserAccess>(right));
}

bool TFmDocument::PriceVisible() const { return Permit(QUOR::uaPriceView); }

void TFmDocument::SetDocumentKind(unsigned char direction) {
  // Any nonzero direction becomes 1 (outbound); 0 stays inbound.
  m_Direction = direction == 0 ? 0 : 1;
  const QString title = ResourceText(m_Direction == 0 ? "Doc_In" : "Doc_Out");
  setWindowTitle(title + " - " + ResourceText("App_SoftwareName") + " - " +
                 ResourceText("App_Author"));
  titleLabel->setText(title);
  documentStatusBar->showMessage(ToQ(UserCompanyName()));
}

// The direction and title stay as set by an earlier SetDocumentKind call. The function always
// returns true.
bool TFmDocument::NewDocument() {
  ClearDocumentForm();
  // While m_Loaded is false, edtcompanyChange keeps the chosen company.
  m_Loaded = false;
  SetReadOnly(false);
  m_Document = std::make_unique<TDepotDoc>();
  LoadDocumentToForm();
  m_Loaded = true;
  return true;
}

bool TFmDocument::OpenDocument(int id, bool readOnly) {
  ClearDocumentForm();
  m_Loaded = false;
  // Without the document-edit right, a document always opens read-only.
  SetReadOnly(Permit(QUOR::uaDocEdit) ? readOnly : true);
  m_Document = std::make_unique<TDepotDoc>(id);
  // The kind is set before the load, so the kind and template lists follow the document's
  // direction.
  SetDocumentKind(static_cast<unsigned char>(m_Document->GetIOType()));
  LoadDocumentToForm();
  m_Loaded = true;
  return true;
}

void TFmDocument::ClearDocumentForm() {
  m_CompanyPicker->ShowPicker(false);
  // The model lets go of the document before it is destroyed, so the grid never reads a freed
  // document.
  m_LineModel->SetDocument(nullptr, false);
  m_Document.reset();
  m_CategoryTree.reset();
  m_Kinds.clear();
  m_Users.clear();
  m_PrintTemplates.clear();
  m_ExcelTemplates.clear();
}

void TFmDocument::LoadDocumentToForm() {
  // An id of zero or less marks a document that was never stored.
  const bool isNew = m_Document->GetId() <= 0;
  HideAssistInputPanel();
  FillPickerCategories();

  int count = 0;
  QUOR::Dict::GetItemList(m_Direction == 0 ? QUOR::DICT_IN_TYPE : QUOR::DICT_OUT_TYPE, m_Kinds,
                          count);
  cbDocumentMethod->clear();
  int kindIndex = 0;
  for (size_t i = 0; i < m_Kinds.size(); ++i) {
    cbDocumentMethod->addItem(ToQ(m_Kinds[i].GetWord()));
    // When the document's kind is not found, the first kind stays selected.
    if (!isNew && m_Kinds[i].GetId() == m_Document->GetInvType()) kindIndex = static_cast<int>(i);
  }
  // An empty list leaves no kind selected (-1); FormToDocument then sets no kind.
  cbDocumentMethod->setCurrentIndex(m_Kinds.empty() ? -1 : kindIndex);

  QUOR::User::GetUserArray(m_Users, count);
  cbUserList->clear();
  // A new document is handled by the current user, or by -1 when no one is logged in; an id that
  // is not found selects the first user.
  const int wantedUser =
      isNew ? (g.m_CurrentUser ? g.m_CurrentUser->GetId() : -1) : m_Document->GetUserId();
  int userIndex = 0;
  for (size_t i = 0; i < m_Users.size(); ++i) {
    cbUserList->addItem(ToQ(QUOR::Convert::ToString(m_Users[i]["T_Name"])));
    if (m_Users[i].GetId() == wantedUser) userIndex = static_cast<int>(i);
  }
  cbUserList->setCurrentIndex(m_Users.empty() ? -1 : userIndex);
  cbUserList->setEnabled(!m_ReadOnly && Permit(QUOR::uaUserManage));

  m_ChosenCompany = TCOMPANY_ITEM();
  if (isNew) {
    m_ChosenCompany.id = -1;
    edtcompany->clear();
    edtOrginCode->clear();
    remarkEdit->clear();
    chkCheckOut->setChecked(false);
    // The box shows the auto-number text until the user types a code; eventFilter clears it on
    // entry when IsAutoNumber recognises it.
    edtInnerCode->setText(ResourceText("X00057"));
    documentCreateDate->setDateTime(ToQDateTime(QUOR::DateTime::Now()));
  } else {
    // For a stored document, the direction is taken from the document again.
    m_Direction = static_cast<unsigned char>(m_Document->GetIOType() == 0 ? 0 : 1);
    m_ChosenCompany.id = m_Document->GetCompanyId();
    m_ChosenCompany.T_Name = m_Document->CompanyName;
    edtcompany->setText(ToQ(m_Document->CompanyName));
    edtOrginCode->setText(ToQ(m_Document->GetOrignCode()));
    edtInnerCode->setText(ToQ(m_Document->GetCode()));
    remarkEdit->setText(ToQ(m_Document->GetRemark()));
    documentCreateDate->setDateTime(ToQDateTime(m_Document->GetCreateDate()));
    chkCheckOut->setChecked(m_Document->GetCheckOut());
  }
  m_LineModel->SetTotalsCaption(ResourceText("X00015"));
  // The price column is editable only with the price-view right.
  m_LineModel->SetDocument(m_Document.get(), PriceVisible());
  LoadTemplates();
  // Queues the advice strip for after the load.
  StartAdviseThread();
}

void TFmDocument::LoadTemplates() {
  const QUOR::TTEMPLATE direction = m_Direction == 0 ? QUOR::TT_IN : QUOR::TT_OUT;
  m_PrintTemplates = QUOR::PTemplate::GetTemplates(direction, QUOR::TK_HTM);
  m_ExcelTemplates = QUOR::PTemplate::GetTemplates(direction, QUOR::TK_XLS);
  // Index 0 is the buttons' own; the menus list the others.
  auto fill = [this](QMenu* menu, const std::vector<QUOR::PTemplate>& templates, const char* prefix,
                     void (TFmDocument::*click)(int)) {
    menu->clear();
    // Index 0 belongs to the button itself, so the menu starts at 1.
    for (size_t i = 1; i < templates.size(); ++i) {
      QAction* item = menu->addAction(ToQ(templates[i].DisplayName));
      item->setObjectName(QString(prefix) + QString::number(i));
      const int index = static_cast<int>(i);
      // Each action captures its own index by value and calls the given member with it.
      connect(item, &QAction::triggered, this, [this, click, index] { (this->*click)(index); });
    }
  };
  fill(pabTemplateBar, m_PrintTemplates, "pmTemplateItem", &TFmDocument::PrintItemClick);
  fill(pabExcelTemplateBar, m_ExcelTemplates, "pmExcelTemplateItem",
       &TFmDocument::ExcelExportItemClick);
}

void TFmDocument::SetReadOnly(bool readOnly) {
  m_ReadOnly = readOnly;
  m_CompanyPicker->SetEnabled(!readOnly);
  // The edit button is enabled only in read-only mode and with the edit right.
  tbEditDocument->setEnabled(readOnly && Permit(QUOR::uaDocEdit));
  for (QToolButton* button : {btnSave, tbSaveAndExit, tbSaveAndNew}) button->setEnabled(!readOnly);
  for (QLineEdit* edit : {edtInnerCode, edtcompany, edtOrginCode, remarkEdit})
    edit->setReadOnly(readOnly);
  for (QWidget* control :
       {static_cast<QWidget*>(cbDocumentMethod), static_cast<QWidget*>(documentCreateDate),
        goodsListContainerPanel, static_cast<QWidget*>(chkCheckOut)})
    control->setEnabled(!readOnly);
  cbUserList->setEnabled(!readOnly && Permit(QUOR::uaUserManage));
}

bool TFmDocument::FormToDocument() {
  // Clearing the current cell ends any open cell editor, so its value is handled before the fields
  // are read.
  vtDepotList->setCurrentIndex({});
  HideAssistInputPanel();
  DocumentForm form;
  form.direction = m_Direction;
  form.innerCode = FromQ(edtInnerCode->text());
  const int kind = cbDocumentMethod->currentIndex();
  // The index is checked against m_Kinds, because the combo may have no selection.
  if (kind >= 0 && kind < static_cast<int>(m_Kinds.size())) {
    form.kindId = m_Kinds[static_cast<size_t>(kind)].GetId();
    form.kindWord = m_Kinds[static_cast<size_t>(kind)].GetWord();
  }
  const int user = cbUserList->currentIndex();
  if (user >= 0 && user < static_cast<int>(m_Users.size()))
    form.userId = m_Users[static_cast<size_t>(user)].GetId();
  form.companyText = FromQ(edtcompany->text());
  form.chosenCompanyId = m_ChosenCompany.id;
  form.createDate = FromQDateTime(documentCreateDate->dateTime());
  form.orignCode = FromQ(edtOrginCode->text());
  form.remark = FromQ(remarkEdit->text());
  form.checkOut = chkCheckOut->isChecked();
  const FormOutcome outcome = ::FormToDocument(form, *m_Document);
  // A company id returned by the domain rules becomes the chosen company, under the typed name.
  if (outcome.companyId > 0) {
    m_ChosenCompany.id = outcome.companyId;
    m_ChosenCompany.T_Name = form.companyText;
  }
  // The drawn number stays in the box, so a re-save keeps it.
  if (!outcome.drawnCode.empty()) edtInnerCode->setText(ToQ(outcome.drawnCode));
  // Rule messages by number are warnings; text keys are shown as errors.
  if (outcome.messageId != 0) ShowMessageById(this, outcome.messageId, 1, MB_ICONWARNING);
  if (!outcome.textKey.empty())
    ShowMessageText(this, ResourceText(outcome.textKey.c_str()), ToQ(g.GetMessageCaption(1)),
                    MB_ICONERROR);
  // A false result stops every save command before Save runs.
  return outcome.ok;
}

bool TFmDocument::SaveDocument() {
  if (!CheckAccess(this, QUOR::uaDocEdit)) return false;
  m_CompanyPicker->ShowPicker(false);
  if (!FormToDocument()) return false;
  // The panel goes up and the tool bar is disabled, then pending paint events run without user
  // input so the panel shows before Save blocks.
  ShowSavingPanel(true);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const bool saved = m_Document->Save();
  // The signal is sent only on success, before the panel comes down.
  if (saved) emit DocumentSaved();
  ShowSavingPanel(false);
  // Every save command says when the write failed; the window keeps what was typed.
  if (!saved) ShowMessageById(this, kMsgSaveFailed, 1, MB_ICONERROR);
  return saved;
}

void TFmDocument::btnSaveClick() {
  // A saved document goes read-only; tbEditDocument unlocks it again.
  if (SaveDocument()) SetReadOnly(true);
}

void TFmDocument::tbSaveAndExitClick() {
  if (SaveDocument()) close();
}

void TFmDocument::tbSaveAndNewClick() {
  if (SaveDocument()) NewDocument();
}

void TFmDocument::tbEditDocumentClick() {
  // Refused before anything is typed when the changes could not be saved.
  if (CheckAccess(this, QUOR::uaDocEdit)) SetReadOnly(false);
}

void TFmDocument::tbCloseClick() {
  // In edit mode the focus leaves the header fields and the picker closes before the window
  // closes.
  if (!m_ReadOnly) {
    vtDepotList->setFocus();
    HideAssistInputPanel();
  }
  close();
}

void TFmDocument::ShowSavingPanel(bool show) {
  ToolBar1->setEnabled(!show);
  if (!show) {
    pnlSaving->hide();
    return;
  }
  pnlSaving->adjustSize();
  // Centres the panel in the window, after adjustSize has set its size from its contents.
  pnlSaving->move((width() - pnlSaving->width()) / 2, (height() - pnlSaving->height()) / 2);
  pnlSaving->show();
  pnlSaving->raise();
}

// Company box and picker.

void TFmDocument::edtcompanyChange() {
  // Typing drops a company chosen before; the save looks the text up again.
  if (m_Loaded) m_ChosenCompany.id = -1;
}

bool TFmDocument::SaveUnstored(int questionId) {
  // A stored document (id above 0) goes on without a question.
  if (m_Document->GetId() > 0) return true;
  // Only a Yes answer goes on to save.
  if (ShowMessageById(this, questionId, 1, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  if (!FormToDocument()) return false;
  // This save shows no saving panel and sends no DocumentSaved.
  if (m_Document->Save()) return true;
  ShowMessageById(this, kMsgSaveFailed, 1, MB_ICONERROR);
  return false;
}

void TFmDocument::PrintItemClick(int templateIndex) {
  if (!CheckAccess(this, QUOR::uaPrint) || !m_Document) return;
  if (!SaveUnstored(kMsgPrintUnsaved)) return;
  // The index is checked only after the save question, so an unsaved document is saved even for an
  // index that is then refused.
  if (templateIndex < 0 || templateIndex >= static_cast<int>(m_PrintTemplates.size())) return;
  // A page refused as too large gets its path too, and the preview says why it is not shown.
  std::string path;
  m_Document->PrintToHtmlTemplate(
      path, m_PrintTemplates[static_cast<size_t>(templateIndex)].FileName, -1);
  // An empty path shows nothing.
  if (!path.empty()) m_ShowPreview(path, this, {tbExport2Excel->text(), {}});
}

void TFmDocument::ExcelExportItemClick(int templateIndex) {
  if (!CheckAccess(this, QUOR::uaExportExcel) || !m_Document) return;
  if (!SaveUnstored(kMsgExportUnsaved)) return;
  if (templateIndex < 0 || templateIndex >= static_cast<int>(m_ExcelTemplates.size())) return;
  m_Document->ExportToExcelTemplate(m_ExcelTemplates[static_cast<size_t>(templateIndex)].FileName);
}

// Goods entry.

void TFmDocument::FillPickerCategories() {
  m_CategoryTree = std::make_unique<TCategory>();
  cbCategory->clear();
  // The first item carries -1 for every goods; tbAllGoods selects it.
  cbCategory->addItem(ResourceText("X00016"), -1);
  viGoodsCategory* root = nullptr;
  // The root itself is not listed; its children start at level 1.
  if (m_CategoryTree->GetCategoryTree(root) && root)
    AddCategoryItems(cbCategory, root->firstChild, 1);
  cbCategory->setCurrentIndex(0);
}

void TFmDocument::FillPicker(const std::string& text) {
  m_PickerGoods.clear();
  // Typed text searches over all goods and ignores the chosen category.
  if (text.empty())
    TGoods::GetGoodsList(cbCategory->currentData().toInt(), m_PickerGoods);
  else
    TGoods::QuickSearch(text, m_PickerGoods);
  // The rows are rebuilt in m_PickerGoods order, so a model row indexes m_PickerGoods directly.
  m_PickerModel->removeRows(0, m_PickerModel->rowCount());
  for (const viGoodsInfo& goods : m_PickerGoods) {
    QList<QStandardItem*> row;
    row << new QStandardItem(ToQ(goods.T_AstRember))
        << new QStandardItem(ToQ(goods.GoodsName + "/" + goods.GoodsSpecial))
        << new QStandardItem(ToQ(QUOR::TUtil::FormatDouble(goods.Storage, -1)))
        << new QStandardItem(ToQ(goods.GoodsUnit));
    m_PickerModel->appendRow(row);
  }
  // The first goods becomes current, in the name column.
  if (m_PickerModel->rowCount() > 0) vtGoodsList->setCurrentIndex(m_PickerModel->index(0, 1));
}

int TFmDocument::FocusedRow() const {
  const QModelIndex current = vtDepotList->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TFmDocument::vtDepotListFocusChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Leaving the name column for another column closes the picker.
  if (previous.isValid() && previous.column() == 0 && current.column() != 0) HideAssistInputPanel();
  if (!current.isValid() || m_ReadOnly) return;
  // A read-only window never opens the name editor.
  if (current.column() == 0) ShowAssistEditor(current.row());
}

// The focus moving onto a name cell opens its editor and the goods picker. A picker closed
// without a choice leaves its cell current, and a click, Enter or F2 on that cell opens them
// again, while no picker is open.
void TFmDocument::OpenNameEditor(const QModelIndex& cell) {
  // An open picker is left alone, so its editor text and list are not reset.
  if (!cell.isValid() || cell.column() != 0 || m_ReadOnly || plGoodsSelect->isVisible()) return;
  ShowAssistEditor(cell.row());
}

void TFmDocument::ShowAssistEditor(int row) {
  m_AssistMode = 1;
  const QRect cell = vtDepotList->visualRect(m_LineModel->index(row, 0));
  m_AssistReady = false;
  itemEditor->setGeometry(cell);
  const bool lastRow = m_LineModel->IsLastRow(row);
  // The last row starts with an empty editor; a line shows its goods name, all selected so typing
  // replaces it.
  itemEditor->setText(lastRow ? QString() : ToQ(m_Document->GetItem(row)->GoodsName));
  deleteItemButton->setGeometry(cell.right() - 21, cell.top() + 1, 19, 17);
  // The delete button sits at the cell's right edge and is hidden on the last row, which holds no
  // line.
  deleteItemButton->setVisible(!lastRow);
  itemEditor->show();
  itemEditor->setFocus();
  itemEditor->selectAll();
  itemEditor->raise();
  deleteItemButton->raise();
  ShowGoodsPicker(cell);
  m_AssistReady = true;
}

void TFmDocument::ShowGoodsPicker(const QRect& cell) {
  const QPoint origin = vtDepotList->viewport()->mapTo(vtDepotList, cell.topRight());
  // The picker is kept inside the grid's height with a 23-pixel margin at the bottom. With a grid
  // 300 high and the picker at 240, lowest is 37, so a cell at y 120 puts the picker at y 37; the
  // result is never below 0.
  const int lowest = vtDepotList->height() - plGoodsSelect->height() - 23;
  // The picker opens 4 pixels to the right of the cell.
  plGoodsSelect->move(origin.x() + 4, std::max(0, std::min(origin.y(), lowest)));
  plGoodsSelect->show();
  plGoodsSelect->raise();
  FillPicker(FromQ(itemEditor->text()));
}

void TFmDocument::HideAssistInputPanel() {
  plGoodsSelect->hide();
  itemEditor->hide();
  deleteItemButton->hide();
  const QModelIndex current = vtGoodsList->currentIndex();
  // The picker's current row keeps column 1, as FillPicker sets it.
  if (current.isValid()) vtGoodsList->setCurrentIndex(current.siblingAtColumn(1));
}

void TFmDocument::AddPickedGoods() {
  const QModelIndex picked = vtGoodsList->currentIndex();
  const int row = FocusedRow();
  if (!picked.isValid() || row < 0 || !m_Document) return;
  // The picker row indexes m_PickerGoods, which FillPicker keeps in the same order.
  const viGoodsInfo& info = m_PickerGoods[static_cast<size_t>(picked.row())];
  TGoods goods(info.id);
  const DOCUMENT_ITEM line =
      LineFromGoodsInfo(info, goods.GetDefaultShelf(), g.m_DBConfig.AdjustPriceMode == 1);
  HideAssistInputPanel();
  // On the last row the goods is appended as a new line and the grid is reset; on a line it
  // replaces that line in place.
  if (m_LineModel->IsLastRow(row)) {
    m_Document->AddItem(line);
    m_LineModel->Reload();
  } else {
    m_Document->UpdateItem(row, line);
    m_LineModel->RowChanged(row);
  }
  vtDepotList->setFocus();
  // The current cell moves to the count column without changing the selection, which opens the
  // count editor through the CurrentChanged trigger.
  vtDepotList->selectionModel()->setCurrentIndex(m_LineModel->index(row, 3),
                                                 QItemSelectionModel::NoUpdate);
}

// A new line is always appended with the given count.
void TFmDocument::AddGoodsItem(int goodsId, double count) {
  if (!m_Document) return;
  TGoods goods(goodsId);
  m_Document->AddItem(LineFromGoods(goods, count, g.m_DBConfig.AdjustPriceMode == 1));
  m_LineModel->Reload();
}

void TFmDocument::tbNewGoodsClick() {
  if (!CheckAccess(this, QUOR::uaGoodsCreate)) return;
  {
    // Owned by the application, not by this window; shown until it is saved or closed.
    TfmGoodsInfo editor;
    connect(&editor, &TfmGoodsInfo::GoodsSaved, this, &TFmDocument::GoodsSaved);
    editor.NewGoods(-1);
    // The editor runs modally; each goods it saves is passed on through this window's GoodsSaved.
    editor.exec();
  }
  // The list is refilled with all goods, so newly added goods are shown.
  cbCategory->setCurrentIndex(0);
  FillPicker({});
  // The editor is a window of its own: as it closes, the desktop may give the keyboard to
  // another window (the main window refreshes meanwhile). It goes back to the name cell,
  // whose picker this is.
  activateWindow();
  if (itemEditor->isVisible()) itemEditor->setFocus();
}

void TFmDocument::tbSelectConfirmClick() {
  QModelIndexList rows = vtGoodsList->selectionModel()->selectedRows();
  // Sorting adds the lines in list order, not in the order they were clicked.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& row : rows)
    AddGoodsItem(m_PickerGoods[static_cast<size_t>(row.row())].id, 1);
  HideAssistInputPanel();
}

void TFmDocument::DeleteLine(int row) {
  HideAssistInputPanel();
  itemEditor->clear();
  // The model reset that follows also clears the current cell, through the modelReset connection.
  m_Document->RemoveItem(row);
  m_LineModel->Reload();
}

void TFmDocument::deleteItemButtonClick() {
  const int row = FocusedRow();
  // The last row holds no line and is never deleted.
  if (row >= 0 && !m_LineModel->IsLastRow(row)) DeleteLine(row);
}

bool TFmDocument::vtDepotListNewText(int row, int column, const QString& text) {
  // Text that does not parse is refused with a message, and the line keeps its old value.
  const std::optional<double> value = ParseTypedNumber(FromQ(text));
  if (!value) {
    ShowMessageById(this, kMsgBadNumber, 1, MB_ICONWARNING);
    return false;
  }
  DOCUMENT_ITEM line = *m_Document->GetItem(row);
  if (column == TDepotListModel::kPriceColumn) {
    // A price edit without the price-view right is refused without a message.
    if (!PriceVisible()) return false;
    line.IOPrice = *value;
  } else {
    TGoods goods(line.idGoods);
    // When the rules want a stock question, a No answer keeps the old count; the check gets the
    // direction, whether the document is stored, the new and old count, and the shelf's stock.
    if (CountNeedsStockQuestion(m_Direction, m_Document->GetId() > 0, *value, line.IOCount,
                                goods.GetShelfStock(line.idShelf)) &&
        ShowMessageById(this, kMsgStockQuestion, 1, MB_YESNO | MB_ICONWARNING) == IDNO)
      return false;
    line.IOCount = *value;
  }
  // Money is recomputed from price and count: 2.5 × 4 gives 10.
  line.TMoney = line.IOPrice * line.IOCount;
  line.state = 1;
  m_Document->UpdateItem(row, line);
  return true;
}

bool TFmDocument::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == edtInnerCode) {
      const std::string code = FromQ(edtInnerCode->text());
      // In edit mode, entering the box clears the auto-number text so a code can be typed.
      if (!m_ReadOnly && IsAutoNumber(code)) edtInnerCode->clear();
      HideAssistInputPanel();
    } else if (watched == edtOrginCode || watched == remarkEdit || watched == documentCreateDate ||
               watched == cbUserList || watched == edtcompany) {
      HideAssistInputPanel();
    }
  } else if (event->type() == QEvent::FocusOut && watched == edtInnerCode) {
    // Leaving an empty box puts the auto-number text back.
    if (edtInnerCode->text().isEmpty()) edtInnerCode->setText(ResourceText("X00057"));
  } else if (event->type() == QEvent::KeyPress && watched == vtDepotList) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QModelIndex current = vtDepotList->currentIndex();
    // Enter or F2 on a name cell opens the overlay editor and is consumed, so the view starts no
    // editor of its own.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) &&
        current.column() == 0) {
      OpenNameEditor(current);
      return true;
    }
  } else if (event->type() == QEvent::KeyPress && watched == itemEditor && m_AssistMode == 1) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = FocusedRow();
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter on a line whose editor was emptied deletes that line; otherwise the current picker
        // goods is taken.
        if (row >= 0 && !m_LineModel->IsLastRow(row) && itemEditor->text().isEmpty())
          DeleteLine(row);
        else
          AddPickedGoods();
        return true;
      case Qt::Key_Escape:
        HideAssistInputPanel();
        vtDepotList->setFocus();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        // A copy of Up or Down is sent to the picker list, so the arrows move its current row
        // while the text stays in the editor.
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
        QApplication::sendEvent(vtGoodsList, &copy);
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Information strip.

void TFmDocument::StartAdviseThread() {
  // Handled once the current command (the load) is over; an answer of an earlier load is
  // dropped.
  ++m_LoadNumber;
  // The queued call carries the load number it was made for.
  QMetaObject::invokeMethod(
      this, [this, load = m_LoadNumber] { ShowAdvisePage(load); }, Qt::QueuedConnection);
}

void TFmDocument::ShowAdvisePage(long long load) {
  // A stale load number or a hidden window shows nothing.
  if (load != m_LoadNumber || !isVisible()) return;
  ++m_AdvisePagesShown;
  // With the server configuration loaded, the strip shows the server page; otherwise it shows a
  // local line.
  if (g.m_SrvConfig.Loaded) {
    cwbAdvise->setUrl(QUrl(ToQ(g.m_SrvConfig.ServerRedirect2)));
    return;
  }
  // The name and company text are escaped before they go into the HTML.
  const std::string line =
      THtml::EscapeHtml(LanguageText("App_SoftwareName") + " " + UserCompanyName());
  cwbAdvise->setHtml(
      ToQ("<html><body style=\"margin:0;height:20px;font-size:12px;"
          "line-height:20px;overflow:hidden\">" +
          line + "</body></html>"));
}
