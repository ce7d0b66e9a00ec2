/*
 * Sends payroll calculation requests to the server and does no arithmetic locally; even the IBAN
 * check is a remote call. Each override picks a wrapper per argument: In for plain values,
 * InDateTime for dates, InStream and InObject for input the caller keeps, Out and Var for values
 * returned by reference, and VarObjectFreed for objects that are exchanged. The template argument
 * of CallServerMethod decides how the answer is read, with TStreamResult giving a stream the
 * caller owns. The class declares no fields of its own and makes its calls through the inherited
 * FServerMethodsClient.
 */
#include "appserver_client/proxies/calculations_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TCalculationsDataSnap final : public TDataSnapClientBase, public ICalculationsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  std::string InitGlobals(int32_t A1, rtl::TDateTime A2) override {
    // Dates take InDateTime instead of In, here and in the other overrides with a TDateTime; a new
    // date parameter needs the same wrapper.
    return CallServerMethod<std::string>(*FServerMethodsClient, {"InitGlobals", true},
                                         proxy::In(A1), proxy::InDateTime({A2}));
  }

  TMemoryStreamPtr GetCalculatedAbsStatus(int32_t EmployeeId) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetCalculatedAbsStatus"},
                                           proxy::In(EmployeeId));
  }

  bool GetCalcNeeded() override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"GetCalcNeeded"});
  }

  // This class keeps no copy of the engine type, so the getter goes to the call layer each time
  // instead of remembering what SetPayrollCalcEngineType last sent.
  int32_t GetPayrollCalcEngineType() override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetPayrollCalcEngineType"});
  }

  void SetPayrollCalcEngineType(int32_t EngineType) override {
    CallServerMethod(*FServerMethodsClient, {"SetPayrollCalcEngineType"}, proxy::In(EngineType));
  }

  TMemoryStreamPtr ApplyBackChanges(int32_t A1, bool A2, std::istream* A3) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ApplyBackChanges", true},
                                           proxy::In(A1), proxy::In(A2), proxy::InStream(A3));
  }

  void ApplyPaymentScheme(int32_t A1, int32_t A2, bool A3) override {
    CallServerMethod(*FServerMethodsClient, {"ApplyPaymentScheme"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3));
  }

  void CalculateAllEmployees() override {
    CallServerMethod(*FServerMethodsClient, {"CalculateAllEmployees", true});
  }

  void CalcEmployeeInsItems(int32_t A1, rtl::TDateTime A2, int32_t A3,
                            std::unique_ptr<dbx::TMarshalObject>& A4) override {
    // VarObjectFreed works on the caller's unique_ptr itself: the object passed in is destroyed
    // once sent, and A4 then holds the server's. Raw pointers into the old object dangle
    // afterwards, so read what is needed from it first.
    CallServerMethod(*FServerMethodsClient, {"CalcEmployeeInsItems"}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::In(A3), proxy::VarObjectFreed(A4));
  }

  void CalcEmployeeWDays(int32_t A1, int32_t A2, bool A3, rtl::TDateTime A4, rtl::TDateTime A5,
                         bool A6, double& A7, double& A8) override {
    // A4 and A5 are both dates and A3 and A6 both booleans, so a swap within either pair compiles
    // unnoticed. The two doubles are filled in through references; the method itself returns
    // nothing.
    CallServerMethod(*FServerMethodsClient, {"CalcEmployeeWDays"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::InDateTime({A4}), proxy::InDateTime({A5}), proxy::In(A6),
                     proxy::Out(A7), proxy::Out(A8));
  }

  std::string CalcIBANCheckSum(const std::string& A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"CalcIBANCheckSum"},
                                         proxy::In(A1));
  }

  TMemoryStreamPtr CalculateEmpFee(std::istream* A1, bool A2) override {
    // CalculateEmpFeeItems has the same shape, and only the method name tells the two calls apart,
    // so a copied body must have its string changed.
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"CalculateEmpFee"},
                                           proxy::InStream(A1), proxy::In(A2));
  }

  TMemoryStreamPtr CalculateEmpFeeItems(std::istream* A1, bool A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"CalculateEmpFeeItems"},
                                           proxy::InStream(A1), proxy::In(A2));
  }

  uint8_t CalculateEmployeePmtItems(int32_t A1, rtl::TDateTime A2, uint8_t A3, int32_t A4,
                                    std::unique_ptr<dbx::TMarshalObject>& A5) override {
    // A3 and the result are single bytes, so both lie in 0 to 255. Widening A3 in the signature
    // also changes the type handed to proxy::In, while a wider result needs the template argument
    // changed as well.
    return CallServerMethod<uint8_t>(*FServerMethodsClient, {"CalculateEmployeePmtItems"},
                                     proxy::In(A1), proxy::InDateTime({A2}), proxy::In(A3),
                                     proxy::In(A4), proxy::VarObjectFreed(A5));
  }

  void CheckEmplSocIns(int32_t A1, bool A2, std::unique_ptr<dbx::TMarshalObject>& A3) override {
    CallServerMethod(*FServerMethodsClient, {"CheckEmplSocIns"}, proxy::In(A1), proxy::In(A2),
                     proxy::VarObjectFreed(A3));
  }

  void CheckPmtItem(std::istream* A1, std::unique_ptr<dbx::TMarshalObject>& A2) override {
    CallServerMethod(*FServerMethodsClient, {"CheckPmtItem"}, proxy::InStream(A1),
                     proxy::VarObjectFreed(A2));
  }

  void ClearCalculatedFlag(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"ClearCalculatedFlag"}, proxy::In(A1));
  }

  int32_t CloneEmployee(int32_t A1, int32_t A2, int32_t A3) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"CloneEmployee"}, proxy::In(A1),
                                     proxy::In(A2), proxy::In(A3));
  }

  void CopySalaryFromActiveDocument(int32_t A1, int32_t A2, bool A3,
                                    std::unique_ptr<dbx::TMarshalObject>& A4) override {
    // Unlike CopySalaryFromDocument, this returns no boolean; what the caller gets back is the
    // object left in A4. The two also differ in the braces, where only this one passes true.
    CallServerMethod(*FServerMethodsClient, {"CopySalaryFromActiveDocument", true}, proxy::In(A1),
                     proxy::In(A2), proxy::In(A3), proxy::VarObjectFreed(A4));
  }

  bool CopySalaryFromDocument(int32_t A1, int32_t A2, bool A3) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"CopySalaryFromDocument"}, proxy::In(A1),
                                  proxy::In(A2), proxy::In(A3));
  }

  int32_t CreateEmployee(int32_t A1, const dbx::TMarshalObject* A2) override {
    // The object is taken by const pointer and stays with the caller. The integer is the server's
    // answer, passed on as it is.
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"CreateEmployee"}, proxy::In(A1),
                                     proxy::InObject(A2));
  }

  void CreatePersonalDailyProjects(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"CreatePersonalDailyProjects"}, proxy::In(A1));
  }

  int32_t DisintegrateBrutSalary(int32_t A1, bool A2) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"DisintegrateBrutSalary", true},
                                     proxy::In(A1), proxy::In(A2));
  }

  void EndMonth(int32_t A1, const std::string& A2) override {
    CallServerMethod(*FServerMethodsClient, {"EndMonth", true}, proxy::In(A1), proxy::In(A2));
  }

  void FixPersVnFromOldSums(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"FixPersVnFromOldSums"}, proxy::In(A1));
  }

  TMemoryStreamPtr GenerateStat2006(int32_t A1, int32_t A2, int32_t A3, int32_t A4, int32_t A5,
                                    const std::string& A6, std::unique_ptr<dbx::TMarshalObject>& A7,
                                    bool& A8) override {
    // The call yields three results: the returned stream, the object in A7 and the boolean in A8.
    // The five integers in front are alike in type, so their order is not checked by the compiler.
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GenerateStat2006", true},
                                           proxy::In(A1), proxy::In(A2), proxy::In(A3),
                                           proxy::In(A4), proxy::In(A5), proxy::In(A6),
                                           proxy::VarObjectFreed(A7), proxy::Out(A8));
  }

  double GetEmpCalculatedValue(const std::string& A1) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"GetEmpCalculatedValue"},
                                    proxy::In(A1));
  }

  void GetEmpProvisStatus(int32_t A1, bool A2, double& A3, double& A4, double& A5,
                          std::unique_ptr<dbx::TMarshalObject>& A6) override {
    // Three doubles and an object come back through references. A3, A4 and A5 are alike in type,
    // so their order here is what keeps each value in its place.
    CallServerMethod(*FServerMethodsClient, {"GetEmpProvisStatus"}, proxy::In(A1), proxy::In(A2),
                     proxy::Out(A3), proxy::Out(A4), proxy::Out(A5), proxy::VarObjectFreed(A6));
  }

  int32_t GetPItemFlags(int32_t A1, bool A2) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetPItemFlags"}, proxy::In(A1),
                                     proxy::In(A2));
  }

  std::string GetPItemMeasure(int32_t A1, uint8_t A2, uint8_t A3) override {
    // A1 is a 32-bit number but A2 and A3 are single bytes; a caller's larger integer is narrowed
    // before it gets here, so 256 would arrive as 0.
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPItemMeasure"}, proxy::In(A1),
                                         proxy::In(A2), proxy::In(A3));
  }

  int32_t GetPmtItemFlagsByEntry(uint8_t A1) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetPmtItemFlagsByEntry"},
                                     proxy::In(A1));
  }

  void GetPmtItemSet(int32_t A1, std::unique_ptr<dbx::TMarshalObject>& A2) override {
    CallServerMethod(*FServerMethodsClient, {"GetPmtItemSet"}, proxy::In(A1),
                     proxy::VarObjectFreed(A2));
  }

  double GetStandartWorkDaysInMonth(rtl::TDateTime A1, int32_t A2) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"GetStandartWorkDaysInMonth"},
                                    proxy::InDateTime({A1}), proxy::In(A2));
  }

  uint16_t GetLastFullTaxYear() override {
    return CallServerMethod<uint16_t>(*FServerMethodsClient, {"GetLastFullTaxYear"});
  }

  void GetSimilarPmtItems(int32_t A1, std::unique_ptr<dbx::TMarshalObject>& A2) override {
    CallServerMethod(*FServerMethodsClient, {"GetSimilarPmtItems"}, proxy::In(A1),
                     proxy::VarObjectFreed(A2));
  }

  void GetTblCol(int32_t A1, int32_t A2, int64_t A3, int32_t A4, std::string& A5,
                 double& A6) override {
    // A3 is the one 64-bit integer in this class. Declaring it int32_t would still compile for
    // callers, but values above 2147483647 would be lost before the request is built.
    CallServerMethod(*FServerMethodsClient, {"GetTblCol"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::In(A4), proxy::Out(A5), proxy::Out(A6));
  }

  int32_t IncreaseMonthlyEmpItem(int32_t A1, int32_t A2, int32_t A3, int32_t A4, int32_t A5,
                                 double A6, double A7, rtl::TDateTime A8) override {
    // With five integers in a row and two doubles after them, a shifted argument can convert
    // silently between the numeric types: 2.5 given as A5 would be sent as 2.
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"IncreaseMonthlyEmpItem", true},
                                     proxy::In(A1), proxy::In(A2), proxy::In(A3), proxy::In(A4),
                                     proxy::In(A5), proxy::In(A6), proxy::In(A7),
                                     proxy::InDateTime({A8}));
  }

  void InitProfThresholds(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"InitProfThresholds"}, proxy::In(A1));
  }

  bool IsValidIBAN(const std::string& IBAN) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsValidIBAN"}, proxy::In(IBAN));
  }

  void PayEmpFee(int32_t A1, int32_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"PayEmpFee"}, proxy::In(A1), proxy::In(A2));
  }

  void PreEndMonth(bool A1) override {
    CallServerMethod(*FServerMethodsClient, {"PreEndMonth", true}, proxy::In(A1));
  }

  TMemoryStreamPtr RecalculationHonorari(int32_t A1, rtl::TDateTime A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"RecalculationHonorari", true},
                                           proxy::In(A1), proxy::InDateTime({A2}));
  }

  void TaxComp(const dbx::TMarshalObject* A1, int32_t A2, bool A3) override {
    // Takes its input as an object and gives no result, where TaxCompEmpFee takes a stream and
    // returns a double; InObject and InStream have to match the parameter's type.
    CallServerMethod(*FServerMethodsClient, {"TaxComp", true}, proxy::InObject(A1), proxy::In(A2),
                     proxy::In(A3));
  }

  double TaxCompEmpFee(std::istream* A1, int32_t A2) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"TaxCompEmpFee"}, proxy::InStream(A1),
                                    proxy::In(A2));
  }

  void UnpayEmpFee(int32_t A1, int32_t A2) override {
    CallServerMethod(*FServerMethodsClient, {"UnpayEmpFee"}, proxy::In(A1), proxy::In(A2));
  }

  bool ValidateDistributableProjects(std::unique_ptr<dbx::TMarshalObject>& A1) override {
    // The verdict is the return value, but A1 is exchanged in the same call, so the object that
    // was passed in is gone afterwards even when the answer is true. Copy it beforehand if it is
    // still needed.
    return CallServerMethod<bool>(*FServerMethodsClient, {"ValidateDistributableProjects"},
                                  proxy::VarObjectFreed(A1));
  }

  void CalculateNonUsedLeave(int32_t A1, double& A2, double& A3) override {
    // Bound with Var, not the Out used in CalcEmployeeWDays, so set both doubles before calling,
    // as their values go in as well as out.
    CallServerMethod(*FServerMethodsClient, {"CalculateNonUsedLeave"}, proxy::In(A1),
                     proxy::Var(A2), proxy::Var(A3));
  }

  double CalculateDueDays(int32_t A1, rtl::TDateTime A2, int32_t A3, double A4) override {
    // TAbsSumsDataSnap has an override that sends the same name and parameter list; keep the two
    // in step.
    return CallServerMethod<double>(*FServerMethodsClient, {"CalculateDueDays"}, proxy::In(A1),
                                    proxy::InDateTime({A2}), proxy::In(A3), proxy::In(A4));
  }
};

}  // namespace

std::shared_ptr<ICalculationsDataSnap> NewCalculationsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  // The caller's reference is moved into the new object through the constructor inherited from
  // TDataSnapClientBase, which leaves the parameter empty.
  return std::make_shared<TCalculationsDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
