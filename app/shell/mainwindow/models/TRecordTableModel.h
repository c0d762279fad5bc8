#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// A flat list of the domain's records (goods, documents, companies) as a table: the model
// keeps the vector a list function returned and addresses its rows by index; each column
// names its caption and how a record gives its text.
template <typename Record>
class TRecordTableModel : public QAbstractTableModel {
 public:
  struct Column {
    QString caption;
    std::function<QVariant(const Record&)> value;
  };

  explicit TRecordTableModel(std::vector<Column> columns, QObject* parent = nullptr)
      : QAbstractTableModel(parent), m_Columns(std::move(columns)) {}

  // Shows these records in place of the ones before; an empty list empties the model.
  void SetRecords(std::vector<Record> records) {
    beginResetModel();
    m_Records = std::move(records);
    endResetModel();
  }
  const std::vector<Record>& Records() const { return m_Records; }
  const Record& At(int row) const { return m_Records[static_cast<size_t>(row)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_Records.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_Columns.size());
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole) return {};
    return m_Columns[static_cast<size_t>(index.column())].value(At(index.row()));
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
      return {};
    return m_Columns[static_cast<size_t>(section)].caption;
  }

 private:
  std::vector<Column> m_Columns;
  std::vector<Record> m_Records;
};
