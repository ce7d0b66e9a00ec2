#pragma once
// GET /absences: who is away in a period, as the portal's calendar of
// absences shows it.

#include "gateway/processors/portal/portal_call_processors.h"

namespace kavet {

using TGetAbsencesProcessorBase = TPortalProcessorBase<TGetAbsencesInputData>;

class TGetAbsencesProcessor : public TGetAbsencesProcessorBase {
  RTL_CLASS(TGetAbsencesProcessor, TGetAbsencesProcessorBase)

 public:
  using TGetAbsencesProcessorBase::TGetAbsencesProcessorBase;
  static const std::vector<TDatasetToJsonMapper>& FieldMappings();
  // A failure to read the absences is answered as a data error.
  bool ProcessGetRequest(TGetAbsencesInputData* InputData) override;
};

}  // namespace kavet
