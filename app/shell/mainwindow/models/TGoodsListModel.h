#pragma once

#include "domain/TGoods.h"
#include "shell/mainwindow/models/TRecordListModel.h"

// The goods list of the main window: code, name, model text, unit, stock, price, money
// (stock times price), category and remark of each goods.
class TGoodsListModel : public TRecordListModel<viGoodsInfo> {
 public:
  explicit TGoodsListModel(QObject* parent = nullptr);

 protected:
  QVariant RecordData(const viGoodsInfo& goods, int column, int role) const override;
  QVariant SortValue(const viGoodsInfo& goods, int column) const override;
};
