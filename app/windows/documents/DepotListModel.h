#pragma once

#include <QAbstractTableModel>
#include <functional>

class TDepotDoc;

// The lines grid of the document window: one row per line of the document, addressed by
// its index, then the last row, which takes a new line and shows the total money.
class TDepotListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 6;
  static constexpr int kCountColumn = 3;
  static constexpr int kPriceColumn = 4;
  // A typed value for a cell: row, column, text; true when the line took it.
  using NewTextHandler = std::function<bool(int, int, const QString&)>;

  explicit TDepotListModel(QObject* parent = nullptr);

  // Shows the lines of the document (none: an empty grid); priceEditable lets the price
  // column be edited.
  void SetDocument(TDepotDoc* document, bool priceEditable);
  void SetNewTextHandler(NewTextHandler handler) { m_NewText = std::move(handler); }
  // The rows changed in number or content.
  void Reload();
  void RowChanged(int row);
  // The last row's text in the name column.
  void SetTotalsCaption(const QString& caption) { m_TotalsCaption = caption; }
  bool IsLastRow(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  TDepotDoc* m_Document = nullptr;
  bool m_PriceEditable = false;
  QString m_TotalsCaption;
  NewTextHandler m_NewText;
};
