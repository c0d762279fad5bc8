#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_GoodsInfo: one goods.
class TableGoodsInfo : public Entity {
 public:
  // A new row.
  TableGoodsInfo();
  // Loads the row with that id.
  explicit TableGoodsInfo(int id);
  ~TableGoodsInfo() override;
};

}  // namespace QUOR
