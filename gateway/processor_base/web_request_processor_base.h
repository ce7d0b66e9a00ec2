#pragma once
// The base of every request processor: the per-request state the handler
// reads (status code, envelope), the services a processor needs (the
// application-server client, the log, the entity factories), and what all
// processors share: the input checks with their error envelopes, the
// server-methods hub of the request's database with the on-demand
// initialisation of portal-mode databases, the web-methods client, the REST
// form of an object as an envelope, and a dataset answer as a JSON array.
//
// A check that fails sets FErrorMessage and an error envelope of its error
// type and returns false; a check that passes changes nothing. Programming
// errors (no input, input of a wrong class, no web-methods client, an empty
// dataset answer) raise.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/log/web_log_manager_intf.h"
#include "core/records/entity_collection.h"
#include "core/shared/shared_types.h"
#include "gateway/processor_base/handle_request_options.h"
#include "platform/dbx/marshal_object.h"
#include "platform/rtl/class_ref.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/web/web_request.h"
#include "web_model/dataset_tools/json_dataset_tools.h"
#include "web_model/envelope/json_result_object.h"
#include "web_model/envelope/web_response_error.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class IKavetServerClient;
class IDataSnapServerMethodsHubWeb;
class IKavetWebMethods;
namespace TKavetServerClientDefs {
class TConnectionData;
}

class TWebRequestProcessorBase {
  RTL_ROOT_CLASS(TWebRequestProcessorBase)

 public:
  // Stores the services and the options. Processors are made through
  // Create<T>, which refuses a missing server client naming the concrete
  // class (a base constructor cannot see it).
  TWebRequestProcessorBase(
      THandleRequestOptions AOptions, std::shared_ptr<IKavetServerClient> AServerClient,
      std::shared_ptr<IWebLogManager> AWebLogManager,
      std::shared_ptr<IEntityFactory> WebEntityFactory = nullptr,
      std::shared_ptr<IEntityCollectionFactory> WebEntityCollectionFactory = nullptr);
  virtual ~TWebRequestProcessorBase();

  TWebRequestProcessorBase(const TWebRequestProcessorBase&) = delete;
  TWebRequestProcessorBase& operator=(const TWebRequestProcessorBase&) = delete;

  // A new processor of class T. Raises rtl::EArgumentNilException
  // "T.Create: ServerClient must be assigned!" without a server client.
  template <class T>
  static std::unique_ptr<T> Create(
      THandleRequestOptions AOptions, std::shared_ptr<IKavetServerClient> AServerClient,
      std::shared_ptr<IWebLogManager> AWebLogManager,
      std::shared_ptr<IEntityFactory> WebEntityFactory = nullptr,
      std::shared_ptr<IEntityCollectionFactory> WebEntityCollectionFactory = nullptr) {
    static_assert(std::is_base_of_v<TWebRequestProcessorBase, T>);
    if (!AServerClient) {
      throw rtl::EArgumentNilException(rtl::Format("%s.Create: ServerClient must be assigned!",
                                                   rtl::ClassMetaOf<T>().ClassName()));
    }
    return std::make_unique<T>(AOptions, std::move(AServerClient), std::move(AWebLogManager),
                               std::move(WebEntityFactory), std::move(WebEntityCollectionFactory));
  }

  // Runs the request; true when it succeeded. On a normal return the
  // processor holds an envelope (success or error) for the handler.
  virtual bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                              const std::string& EntityType, const std::string& EntityType2) = 0;

  // Hands the envelope over to the caller and leaves the processor without
  // one (nullptr when it holds none).
  std::unique_ptr<TJsonResultObject> ExtractJsonResult();

  // The log line, when there is a log.
  void LogMessage(const std::string& Msg);

  // The shared checks; each false result leaves an error envelope.
  bool ValidateAppId(const TWebMethodBaseInputData* InputData);
  // Application id, database id, connection, in this order.
  bool ValidateInputData(TWebMethodBaseInputData* InputData);
  // The input's FDbId from the configured database of its FDbConfigId.
  bool ApplyDbSettings(TWebMethodInputData& InputData);
  // Connects the database when needed; the client's reason on failure.
  bool CheckServerConnection(int DbConfigId);
  bool ValidateEmpId(int EmpId);
  bool ValidateMaxLevel(int MaxLevel);

  // The server-methods hub of the input's database. With CheckInit, a
  // portal-mode database that is not initialised yet is initialised first
  // (or, without automatic initialisation, EInitNotInvokedException).
  std::shared_ptr<IDataSnapServerMethodsHubWeb> GetServerMethodsClient(
      const TWebMethodInputData& InputData, bool CheckInit);
  // Opens the database on the server, takes the server's date and sets the
  // server's globals for it; the connection is initialised afterwards. An
  // exception leaves the connection's state as it was.
  void ReInitializeClient(IDataSnapServerMethodsHubWeb& ServerMethodsClient, int DbId,
                          std::string& Warnings, rtl::TDateTime& ServerDate,
                          TKavetServerClientDefs::TConnectionData& ConnectionData);
  // The web-methods client of the database; no initialisation check.
  std::shared_ptr<IKavetWebMethods> GetWebMethodsClient(int DbConfigId);

  // A success envelope with the object in its REST form (dates as ISO
  // text ending in Z); the object stays the caller's.
  static std::unique_ptr<TJsonResultObject> ObjectToJsonResult(const dbx::TMarshalObject& Object);
  // An empty text becomes "[]".
  static void EmptyToJsonArray(std::string& Value);
  // A success envelope with the dataset's rows, from its current row on, as
  // a JSON array through the mappings (written straight as text, no tree of
  // values); no "data" member when the dataset is not open.
  static std::unique_ptr<TJsonResultObject> DatasetToJsonResult(
      const std::vector<TDatasetToJsonMapper>& FieldMappings, dataset::TDataSet& DataSet);

  // GetData of the web-methods client with the input, its dataset as a JSON
  // array through the mappings in a success envelope. A dataset that cannot
  // be read gives an error envelope (wreGetData) and false; a missing client,
  // an empty answer and the server call's own errors raise.
  bool DoProcessGetDataRequest(TWebMethodBaseInputData* InputData,
                               const std::vector<TDatasetToJsonMapper>& FieldMappings,
                               int DbConfigId);
  // The same with the input's FDbConfigId.
  bool DoProcessGetDataRequest(TWebMethodInputData* InputData,
                               const std::vector<TDatasetToJsonMapper>& FieldMappings);
  // The checks, then DoProcessGetDataRequest; every failure ends as an error
  // envelope (wreGetData unless a check made its own).
  bool ProcessGetDataRequest(TWebMethodBaseInputData* InputData,
                             const std::vector<TDatasetToJsonMapper>& FieldMappings);

  std::shared_ptr<IKavetServerClient> FServerClient;
  std::shared_ptr<IWebLogManager> FWebLogManager;
  std::string FErrorMessage;
  // The HTTP status the processor asks for; 0 leaves the choice to the handler.
  int FResponseCode = 0;
  std::unique_ptr<TJsonResultObject> FJsonResultObject;
  std::shared_ptr<IEntityFactory> FWebEntityFactory;
  std::shared_ptr<IEntityCollectionFactory> FWebEntityCollectionFactory;
  // The route's options for the request method.
  THandleRequestOptions FOptions;
  // Class name of the last exception caught while processing.
  std::string FExceptionName;
  TWebResponseError FErrorType = TWebResponseError::wreNone;
  // An uninitialised portal-mode database is initialised on demand.
  bool FAutomaticReInit = true;

 protected:
  // The configuration's first database, for the routes that always use it.
  static constexpr int kFirstDatabase = -1;

  // FErrorMessage and an error envelope of it; false, for `return Fail(...)`.
  bool SetError(std::string ErrorMessage, TWebResponseError ErrorType);
};

// Routes and the processor factory name processors by their class.
using TWebRequestProcessorClass = rtl::TClassRef<TWebRequestProcessorBase>;

}  // namespace kavet
