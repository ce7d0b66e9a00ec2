#pragma once
// The typed client of the server's personal-data erasure by GDPR category (wire class
// "TKavetServerMethods"). Each operation is one server method of the same name; parameters travel
// by position in the order declared. Input objects and streams stay with the caller; object and
// stream results belong to the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IGDPRCommonDataSnap {
 public:
  virtual ~IGDPRCommonDataSnap() = default;

  virtual void EraseGDPRDataByCategory(int32_t GDPRCategory, bool A2) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IGDPRCommonDataSnap> NewGDPRCommonDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
