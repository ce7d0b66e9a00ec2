#pragma once
// The typed client of the tax years kept in the server's database (wire class
// "TKavetServerMethods"). Each operation is one server method of the same name; parameters travel
// by position in the order declared. Input objects and streams stay with the caller; object and
// stream results belong to the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class ITaxYearsDataSnap {
 public:
  virtual ~ITaxYearsDataSnap() = default;

  virtual void AddTaxYearToDB(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3, int32_t A4,
                              int32_t A5) = 0;
  virtual bool CheckTaxYearsExist(int32_t A1, int32_t A2) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<ITaxYearsDataSnap> NewTaxYearDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
