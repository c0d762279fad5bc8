#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_Storage: one warehouse.
class TableStorage : public Entity {
 public:
  // A new row.
  TableStorage();
  // Loads the row with that id.
  explicit TableStorage(int id);
  ~TableStorage() override;
};

}  // namespace QUOR
