/*
 * Ties TableDepotDoc rows to table T_DepotDoc; a new row gets id -1.
 */
#include "TableDepotDoc.h"

namespace QUOR {

TableDepotDoc::TableDepotDoc() : Entity("T_DepotDoc", -1) {}

TableDepotDoc::TableDepotDoc(int id) : Entity("T_DepotDoc", id) {}

TableDepotDoc::~TableDepotDoc() = default;

}  // namespace QUOR
