#pragma once
// The typed client of the server's e-mail sending queue (wire class "TKavetServerMethods").
// Each operation is one server method of the same name; parameters travel by position in the order
// declared. Input objects and streams stay with the caller; object and stream results belong to the
// caller; a var object is freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IEmailCommonDataSnap {
 public:
  virtual ~IEmailCommonDataSnap() = default;

  virtual void DeleteEmailsFromQueue(const dbx::TMarshalObject* A1) = 0;
  virtual std::string FetchSenderEmail(int32_t A1, bool A2, int32_t& A3) = 0;
  virtual int32_t SetEmailForSending(const std::string& A1, const std::string& A2,
                                     const std::string& A3, const std::string& A4,
                                     const std::string& A5, const std::string& A6, std::istream* A7,
                                     bool A8, const std::string& A9, int32_t A10) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IEmailCommonDataSnap> NewEmailCommonDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
