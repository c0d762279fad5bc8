#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_Category: one goods category.
class TableCategory : public Entity {
 public:
  // A new row.
  TableCategory();
  // Loads the row with that id.
  explicit TableCategory(int id);
  ~TableCategory() override;
};

}  // namespace QUOR
