/*
 * Each processor here takes its values from the input, makes one call on the portal's server
 * methods and stores the answer as the JSON result. Nothing is caught, so a failing call leaves as
 * an exception and no method returns false. Integer answers share one helper, while the settings
 * and the user flags are decoded before they are passed on.
 */
#include "gateway/processors/portal/portal_call_processors.h"

#include "appserver_client/io_objects/portal_methods_io.h"
#include "appserver_client/io_objects/portal_status_types.h"
#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "web_model/dataset_tools/dataset_streams.h"

namespace kavet {

namespace {

// An integer answer as a JSON number.
std::unique_ptr<TJsonResultObject> NumberResult(int32_t Value) {
  // The decimal text of an integer is already valid JSON, so 12 goes out as 12 without quotes.
  return TJsonResultObject::Create(std::to_string(Value), true);
}

}  // namespace

bool TPortalSettingsProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const std::string encoded = GetServerMethodsClient(*InputData, true)
                                  ->GetWebPortalDataSnap()
                                  ->GetPortalSettings(InputData->FDbId);
  // Undoes the packing from the outside in: first the Base64 text becomes bytes, then the bytes
  // are decompressed into JSON text.
  const std::unique_ptr<std::stringstream> stream = Base64ToStream(encoded);
  FJsonResultObject = TJsonResultObject::Create(StreamToString(*stream, true), true);
  return true;
}

bool TSetLeaveRequestStatusProcessor::ProcessPutRequest(TLeaveRequestStatusInputData* InputData) {
  // The entries stay the input's: the server input only points at them.
  TSetLeaveRequestStatusInputData request;
  // The request lives only for this call and the input outlasts it, so the raw pointers hold until
  // the server has answered. The entries keep their order.
  for (const auto& entry : InputData->FEntries) request.FEntries.Items.push_back(entry.get());
  FJsonResultObject = NumberResult(GetServerMethodsClient(*InputData, true)
                                       ->GetWebPortalDataSnap()
                                       ->SetLeaveRequestStatus(&request));
  return true;
}

bool TSavePortalEventProcessor::ProcessPostRequest(TSavePortalEventInputData* InputData) {
  FJsonResultObject = NumberResult(
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->SavePortalEvent(InputData->FAbsenceId, InputData->FEmployeeId, InputData->FManagerId,
                            InputData->FReplEmpId, InputData->FMessageId, InputData->FMsgKind));
  return true;
}

bool TGetEventManagerProcessor::ProcessGetRequest(TGetEventManagerInputData* InputData) {
  // The number is passed on as it comes; no value, 0 included, is treated as a missing manager.
  FJsonResultObject =
      NumberResult(GetServerMethodsClient(*InputData, true)
                       ->GetWebPortalDataSnap()
                       ->GetEventManager(InputData->FAbsenceId, InputData->FAltManager));
  return true;
}

bool TGetIsGDPRCategoryEnabledProcessor::ProcessGetRequest(
    TGetIsGDPRCategoryEnabledInputData* InputData) {
  const bool enabled = GetServerMethodsClient(*InputData, true)
                           ->GetWebPortalDataSnap()
                           ->IsGDPRCategoryEnabled(InputData->FGDPRCategory);
  // Wrapped as a JSON boolean rather than through the number helper, so the portal reads true, not
  // 1.
  FJsonResultObject = TJsonResultObject::Create(json::Value(enabled));
  return true;
}

bool TGetUserFlagsProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  const std::string text = GetServerMethodsClient(*InputData, true)
                               ->GetWebPortalDataSnap()
                               ->GetUserFlags(InputData->FEmpId);
  // TWebUserFlags decides what gets through: a member the server adds reaches the portal only once
  // that class has it too.
  const auto flags = dbx::TRestJson::JsonToObject<TWebUserFlags>(json::Parse(text));
  FJsonResultObject = ObjectToJsonResult(*flags);
  return true;
}

}  // namespace kavet
