/*
 * Copies a report's column captions, number-column flags and cell texts into a flat table, so the
 * view reads only these copies. SetupColumns sets the columns and empties the rows, ShowResult
 * refills the rows, and Clear empties them but keeps the columns. Each change is wrapped in a
 * model reset so attached views reload.
 */
#include "windows/reports/ReportResultModel.h"

#include "gui/WindowServices.h"
#include "reports/Treportbase.h"

TReportResultModel::TReportResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TReportResultModel::SetupColumns(const TReportBase& report) {
  beginResetModel();
  m_Captions.clear();
  m_NumberColumns.clear();
  for (int c = 0; c < report.ColumnCount(); ++c) {
    m_Captions << ToQ(report.ColumnCaption(c));
    m_NumberColumns.push_back(report.NumberColumn(c));
  }
  m_Rows.clear();
  endResetModel();
}

bool TReportResultModel::ShowResult(const TReportBase& report) {
  beginResetModel();
  m_Rows.clear();
  const int columns = report.ColumnCount();
  m_Rows.reserve(static_cast<size_t>(report.ItemCount()));
  for (int row = 0; row < report.ItemCount(); ++row) {
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) cells.push_back(report.CellText(row, c));
    m_Rows.push_back(std::move(cells));
  }
  endResetModel();
  // A report with zero items leaves the model empty and returns false.
  return !m_Rows.empty();
}

void TReportResultModel::Clear() {
  beginResetModel();
  m_Rows.clear();
  endResetModel();
}

int TReportResultModel::rowCount(const QModelIndex& parent) const {
  // Flat table: only the invisible root has rows, and no item has children.
  return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

int TReportResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_Captions.size());
}

QVariant TReportResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto column = static_cast<size_t>(index.column());
  // Number columns align right, others left; a column past the flags gets no alignment role.
  if (role == Qt::TextAlignmentRole && column < m_NumberColumns.size())
    return QVariant::fromValue(Qt::AlignVCenter |
                               (m_NumberColumns[column] ? Qt::AlignRight : Qt::AlignLeft));
  if (role != Qt::DisplayRole) return {};
  const auto& cells = m_Rows[static_cast<size_t>(index.row())];
  // Rows are cut at ShowResult's column count, which may differ from the captions, hence this
  // bound check.
  return column < cells.size() ? ToQ(cells[column]) : QVariant();
}

QVariant TReportResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= m_Captions.size())
    return {};
  return m_Captions[section];
}
