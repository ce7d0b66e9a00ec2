#pragma once
// An employee's additional fields: read, add, change and delete.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {

using TEmployeeAddFieldsProcessorBase =
    TEmployeeProcessorBase<TGetEmployeeAddFieldsInputData, TPutEmployeeAddFieldsInputData,
                           TPostEmployeeAddFieldsInputData, TDelEmployeeAddFieldsInputData>;

// GET, POST /employees/*/addfields; PUT, DELETE /employees/*/addfields/*.
class TEmployeeAddFieldsProcessor : public TEmployeeAddFieldsProcessorBase {
  RTL_CLASS(TEmployeeAddFieldsProcessor, TEmployeeAddFieldsProcessorBase)

 public:
  using TEmployeeAddFieldsProcessorBase::TEmployeeAddFieldsProcessorBase;
  bool ProcessGetRequest(TGetEmployeeAddFieldsInputData* InputData) override;
  bool ProcessPutRequest(TPutEmployeeAddFieldsInputData* InputData) override;
  bool ProcessPostRequest(TPostEmployeeAddFieldsInputData* InputData) override;
  bool ProcessDeleteRequest(TDelEmployeeAddFieldsInputData* InputData) override;

 private:
  // The checks of a field sent for the path's employee; raises their texts.
  static void CheckAddField(const TEmpAddField* Field, int32_t EmpId);
  // Saves the field's entity as JSON text; the envelope holds 1.
  bool SaveAddField(TWebMethodEmpIdInputData& InputData, const std::string& AddFieldJson);
};

}  // namespace kavet
