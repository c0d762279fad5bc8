/*
 * Ties TableGoodsStorage rows to table T_GoodsStorage; a new row gets id -1.
 */
#include "TableGoodsStorage.h"

namespace QUOR {

TableGoodsStorage::TableGoodsStorage() : Entity("T_GoodsStorage", -1) {}

TableGoodsStorage::TableGoodsStorage(int id) : Entity("T_GoodsStorage", id) {}

TableGoodsStorage::~TableGoodsStorage() = default;

}  // namespace QUOR
