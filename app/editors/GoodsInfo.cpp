/*
 * Edits one goods record in a window with a toolbar and two columns of boxes. NewGoods or
 * EditGoods rebuilds the TGoods and TCategory objects, resets the boxes and refills the category
 * and unit lists. The toolbar buttons run SaveGoods, which checks and copies the boxes into the
 * goods through FormToGoods, stores it and emits GoodsSaved. Leaving the name box fills the
 * mnemonic box.
 */
#include "editors/GoodsInfo.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "QNutil.h"
#include "TGlobal.h"
#include "domain/TCategory.h"
#include "domain/TGoods.h"
#include "editors/FormTools.h"
#include "gui/WindowServices.h"

TfmGoodsInfo* fmGoodsInfo = nullptr;

namespace {

// Item data role holding the category id or unit id of each combo entry; SelectCategory and
// EditGoods search by it.
constexpr int kIdRole = Qt::UserRole;

// Two columns of label and box; a full row spans both.
constexpr int kLeftLabel = 24;
constexpr int kLeftBox = 108;
constexpr int kRightLabel = 322;
constexpr int kRightBox = 406;
constexpr int kBoxWidth = 184;
// 482 pixels: a full-width box starts at the left box column (108) and ends at 590, the right edge
// of the right column's boxes (406 + 184).
constexpr int kFullWidth = kRightBox + kBoxWidth - kLeftBox;

}  // namespace

TfmGoodsInfo::TfmGoodsInfo(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("fmGoodsInfo");
  // A window that stays open must not keep the program running after the main window.
  setAttribute(Qt::WA_QuitOnClose, false);
  CreateControls();
  ApplyLanguage(this);
  setWindowTitle(ProgramCaption(FormText("fmGoodsInfo", "X0001", "Text")));
}

TfmGoodsInfo::~TfmGoodsInfo() { ClearForm(); }

void TfmGoodsInfo::CreateControls() {
  setFixedSize(614, 375);
  setWindowTitle(QString::fromUtf8("新建货物资料 - Quor免费仓库管理软件 - Quor软件 QuorSoft"));
  plToolBar = Place(new QWidget(this), "plToolBar", 0, 0, 614, 40);
  tbSaveAndExit = Place(new QToolButton(plToolBar), "tbSaveAndExit", 8, 6, 120, 28);
  tbSaveAndExit->setText(QString::fromUtf8("保存并关闭(&S)"));
  tbSaveAndNew = Place(new QToolButton(plToolBar), "tbSaveAndNew", 132, 6, 100, 28);
  tbSaveAndNew->setText(QString::fromUtf8("保存并新建"));
  tbClose = Place(new QToolButton(plToolBar), "tbClose", 236, 6, 70, 28);
  tbClose->setText(QString::fromUtf8("关闭"));

  auto label = [this](const char* name, const char* text, int x, int y) {
    return Place(new QLabel(QString::fromUtf8(text), this), name, x, y, 82, 24);
  };
  // Rows are 44 pixels apart: 64, 108, 152, 196, 240 and 284.
  int y = 64;
  lblSN = label("lblSN", "编号: *", kLeftLabel, y);
  edtSN = Place(new QLineEdit(this), "edtSN", kLeftBox, y, kBoxWidth, 24);
  lblCategory = label("lblCategory", "类别: *", kRightLabel, y);
  cbCategory = Place(new QComboBox(this), "cbCategory", kRightBox, y, kBoxWidth, 24);
  y += 44;
  lblName = label("lblName", "名称: *", kLeftLabel, y);
  edtName = Place(new QLineEdit(this), "edtName", kLeftBox, y, kFullWidth, 24);
  y += 44;
  lblPrice = label("lblPrice", "参考价格: *", kLeftLabel, y);
  edtPrice = Place(new QLineEdit(this), "edtPrice", kLeftBox, y, kBoxWidth, 24);
  lblStorage = label("lblStorage", "初始库存: *", kRightLabel, y);
  edtStorage = Place(new QLineEdit(this), "edtStorage", kRightBox, y, kBoxWidth, 24);
  y += 44;
  lblUnits = label("lblUnits", "单位: *", kLeftLabel, y);
  cbUnits = Place(new QComboBox(this), "cbUnits", kLeftBox, y, kBoxWidth, 24);
  lblAssitCode = label("lblAssitCode", "助查码: ", kRightLabel, y);
  edtAssitCode = Place(new QLineEdit(this), "edtAssitCode", kRightBox, y, kBoxWidth, 24);
  y += 44;
  lblSpecial = label("lblSpecial", "规格: ", kLeftLabel, y);
  edtSpecial = Place(new QLineEdit(this), "edtSpecial", kLeftBox, y, kFullWidth, 24);
  y += 44;
  lblRemark = label("lblRemark", "备注: ", kLeftLabel, y);
  edtRemark = Place(new QLineEdit(this), "edtRemark", kLeftBox, y, kFullWidth, 24);

  // Watched by eventFilter so that leaving the name box refreshes the mnemonic.
  edtName->installEventFilter(this);
  connect(tbSaveAndExit, &QToolButton::clicked, this, &TfmGoodsInfo::tbSaveAndExitClick);
  connect(tbSaveAndNew, &QToolButton::clicked, this, &TfmGoodsInfo::tbSaveAndNewClick);
  connect(tbClose, &QToolButton::clicked, this, &TfmGoodsInfo::tbCloseClick);
}

bool TfmGoodsInfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtName && IsFieldExit(event)) edtNameExit();
  return QDialog::eventFilter(watched, event);
}

void TfmGoodsInfo::ClearForm() {
  m_Goods.reset();
  m_Category.reset();
  m_Units.clear();
  m_UnitCount = 0;
}

// Only text boxes are reset here. The stock box is enabled again because EditGoods may have
// disabled it for an earlier goods.
void TfmGoodsInfo::ResetFields() {
  for (QLineEdit* box : {edtSN, edtName, edtSpecial, edtAssitCode, edtRemark}) box->clear();
  edtPrice->setText("0.00");
  edtStorage->setText("0");
  edtStorage->setEnabled(true);
}

// Walks siblings in a loop and children by recursion, so the items come in depth-first order.
void TfmGoodsInfo::AddCategoryItems(const viGoodsCategory* node, int level) {
  for (; node; node = node->nextSibling) {
    if (node->id != -1) {
      // The combo box shows the tree by indenting each name by its depth.
      const QString indent(std::max(level, 0) * 2, QChar(0x3000));
      cbCategory->addItem(indent + ToQ(node->name), node->id);
    }
    AddCategoryItems(node->firstChild, level + 1);
  }
}

void TfmGoodsInfo::FillCategories() {
  viGoodsCategory* root = nullptr;
  // Needs m_Category, so it must run after NewGoods or EditGoods created it; when the tree cannot
  // be read, the list is left as it was.
  if (!m_Category->GetCategoryTree(root)) return;
  cbCategory->clear();
  // Starting at -1 leaves two levels unindented: top nodes and their children get no indent,
  // grandchildren get two ideographic spaces.
  AddCategoryItems(root, -1);
  // Selects the first category, or nothing for an empty tree; FormToGoods refuses to save without
  // a selection.
  cbCategory->setCurrentIndex(cbCategory->count() > 0 ? 0 : -1);
}

void TfmGoodsInfo::FillUnits() {
  m_Units.clear();
  m_UnitCount = 0;
  // The units come from the goods-unit dictionary category; on failure m_UnitCount stays 0, which
  // makes FormToGoods refuse to save.
  if (!QUOR::Dict::GetItemList(QUOR::DICT_GOODS_UNIT, m_Units, m_UnitCount)) return;
  cbUnits->clear();
  for (QUOR::Dict& unit : m_Units) cbUnits->addItem(ToQ(unit.GetWord()), unit.GetId());
  cbUnits->setCurrentIndex(0);
}

void TfmGoodsInfo::SelectCategory(int categoryId) {
  const int index = cbCategory->findData(categoryId, kIdRole);
  if (index >= 0) cbCategory->setCurrentIndex(index);
}

// Order matters: the objects are made before FillCategories uses m_Category, and ResetFields runs
// before the code is drawn into edtSN.
bool TfmGoodsInfo::NewGoods(int categoryId) {
  ClearForm();
  m_Goods = std::make_unique<TGoods>();
  m_Category = std::make_unique<TCategory>();
  setWindowTitle(ProgramCaption(FormText("fmGoodsInfo", "X0001", "Text")));
  ResetFields();
  FillCategories();
  FillUnits();
  edtSN->setText(ToQ(TGoods::NewGoodsCode()));
  // With -1 the first category chosen by FillCategories stays selected; FormToGoods takes the
  // category from the combo in any case.
  if (categoryId != -1) {
    SelectCategory(categoryId);
    m_Goods->SetCategoryId(categoryId);
  }
  return true;
}

bool TfmGoodsInfo::EditGoods(int goodsId, int categoryId) {
  ClearForm();
  m_Goods = std::make_unique<TGoods>(goodsId);
  m_Category = std::make_unique<TCategory>();
  ResetFields();
  setWindowTitle(ProgramCaption(ResourceText("X00014")));
  FillCategories();
  FillUnits();
  edtSN->setText(ToQ(m_Goods->GetCode()));
  edtName->setText(ToQ(m_Goods->GetName()));
  edtSpecial->setText(ToQ(m_Goods->GetGoodsSpecial()));
  edtPrice->setText(ToQ(QUOR::TUtil::FormatDouble(m_Goods->GetGoodsPrice(), -1)));
  edtAssitCode->setText(ToQ(m_Goods->GetAstRember()));
  edtRemark->setText(ToQ(m_Goods->GetCommodityDescribe()));
  edtStorage->setText(ToQ(QUOR::TUtil::FormatDouble(m_Goods->GetStartCount(), -1)));
  // The opening stock of a goods kept on several shelves is set shelf by shelf elsewhere;
  // a total typed here would not be stored.
  edtStorage->setEnabled(!m_Goods->IsMultiShelf());
  SelectCategory(categoryId == -1 ? m_Goods->GetCategoryId() : categoryId);
  const int unit = cbUnits->findData(m_Goods->GetGoodsUnit(), kIdRole);
  if (unit >= 0) cbUnits->setCurrentIndex(unit);
  return true;
}

void TfmGoodsInfo::edtNameExit() {
  // Overwrites any typed mnemonic with the GetPYString result of the name, each time the name box
  // is left.
  edtAssitCode->setText(ToQ(QUOR::TUtil::GetPYString(FromQ(edtName->text()))));
}

bool TfmGoodsInfo::FormToGoods() {
  // Refuses silently, with no message, when no goods is loaded, no category is selected or no unit
  // was read.
  if (!m_Goods || cbCategory->currentIndex() < 0 || m_UnitCount == 0) return false;
  const std::string name = FromQ(edtName->text());
  if (name.empty()) {
    ShowMessageById(this, 29, 1, MB_ICONWARNING);
    edtName->setFocus();
    return false;
  }
  if (edtSN->text().isEmpty()) {
    ShowMessageById(this, 30, 1, MB_ICONWARNING);
    edtSN->setFocus();
    return false;
  }
  // When NameExists reports the name for this goods' id, saving continues only if the user answers
  // Yes.
  if (TGoods::NameExists(name, m_Goods->GetId()) &&
      ShowMessageByIdFmt(this, 39, 1, MB_YESNO | MB_ICONWARNING, {name}) != IDYES)
    return false;
  // Boxes are copied as they are checked; when a later number check fails, the earlier fields stay
  // changed in m_Goods until the next call overwrites them.
  m_Goods->SetCode(FromQ(edtSN->text()));
  m_Goods->SetName(name);
  m_Goods->SetCategoryId(cbCategory->currentData(kIdRole).toInt());
  m_Goods->SetGoodsUnit(cbUnits->currentData(kIdRole).toInt());
  m_Goods->SetGoodsSpecial(FromQ(edtSpecial->text()));
  double price = 0;
  if (!QUOR::TUtil::bIsDigital(FromQ(edtPrice->text()), price)) {
    ShowMessageById(this, 6, 1, MB_ICONWARNING);
    FocusAndSelect(edtPrice);
    return false;
  }
  m_Goods->SetGoodsPrice(price);
  m_Goods->SetGoodsAVGPrice(price);
  m_Goods->SetAstRember(FromQ(edtAssitCode->text()));
  // Warning settings and brand have no box here; every save writes these fixed values.
  m_Goods->SetWarnType(0);
  m_Goods->SetWarnCount(1.0);
  m_Goods->SetGoodsBrand("");
  m_Goods->SetCommodityDescribe(FromQ(edtRemark->text()));
  double count = 0;
  if (!QUOR::TUtil::bIsDigital(FromQ(edtStorage->text()), count)) {
    ShowMessageById(this, 6, 1, MB_ICONWARNING);
    return false;
  }
  m_Goods->SetStartCount(count);
  return true;
}

bool TfmGoodsInfo::SaveGoods() {
  if (!FormToGoods() || !m_Goods->Save()) return false;
  // The average price is recomputed only in price mode 1, and only after the goods was stored.
  if (g.m_DBConfig.AdjustPriceMode == 1) m_Goods->RecalcAveragePrice();
  emit GoodsSaved();
  return true;
}

void TfmGoodsInfo::tbSaveAndExitClick() {
  if (!SaveGoods()) return;
  ClearForm();
  accept();
}

// The next goods is typed from its name on.
void TfmGoodsInfo::tbSaveAndNewClick() {
  if (!SaveGoods()) return;
  // Starts over with a newly drawn code and the first category, not the one just used.
  NewGoods(-1);
  edtName->setFocus();
}

void TfmGoodsInfo::tbCloseClick() { reject(); }
