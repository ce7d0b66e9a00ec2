/*
 * Declares a remote implementation of IKavetWebMethods, so that code written against the interface
 * can work through a server connection. The object's state is three shared pointers, set once by
 * the constructor and used by the calls. The overrides describe the remote methods, while
 * PrepareCommand and ReleaseCommand are public beside them so that the call layer, which is handed
 * the client itself, can reach them. Adding a remote method means a declaration here and a
 * matching forwarding body in the source file.
 */
#pragma once
// The client of the server's web-module methods (wire class
// "TKavetServerWebModuleMethods") on one connection. It has a command cache
// of its own and shares the connection's execution guard with the
// server-methods client; it does not check for a lost connection (a call on
// one fails in the transport).

#include <memory>
#include <string>

#include "appserver_client/call_layer/command_execution_guard.h"
#include "appserver_client/call_layer/dbx_command_manager.h"
#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "platform/dbx/dbx_command.h"

namespace kavet {

// Being inline, the constant is one object shared by all the sources that include the header. The
// client's methods pass bare names such as "GetData", without this class name.
inline constexpr const char* kServerWebModuleMethodsClassName = "TKavetServerWebModuleMethods";

// The constructor refuses null pointers and no method reassigns them, so the methods use the
// connection, manager and guard without further checks. Shared ownership keeps all three alive at
// least as long as the client.
class TKavetWebMethodsClient : public IKavetWebMethods {
 public:
  // Each argument is checked in this order; a missing one raises
  // rtl::EArgumentNilException naming "TDBXConnection", "DbxCommandManager"
  // or "CommunicationGuard".
  TKavetWebMethodsClient(std::shared_ptr<dbx::TDBXConnection> DBXConnection,
                         std::shared_ptr<IDbxCommandManager> DbxCommandManager,
                         std::shared_ptr<ICommandExecutionGuard> CommunicationGuard);

  // Takes the method's cached command and enters the guard.
  void PrepareCommand(const std::string& MethodName, bool Background,
                      std::shared_ptr<IDbxCommandEx>& Command);
  // Leaves the guard.
  void ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command);

  // ErrorMessage is emptied on entry, so its earlier content is lost even when the call raises.
  bool CheckVersion(const std::string& ClientVersion, std::string& ErrorMessage) override;
  std::string GetVersion() override;
  // The non-const reference lets the call change which object LoginData owns, so a caller must not
  // rely on the old object afterwards.
  bool Login(std::unique_ptr<TLoginData>& LoginData, std::string& ErrorMessage) override;
  // Methods that return a unique_ptr hand ownership of the result to the caller.
  std::unique_ptr<TWebInitReturnData> WebInit(const TWebMethodInputData* InputData) override;
  std::unique_ptr<TWebLoginReturnData> WebLogin(const TWebLoginInputData* LoginData) override;
  TMemoryStreamPtr GetData(const TWebMethodBaseInputData* InputData) override;
  TMemoryStreamPtr GetTemplateFile(const TGetTemplateFileInputData* InputData) override;
  TMemoryStreamPtr GetEmailMessagesList(const TGetListEmailMessageInputData* InputData) override;
  std::string SaveEmailMessage(const TSaveEmailMessageInputData* InputData) override;
  std::string GetEmailMessage(const TGetDeleteEmailMessageInputData* InputData) override;
  bool DeleteEmailMessage(const TGetDeleteEmailMessageInputData* InputData) override;
  std::string GetEddosierDocument(const TEddosierDocumentGetDeleteInputData* InputData) override;
  std::string GetEddosierDocumentsList(const TEddosierDocumentGetListInputData* InputData) override;
  bool DeleteEddosierDocument(const TEddosierDocumentGetDeleteInputData* InputData) override;
  int32_t SaveEddosierDocument(const TEddosierDocumentPutInputData* InputData) override;
  std::unique_ptr<TEddosierLogList> GetEddosierLog(
      const TGetEddosierLogInputData* InputData) override;
  bool SaveEddosierLog(const TEddosierLogPostInputData* InputData) override;
  // The only remote method here without a result; an exception is its only way to report a
  // failure.
  void UpdateCloudSigning(const TEDossierCloudSigningPutInputData* InputData) override;
  std::string GetEddosierDocumentByRequestId(
      const TGetEddosierDocumentByRequestInputData* InputData) override;
  TMemoryStreamPtr GetDeletedUsers(int32_t DbId, int32_t AppType) override;
  bool DeleteUser(int32_t UserId, int32_t DBId, int32_t AppType) override;
  std::string GetEmployeeDocument(const TEmployeeDocumentGetDeleteInputData* InputData) override;
  std::string GetEmployeeDocumentsList(const TEmployeeDocumentGetListInputData* InputData) override;
  bool DeleteEmployeeDocument(const TEmployeeDocumentGetDeleteInputData* InputData) override;
  int32_t SaveEmployeeDocument(const TEmployeeDocumentPutInputData* InputData) override;
  bool SaveKavetWebModuleInfo(const TKavetWebInfoInputData* InputData) override;
  std::unique_ptr<TListItem> GetListItem(const TGetListItemInputData* InputData) override;
  int32_t SaveListItem(const TPutListItemInputData* InputData) override;
  bool DeleteListItem(const TGetListItemInputData* InputData) override;
  TMemoryStreamPtr GetEntityList(const TCRUDMethodGetListInputData* InputData) override;
  std::string GetEntity(const TCRUDMethodGetDelInputData* InputData) override;
  std::string SaveEntity(const TCRUDMethodPutPostInputData* InputData) override;
  bool DeleteEntity(const TCRUDMethodGetDelInputData* InputData) override;
  int32_t GetEntityReferences(const TCRUDMethodReferencesInputData* InputData) override;
  std::string GetSelection(const TGetSelectionInputData* InputData) override;
  std::string GetRoles(const TWebMethodBaseInputData* InputData) override;
  TMemoryStreamPtr GetUnitManagers(const TGetUnitManagersInputData* InputData) override;
  double SaveFormScore(const TCalculateFormScoreInputData* InputData) override;
  double SaveFormScoreCategory(const TCalculateFormScoreCategoryInputData* InputData) override;
  int32_t SaveCategoryAnswers(const TCategoryAnswersInputData* InputData) override;
  bool IsElementEditable(const TElementWebInputData* InputData) override;
  std::string GetEDocsToSign(const TEDocsToSignInputData* AInputData) override;
  std::string GetEmployeesAndManagers(int32_t UnitId, int32_t ADbId, int32_t LangId,
                                      int32_t ManagerType, bool IncludeSubUnits) override;
  std::unique_ptr<TEmployeesCollection> GetEmployeesWithAdditionalMails(
      const TGetEmployeesInputData* InputData) override;
  // Not usable through this client: it raises rtl::Exception for any input instead of returning a
  // stream.
  TMemoryStreamPtr GetEmpHRRequests(const TGetEmpHRRequestsInputData* InputData) override;
  std::unique_ptr<TEmpHRRequest> GetEmpHRRequestItem(
      const TGetDelEmpHRRequestInputData* InputData) override;
  bool DeleteEmpHRRequestItem(const TGetDelEmpHRRequestInputData* InputData) override;
  int32_t SaveEmpHRRequestItem(const TPutPostEmpHRRequestInputData* InputData) override;

  // Returns a reference to the member, so it is valid only while the client lives. Copy the shared
  // pointer to keep the manager longer.
  const std::shared_ptr<IDbxCommandManager>& DbxCommandManager() const noexcept {
    return FDbxCommandManager;
  }

 private:
  // Passed to the manager with each PrepareCommand, so that the command is fetched for this
  // connection.
  std::shared_ptr<dbx::TDBXConnection> FDBXConnection;
  // Declared before the manager although the constructor takes it last. Members are initialised in
  // declaration order, and the order does no harm because no initialiser reads another member.
  std::shared_ptr<ICommandExecutionGuard> FCommandExecutionGuard;
  // Commands go back to the manager they came from, since PrepareCommand and ReleaseCommand both
  // use this pointer.
  std::shared_ptr<IDbxCommandManager> FDbxCommandManager;
};

}  // namespace kavet
