/*
 * Turns administration calls into remote server method calls, one override per method name. Input
 * values are wrapped by proxy::In, while results come back either as the typed return of
 * CallServerMethod or through reference parameters wrapped by Out, OutNotSent or Var. The wrapped
 * arguments have to keep the server's parameter order, because names such as A1 and A2 are not
 * passed along. The class declares no fields of its own and reaches the connection through the
 * inherited FServerMethodsClient.
 */
#include "appserver_client/proxies/administrator_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TAdministratorDataSnap final : public TDataSnapClientBase, public IAdministratorDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  bool IsAgreementPending() override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsAgreementPending"});
  }

  std::unique_ptr<TLicenseAgreementList> GetLicenseAgreements() override {
    return CallServerMethod<TObjectResult<TLicenseAgreementList>>(*FServerMethodsClient,
                                                                  {"GetLicenseAgreements"});
  }

  std::unique_ptr<TAcceptLicenseAgreementResult> AcceptAgreement(int32_t A1,
                                                                 const std::string& A2) override {
    // This result goes through TCopiedObjectResult, not the TObjectResult used by
    // GetLicenseAgreements. Callers don't see the difference, as they get a unique_ptr of their
    // own either way.
    return CallServerMethod<TCopiedObjectResult<TAcceptLicenseAgreementResult>>(
        *FServerMethodsClient, {"AcceptAgreement"}, proxy::In(A1), proxy::In(A2));
  }

  void OpenDatabase(int32_t DbId, std::string& Message, bool A3) override {
    // The one call in this class made through CallServerMethodLogged. Its extra text carries just
    // the id, so DbId 7 gives "OpenDatabase(7)"; Message and A3 are left out of it. Message stays
    // between the two inputs because the arguments go by position.
    CallServerMethodLogged(*FServerMethodsClient, {"OpenDatabase", true},
                           rtl::Format("OpenDatabase(%d)", DbId), proxy::In(DbId),
                           proxy::Out(Message), proxy::In(A3));
  }

  void Dump(std::string& A1, std::string& A2) override {
    // Var parameters, in the Delphi sense, carry a value in as well as out, so set both strings
    // before calling.
    CallServerMethod(*FServerMethodsClient, {"Dump"}, proxy::Var(A1), proxy::Var(A2));
  }

  std::string DumpSystemInfo() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"DumpSystemInfo"});
  }

  std::string DumpPerfData() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"DumpPerfData"});
  }

  void QueryClient(int32_t A1, std::string& A2, std::string& A3) override {
    // Bound with OutNotSent, as in GetDatabaseState, whereas OpenDatabase and GetWindowsLogsEvents
    // bind with Out. These are separate wrappers, so don't swap one for the other when copying a
    // body.
    CallServerMethod(*FServerMethodsClient, {"QueryClient"}, proxy::In(A1), proxy::OutNotSent(A2),
                     proxy::OutNotSent(A3));
  }

  std::string DumpClients() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"DumpClients"});
  }

  void SendClientMessage(int32_t A1, const std::string& A2) override {
    CallServerMethod(*FServerMethodsClient, {"SendClientMessage"}, proxy::In(A1), proxy::In(A2));
  }

  void KillClient(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"KillClient"}, proxy::In(A1));
  }

  std::string BackupDatabase(int32_t A1) override {
    // The second value in the braces belongs to the call description and is set here but not for
    // GetBackupList; keep it when the name or arguments change.
    return CallServerMethod<std::string>(*FServerMethodsClient, {"BackupDatabase", true},
                                         proxy::In(A1));
  }

  void RestoreDatabase(const std::string& A1, int32_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"RestoreDatabase", true}, proxy::In(A1),
                     proxy::In(A2));
  }

  std::string GetBackupList() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetBackupList"});
  }

  void SynchronizeDatabase(int32_t A1, int32_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"SynchronizeDatabase"}, proxy::In(A1), proxy::In(A2));
  }

  void SynchronizeOfflineDatabase(int32_t A1, int32_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"SynchronizeOfflineDatabase"}, proxy::In(A1),
                     proxy::In(A2));
  }

  void GetDatabaseState(int32_t A1, int32_t& A2) override {
    CallServerMethod(*FServerMethodsClient, {"GetDatabaseState"}, proxy::In(A1),
                     proxy::OutNotSent(A2));
  }

  int32_t AddDatabase(const std::string& A1, int32_t A2, int32_t A3, bool A4) override {
    // The template argument fixes the type the answer is read as and has to change together with
    // the declared return type; a mismatch such as double would still compile and convert
    // silently.
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"AddDatabase", true}, proxy::In(A1),
                                     proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }

  void DropDatabase(int32_t A1, bool A2) override {
    CallServerMethod(*FServerMethodsClient, {"DropDatabase"}, proxy::In(A1), proxy::In(A2));
  }

  std::string ListSqlDatabases() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"ListSqlDatabases"});
  }

  int32_t Get_LoggingLevel() override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"Get_LoggingLevel"});
  }

  void AppendBlackBoxEntry(int32_t A1, int32_t A2, int32_t A3, int32_t A4, const std::string& A5,
                           const std::string& A6, bool A7, bool A8) override {
    // Four integers, two strings and two booleans go in declared order. Swapping two of the same
    // type, say A1 and A2, still compiles and would hand the server the values in the wrong
    // places.
    CallServerMethod(*FServerMethodsClient, {"AppendBlackBoxEntry"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::In(A4), proxy::In(A5), proxy::In(A6), proxy::In(A7),
                     proxy::In(A8));
  }

  void AppendLog(const std::string& A1) override {
    CallServerMethod(*FServerMethodsClient, {"AppendLog"}, proxy::In(A1));
  }

  void SwapBankAccounts(bool A1) override {
    CallServerMethod(*FServerMethodsClient, {"SwapBankAccounts"}, proxy::In(A1));
  }

  void ClearStoredCalculatedValues() override {
    CallServerMethod(*FServerMethodsClient, {"ClearStoredCalculatedValues"});
  }

  TMemoryStreamPtr GetWindowsLogsEvents(int32_t A1, bool& A2) override {
    // The answer arrives by two routes: the stream as the owned return value and the flag in A2.
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetWindowsLogsEvents"},
                                           proxy::In(A1), proxy::Out(A2));
  }

  void GroupOperationEventLog(const std::string& A1, int32_t A2, int32_t A3, int32_t A4) override {
    CallServerMethod(*FServerMethodsClient, {"GroupOperationEventLog"}, proxy::In(A1),
                     proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }
};

}  // namespace

std::shared_ptr<IAdministratorDataSnap> NewAdministratorDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  // The by-value parameter is moved on, which spares a reference count change and leaves it empty,
  // so it can't be used after this.
  return std::make_shared<TAdministratorDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
