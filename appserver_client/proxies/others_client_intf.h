#pragma once
// The typed client of the server's serial numbers, documents, employee deletion and revival, and
// server options (wire class "TKavetServerMethods"). Each operation is one server method of the
// same name; parameters travel by position in the order declared. Input objects and streams stay
// with the caller; object and stream results belong to the caller; a var object is freed once sent
// and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IOthersDataSnap {
 public:
  virtual ~IOthersDataSnap() = default;

  virtual std::unique_ptr<dbx::TMarshalObject> CheckBankAccount(int32_t A1, const std::string& A2,
                                                                const std::string& A3) = 0;
  virtual void DelDocument(int32_t A1) = 0;
  virtual void DeleteAbsentSumDetails(int32_t A1) = 0;
  virtual void LogicalDeleteEmployee(int32_t Employee) = 0;
  virtual void PhysicalDeleteEmployee(int32_t Employee) = 0;
  virtual void ReviveDeletedEmployee(int32_t Employee) = 0;
  virtual void DeleteEmployeeAbsentSums(int32_t A1, rtl::TDateTime A2, bool A3) = 0;
  virtual void GetPmtItmParms(int32_t A1, int32_t A2, std::unique_ptr<dbx::TMarshalObject>& A3) = 0;
  virtual TMemoryStreamPtr GetElFileDocument(int32_t A1) = 0;
  virtual void PutElFileDocument(int32_t A1, int32_t A2, const std::string& A3,
                                 std::istream* A4) = 0;
  virtual int32_t GetUnit(int32_t EmployeeId, bool A2) = 0;
  // A copy of its own: the command frees the object it received at its
  // next execution.
  virtual std::unique_ptr<TSerialNumData> GetSerial(int32_t SerialId, int32_t UnitId, bool A3,
                                                    int32_t A4) = 0;
  virtual std::string GetVersion() = 0;
  virtual std::string GetDbmsVersion() = 0;
  virtual TMemoryStreamPtr GetDocument(int32_t A1) = 0;
  virtual void PutDocument(int32_t A1, std::istream* A2) = 0;
  virtual void SetCompDataFlags2(int32_t A1, bool A2) = 0;
  virtual void SetDocPmtItems(const dbx::TMarshalObject* A1) = 0;
  virtual void SetKavetServerOptions(int32_t A1, const std::string& A2) = 0;
  virtual std::string GetKavetServerOptions(int32_t A1) = 0;
  virtual void SetSerial(int32_t A1, int32_t A2, int32_t A3, int32_t A4) = 0;
  virtual void TransliterateEmployee(int32_t Employee) = 0;
  virtual int32_t UpdateCurrentDBEmployeesCountStatus(int32_t A1) = 0;
  virtual void UpdateDivisions() = 0;
  virtual void UpdateEmployeeAbsentSums(int32_t A1, rtl::TDateTime A2) = 0;
  virtual void UpdateTownCodesByEKATTE(bool A1, bool A2) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IOthersDataSnap> NewOthersDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
