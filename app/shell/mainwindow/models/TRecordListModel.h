#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <algorithm>
#include <vector>

// A read-only list model over the records a domain list call returned, kept by value and
// addressed by row. Sorting orders the records by each column's raw value: numbers and
// dates as numbers, texts by the locale's case-sensitive comparison.
template <typename Record>
class TRecordListModel : public QAbstractTableModel {
 public:
  explicit TRecordListModel(const QStringList& captions, QObject* parent = nullptr)
      : QAbstractTableModel(parent), m_Captions(captions) {}

  void SetRecords(std::vector<Record> records) {
    beginResetModel();
    m_Records = std::move(records);
    endResetModel();
  }
  // Shows the records given; the ones shown before go back in records, so that whoever
  // made the new ones can free the old ones elsewhere.
  void SwapRecords(std::vector<Record>& records) {
    beginResetModel();
    m_Records.swap(records);
    endResetModel();
  }
  const std::vector<Record>& Records() const { return m_Records; }
  const Record& RecordAt(int row) const { return m_Records[row]; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_Records.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_Captions.size());
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    return RecordData(m_Records[index.row()], index.column(), role);
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_Captions.size())
      return {};
    return m_Captions[section];
  }

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override {
    if (column < 0 || column >= columnCount()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order_(m_Records.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      const int c = Compare(m_Records[a], m_Records[b], column);
      return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<Record> sorted;
    std::vector<int> newRow(order_.size());
    sorted.reserve(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
      sorted.push_back(std::move(m_Records[order_[i]]));
      newRow[order_[i]] = static_cast<int>(i);
    }
    m_Records = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
      after << this->index(newRow[index.row()], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

 protected:
  virtual QVariant RecordData(const Record& record, int column, int role) const = 0;
  // The raw value a column sorts by: a double or a QString.
  virtual QVariant SortValue(const Record& record, int column) const = 0;

 private:
  int Compare(const Record& a, const Record& b, int column) const {
    const QVariant left = SortValue(a, column);
    const QVariant right = SortValue(b, column);
    if (left.typeId() == QMetaType::Double) {
      const double x = left.toDouble(), y = right.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::localeAwareCompare(left.toString(), right.toString());
  }

  QStringList m_Captions;
  std::vector<Record> m_Records;
};
