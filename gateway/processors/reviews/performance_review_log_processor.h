#pragma once
// GET and POST /employees/*/perflog: an employee's performance-review log,
// optionally with the campaign form of each entry, and a new log entry.

#include "gateway/processor_base/generic_web_request_processor.h"

namespace kavet {

using TPerformanceReviewLogProcessorBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

class TPerformanceReviewLogProcessor : public TPerformanceReviewLogProcessorBase {
  RTL_CLASS(TPerformanceReviewLogProcessor, TPerformanceReviewLogProcessorBase)

 public:
  using TPerformanceReviewLogProcessorBase::TPerformanceReviewLogProcessorBase;

  // The log as a JSON array; with "getRelatedEntities" each entry gains its
  // campaign form ("campaignForm"), one entity call per entry.
  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
  // Saves the entry; an entry of another employee than the path's is
  // refused. The envelope holds 1 or 0; a refused save is an error.
  bool ProcessPostRequest(TWebMethodEmpIdInputData* InputData) override;

 private:
  void AddCampaignForms(const TWebMethodEmpIdInputData& InputData, json::Value& Entries);
};

}  // namespace kavet
