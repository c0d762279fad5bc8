#include "editors/CategorySelect.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "domain/TCategory.h"
#include "editors/FormTools.h"
#include "gui/WindowServices.h"

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

}  // namespace

TfrmCategorySelect::TfrmCategorySelect(QWidget* owner) : QDialog(owner, kFixedDialog) {
  setObjectName("frmCategorySelect");
  setWindowTitle(QString::fromUtf8("选择类别"));
  CreateControls();
  ApplyLanguage(this);
}

void TfrmCategorySelect::CreateControls() {
  setFixedSize(358, 290);
  vtCategoryTree = Place(new QTreeWidget(this), "vtCategoryTree", 8, 8, 342, 196);
  vtCategoryTree->setHeaderLabels({QString::fromUtf8("类别")});
  lblCategoryCount = Place(new QLabel(QString::fromUtf8("在 %d 个类别中搜索"), this),
                           "lblCategoryCount", 8, 208, 342, 20);
  lblCategoryList = Place(new QLabel(this), "lblCategoryList", 8, 228, 342, 20);
  clearAllCheckButton = Place(new QPushButton(QString::fromUtf8("全部清除"), this),
                              "clearAllCheckButton", 8, 254, 90, 28);
  okButton = Place(new QPushButton(QString::fromUtf8("确定"), this), "okButton", 162, 254, 90, 28);
  cancelButton =
      Place(new QPushButton(QString::fromUtf8("取消"), this), "cancelButton", 260, 254, 90, 28);
  okButton->setDefault(true);
  okButton->setEnabled(false);
  clearAllCheckButton->setEnabled(false);
  connect(vtCategoryTree, &QTreeWidget::itemChanged, this,
          &TfrmCategorySelect::vtCategoryTreeChecked);
  connect(clearAllCheckButton, &QPushButton::clicked, this,
          &TfrmCategorySelect::clearAllCheckButtonClick);
  connect(okButton, &QPushButton::clicked, this, &TfrmCategorySelect::okButtonClick);
  connect(cancelButton, &QPushButton::clicked, this, &TfrmCategorySelect::cancelButtonClick);
}

bool TfrmCategorySelect::LoadCategories() {
  TCategory categories;
  viGoodsCategory* root = nullptr;
  if (!categories.GetCategoryTree(root)) return true;
  const QSignalBlocker quiet(vtCategoryTree);
  vtCategoryTree->clear();
  AddCategoryNodes(nullptr, root);
  vtCategoryTree->topLevelItem(0)->setExpanded(true);
  m_Checked.clear();
  UpdateSummary();
  return true;
}

// Adds the node, its next siblings under the same parent, and its children below it.
void TfrmCategorySelect::AddCategoryNodes(QTreeWidgetItem* parent, const viGoodsCategory* node) {
  for (; node; node = node->nextSibling) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtCategoryTree);
    item->setText(0, ToQ(node->name));
    item->setData(0, kIdRole, node->id);
    item->setData(0, kKindRole, node->kind);
    item->setIcon(
        0, style()->standardIcon(node->kind == viGoodsCategory::kindGoods ? QStyle::SP_FileIcon
                                                                            : QStyle::SP_DirIcon));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    item->setCheckState(0, Qt::Unchecked);
    AddCategoryNodes(item, node->firstChild);
  }
}

void TfrmCategorySelect::vtCategoryTreeChecked(QTreeWidgetItem* item) {
  if (item->checkState(0) == Qt::PartiallyChecked) return;
  m_Checked.clear();
  for (QTreeWidgetItemIterator it(vtCategoryTree); *it; ++it) {
    if ((*it)->checkState(0) != Qt::Checked) continue;
    m_Checked.push_back({(*it)->data(0, kIdRole).toInt(), FromQ((*it)->text(0))});
  }
  UpdateSummary();
}

void TfrmCategorySelect::UpdateSummary() {
  const CategorySummary summary = SummariseCategories(m_Checked);
  lblCategoryCount->setText(ResourceText("X00017") + QString::number(summary.count) +
                            ResourceText("X00018"));
  const QString names = ToQ(summary.names);
  lblCategoryList->setToolTip(names);
  lblCategoryList->setText(
      lblCategoryList->fontMetrics().elidedText(names, Qt::ElideRight, lblCategoryList->width()));
  okButton->setEnabled(summary.count > 0);
  clearAllCheckButton->setEnabled(summary.count > 0);
}

void TfrmCategorySelect::clearAllCheckButtonClick() {
  for (QTreeWidgetItemIterator it(vtCategoryTree); *it; ++it)
    if ((*it)->checkState(0) != Qt::Unchecked) (*it)->setCheckState(0, Qt::Unchecked);
}

void TfrmCategorySelect::GetSelection(std::string& names, std::string& ids) const {
  const CategorySummary summary = SummariseCategories(m_Checked);
  names = summary.names;
  ids = summary.ids;
}

bool TfrmCategorySelect::Choose(QWidget* owner, std::string& names, std::string& ids) {
  TfrmCategorySelect picker(owner);
  picker.LoadCategories();
  if (picker.exec() != QDialog::Accepted) return false;
  picker.GetSelection(names, ids);
  // An empty id list would make an empty IN list in the statements.
  if (ids.empty()) {
    ids = "-1";
    names.clear();
  }
  return true;
}

void TfrmCategorySelect::okButtonClick() { accept(); }

void TfrmCategorySelect::cancelButtonClick() { reject(); }
