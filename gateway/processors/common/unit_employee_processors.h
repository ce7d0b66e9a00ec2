#pragma once
// Employees and units of the company structure: the employees with their
// additional e-mails, a unit's managers and a unit's sub-units.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_list_input_data.h"

namespace kavet {

using TGetEmployeesProcessorBase =
    TGenericWebRequestProcessor<TGetEmployeesInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// GET /employees, /employees/*, /entstructunits/*/employees: one employee's
// object when the path names one, else the array. The names come in every
// language whatever the request asked.
class TGetEmployeesProcessor : public TGetEmployeesProcessorBase {
  RTL_CLASS(TGetEmployeesProcessor, TGetEmployeesProcessorBase)

 public:
  using TGetEmployeesProcessorBase::TGetEmployeesProcessorBase;
  bool ProcessGetRequest(TGetEmployeesInputData* InputData) override;
};

using TGetUnitManagersProcessorBase =
    TGenericWebRequestProcessor<TGetUnitManagersInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// GET /entstructunits/*/managers.
class TGetUnitManagersProcessor : public TGetUnitManagersProcessorBase {
  RTL_CLASS(TGetUnitManagersProcessor, TGetUnitManagersProcessorBase)

 public:
  using TGetUnitManagersProcessorBase::TGetUnitManagersProcessorBase;
  bool ProcessGetRequest(TGetUnitManagersInputData* InputData) override;
  // The employee fields of the dataset and their JSON members.
  static const std::vector<TDatasetToJsonMapper>& FieldMappings();
};

using TGetSubUnitsProcessorBase =
    TGenericWebRequestProcessor<TGetSubUnitsInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// GET /entstructunits/*/subunits: the server's list of units as an array.
class TGetSubUnitsProcessor : public TGetSubUnitsProcessorBase {
  RTL_CLASS(TGetSubUnitsProcessor, TGetSubUnitsProcessorBase)

 public:
  using TGetSubUnitsProcessorBase::TGetSubUnitsProcessorBase;
  bool ProcessGetRequest(TGetSubUnitsInputData* InputData) override;
};

}  // namespace kavet
