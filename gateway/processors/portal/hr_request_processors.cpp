/*
 * Serves the list of HR requests and the operations on a single one. The list goes through the
 * inherited dataset path with a table of column names, while each single operation makes one call
 * on the client of the input's database configuration. A read or save without a result sets the
 * response code and returns false; a delete puts the server's flag into the answer instead.
 */
#include "gateway/processors/portal/hr_request_processors.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"

namespace kavet {

namespace {
constexpr int kNotFound = 404;
}

const std::vector<TDatasetToJsonMapper>& TGetEmpHRRequestsProcessor::FieldMappings() {
  // Column name left, JSON member right: the value of CTS is written as dateCreated.
  static const std::vector<TDatasetToJsonMapper> mappings = {{"Id", "id"},
                                                             {"EmpId", "empId"},
                                                             {"HREmpId", "hrEmpId"},
                                                             {"SenderEmpId", "senderEmpId"},
                                                             {"RequestType", "requestType"},
                                                             {"RequestSubType", "requestSubType"},
                                                             {"Status", "status"},
                                                             {"Data", "data"},
                                                             {"EmpNames", "empNames"},
                                                             {"EmpNames2", "empNames2"},
                                                             {"SenderEmpNames", "senderEmpNames"},
                                                             {"SenderEmpNames2", "senderEmpNames2"},
                                                             {"EmpUnitName", "empUnitName"},
                                                             {"EmpUnitName2", "empUnitName2"},
                                                             {"CTS", "dateCreated"},
                                                             {"MTS", "dateModified"}};
  return mappings;
}

bool TGetEmpHRRequestsProcessor::ProcessGetRequest(TGetEmpHRRequestsInputData* InputData) {
  return DoProcessGetDataRequest(InputData, FieldMappings());
}

bool TEmpHRRequestProcessor::ProcessGetRequest(TGetDelEmpHRRequestInputData* InputData) {
  const std::unique_ptr<TEmpHRRequest> request =
      GetWebMethodsClient(InputData->FDbConfigId)->GetEmpHRRequestItem(InputData);
  // The null test must precede the serialising below. Only the response code is set, no error
  // text.
  if (!request) {
    FResponseCode = kNotFound;
    return false;
  }
  FJsonResultObject = TJsonResultObject::Create(request->ToJSONString(), true);
  return true;
}

// PUT and POST share this path, and neither looks at the input's id: telling a new request from an
// existing one is left to the server.
bool TEmpHRRequestProcessor::SaveRequest(TPutPostEmpHRRequestInputData* InputData) {
  const int32_t id = GetWebMethodsClient(InputData->FDbConfigId)->SaveEmpHRRequestItem(InputData);
  // An id of 57 is answered as the number 57; 0 stores no result object.
  if (id == 0) {
    FResponseCode = kNotFound;
    return false;
  }
  FJsonResultObject = TJsonResultObject::Create(json::Value(id));
  return true;
}

bool TEmpHRRequestProcessor::ProcessPutRequest(TPutPostEmpHRRequestInputData* InputData) {
  return SaveRequest(InputData);
}

bool TEmpHRRequestProcessor::ProcessPostRequest(TPutPostEmpHRRequestInputData* InputData) {
  return SaveRequest(InputData);
}

bool TEmpHRRequestProcessor::ProcessDeleteRequest(TGetDelEmpHRRequestInputData* InputData) {
  const bool deleted =
      GetWebMethodsClient(InputData->FDbConfigId)->DeleteEmpHRRequestItem(InputData);
  // A false from the server still counts as a handled request: the answer is false and the method
  // returns true.
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

}  // namespace kavet
