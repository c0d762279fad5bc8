/*
 * Ties TableCompany rows to table T_Company; a new row gets id -1.
 */
#include "TableCompany.h"

namespace QUOR {

TableCompany::TableCompany() : Entity("T_Company", -1) {}

TableCompany::TableCompany(int id) : Entity("T_Company", id) {}

TableCompany::~TableCompany() = default;

}  // namespace QUOR
