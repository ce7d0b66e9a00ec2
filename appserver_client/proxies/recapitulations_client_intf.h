#pragma once
// The typed client of the server's payroll recapitulations and statistical forms (wire class
// "TKavetServerMethods"). Each operation is one server method of the same name; parameters travel
// by position in the order declared. Input objects and streams stay with the caller; object and
// stream results belong to the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IRecapitulationsDataSnap {
 public:
  virtual ~IRecapitulationsDataSnap() = default;

  virtual double CalcAccSum(int32_t A1, int32_t A2, int32_t A3, int32_t A4,
                            std::unique_ptr<dbx::TMarshalObject>& A5) = 0;
  virtual TMemoryStreamPtr CalculateStdRecap(const dbx::TMarshalObject* A1) = 0;
  virtual void CalculateSvedenie(const dbx::TMarshalObject* A1, const dbx::TMarshalObject* A2,
                                 std::unique_ptr<dbx::TMarshalObject>& A3) = 0;
  virtual TMemoryStreamPtr CalculateUnvRecap(rtl::TDateTime A1, int32_t A2) = 0;
  virtual std::string GetRowName(int32_t A1, uint8_t A2, uint8_t& A3) = 0;
  virtual double GetRowVal(int32_t A1, int32_t A2, bool A3, bool A4) = 0;
  virtual void InitAccTable(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3,
                            const dbx::TMarshalObject* A4, int32_t A5, int32_t A6) = 0;
  virtual void InitRecapitulations(bool A1, int32_t A2, const dbx::TMarshalObject* A3,
                                   rtl::TDateTime A4, rtl::TDateTime A5, int32_t A6,
                                   int32_t A7) = 0;
  virtual bool GenerateStatisticForms(std::string& A1) = 0;
  virtual TMemoryStreamPtr GenerateStatisticFormForPeriod(const dbx::TMarshalObject* A1) = 0;
  virtual void CheckAndDeactivateStatisticForms() = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IRecapitulationsDataSnap> NewRecapitulationsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
