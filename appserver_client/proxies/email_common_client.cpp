/*
 * Forwards operations on the server's e-mail queue as remote calls, one CallServerMethod per
 * operation, over the client given to NewEmailCommonDataSnap. Nothing is queued or sent on this
 * side, so the server's reply is the only outcome a caller sees.
 */
#include "appserver_client/proxies/email_common_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TEmailCommonDataSnap final : public TDataSnapClientBase, public IEmailCommonDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  void DeleteEmailsFromQueue(const dbx::TMarshalObject* A1) override {
    CallServerMethod(*FServerMethodsClient, {"DeleteEmailsFromQueue"}, proxy::InObject(A1));
  }

  // The string is the return value and A3 is a second result. A3 is wrapped as Out, so what the
  // caller stored in it beforehand does not matter to the call.
  std::string FetchSenderEmail(int32_t A1, bool A2, int32_t& A3) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"FetchSenderEmail"}, proxy::In(A1),
                                         proxy::In(A2), proxy::Out(A3));
  }

  // Six strings stand in a row, so two swapped ones compile unnoticed; check the order against the
  // server method. A7 is lent for the call and stays the caller's to release.
  int32_t SetEmailForSending(const std::string& A1, const std::string& A2, const std::string& A3,
                             const std::string& A4, const std::string& A5, const std::string& A6,
                             std::istream* A7, bool A8, const std::string& A9,
                             int32_t A10) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"SetEmailForSending"}, proxy::In(A1),
                                     proxy::In(A2), proxy::In(A3), proxy::In(A4), proxy::In(A5),
                                     proxy::In(A6), proxy::InStream(A7), proxy::In(A8),
                                     proxy::In(A9), proxy::In(A10));
  }
};

}  // namespace

std::shared_ptr<IEmailCommonDataSnap> NewEmailCommonDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TEmailCommonDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
