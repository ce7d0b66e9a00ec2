/*
 * Registers the request objects of the employee lists for marshalling, giving each class its unit
 * name and the fields that it declares itself. TGetSubUnitsInputData declares no field of its own,
 * so its entry carries only the unit name.
 */
#include "web_model/input_data/employee_list_input_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TGetEmployeesInputData, "KavetWebIO", DBX_FIELD(FQuitDateAfter),
                 DBX_FIELD(FAppDateBefore), DBX_FIELD(FLangId), DBX_FIELD(FFilter),
                 DBX_FIELD(FManagerOptions))
DBX_DEFINE_CLASS(TGetEmployeesInUnitInputData, "KavetWebIO", DBX_FIELD(FUnitId),
                 DBX_FIELD(FSubUnitsLevel), DBX_FIELD(FIncludeSubUnits))
DBX_DEFINE_CLASS(TGetSubUnitsInputData, "WebRequestInputDataClasses")
DBX_DEFINE_CLASS(TGetUnitManagersInputData, "KavetWebIO", DBX_FIELD(FUnitId),
                 DBX_FIELD(FManagerType))
DBX_DEFINE_CLASS(TGetEmployeesAndManagersInputData, "EmployeesAndManagersInputData",
                 DBX_FIELD(FUnitId), DBX_FIELD(FIncludeSubUnits), DBX_FIELD(FLangId),
                 DBX_FIELD(FManagerType))

}  // namespace kavet
