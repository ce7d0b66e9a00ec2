#pragma once
// The base of every typed payroll and personnel client: it only holds the
// connection's server-methods client, through which each operation takes
// and releases its command (CallServerMethod).

#include <memory>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/server_methods_client_common.h"

namespace kavet {

class TDataSnapClientBase {
 public:
  explicit TDataSnapClientBase(std::shared_ptr<IServerMethodsClientCommon> ServerMethodsClient)
      : FServerMethodsClient(std::move(ServerMethodsClient)) {
    if (!FServerMethodsClient) {
      RaiseArgumentNil("ServerMethodsClient");
    }
  }
  virtual ~TDataSnapClientBase() = default;

 protected:
  std::shared_ptr<IServerMethodsClientCommon> FServerMethodsClient;
};

}  // namespace kavet
