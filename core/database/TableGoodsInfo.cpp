/*
 * Ties TableGoodsInfo rows to table T_GoodsInfo; a new row gets id -1.
 */
#include "TableGoodsInfo.h"

namespace QUOR {

TableGoodsInfo::TableGoodsInfo() : Entity("T_GoodsInfo", -1) {}

TableGoodsInfo::TableGoodsInfo(int id) : Entity("T_GoodsInfo", id) {}

TableGoodsInfo::~TableGoodsInfo() = default;

}  // namespace QUOR
