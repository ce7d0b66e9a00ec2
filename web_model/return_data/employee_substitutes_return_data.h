#pragma once
// The substitutes of an employee: from the unit and personal ones.

#include "platform/dbx/json_marshal.h"
#include "web_model/transfer/transfer_objects.h"

namespace kavet {

class TGetEmployeeSubstitutesReturnData : public dbx::TMarshalObject {
  DBX_CLASS(TGetEmployeeSubstitutesReturnData, dbx::TMarshalObject)
 public:
  TEmpSubstList FEmpSubst;
  TEmpPersSubstList FEmpPersSubst;
};

}  // namespace kavet
