#pragma once
// The typed client of the server's employee selections (wire class "TKavetServerMethods"). Each
// operation is one server method of the same name; parameters travel by
// position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class ISelectionsDataSnap {
 public:
  virtual ~ISelectionsDataSnap() = default;

  virtual TMemoryStreamPtr ApplySelection(int32_t A1, const std::string& A2, int32_t A3,
                                          rtl::TDateTime A4, const std::string& A5,
                                          const std::string& A6, int32_t Options, int32_t& A8) = 0;
  virtual TMemoryStreamPtr ApplyMultiSelection(const dbx::TMarshalObject* A1, int32_t A2,
                                               rtl::TDateTime A3, bool A4) = 0;
  virtual bool CheckSelectionExist(int32_t A1) = 0;
  virtual std::string GetHonList(int32_t A1, int32_t A2, bool A3, int32_t A4, rtl::TDateTime A5,
                                 rtl::TDateTime A6) = 0;
  virtual TMemoryStreamPtr GetEmployeesForCalculation(const dbx::TMarshalObject* A1) = 0;
  virtual int32_t GetEmployeesForCalculation2() = 0;
  virtual int32_t GetStdSelectionsCount() = 0;
  virtual bool IsSelectionCalculated(int32_t A1, int32_t& A2) = 0;
  virtual bool GetIncludeGoneEmpl() = 0;
  virtual void SetIncludeGoneEmpl(bool A1) = 0;
  virtual bool GetIncludeDeadEmpl() = 0;
  virtual void SetIncludeDeadEmpl(bool A1) = 0;
  virtual bool GetSelActiveDoc() = 0;
  virtual void SetSelActiveDoc(bool A1) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<ISelectionsDataSnap> NewSelectionsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
