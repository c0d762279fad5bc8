/*
 * Ties TableDocDetail rows to table T_DocumentList; a new row gets id -1.
 */
#include "TableDocDetail.h"

namespace QUOR {

TableDocDetail::TableDocDetail() : Entity("T_DocumentList", -1) {}

TableDocDetail::TableDocDetail(int id) : Entity("T_DocumentList", id) {}

TableDocDetail::~TableDocDetail() = default;

}  // namespace QUOR
