#pragma once
// What a manager manages: the employees of his units and his personal
// employees, and the units themselves.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"

namespace kavet {

using TGetManagedEmployeesProcessorBase = TEmployeeProcessorBase<TGetEmployeesInputData>;

// GET /employees/*/managedemployees.
class TGetManagedEmployeesProcessor : public TGetManagedEmployeesProcessorBase {
  RTL_CLASS(TGetManagedEmployeesProcessor, TGetManagedEmployeesProcessorBase)

 public:
  using TGetManagedEmployeesProcessorBase::TGetManagedEmployeesProcessorBase;
  bool ProcessGetRequest(TGetEmployeesInputData* InputData) override;

  // The employee filter of a manager: never the manager himself, and the
  // employees of the units or the personal ones (either list may be
  // empty, not both). Each list must be integers joined by commas, else
  // rtl::EArgumentException: the server's text goes into SQL.
  static std::string ManagedEmployeesFilter(int32_t ManagerId, const std::string& UnitIds,
                                            const std::string& EmployeeIds);
};

using TGetManagedUnitsProcessorBase = TEmployeeProcessorBase<TGetManagedUnitsInputData>;

// GET /employees/*/managedunits.
class TGetManagedUnitsProcessor : public TGetManagedUnitsProcessorBase {
  RTL_CLASS(TGetManagedUnitsProcessor, TGetManagedUnitsProcessorBase)

 public:
  using TGetManagedUnitsProcessorBase::TGetManagedUnitsProcessorBase;
  bool ProcessGetRequest(TGetManagedUnitsInputData* InputData) override;
};

}  // namespace kavet
