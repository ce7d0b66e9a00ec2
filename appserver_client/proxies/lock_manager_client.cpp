/*
 * Asks the server to take, release and list locks, leaving the lock state with the server. The
 * numbers returned by the lock calls are passed on unexamined and are not stored here, so the
 * caller has to check them and keep what it needs for a later UnlockItem. Going out of scope
 * releases no lock through this class's own code.
 */
#include "appserver_client/proxies/lock_manager_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TLockManagerDataSnap final : public TDataSnapClientBase, public ILockManagerDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  int32_t LockUnit(int32_t A1) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"LockUnit"}, proxy::In(A1));
  }

  int32_t LockDocument(int32_t A1) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"LockDocument"}, proxy::In(A1));
  }

  int32_t LockEmployee(int32_t A1, int32_t& A2) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"LockEmployee"}, proxy::In(A1),
                                     proxy::Out(A2));
  }

  int32_t LockList(int32_t A1, int32_t& A2) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"LockList"}, proxy::In(A1),
                                     proxy::Out(A2));
  }

  // Four numbers come back: the return value and A2 to A4, which are Out parameters and need no
  // starting value. They are filled by position, so their order must match the server's.
  int32_t LockItem(int32_t A1, int32_t& A2, int32_t& A3, int32_t& A4) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"LockItem"}, proxy::In(A1),
                                     proxy::Out(A2), proxy::Out(A3), proxy::Out(A4));
  }

  // Both arguments are plain inputs and there is no result, so a normal return is the caller's
  // only sign of completion.
  void UnlockItem(int32_t A1, int32_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"UnlockItem"}, proxy::In(A1), proxy::In(A2));
  }

  // The three objects have the same type and are told apart by position alone. Objects passed in
  // are given up, as A1, A2 and A3 are each replaced.
  void DumpLocks(std::unique_ptr<dbx::TMarshalObject>& A1, std::unique_ptr<dbx::TMarshalObject>& A2,
                 std::unique_ptr<dbx::TMarshalObject>& A3) override {
    CallServerMethod(*FServerMethodsClient, {"DumpLocks"}, proxy::VarObjectFreed(A1),
                     proxy::VarObjectFreed(A2), proxy::VarObjectFreed(A3));
  }
};

}  // namespace

std::shared_ptr<ILockManagerDataSnap> NewLockManagerDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TLockManagerDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
