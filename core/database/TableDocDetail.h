#pragma once

#include "Entity.h"

namespace QUOR {

// A row of T_DocumentList: one document line.
class TableDocDetail : public Entity {
 public:
  // A new row.
  TableDocDetail();
  // Loads the row with that id.
  explicit TableDocDetail(int id);
  ~TableDocDetail() override;
};

}  // namespace QUOR
