#pragma once
// The typed client of the server's database administration, diagnostics, connected clients and the
// user agreements (wire class "TKavetServerMethods"). Each operation is one server method of the
// same name; parameters travel by position in the order declared. Input objects and streams stay
// with the caller; object and stream results belong to the caller; a var object is freed once sent
// and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IAdministratorDataSnap {
 public:
  virtual ~IAdministratorDataSnap() = default;

  virtual bool IsAgreementPending() = 0;
  virtual std::unique_ptr<TLicenseAgreementList> GetLicenseAgreements() = 0;
  virtual std::unique_ptr<TAcceptLicenseAgreementResult> AcceptAgreement(int32_t A1,
                                                                         const std::string& A2) = 0;
  virtual void OpenDatabase(int32_t DbId, std::string& Message, bool A3) = 0;
  virtual void Dump(std::string& A1, std::string& A2) = 0;
  virtual std::string DumpSystemInfo() = 0;
  virtual std::string DumpPerfData() = 0;
  virtual void QueryClient(int32_t A1, std::string& A2, std::string& A3) = 0;
  virtual std::string DumpClients() = 0;
  virtual void SendClientMessage(int32_t A1, const std::string& A2) = 0;
  virtual void KillClient(int32_t A1) = 0;
  virtual std::string BackupDatabase(int32_t A1) = 0;
  virtual void RestoreDatabase(const std::string& A1, int32_t A2) = 0;
  virtual std::string GetBackupList() = 0;
  virtual void SynchronizeDatabase(int32_t A1, int32_t A2) = 0;
  virtual void SynchronizeOfflineDatabase(int32_t A1, int32_t A2) = 0;
  virtual void GetDatabaseState(int32_t A1, int32_t& A2) = 0;
  virtual int32_t AddDatabase(const std::string& A1, int32_t A2, int32_t A3, bool A4) = 0;
  virtual void DropDatabase(int32_t A1, bool A2) = 0;
  virtual std::string ListSqlDatabases() = 0;
  virtual int32_t Get_LoggingLevel() = 0;
  virtual void AppendBlackBoxEntry(int32_t A1, int32_t A2, int32_t A3, int32_t A4,
                                   const std::string& A5, const std::string& A6, bool A7,
                                   bool A8) = 0;
  virtual void AppendLog(const std::string& A1) = 0;
  virtual void SwapBankAccounts(bool A1) = 0;
  virtual void ClearStoredCalculatedValues() = 0;
  virtual TMemoryStreamPtr GetWindowsLogsEvents(int32_t A1, bool& A2) = 0;
  virtual void GroupOperationEventLog(const std::string& A1, int32_t A2, int32_t A3,
                                      int32_t A4) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IAdministratorDataSnap> NewAdministratorDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
