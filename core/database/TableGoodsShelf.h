#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_GoodsShelf: one shelf.
class TableGoodsShelf : public Entity {
 public:
  // A new row.
  TableGoodsShelf();
  // Loads the row with that id.
  explicit TableGoodsShelf(int id);
  ~TableGoodsShelf() override;
};

}  // namespace QUOR
