#pragma once
// The typed client of the server's ZO configuration items (wire class "TKavetServerMethods"). Each
// operation is one server method of the same name; parameters travel by
// position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IZOConfigsDataSnap {
 public:
  virtual ~IZOConfigsDataSnap() = default;

  virtual void CreateDefaultZOConfigs(int32_t A1) = 0;
  virtual void InitZOConfigsItems(rtl::TDateTime A1, std::unique_ptr<dbx::TMarshalObject>& A2,
                                  std::unique_ptr<dbx::TMarshalObject>& A3,
                                  std::unique_ptr<dbx::TMarshalObject>& A4) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IZOConfigsDataSnap> NewZOConfigsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
