#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_GoodsStorage: one opening stock of a goods on a shelf.
class TableGoodsStorage : public Entity {
 public:
  // A new row.
  TableGoodsStorage();
  // Loads the row with that id.
  explicit TableGoodsStorage(int id);
  ~TableGoodsStorage() override;
};

}  // namespace QUOR
