#include "editors/CategorySelect.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <vector>

#include "domain/TCategory.h"
#include "editors/FormTools.h"
#include "gui/WindowServices.h"

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// The state a category shows for its children's: checked or unchecked when all are, else
// mixed.
Qt::CheckState StateOfChildren(const QTreeWidgetItem* item) {
  bool checked = false;
  bool unchecked = false;
  for (int k = 0; k < item->childCount(); ++k) {
    const Qt::CheckState state = item->child(k)->checkState(0);
    checked = checked || state != Qt::Unchecked;
    unchecked = unchecked || state != Qt::Checked;
  }
  if (checked && unchecked) return Qt::PartiallyChecked;
  return checked ? Qt::Checked : Qt::Unchecked;
}

void SetSubtreeState(QTreeWidgetItem* item, Qt::CheckState state) {
  std::vector<QTreeWidgetItem*> pending{item};
  while (!pending.empty()) {
    QTreeWidgetItem* next = pending.back();
    pending.pop_back();
    next->setCheckState(0, state);
    for (int k = 0; k < next->childCount(); ++k) pending.push_back(next->child(k));
  }
}

// Each category above the item shows its children's state again, up to the first whose
// state stays: the ones above that keep theirs too.
void UpdateAncestors(QTreeWidgetItem* item) {
  for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) {
    const Qt::CheckState state = StateOfChildren(above);
    if (above->checkState(0) == state) return;
    above->setCheckState(0, state);
  }
}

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
  // One icon of each kind for all nodes: a style's icon made afresh reads its picture files
  // again, for every node.
  m_Icons = {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon)};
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
    item->setIcon(0, m_Icons[node->kind == viGoodsCategory::kindGoods ? 1 : 0]);
    // Checkable without Qt's own tri-state, which works a category's state out of all the
    // nodes below it each time it is asked and reports every node it changes on its own:
    // the square of the nodes for a large or deep tree. The dialog passes the states up and
    // down itself (vtCategoryTreeChecked).
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    AddCategoryNodes(item, node->firstChild);
  }
}

// A checked or unchecked category passes its state to everything below it, and the
// categories above it show their children's. The tree's model tells nobody of these
// changes one by one (each would run this handler again, and the view would look each item
// up); the view is painted once, and the checked list made once.
void TfrmCategorySelect::vtCategoryTreeChecked(QTreeWidgetItem* item) {
  const Qt::CheckState state = item->checkState(0);
  if (state == Qt::PartiallyChecked) return;
  {
    const QSignalBlocker quiet(vtCategoryTree->model());
    SetSubtreeState(item, state);
    UpdateAncestors(item);
  }
  vtCategoryTree->viewport()->update();
  CollectChecked();
}

// Copies every checked node, in tree order, into the checked list.
void TfrmCategorySelect::CollectChecked() {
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
  {
    const QSignalBlocker quiet(vtCategoryTree->model());
    for (QTreeWidgetItemIterator it(vtCategoryTree); *it; ++it)
      if ((*it)->checkState(0) != Qt::Unchecked) (*it)->setCheckState(0, Qt::Unchecked);
  }
  vtCategoryTree->viewport()->update();
  CollectChecked();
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
