#pragma once
// The typed client of the server's employee work records (wire class "TKavetServerMethods"). Each
// operation is one server method of the same name; parameters travel by
// position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IWorkRecDataSnap {
 public:
  virtual ~IWorkRecDataSnap() = default;

  virtual TMemoryStreamPtr CalcEmployeeWorkRec(int32_t A1, rtl::TDateTime A2) = 0;
  virtual int32_t CodeWorkRec(int32_t A1, int32_t A2, int32_t A3) = 0;
  virtual void DecodeWorkRec(int32_t A1, int32_t& A2, int32_t& A3, int32_t& A4) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IWorkRecDataSnap> NewWorkRecDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
