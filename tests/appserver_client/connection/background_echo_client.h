#pragma once
// A typed client for tests with one operation, Echo, that runs in the
// background: on a worker, while the caller runs the wait callback.

#include <string>

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"

namespace kavet::testing_support {

class TBackgroundEchoClient : public TDataSnapClientBase {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;
  std::string Echo(const std::string& Value) {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"EchoString", true},
                                         proxy::In(Value));
  }
};

}  // namespace kavet::testing_support
