/*
 * Ties TableCategory rows to table T_Category; a new row gets id -1.
 */
#include "TableCategory.h"

namespace QUOR {

TableCategory::TableCategory() : Entity("T_Category", -1) {}

TableCategory::TableCategory(int id) : Entity("T_Category", id) {}

TableCategory::~TableCategory() = default;

}  // namespace QUOR
