/*
 * Turns each web-module method into one remote call on the connection given at construction. A
 * method hands itself, the server method's name and its wrapped parameters to CallServerMethod,
 * whose template argument names the result to bring back. PrepareCommand and ReleaseCommand
 * bracket the use of a command: the first fetches it and enters the guard, the second gives it
 * back and leaves the guard, so each entry needs its matching release. GetEmpHRRequests breaks the
 * pattern and raises without calling the server.
 */
#include "appserver_client/server_methods/web_methods_client.h"

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/server_method_proxy.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

// The arguments are moved into the members before the body runs. An exception from one of the
// checks destroys the members already built, which drops their shared references, and no client
// object comes into being.
TKavetWebMethodsClient::TKavetWebMethodsClient(
    std::shared_ptr<dbx::TDBXConnection> DBXConnection,
    std::shared_ptr<IDbxCommandManager> DbxCommandManager,
    std::shared_ptr<ICommandExecutionGuard> CommunicationGuard)
    : FDBXConnection(std::move(DBXConnection)),
      FCommandExecutionGuard(std::move(CommunicationGuard)),
      FDbxCommandManager(std::move(DbxCommandManager)) {
  // The checks read the members, because the parameters are empty after the move and would look
  // missing every time.
  if (!FDBXConnection) {
    RaiseArgumentNil("TDBXConnection");
  }
  if (!FDbxCommandManager) {
    RaiseArgumentNil("DbxCommandManager");
  }
  // The name reported is that of the constructor's parameter, not of the member, so a caller can
  // match it to the argument it left out.
  if (!FCommandExecutionGuard) {
    RaiseArgumentNil("CommunicationGuard");
  }
}

// Command is an output: whatever it held before is replaced. It is assigned before the guard is
// entered, so if Enter raises, the caller's pointer already refers to the fetched command.
void TKavetWebMethodsClient::PrepareCommand(const std::string& MethodName, bool Background,
                                            std::shared_ptr<IDbxCommandEx>& Command) {
  Command = FDbxCommandManager->GetCommand(FDBXConnection, MethodName, Background);
  // The guard is given the command's own text rather than MethodName, so the command has to be
  // fetched first. ReleaseCommand takes the text from the same place, which keeps the two guard
  // calls paired.
  FCommandExecutionGuard->Enter(Command->GetCommandText());
}

// Must be given the command that PrepareCommand delivered, since its text is what tells the guard
// which call is ending.
void TKavetWebMethodsClient::ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) {
  FDbxCommandManager->ReleaseCommand(Command);
  // The text is read after the command went back to the manager, which works because the caller's
  // shared pointer still holds the object. A null Command is not dereferenced: Leave still runs,
  // with an empty text.
  FCommandExecutionGuard->Leave(Command ? Command->GetCommandText() : std::string());
}

bool TKavetWebMethodsClient::CheckVersion(const std::string& ClientVersion,
                                          std::string& ErrorMessage) {
  // Text left over from an earlier call is dropped first, so if the call raises before the
  // parameter is filled, the caller does not see an old message.
  ErrorMessage.clear();
  return CallServerMethod<bool>(*this, {"CheckVersion"}, proxy::In(ClientVersion),
                                proxy::OutNotSent(ErrorMessage));
}

std::string TKavetWebMethodsClient::GetVersion() {
  return CallServerMethod<std::string>(*this, {"GetVersion"});
}

// LoginData is the caller's own smart pointer, passed on by non-const reference, so the call is
// able to replace or empty it. Callers should look at the pointer again afterwards and keep no raw
// pointer to the old object. ErrorMessage is not cleared here, unlike in CheckVersion.
bool TKavetWebMethodsClient::Login(std::unique_ptr<TLoginData>& LoginData,
                                   std::string& ErrorMessage) {
  return CallServerMethod<bool>(*this, {"Login"}, proxy::VarObjectFreed(LoginData),
                                proxy::OutAsNull(ErrorMessage));
}

// TObjectResult as the template argument makes the call yield a unique_ptr, so the caller owns the
// returned object and receives it as its concrete type.
std::unique_ptr<TWebInitReturnData> TKavetWebMethodsClient::WebInit(
    const TWebMethodInputData* InputData) {
  return CallServerMethod<TObjectResult<TWebInitReturnData>>(*this, {"WebInit"},
                                                             proxy::InObject(InputData));
}

std::unique_ptr<TWebLoginReturnData> TKavetWebMethodsClient::WebLogin(
    const TWebLoginInputData* LoginData) {
  return CallServerMethod<TObjectResult<TWebLoginReturnData>>(*this, {"WebLogin"},
                                                              proxy::InObject(LoginData));
}

// TStreamResult selects a memory stream as the result. The template argument and the declared
// return type have to be changed together, here and in the other stream methods.
TMemoryStreamPtr TKavetWebMethodsClient::GetData(const TWebMethodBaseInputData* InputData) {
  return CallServerMethod<TStreamResult>(*this, {"GetData"}, proxy::InObject(InputData));
}

TMemoryStreamPtr TKavetWebMethodsClient::GetTemplateFile(
    const TGetTemplateFileInputData* InputData) {
  return CallServerMethod<TStreamResult>(*this, {"GetTemplateFile"}, proxy::InObject(InputData));
}

TMemoryStreamPtr TKavetWebMethodsClient::GetEmailMessagesList(
    const TGetListEmailMessageInputData* InputData) {
  return CallServerMethod<TStreamResult>(*this, {"GetEmailMessagesList"},
                                         proxy::InObject(InputData));
}

// The result is a string, whereas SaveEddosierDocument, SaveEmployeeDocument and SaveListItem
// return an int32_t, so code that handles saves cannot treat them alike.
std::string TKavetWebMethodsClient::SaveEmailMessage(const TSaveEmailMessageInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"SaveEmailMessage"}, proxy::InObject(InputData));
}

// Takes the same input type as DeleteEmailMessage. Only the name literal decides which of the two
// the server runs, and the compiler cannot notice a literal copied from the wrong method.
std::string TKavetWebMethodsClient::GetEmailMessage(
    const TGetDeleteEmailMessageInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEmailMessage"}, proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::DeleteEmailMessage(const TGetDeleteEmailMessageInputData* InputData) {
  return CallServerMethod<bool>(*this, {"DeleteEmailMessage"}, proxy::InObject(InputData));
}

// Shares its input type with DeleteEddosierDocument, so here too the literal alone separates
// reading from deleting.
std::string TKavetWebMethodsClient::GetEddosierDocument(
    const TEddosierDocumentGetDeleteInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEddosierDocument"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::GetEddosierDocumentsList(
    const TEddosierDocumentGetListInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEddosierDocumentsList"},
                                       proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::DeleteEddosierDocument(
    const TEddosierDocumentGetDeleteInputData* InputData) {
  return CallServerMethod<bool>(*this, {"DeleteEddosierDocument"}, proxy::InObject(InputData));
}

int32_t TKavetWebMethodsClient::SaveEddosierDocument(
    const TEddosierDocumentPutInputData* InputData) {
  return CallServerMethod<int32_t>(*this, {"SaveEddosierDocument"}, proxy::InObject(InputData));
}

std::unique_ptr<TEddosierLogList> TKavetWebMethodsClient::GetEddosierLog(
    const TGetEddosierLogInputData* InputData) {
  return CallServerMethod<TObjectResult<TEddosierLogList>>(*this, {"GetEddosierLog"},
                                                           proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::SaveEddosierLog(const TEddosierLogPostInputData* InputData) {
  return CallServerMethod<bool>(*this, {"SaveEddosierLog"}, proxy::InObject(InputData));
}

// CallServerMethod is used without a result type, so there is no value to test afterwards; a
// caller can learn of a failure only through an exception.
void TKavetWebMethodsClient::UpdateCloudSigning(
    const TEDossierCloudSigningPutInputData* InputData) {
  CallServerMethod(*this, {"UpdateCloudSigning"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::GetEddosierDocumentByRequestId(
    const TGetEddosierDocumentByRequestInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEddosierDocumentByRequestId"},
                                       proxy::InObject(InputData));
}

// Plain values are wrapped one by one with proxy::In, in the order of the signature. Both are
// int32_t, so swapping them would still compile and would send each value in the other's place.
TMemoryStreamPtr TKavetWebMethodsClient::GetDeletedUsers(int32_t DbId, int32_t AppType) {
  return CallServerMethod<TStreamResult>(*this, {"GetDeletedUsers"}, proxy::In(DbId),
                                         proxy::In(AppType));
}

// Three int32_t values in a row, with the user first: DeleteUser(7, 2, 1) passes 7 as UserId, 2 as
// DBId and 1 as AppType. GetDeletedUsers starts with the database instead, so arguments cannot be
// copied across unchanged.
bool TKavetWebMethodsClient::DeleteUser(int32_t UserId, int32_t DBId, int32_t AppType) {
  return CallServerMethod<bool>(*this, {"DeleteUser"}, proxy::In(UserId), proxy::In(DBId),
                                proxy::In(AppType));
}

std::string TKavetWebMethodsClient::GetEmployeeDocument(
    const TEmployeeDocumentGetDeleteInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEmployeeDocument"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::GetEmployeeDocumentsList(
    const TEmployeeDocumentGetListInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEmployeeDocumentsList"},
                                       proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::DeleteEmployeeDocument(
    const TEmployeeDocumentGetDeleteInputData* InputData) {
  return CallServerMethod<bool>(*this, {"DeleteEmployeeDocument"}, proxy::InObject(InputData));
}

int32_t TKavetWebMethodsClient::SaveEmployeeDocument(
    const TEmployeeDocumentPutInputData* InputData) {
  return CallServerMethod<int32_t>(*this, {"SaveEmployeeDocument"}, proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::SaveKavetWebModuleInfo(const TKavetWebInfoInputData* InputData) {
  return CallServerMethod<bool>(*this, {"SaveKavetWebModuleInfo"}, proxy::InObject(InputData));
}

// The input type is shared with DeleteListItem, while SaveListItem has one of its own.
std::unique_ptr<TListItem> TKavetWebMethodsClient::GetListItem(
    const TGetListItemInputData* InputData) {
  return CallServerMethod<TObjectResult<TListItem>>(*this, {"GetListItem"},
                                                    proxy::InObject(InputData));
}

int32_t TKavetWebMethodsClient::SaveListItem(const TPutListItemInputData* InputData) {
  return CallServerMethod<int32_t>(*this, {"SaveListItem"}, proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::DeleteListItem(const TGetListItemInputData* InputData) {
  return CallServerMethod<bool>(*this, {"DeleteListItem"}, proxy::InObject(InputData));
}

// The list comes back as a stream, but GetEntity and SaveEntity for a single entity return
// strings, so the results need different handling.
TMemoryStreamPtr TKavetWebMethodsClient::GetEntityList(
    const TCRUDMethodGetListInputData* InputData) {
  return CallServerMethod<TStreamResult>(*this, {"GetEntityList"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::GetEntity(const TCRUDMethodGetDelInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetEntity"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::SaveEntity(const TCRUDMethodPutPostInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"SaveEntity"}, proxy::InObject(InputData));
}

// Accepts the very object that GetEntity accepts, so an input built for reading an entity can be
// passed on to delete it.
bool TKavetWebMethodsClient::DeleteEntity(const TCRUDMethodGetDelInputData* InputData) {
  return CallServerMethod<bool>(*this, {"DeleteEntity"}, proxy::InObject(InputData));
}

int32_t TKavetWebMethodsClient::GetEntityReferences(
    const TCRUDMethodReferencesInputData* InputData) {
  return CallServerMethod<int32_t>(*this, {"GetEntityReferences"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::GetSelection(const TGetSelectionInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetSelection"}, proxy::InObject(InputData));
}

// Takes the base input type, as GetData does, so no more specific input class is needed to call
// it.
std::string TKavetWebMethodsClient::GetRoles(const TWebMethodBaseInputData* InputData) {
  return CallServerMethod<std::string>(*this, {"GetRoles"}, proxy::InObject(InputData));
}

TMemoryStreamPtr TKavetWebMethodsClient::GetUnitManagers(
    const TGetUnitManagersInputData* InputData) {
  return CallServerMethod<TStreamResult>(*this, {"GetUnitManagers"}, proxy::InObject(InputData));
}

double TKavetWebMethodsClient::SaveFormScore(const TCalculateFormScoreInputData* InputData) {
  return CallServerMethod<double>(*this, {"SaveFormScore"}, proxy::InObject(InputData));
}

double TKavetWebMethodsClient::SaveFormScoreCategory(
    const TCalculateFormScoreCategoryInputData* InputData) {
  return CallServerMethod<double>(*this, {"SaveFormScoreCategory"}, proxy::InObject(InputData));
}

int32_t TKavetWebMethodsClient::SaveCategoryAnswers(const TCategoryAnswersInputData* InputData) {
  return CallServerMethod<int32_t>(*this, {"SaveCategoryAnswers"}, proxy::InObject(InputData));
}

bool TKavetWebMethodsClient::IsElementEditable(const TElementWebInputData* InputData) {
  return CallServerMethod<bool>(*this, {"IsElementEditable"}, proxy::InObject(InputData));
}

std::string TKavetWebMethodsClient::GetEDocsToSign(const TEDocsToSignInputData* AInputData) {
  return CallServerMethod<std::string>(*this, {"GetEDocsToSign"}, proxy::InObject(AInputData));
}

std::unique_ptr<TEmployeesCollection> TKavetWebMethodsClient::GetEmployeesWithAdditionalMails(
    const TGetEmployeesInputData* InputData) {
  return CallServerMethod<TObjectResult<TEmployeesCollection>>(
      *this, {"GetEmployeesWithAdditionalMails"}, proxy::InObject(InputData));
}

// Raises at once whatever the input, which is why the parameter has no name; no command is
// prepared and the guard is not entered. The override exists because the interface declares the
// method.
TMemoryStreamPtr TKavetWebMethodsClient::GetEmpHRRequests(const TGetEmpHRRequestsInputData*) {
  throw rtl::Exception("Dummy method, do not use!");
}

// The wrappers must follow the signature: UnitId, ADbId, LangId, ManagerType, then
// IncludeSubUnits. Four int32_t values stand side by side, and bool and int32_t convert to each
// other implicitly, so a caller's shifted arguments would compile without an error.
std::string TKavetWebMethodsClient::GetEmployeesAndManagers(int32_t UnitId, int32_t ADbId,
                                                            int32_t LangId, int32_t ManagerType,
                                                            bool IncludeSubUnits) {
  return CallServerMethod<std::string>(*this, {"GetEmployeesAndManagers"}, proxy::In(UnitId),
                                       proxy::In(ADbId), proxy::In(LangId), proxy::In(ManagerType),
                                       proxy::In(IncludeSubUnits));
}

std::unique_ptr<TEmpHRRequest> TKavetWebMethodsClient::GetEmpHRRequestItem(
    const TGetDelEmpHRRequestInputData* InputData) {
  return CallServerMethod<TObjectResult<TEmpHRRequest>>(*this, {"GetEmpHRRequestItem"},
                                                        proxy::InObject(InputData));
}

// Uses the same input type as GetEmpHRRequestItem, and the result type changes from an owned
// object to a bool.
bool TKavetWebMethodsClient::DeleteEmpHRRequestItem(const TGetDelEmpHRRequestInputData* InputData) {
  return CallServerMethod<bool>(*this, {"DeleteEmpHRRequestItem"}, proxy::InObject(InputData));
}

int32_t TKavetWebMethodsClient::SaveEmpHRRequestItem(
    const TPutPostEmpHRRequestInputData* InputData) {
  return CallServerMethod<int32_t>(*this, {"SaveEmpHRRequestItem"}, proxy::InObject(InputData));
}

}  // namespace kavet
