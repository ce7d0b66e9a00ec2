#pragma once
// The typed client of the server's absence sums: binding, due days and trial absences (wire class
// "TKavetServerMethods"). Each operation is one server method of the same name; parameters travel
// by position in the order declared. Input objects and streams stay with the caller; object and
// stream results belong to the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IAbsSumsDataSnap {
 public:
  virtual ~IAbsSumsDataSnap() = default;

  virtual void BindAbsence(int32_t A1, bool A2) = 0;
  virtual double CalculateDueDays(int32_t A1, rtl::TDateTime A2, int32_t A3, double A4) = 0;
  virtual void TestAbsence(int32_t A1, int32_t A2, double A3, rtl::TDateTime A4, rtl::TDateTime A5,
                           std::unique_ptr<dbx::TMarshalObject>& A6) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IAbsSumsDataSnap> NewAbsSumsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
