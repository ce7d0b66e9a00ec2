#pragma once
// An employee's leave balances: this year's and the paid prior years' from
// the calculated status block, and the next period's where the date asks
// for them.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/return_data/leaves_status.h"

namespace kavet {

class IDataSnapServerMethodsHubWeb;

using TGetEmployeeAbsStatusProcessorBase = TEmployeeProcessorBase<TGetEmployeeAbsStatusInputData>;

// GET /employees/*/absstatus.
class TGetEmployeeAbsStatusProcessor : public TGetEmployeeAbsStatusProcessorBase {
  RTL_CLASS(TGetEmployeeAbsStatusProcessor, TGetEmployeeAbsStatusProcessorBase)

 public:
  using TGetEmployeeAbsStatusProcessorBase::TGetEmployeeAbsStatusProcessorBase;
  bool ProcessGetRequest(TGetEmployeeAbsStatusInputData* InputData) override;

 private:
  // In December next year's balances; from July to September the students'
  // next month's while the salary month is before September.
  void AddNextPeriodLeavesStatus(IDataSnapServerMethodsHubWeb& Hub,
                                 const TGetEmployeeAbsStatusInputData& InputData,
                                 TLeavesStatusList& LeavesStatus);
};

}  // namespace kavet
