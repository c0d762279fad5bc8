#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_Company: one supplier or client.
class TableCompany : public Entity {
 public:
  // A new row.
  TableCompany();
  // Loads the row with that id.
  explicit TableCompany(int id);
  ~TableCompany() override;
};

}  // namespace QUOR
