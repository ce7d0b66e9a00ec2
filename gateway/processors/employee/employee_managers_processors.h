#pragma once
// The managers and the substitutes of one employee in the current year.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {

using TGetEmployeeManagersProcessorBase = TEmployeeProcessorBase<TGetEmployeeManagersInputData>;

// GET /employees/*/managers.
class TGetEmployeeManagersProcessor : public TGetEmployeeManagersProcessorBase {
  RTL_CLASS(TGetEmployeeManagersProcessor, TGetEmployeeManagersProcessorBase)

 public:
  using TGetEmployeeManagersProcessorBase::TGetEmployeeManagersProcessorBase;
  bool ProcessGetRequest(TGetEmployeeManagersInputData* InputData) override;
};

using TGetEmployeeSubstitutesProcessorBase =
    TEmployeeProcessorBase<TGetEmployeeSubstitutesInputData>;

// GET /employees/*/substitutes: the unit's substitutes (unless only the
// personal ones are asked for) and the personal ones.
class TGetEmployeeSubstitutesProcessor : public TGetEmployeeSubstitutesProcessorBase {
  RTL_CLASS(TGetEmployeeSubstitutesProcessor, TGetEmployeeSubstitutesProcessorBase)

 public:
  using TGetEmployeeSubstitutesProcessorBase::TGetEmployeeSubstitutesProcessorBase;
  bool ProcessGetRequest(TGetEmployeeSubstitutesInputData* InputData) override;
};

}  // namespace kavet
