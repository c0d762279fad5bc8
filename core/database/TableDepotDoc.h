#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_DepotDoc: one document header.
class TableDepotDoc : public Entity {
 public:
  // A new row.
  TableDepotDoc();
  // Loads the row with that id.
  explicit TableDepotDoc(int id);
  ~TableDepotDoc() override;
};

}  // namespace QUOR
