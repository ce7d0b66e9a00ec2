/*
 * Carries an employee's performance-review log between the server and the web client. On GET the
 * server's binary dataset is loaded into a memory table, mapped to JSON by column name, given the
 * campaign forms when related entities are asked for, and put into the envelope. On POST the entry
 * goes to the server in one call, whose yes or no becomes both the envelope's value and the
 * method's result.
 */
#include "gateway/processors/reviews/performance_review_log_processor.h"

#include <optional>
#include <vector>

#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/dataset/dataset.h"
#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/unicode.h"
#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/web_event_message.h"

namespace kavet {

namespace {

const std::vector<TDatasetToJsonMapper>& LogMappings() {
  // Built once, on first use. The name "campaignFormId" is read back by CampaignFormId, so a new
  // spelling here must be made there too, or the GET with related entities raises on its first
  // entry.
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"ID", "id"},       {"EVENTTYPE", "eventType"},
      {"EMPID", "empId"}, {"CAMPAIGNFORMID", "campaignFormId"},
      {"DATA", "data"},   {"CTS", "cts"},
      {"MTS", "mts"},     {"PRESERVETS", "preservets"},
      {"CU", "cu"},       {"MU", "mu"}};
  return mappings;
}

// The DATA field holds the entry's message as JSON text; it goes out as an
// object of the message's own form.
bool ConvertLogField(dataset::TField& Field, std::optional<json::Value>& JValue) {
  // The name is compared in upper case, so the spelling of the server's column does not matter.
  // Only DATA is converted here; false is returned for the other columns.
  if (rtl::UpperCase(Field.FieldName()) != "DATA") return false;
  TWebEventMessage message;
  dbx::TRestJson::JsonToObject(json::Parse(Field.AsString()), message);
  JValue = dbx::TRestJson::ObjectToJsonObject(message);
  return true;
}

// The element's campaign form id; a missing or non-numeric member raises.
int32_t CampaignFormId(const json::Value& Entry) { return Entry.At("campaignFormId").AsInt(); }

}  // namespace

bool TPerformanceReviewLogProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  const TMemoryStreamPtr stream = GetServerMethodsClient(*InputData, true)
                                      ->GetPerformanceReview()
                                      ->GetPerformanceReviewLog(InputData);
  // A missing stream is a failure of the server call and must not pass for an empty log.
  if (!stream) throw EKavetWebMethodException("GetPerformanceReviewLog returned null");
  dataset::TMemTable log;
  LoadDataSetFromBinaryStream(log, *stream);
  std::optional<json::Value> entries =
      TJsonDatasetTools::DatasetToJson(LogMappings(), &log, &ConvertLogField);
  // The mapping may hand back nothing, so that is tested before the value is dereferenced. The
  // forms are added in place, hence before the entries are moved into the envelope.
  if (entries && InputData->FGetRelatedEntities) AddCampaignForms(*InputData, *entries);
  FJsonResultObject = TJsonResultObject::Create(std::move(entries));
  return true;
}

void TPerformanceReviewLogProcessor::AddCampaignForms(const TWebMethodEmpIdInputData& InputData,
                                                      json::Value& Entries) {
  // One input serves the whole loop: application, database and entity type stay as set here, and
  // only FId changes from entry to entry.
  TCRUDMethodGetDelInputData form_input;
  form_input.FAppId = InputData.FAppId;
  form_input.FDbId = InputData.FDbId;
  form_input.FDbConfigId = InputData.FDbConfigId;
  form_input.FGetRelatedEntities = InputData.FGetRelatedEntities;
  form_input.FEntityType = "TCampaignFormsEntityExt1";
  const std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData.FDbConfigId);
  for (json::Value& entry : Entries.Elements()) {
    // An id that cannot be read raises and so ends the whole GET, while a form that comes back
    // empty or unreadable only leaves its entry without "campaignForm".
    form_input.FId = CampaignFormId(entry);
    const std::string text = client->GetEntity(&form_input);
    if (text.empty()) continue;
    // A text that is no JSON object has no place in the entry.
    std::optional<json::Value> form = json::TryParse(text);
    if (form && form->IsObject()) entry.AddPair("campaignForm", std::move(*form));
  }
}

bool TPerformanceReviewLogProcessor::ProcessPostRequest(TWebMethodEmpIdInputData* InputData) {
  auto* input = InputAs<TPostPerformanceReviewLogInputData>(InputData);
  // An FEmpId of 0 names no employee to compare with, so the entry passes. For example, 7 with an
  // entry of employee 9 is refused before the server call, while 0 with the same entry goes on.
  if (input->FEmpId != 0 && input->FEmpId != input->FPerformanceReviewLog->FEmpId) {
    LogMessage("Невалиден идентификатор на служител!");
    return false;
  }
  const bool saved =
      GetServerMethodsClient(*input, true)->GetPerformanceReview()->SavePerformanceReviewLog(input);
  // The envelope is made for a failed save as well, because the request handler raises when there
  // is none. The false result then makes the handler answer 400, unless a response code was
  // already set.
  FJsonResultObject = TJsonResultObject::Create(saved ? "1" : "0", true);
  return saved;
}

}  // namespace kavet
