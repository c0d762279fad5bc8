/*
 * Ties TableGoodsShelf rows to table T_GoodsShelf; a new row gets id -1.
 */
#include "TableGoodsShelf.h"

namespace QUOR {

TableGoodsShelf::TableGoodsShelf() : Entity("T_GoodsShelf", -1) {}

TableGoodsShelf::TableGoodsShelf(int id) : Entity("T_GoodsShelf", id) {}

TableGoodsShelf::~TableGoodsShelf() = default;

}  // namespace QUOR
