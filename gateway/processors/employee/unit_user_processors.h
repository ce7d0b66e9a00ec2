#pragma once
// Lists around a unit and a role: the employees of a unit with their
// managers, and the employees whose users hold given roles.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_list_input_data.h"

namespace kavet {

using TGetEmployeesAndManagersProcessorBase =
    TGenericWebRequestProcessor<TGetEmployeesAndManagersInputData, TWebMethodInputData,
                                TWebMethodInputData, TWebMethodInputData>;

// GET /entstructunits/*/employeesandmanagers.
class TGetEmployeesAndManagersProcessor : public TGetEmployeesAndManagersProcessorBase {
  RTL_CLASS(TGetEmployeesAndManagersProcessor, TGetEmployeesAndManagersProcessorBase)

 public:
  using TGetEmployeesAndManagersProcessorBase::TGetEmployeesAndManagersProcessorBase;
  bool ProcessGetRequest(TGetEmployeesAndManagersInputData* InputData) override;
};

using TGetUsersByRolesProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// GET /users: the employee ids as a JSON array; no answer from the server
// is an empty array.
class TGetUsersByRolesProcessor : public TGetUsersByRolesProcessorBase {
  RTL_CLASS(TGetUsersByRolesProcessor, TGetUsersByRolesProcessorBase)

 public:
  using TGetUsersByRolesProcessorBase::TGetUsersByRolesProcessorBase;
  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
};

}  // namespace kavet
