/*
 * Answers four portal requests by calling the application server and putting its reply into
 * FJsonResultObject, as Base64 text, a rebuilt object, a bare value or a list of rows. A true
 * return means that result is set; expected failures go through SetError. A null reply raises an
 * exception, which only the template processor catches itself and turns into an error envelope.
 */
#include "gateway/processors/common/common_data_processors.h"

#include <iterator>
#include <vector>

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/base64.h"
#include "core/shared/web_app_constants.h"
#include "platform/dataset/dataset.h"
#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/return_data/company_info.h"

namespace kavet {

// Checks run from cheap to costly: application id, input type, template id, then the server
// connection, so a bad request is refused before the server is involved.
bool TGetTemplateFileProcessor::ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType,
                                               const std::string&, const std::string&) {
  if (!ValidateAppId(InputData)) return false;
  // Gives null for any other input type. That is a wiring mistake in the program rather than a
  // client error, so it raises instead of filling an envelope.
  auto* input = dynamic_cast<TGetTemplateFileInputData*>(InputData);
  if (input == nullptr) {
    throw rtl::EArgumentException(
        rtl::Format("%s: InputData must be TGetTemplateFileInputData!", ClassName()));
  }
  // The client named no template: its error, not the server's.
  if (input->FDocId == 0 || input->FDocId == -1) {
    return SetError(rtl::Format("Невалиден идентификатор на шаблон \"%d\"!", input->FDocId),
                    TWebResponseError::wreInvalidRequest);
  }
  if (!CheckServerConnection(kFirstDatabase)) return false;

  try {
    const TMemoryStreamPtr stream = GetWebMethodsClient(kFirstDatabase)->GetTemplateFile(input);
    // Thrown inside the try, so the catch below logs it and answers with wreGetFile.
    if (!stream) throw EKavetWebMethodException("GetTemplateFile returned null");
    // Needs a named variable: the span below points into this string's memory.
    const std::string bytes = stream->str();
    FJsonResultObject = TJsonResultObject::Create(json::Value(
        EncodeBase64(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))));
    return true;
  } catch (const std::exception& e) {
    const std::string message = rtl::Format("GetTemplateFileProcessor exception: %s", e.what());
    LogMessage(message);
    return SetError(message, TWebResponseError::wreGetFile);
  }
}

bool TGetCompanyInfoProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const std::string text =
      GetServerMethodsClient(*InputData, true)->GetWebPortalDataSnap()->GetCompanyInfo();
  if (text.empty()) {
    return SetError("Няма данни за фирмата!", TWebResponseError::wreGetData);
  }
  // Going through TCompanyInfo makes that class, not the server's raw text, decide the shape of
  // the reply.
  const auto company = dbx::TRestJson::JsonToObject<TCompanyInfo>(json::Parse(text));
  FJsonResultObject = ObjectToJsonResult(*company);
  return true;
}

bool TPostSerialProcessor::ProcessPostRequest(TPostSerialInputData* InputData) {
  const auto serial = GetServerMethodsClient(*InputData, true)
                          ->GetOthersDataSnap()
                          ->GetSerial(InputData->FSerialId, InputData->FUnitId, true, 0);
  if (!serial) throw EKavetWebMethodException("GetSerial returned null");
  FJsonResultObject = TJsonResultObject::Create(json::Value(serial->FValue));
  return true;
}

// Shared by the GET and the DELETE, so both address the same application. The codes run opposite
// to the constants: constant 3 gives 2, constant 4 gives 1.
int TDeletedUsersProcessor::AppTypeCode(const std::string& AppId) {
  if (AppId == GetWebAppConstant(3)) return 2;
  if (AppId == GetWebAppConstant(4)) return 1;
  return 0;
}

bool TDeletedUsersProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const TMemoryStreamPtr stream =
      GetWebMethodsClient(InputData->FDbConfigId)
          ->GetDeletedUsers(InputData->FDbId, AppTypeCode(InputData->FAppId));
  if (!stream) throw EKavetWebMethodException("GetDeletedUsers returned null");
  dataset::TMemTable users;
  LoadDataSetFromBinaryStream(users, *stream);
  // A row with X = 7 and X1 = 2 becomes id 7 and dbId 2.
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"X", "id"}, {"X1", "dbId"}, {"X2", "userId"}, {"X3", "appFlags"}};
  FJsonResultObject = DatasetToJsonResult(mappings, users);
  return true;
}

bool TDeletedUsersProcessor::ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) {
  const bool deleted =
      GetWebMethodsClient(InputData->FDbConfigId)
          ->DeleteUser(InputData->FEmpId, InputData->FDbId, AppTypeCode(InputData->FAppId));
  // A refused deletion is not an error here: the request succeeds and its result is false.
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

}  // namespace kavet
