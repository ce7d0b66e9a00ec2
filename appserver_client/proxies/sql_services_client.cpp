/*
 * Forwards SQL text, stored procedure calls and data set updates to the application server, which
 * does the work; nothing is parsed on this side. The strings go out as the caller gives them, and
 * the answer is a stream, a number or a string according to the template argument of the call.
 * UpdateClientDataSet names no result type and returns nothing.
 */
#include "appserver_client/proxies/sql_services_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TSQLServicesDataSnap final : public TDataSnapClientBase, public ISQLServicesDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  TMemoryStreamPtr FetchSQL(const std::string& A1, int32_t A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"FetchSQL"}, proxy::In(A1),
                                           proxy::In(A2));
  }

  // A1 and A2 are both strings and A3 and A4 both integers, so the compiler cannot catch a swap
  // within either pair.
  int32_t ExecSQLBatch(const std::string& A1, const std::string& A2, int32_t A3,
                       int32_t A4) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"ExecSQLBatch"}, proxy::In(A1),
                                     proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }

  int32_t ExecuteSQL(const std::string& A1, int32_t A2, int32_t A3) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"ExecuteSQL"}, proxy::In(A1),
                                     proxy::In(A2), proxy::In(A3));
  }

  std::string ExecStoredProc(const std::string& A1, const std::string& A2, bool A3) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"ExecStoredProc"}, proxy::In(A1),
                                         proxy::In(A2), proxy::In(A3));
  }

  // With no result and no out argument, a normal return tells the caller only that the call came
  // back without an exception.
  void UpdateClientDataSet(const std::string& A1, const std::string& A2, std::istream* A3,
                           int32_t A4) override {
    CallServerMethod(*FServerMethodsClient, {"UpdateClientDataSet"}, proxy::In(A1), proxy::In(A2),
                     proxy::InStream(A3), proxy::In(A4));
  }
};

}  // namespace

std::shared_ptr<ISQLServicesDataSnap> NewSQLServicesDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TSQLServicesDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
