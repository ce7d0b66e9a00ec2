#pragma once
// The typed client of the server's locks on units, documents, employees, lists and
// items (wire class "TKavetServerMethods"). Each operation is one server method of the same name;
// parameters travel by position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class ILockManagerDataSnap {
 public:
  virtual ~ILockManagerDataSnap() = default;

  virtual int32_t LockUnit(int32_t A1) = 0;
  virtual int32_t LockDocument(int32_t A1) = 0;
  virtual int32_t LockEmployee(int32_t A1, int32_t& A2) = 0;
  virtual int32_t LockList(int32_t A1, int32_t& A2) = 0;
  virtual int32_t LockItem(int32_t A1, int32_t& A2, int32_t& A3, int32_t& A4) = 0;
  virtual void UnlockItem(int32_t A1, int32_t A2) = 0;
  virtual void DumpLocks(std::unique_ptr<dbx::TMarshalObject>& A1,
                         std::unique_ptr<dbx::TMarshalObject>& A2,
                         std::unique_ptr<dbx::TMarshalObject>& A3) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<ILockManagerDataSnap> NewLockManagerDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
