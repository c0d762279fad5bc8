/*
 * Presents a TDepotDoc's lines as a six-column table, plus one extra row with the totals caption
 * and the summed money. The model keeps only a pointer to the document and reads each line when a
 * view asks. Edits are passed to the NewTextHandler, which writes into the document, and the model
 * only signals the change. Callers use Reload after lines are added or removed, and RowChanged
 * after one line changes.
 */
#include "windows/documents/DepotListModel.h"

#include "QNutil.h"
#include "domain/DocumentFormRules.h"
#include "domain/TDepotDoc.h"
#include "gui/WindowServices.h"

namespace {

QString Figure(double value) { return ToQ(QUOR::TUtil::FormatDouble(value, -1)); }

}  // namespace

TDepotListModel::TDepotListModel(QObject* parent) : QAbstractTableModel(parent) {}

// A model reset makes views drop every index into the previous document; a null document gives an
// empty grid.
void TDepotListModel::SetDocument(TDepotDoc* document, bool priceEditable) {
  beginResetModel();
  m_Document = document;
  m_PriceEditable = priceEditable;
  endResetModel();
}

// The document was already changed, so an empty reset is enough to make views read the row count
// and cells again.
void TDepotListModel::Reload() {
  beginResetModel();
  endResetModel();
}

// The last row is signalled too, because a line's money changes the total shown there.
void TDepotListModel::RowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, kColumns - 1));
  const int last = rowCount() - 1;
  emit dataChanged(index(last, 0), index(last, kColumns - 1));
}

bool TDepotListModel::IsLastRow(int row) const { return row == rowCount() - 1; }

int TDepotListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !m_Document) return 0;
  // One row is added for the totals row, so a document with no lines still shows one row.
  return m_Document->GetItemCount() + 1;
}

int TDepotListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant TDepotListModel::data(const QModelIndex& index, int role) const {
  if (!m_Document || !index.isValid()) return {};
  // Counts, prices and money stand right-aligned, as in the main window's lists.
  if (role == Qt::TextAlignmentRole && index.column() >= kCountColumn)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // The totals row shows the caption in column 0 and the sum of line money in column 5; every
  // other cell of it is empty.
  if (IsLastRow(index.row())) {
    if (index.column() == 0) return m_TotalsCaption;
    if (index.column() == 5) return Figure(SumLineMoney(*m_Document));
    return {};
  }
  // Any other row is below GetItemCount, so GetItem gets an index inside the document's lines.
  const DOCUMENT_ITEM* line = m_Document->GetItem(index.row());
  switch (index.column()) {
    case 0:
      return ToQ(line->GoodsName);
    case 1:
      return ToQ(line->GoodsSpecial);
    case 2:
      return ToQ(line->GoodsUnit);
    case 3:
      return Figure(line->IOCount);
    case 4:
      return Figure(line->IOPrice);
    case 5:
      return Figure(line->TMoney);
    default:
      return {};
  }
}

QVariant TDepotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kCaptions[] = {"名称", "规格", "单位", "数量", "单价", "金额"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns)
    return {};
  return QString::fromUtf8(kCaptions[section]);
}

Qt::ItemFlags TDepotListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The totals row and invalid indexes are never editable.
  if (!index.isValid() || IsLastRow(index.row())) return flags;
  // The count is editable on every line, and the price only when the document was set with
  // priceEditable.
  if (index.column() == kCountColumn || (index.column() == kPriceColumn && m_PriceEditable))
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool TDepotListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // flags is checked again, so a call on a cell that is not editable fails. Without a handler, no
  // edit is accepted.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_NewText) return false;
  // When the handler refuses, nothing is signalled and the cell keeps showing the document's
  // value.
  if (!m_NewText(index.row(), index.column(), value.toString())) return false;
  RowChanged(index.row());
  return true;
}
