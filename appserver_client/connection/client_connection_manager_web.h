#pragma once
// The gateway's connection manager: after connect it adds the web-methods
// client (its own command cache, the connection's guard) and the web hub,
// through which processors reach the typed clients.

#include <memory>

#include "appserver_client/connection/client_connection_manager.h"
#include "appserver_client/server_methods/server_methods_hub.h"

namespace kavet {

class TClientConnectionManagerWeb : public TClientConnectionManagerBase {
 public:
  // A missing callback raises rtl::EArgumentNilException
  // "TClientConnectionManagerWeb.Create: OnCommandExecutingProc must be assigned!".
  explicit TClientConnectionManagerWeb(TProcessMessagesDelegate OnCommandExecutingProc);
  ~TClientConnectionManagerWeb() override;

  // Raises TKavetClientConnectionException "FDataSnapServerMethodsHub not
  // assigned!" before the first successful connect.
  std::shared_ptr<IDataSnapServerMethodsHubWeb> GetDataSnapServerMethodsHub() const;
  std::shared_ptr<IDataSnapServerMethodsHubWeb> DataSnapServerMethodsHub() const {
    return GetDataSnapServerMethodsHub();
  }

 protected:
  void CreateServerMethodsHub(const std::shared_ptr<ICommandExecutionGuard>& Guard) override;

 private:
  std::shared_ptr<IDataSnapServerMethodsHubWeb> FDataSnapServerMethodsHub;
};

}  // namespace kavet
