#include "web_model/input_data/emp_hr_request.h"

namespace kavet {

DBX_DEFINE_CLASS(TEmpHRRequest, "EmpHRRequests.Classes", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FHREmpId), DBX_FIELD(FSenderEmpId), DBX_FIELD(FRequestType),
                 DBX_FIELD(FRequestSubType), DBX_FIELD(FStatus), DBX_FIELD(FData),
                 DBX_FIELD(FDateCreated), DBX_FIELD(FDateModified), DBX_FIELD(FEmpNames),
                 DBX_FIELD(FEmpNames2), DBX_FIELD(FSenderNames), DBX_FIELD(FSenderNames2),
                 DBX_FIELD(FEmpUnitName), DBX_FIELD(FEmpUnitName2))

}  // namespace kavet
