#pragma once
// The typed client of the server's SQL services (wire class "TKavetServerMethods"). Each
// operation is one server method of the same name; parameters travel by
// position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class ISQLServicesDataSnap {
 public:
  virtual ~ISQLServicesDataSnap() = default;

  virtual TMemoryStreamPtr FetchSQL(const std::string& A1, int32_t A2) = 0;
  virtual int32_t ExecSQLBatch(const std::string& A1, const std::string& A2, int32_t A3,
                               int32_t A4) = 0;
  virtual int32_t ExecuteSQL(const std::string& A1, int32_t A2, int32_t A3) = 0;
  virtual std::string ExecStoredProc(const std::string& A1, const std::string& A2, bool A3) = 0;
  virtual void UpdateClientDataSet(const std::string& A1, const std::string& A2, std::istream* A3,
                                   int32_t A4) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<ISQLServicesDataSnap> NewSQLServicesDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
