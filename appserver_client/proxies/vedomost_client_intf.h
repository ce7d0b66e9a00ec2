#pragma once
// The typed client of the server's payroll sheets and the data behind them (wire class
// "TKavetServerMethods"). Each operation is one server method of the same name; parameters travel
// by position in the order declared. Input objects and streams stay with the caller; object and
// stream results belong to the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IVedomostDataSnap {
 public:
  virtual ~IVedomostDataSnap() = default;

  virtual TMemoryStreamPtr GenerateVedom(int32_t A1, const dbx::TMarshalObject* A2, int32_t A3,
                                         bool A4) = 0;
  virtual void GenerateVedomRaw(int32_t A1, rtl::TDateTime A2,
                                std::unique_ptr<dbx::TMarshalObject>& A3, int32_t& A4, int32_t& A5,
                                int32_t& A6, int32_t& A7, int32_t& A8, int32_t& A9) = 0;
  virtual std::string GenerateVedomRaw2(rtl::TDateTime A1, bool A2) = 0;
  virtual void GenerateVedomRawOsig(int32_t A1, rtl::TDateTime A2,
                                    std::unique_ptr<dbx::TMarshalObject>& A3, int32_t& A4,
                                    int32_t& A5) = 0;
  virtual std::string GenerateVedomRawOsig2(rtl::TDateTime A1, bool A2, bool A3) = 0;
  virtual std::string GetEmpOverpaidAmount(int32_t A1) = 0;
  virtual std::string GetVedomData(int32_t A1, int32_t A2, int32_t A3, int32_t A4) = 0;
  virtual std::string GetSalaryVedomData(int32_t A1) = 0;
  virtual std::string GetPmtItemsVedomData(int32_t A1, const dbx::TMarshalObject* A2) = 0;
  virtual std::string GetEmpSumItems(int32_t A1, int32_t A2, const dbx::TMarshalObject* A3) = 0;
  virtual std::string GetCorrectionPmtItemsVedomData(int32_t A1) = 0;
  virtual std::vector<int32_t> GetCorrectedItems(int32_t A1) = 0;
  virtual std::unique_ptr<dbx::TMarshalObject> GetOneDayContractSums(int32_t A1,
                                                                     rtl::TDateTime A2) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IVedomostDataSnap> NewVedomostDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
