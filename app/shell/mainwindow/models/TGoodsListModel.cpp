/*
 * Supplies the goods table columns. The display text and the sort order both come from SortValue,
 * with doubles formatted by NumberText, so what a column shows and how it sorts always agree.
 */
#include "shell/mainwindow/models/TGoodsListModel.h"

#include "shell/mainwindow/models/ModelTexts.h"

TGoodsListModel::TGoodsListModel(QObject* parent)
    : TRecordListModel(
          QString::fromUtf8("编码,名称,规格,单位,库存,参考价格,金额,类别,备注").split(','),
          parent) {}

QVariant TGoodsListModel::RecordData(const viGoodsInfo& goods, int column, int role) const {
  if (role == Qt::DecorationRole && column == 0) return ListIcon(ListImage::Goods);
  // Stock, price and the computed money column are right-aligned as numbers.
  if (role == Qt::TextAlignmentRole && column >= 4 && column <= 6)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const QVariant value = SortValue(goods, column);
  return value.typeId() == QMetaType::Double ? NumberText(value.toDouble()) : value;
}

QVariant TGoodsListModel::SortValue(const viGoodsInfo& goods, int column) const {
  switch (column) {
    case 0:
      return QString::fromUtf8(goods.T_Code);
    case 1:
      return QString::fromUtf8(goods.GoodsName);
    case 2:
      return QString::fromUtf8(goods.GoodsSpecial);
    case 3:
      return QString::fromUtf8(goods.GoodsUnit);
    case 4:
      return goods.Storage;
    case 5:
      return goods.GoodsPrice;
    case 6:
      // Money is computed and not stored: stock 3 at price 2 gives 6, and sorting by column 6
      // orders by that product.
      return goods.Storage * goods.GoodsPrice;
    case 7:
      return QString::fromUtf8(goods.CategoryName);
    // Column 8 and any higher column show the remark.
    default:
      return QString::fromUtf8(goods.CommodityDescribe);
  }
}
