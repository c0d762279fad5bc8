/*
 * Ties TableStorage rows to table T_Storage; a new row gets id -1.
 */
#include "TableStorage.h"

namespace QUOR {

TableStorage::TableStorage() : Entity("T_Storage", -1) {}

TableStorage::TableStorage(int id) : Entity("T_Storage", id) {}

TableStorage::~TableStorage() = default;

}  // namespace QUOR
