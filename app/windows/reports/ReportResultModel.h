#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

class TReportBase;

// The result tree's rows: a copy of the cell texts of the report's records, so the tree
// does not depend on the report object after it was filled.
class TReportResultModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TReportResultModel(QObject* parent = nullptr);

  // The report's columns (captions); empties the rows.
  void SetupColumns(const TReportBase& report);
  // Copies the report's result; false (and no rows) when it has none.
  bool ShowResult(const TReportBase& report);
  void Clear();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QStringList m_Captions;
  std::vector<bool> m_NumberColumns;
  std::vector<std::vector<std::string>> m_Rows;
};
