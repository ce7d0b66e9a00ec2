/*
 * Checks a request's input, reaches the application server for the request's database and turns
 * the answer into a JSON envelope. ProcessGetDataRequest runs the full path: application id,
 * database settings, connection, then GetData, whose stream is loaded into a memory table and
 * written as JSON through the field mappings. Methods share FErrorMessage and FJsonResultObject,
 * so a later envelope replaces an earlier one until ExtractJsonResult moves it out.
 * ApplyDbSettings has to run before GetServerMethodsClient, which may open the database by the
 * FDbId it fills in.
 */
#include "gateway/processor_base/web_request_processor_base.h"

#include <utility>

#include "appserver_client/client/kavet_server_client_intf.h"
#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/config/rest_server_configuration.h"
#include "gateway/log/log_escape.h"
#include "platform/dataset/dataset.h"
#include "platform/dbx/rest_json.h"
#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

TWebRequestProcessorBase::TWebRequestProcessorBase(
    THandleRequestOptions AOptions, std::shared_ptr<IKavetServerClient> AServerClient,
    std::shared_ptr<IWebLogManager> AWebLogManager,
    std::shared_ptr<IEntityFactory> WebEntityFactory,
    std::shared_ptr<IEntityCollectionFactory> WebEntityCollectionFactory)
    : FServerClient(std::move(AServerClient)),
      FWebLogManager(std::move(AWebLogManager)),
      FWebEntityFactory(std::move(WebEntityFactory)),
      FWebEntityCollectionFactory(std::move(WebEntityCollectionFactory)),
      FOptions(AOptions) {}

TWebRequestProcessorBase::~TWebRequestProcessorBase() = default;

std::unique_ptr<TJsonResultObject> TWebRequestProcessorBase::ExtractJsonResult() {
  return std::move(FJsonResultObject);
}

void TWebRequestProcessorBase::LogMessage(const std::string& Msg) {
  if (FWebLogManager) FWebLogManager->AddLog(Msg);
}

bool TWebRequestProcessorBase::SetError(std::string ErrorMessage, TWebResponseError ErrorType) {
  FErrorMessage = std::move(ErrorMessage);
  // Built from the member, not the parameter: the parameter was moved from on the line above and
  // no longer holds the text.
  FJsonResultObject = TJsonResultObject::Create(FErrorMessage, ErrorType);
  return false;
}

bool TWebRequestProcessorBase::ValidateAppId(const TWebMethodBaseInputData* InputData) {
  if (InputData == nullptr) {
    throw rtl::EArgumentNilException(rtl::Format("%s: InputData not assigned!", ClassName()));
  }
  if (!TKavetWebCommon::IsValidAppId(InputData->FAppId)) {
    // The client chooses the appId: the line quotes a bounded part of it.
    LogMessage(rtl::Format("Invalid AppId \"%s\"", CutForLog(InputData->FAppId)));
    return SetError("Невалидно приложение!", TWebResponseError::wreInvalidAppId);
  }
  return true;
}

bool TWebRequestProcessorBase::ValidateInputData(TWebMethodBaseInputData* InputData) {
  if (InputData == nullptr) {
    throw rtl::EArgumentNilException(rtl::Format("%s: InputData not assigned!", ClassName()));
  }
  // The database checks need FDbId and FDbConfigId of the derived input, so another input class is
  // refused here by exception, not by an envelope.
  auto* input = dynamic_cast<TWebMethodInputData*>(InputData);
  if (input == nullptr) {
    throw rtl::EArgumentException(
        rtl::Format("%s: InputData must be TWebMethodInputData!", ClassName()));
  }
  // The && chain stops at the first failure, which keeps that check's envelope as the final one.
  // If the settings lookup throws, for example, the result is wreInvalidDbConfigId and no
  // connection is tried.
  return ValidateAppId(input) && ApplyDbSettings(*input) &&
         CheckServerConnection(input->FDbConfigId);
}

bool TWebRequestProcessorBase::ApplyDbSettings(TWebMethodInputData& InputData) {
  try {
    // GetDbSettings reports a bad id by throwing, so FDbId is written only after a successful
    // lookup and keeps its former value otherwise.
    InputData.FDbId = GetRestServerConfiguration().GetDbSettings(InputData.FDbConfigId).DatabaseID;
    return true;
  } catch (...) {
    LogMessage(rtl::Format("Invalid DB Id \"%d\"", InputData.FDbConfigId));
    return SetError(rtl::Format("Невалиден идентификатор на БД \"%d\"!", InputData.FDbConfigId),
                    TWebResponseError::wreInvalidDbConfigId);
  }
}

bool TWebRequestProcessorBase::CheckServerConnection(int DbConfigId) {
  // FServerClient is used without a null test because Create<T> refuses a missing one. The error
  // text is the client's own and is read straight after the failed check.
  if (!FServerClient->CheckConnection(DbConfigId)) {
    return SetError(FServerClient->ErrorMessage(), TWebResponseError::wreConnectToDb);
  }
  return true;
}

bool TWebRequestProcessorBase::ValidateEmpId(int EmpId) {
  // Only negative ids are refused: 0 passes, while -1 is logged and ends as wreInvalidRequest.
  if (EmpId < 0) {
    LogMessage(rtl::Format("Invalid EmpId \"%d\"", EmpId));
    return SetError(rtl::Format("Невалиден идентификатор на служител \"%d\"!", EmpId),
                    TWebResponseError::wreInvalidRequest);
  }
  return true;
}

bool TWebRequestProcessorBase::ValidateMaxLevel(int MaxLevel) {
  // Level 0 is accepted; -1 and below are refused.
  if (MaxLevel < 0) {
    LogMessage(rtl::Format("Invalid MaxLevel \"%d\"", MaxLevel));
    return SetError(rtl::Format("Невалидно максимално ниво на звената \"%d\"!", MaxLevel),
                    TWebResponseError::wreInvalidRequest);
  }
  return true;
}

std::shared_ptr<IDataSnapServerMethodsHubWeb> TWebRequestProcessorBase::GetServerMethodsClient(
    const TWebMethodInputData& InputData, bool CheckInit) {
  std::shared_ptr<IDataSnapServerMethodsHubWeb> hub =
      FServerClient->GetConnection(InputData.FDbConfigId)->GetDataSnapServerMethodsHub();
  std::shared_ptr<TKavetServerClientDefs::TConnectionData> data =
      FServerClient->GetConnectionData(InputData.FDbConfigId);
  // Initialisation is needed only when all three conditions hold. A connection in another client
  // mode, or one already in state ccsInitialized, gets its hub back at once.
  if (CheckInit && data->ClientMode() == TClientMode::etWebPortal &&
      data->ConnectionState() != TKavetServerClientDefs::ccsInitialized) {
    if (!FAutomaticReInit) {
      throw EInitNotInvokedException(
          rtl::Format("%s.GetServerMethodsClient: Client not initialized!", ClassName()));
    }
    // Both values are outputs that ReInitializeClient requires; they are dropped here because the
    // caller receives only the hub.
    std::string warnings;
    rtl::TDateTime server_date = 0;
    // The hub was chosen by FDbConfigId, but the database is opened by FDbId, so the input must
    // have passed ApplyDbSettings before this call.
    ReInitializeClient(*hub, InputData.FDbId, warnings, server_date, *data);
  }
  return hub;
}

void TWebRequestProcessorBase::ReInitializeClient(
    IDataSnapServerMethodsHubWeb& ServerMethodsClient, int DbId, std::string& Warnings,
    rtl::TDateTime& ServerDate, TKavetServerClientDefs::TConnectionData& ConnectionData) {
  // The steps depend on each other: the database is opened first, and the date fetched next is an
  // argument of InitGlobals.
  ServerMethodsClient.GetAdministratorDataSnap()->OpenDatabase(DbId, Warnings, false);
  ServerDate = ServerMethodsClient.GetCalendarDataSnap()->GetKavetServerDate();
  Warnings = ServerMethodsClient.GetCalculationsDataSnap()->InitGlobals(1, ServerDate);
  // Set last on purpose of order: if a call above throws, the state is not ccsInitialized yet, and
  // the next GetServerMethodsClient with CheckInit tries again.
  ConnectionData.SetConnectionState(TKavetServerClientDefs::ccsInitialized);
}

std::shared_ptr<IKavetWebMethods> TWebRequestProcessorBase::GetWebMethodsClient(int DbConfigId) {
  return FServerClient->GetConnection(DbConfigId)
      ->GetDataSnapServerMethodsHub()
      ->GetKavetWebMethods();
}

std::unique_ptr<TJsonResultObject> TWebRequestProcessorBase::ObjectToJsonResult(
    const dbx::TMarshalObject& Object) {
  return TJsonResultObject::Create(dbx::TRestJson::ObjectToJsonObject(Object));
}

void TWebRequestProcessorBase::EmptyToJsonArray(std::string& Value) {
  // An empty string is not valid JSON, whereas "[]" is an empty array. Text that is already there,
  // such as "[1]", stays untouched.
  if (Value.empty()) Value = "[]";
}

std::unique_ptr<TJsonResultObject> TWebRequestProcessorBase::DatasetToJsonResult(
    const std::vector<TDatasetToJsonMapper>& FieldMappings, dataset::TDataSet& DataSet) {
  std::optional<std::string> rows = TJsonDatasetTools::DatasetToJsonText(FieldMappings, &DataSet);
  // The test is for a missing value, not for empty text: nullopt means there were no rows to write
  // at all.
  if (!rows) return TJsonResultObject::Create(std::nullopt);
  // Spliced into the envelope as it is: the text is already the envelope's JSON.
  return TJsonResultObject::Create(std::move(*rows), true);
}

bool TWebRequestProcessorBase::DoProcessGetDataRequest(
    TWebMethodBaseInputData* InputData, const std::vector<TDatasetToJsonMapper>& FieldMappings,
    int DbConfigId) {
  std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(DbConfigId);
  if (!client) {
    throw rtl::EArgumentException(
        rtl::Format("%s.DoProcessGetDataRequest: Cannot get client for specified DbConfigId %d",
                    ClassName(), DbConfigId));
  }
  // Freed on every way out, the dataset first.
  const TMemoryStreamPtr stream = client->GetData(InputData);
  // GetData and this test stand outside the try block, so their exceptions reach the caller.
  // ProcessGetDataRequest catches them; a direct caller must handle them itself.
  if (!stream) {
    throw EKavetWebMethodException(
        rtl::Format("%s.DoProcessGetDataRequest: GetData returned null", ClassName()));
  }
  // From here on a std::exception becomes a wreGetData envelope and false. The JSON text is
  // complete before data_set goes out of scope, so the envelope does not depend on the table.
  try {
    dataset::TMemTable data_set;
    LoadDataSetFromBinaryStream(data_set, *stream);
    FJsonResultObject = DatasetToJsonResult(FieldMappings, data_set);
    return true;
  } catch (const std::exception& e) {
    LogMessage(rtl::Format("%s.DoProcessGetDataRequest exception: %s", ClassName(), e.what()));
    FJsonResultObject = TJsonResultObject::Create(FErrorMessage, TWebResponseError::wreGetData);
    return false;
  }
}

bool TWebRequestProcessorBase::DoProcessGetDataRequest(
    TWebMethodInputData* InputData, const std::vector<TDatasetToJsonMapper>& FieldMappings) {
  // The null test cannot be left to the other overload, since FDbConfigId is read from InputData
  // to make the call.
  if (InputData == nullptr) {
    throw rtl::EArgumentNilException(rtl::Format("%s: InputData not assigned!", ClassName()));
  }
  return DoProcessGetDataRequest(InputData, FieldMappings, InputData->FDbConfigId);
}

bool TWebRequestProcessorBase::ProcessGetDataRequest(
    TWebMethodBaseInputData* InputData, const std::vector<TDatasetToJsonMapper>& FieldMappings) {
  // A null InputData raises here, outside the try block below, and so leaves this method as an
  // exception.
  if (!ValidateAppId(InputData)) return false;
  // Input that is not a TWebMethodInputData carries no database id. It skips ApplyDbSettings and
  // uses -1, the value of kFirstDatabase, for both the connection check and the data call.
  int db_config_id = -1;
  if (auto* input = dynamic_cast<TWebMethodInputData*>(InputData)) {
    if (!ApplyDbSettings(*input)) return false;
    db_config_id = input->FDbConfigId;
  }
  if (!CheckServerConnection(db_config_id)) return false;

  bool result = false;
  try {
    result = DoProcessGetDataRequest(InputData, FieldMappings, db_config_id);
  } catch (const std::exception& e) {
    FErrorMessage = rtl::Format("%s exception: %s", ClassName(), e.what());
    LogMessage(FErrorMessage);
  }
  // Reached with false both after an exception and after a plain failure; either way the envelope
  // is made anew from FErrorMessage. Failed checks returned earlier, so their own error types are
  // not overwritten.
  if (!result) {
    FJsonResultObject = TJsonResultObject::Create(FErrorMessage, TWebResponseError::wreGetData);
  }
  return result;
}

}  // namespace kavet
