/*
 * Registers both substitute lists as marshalled members of one result, so they travel together.
 */
#include "web_model/return_data/employee_substitutes_return_data.h"

#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TGetEmployeeSubstitutesReturnData, kKavetWebIOUnit, DBX_FIELD(FEmpSubst),
                 DBX_FIELD(FEmpPersSubst))

}  // namespace kavet
