/*
 * Runs the initialisation of a database for one caller at a time and answers with the resulting
 * data. ProcessRequest validates the input, then either lets InitPortalClient initialise the
 * portal connection or takes the data from the server's WebInit, depending on the application id.
 * Exceptions from either path are caught and become the error text of the answer.
 */
#include "gateway/processors/common/web_init_processor.h"

#include <mutex>

#include "appserver_client/client/kavet_server_client_intf.h"
#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/rtl/format.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

namespace {

// Initialisations run one at a time (inside the request lock as well).
std::mutex g_init_lock;

}  // namespace

bool TWebInitProcessor::ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType,
                                       const std::string&, const std::string&) {
  // Held until return, so a second request for the same database waits and then finds the state
  // the first one left.
  std::lock_guard lock(g_init_lock);
  if (!ValidateInputData(InputData)) return false;
  auto& input = static_cast<TWebMethodInputData&>(*InputData);

  std::unique_ptr<TWebInitReturnData> init_data;
  std::string error_message;
  bool result = true;
  try {
    std::shared_ptr<IDataSnapServerMethodsHubWeb> hub = GetServerMethodsClient(input, false);
    if (TKavetWebCommon::IsUsingPortalLogin(input.FAppId)) {
      init_data = InitPortalClient(*hub, input);
    } else {
      init_data = hub->GetKavetWebMethods()->WebInit(&input);
    }
  } catch (const std::exception& e) {
    result = false;
    error_message = rtl::Format("WebInitProcessor exception: %s", e.what());
    LogMessage(error_message);
  }

  if (!init_data) {
    FJsonResultObject = TJsonResultObject::Create(error_message, TWebResponseError::wreGetDbParams);
    return result;
  }
  // Must stay ahead of the serialisation below, which would otherwise write the password into the
  // answer.
  init_data->FDbPassword.clear();
  FJsonResultObject = ObjectToJsonResult(*init_data);
  return result;
}

std::unique_ptr<TWebInitReturnData> TWebInitProcessor::InitPortalClient(
    IDataSnapServerMethodsHubWeb& Hub, const TWebMethodInputData& InputData) {
  std::shared_ptr<TKavetServerClientDefs::TConnectionData> data =
      FServerClient->GetConnectionData(InputData.FDbConfigId);
  // Tested before any server call of this method, so a connection of another mode is refused with
  // nothing initialised.
  if (data->ClientMode() != TClientMode::etWebPortal) {
    throw EKavetWebMethodException(
        rtl::Format("The current connection to DB #%d does not allow ClientMode \"%d\"",
                    InputData.FDbConfigId, 1));
  }
  std::string warnings;
  rtl::TDateTime server_date = 0;
  // An initialised connection is not set up again: only the date is fetched, and the warning tells
  // the caller of the repeat.
  if (data->ConnectionState() == TKavetServerClientDefs::ccsInitialized) {
    server_date = Hub.GetCalendarDataSnap()->GetKavetServerDate();
    warnings = rtl::Format("Init method has already been called for DB #%d", InputData.FDbConfigId);
  } else {
    ReInitializeClient(Hub, InputData.FDbId, warnings, server_date, *data);
  }
  auto init_data = std::make_unique<TWebInitReturnData>();
  init_data->FCurDate = server_date;
  init_data->FWarnings = warnings;
  return init_data;
}

}  // namespace kavet
