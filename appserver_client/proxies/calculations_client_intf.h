/*
 * Declares the abstract calls through which a client asks the server for payroll work, with no
 * data and no logic of its own. The C++ types show which way data moves: values, const references,
 * const object pointers and istream pointers go in, while return values, non-const references and
 * unique_ptr references bring results back. A caller obtains the interface from
 * NewCalculationsDataSnap, passing in a connection's server-methods client. Numbered parameter
 * names carry no meaning, so a caller has to match arguments by position and type.
 */
#pragma once
// The typed client of the server's payroll calculations (wire class "TKavetServerMethods"). Each
// operation is one server method of the same name; parameters travel by
// position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class ICalculationsDataSnap {
 public:
  virtual ~ICalculationsDataSnap() = default;

  virtual std::string InitGlobals(int32_t A1, rtl::TDateTime A2) = 0;
  virtual TMemoryStreamPtr GetCalculatedAbsStatus(int32_t EmployeeId) = 0;
  virtual bool GetCalcNeeded() = 0;
  virtual int32_t GetPayrollCalcEngineType() = 0;
  virtual void SetPayrollCalcEngineType(int32_t EngineType) = 0;
  virtual TMemoryStreamPtr ApplyBackChanges(int32_t A1, bool A2, std::istream* A3) = 0;
  virtual void ApplyPaymentScheme(int32_t A1, int32_t A2, bool A3) = 0;
  virtual void CalculateAllEmployees() = 0;
  // A4 is a reference to the owning pointer so that the call can replace the object. What A4 held
  // on entry is gone afterwards, so keep no raw pointer to it.
  virtual void CalcEmployeeInsItems(int32_t A1, rtl::TDateTime A2, int32_t A3,
                                    std::unique_ptr<dbx::TMarshalObject>& A4) = 0;
  // A7 and A8 are non-const references and bind only to double variables, not to a float or a
  // literal. Give both a value before the call, because the signature does not tell whether the
  // incoming value is sent.
  virtual void CalcEmployeeWDays(int32_t A1, int32_t A2, bool A3, rtl::TDateTime A4,
                                 rtl::TDateTime A5, bool A6, double& A7, double& A8) = 0;
  virtual std::string CalcIBANCheckSum(const std::string& A1) = 0;
  virtual TMemoryStreamPtr CalculateEmpFee(std::istream* A1, bool A2) = 0;
  virtual TMemoryStreamPtr CalculateEmpFeeItems(std::istream* A1, bool A2) = 0;
  virtual uint8_t CalculateEmployeePmtItems(int32_t A1, rtl::TDateTime A2, uint8_t A3, int32_t A4,
                                            std::unique_ptr<dbx::TMarshalObject>& A5) = 0;
  virtual void CheckEmplSocIns(int32_t A1, bool A2, std::unique_ptr<dbx::TMarshalObject>& A3) = 0;
  virtual void CheckPmtItem(std::istream* A1, std::unique_ptr<dbx::TMarshalObject>& A2) = 0;
  virtual void ClearCalculatedFlag(int32_t A1) = 0;
  virtual int32_t CloneEmployee(int32_t A1, int32_t A2, int32_t A3) = 0;
  virtual void CopySalaryFromActiveDocument(int32_t A1, int32_t A2, bool A3,
                                            std::unique_ptr<dbx::TMarshalObject>& A4) = 0;
  virtual bool CopySalaryFromDocument(int32_t A1, int32_t A2, bool A3) = 0;
  // A2 is lent as a const raw pointer, so nothing comes back through it; the outcome is the
  // int32_t result.
  virtual int32_t CreateEmployee(int32_t A1, const dbx::TMarshalObject* A2) = 0;
  virtual void CreatePersonalDailyProjects(int32_t A1) = 0;
  virtual int32_t DisintegrateBrutSalary(int32_t A1, bool A2) = 0;
  virtual void EndMonth(int32_t A1, const std::string& A2) = 0;
  virtual void FixPersVnFromOldSums(int32_t A1) = 0;
  // Results arrive by three routes: the returned stream, the object placed in A7 and the flag
  // written to A8. A caller that takes only the stream drops the other two.
  virtual TMemoryStreamPtr GenerateStat2006(int32_t A1, int32_t A2, int32_t A3, int32_t A4,
                                            int32_t A5, const std::string& A6,
                                            std::unique_ptr<dbx::TMarshalObject>& A7, bool& A8) = 0;
  virtual double GetEmpCalculatedValue(const std::string& A1) = 0;
  virtual void GetEmpProvisStatus(int32_t A1, bool A2, double& A3, double& A4, double& A5,
                                  std::unique_ptr<dbx::TMarshalObject>& A6) = 0;
  virtual int32_t GetPItemFlags(int32_t A1, bool A2) = 0;
  virtual std::string GetPItemMeasure(int32_t A1, uint8_t A2, uint8_t A3) = 0;
  // The argument is 8 bits wide, while the flags come back in 32. A larger integer narrows on the
  // way in: 300 would arrive as 300 - 256 = 44.
  virtual int32_t GetPmtItemFlagsByEntry(uint8_t A1) = 0;
  virtual void GetPmtItemSet(int32_t A1, std::unique_ptr<dbx::TMarshalObject>& A2) = 0;
  virtual double GetStandartWorkDaysInMonth(rtl::TDateTime A1, int32_t A2) = 0;
  virtual uint16_t GetLastFullTaxYear() = 0;
  virtual void GetSimilarPmtItems(int32_t A1, std::unique_ptr<dbx::TMarshalObject>& A2) = 0;
  virtual void GetTblCol(int32_t A1, int32_t A2, int64_t A3, int32_t A4, std::string& A5,
                         double& A6) = 0;
  virtual int32_t IncreaseMonthlyEmpItem(int32_t A1, int32_t A2, int32_t A3, int32_t A4, int32_t A5,
                                         double A6, double A7, rtl::TDateTime A8) = 0;
  virtual void InitProfThresholds(int32_t A1) = 0;
  virtual bool IsValidIBAN(const std::string& IBAN) = 0;
  virtual void PayEmpFee(int32_t A1, int32_t A2) = 0;
  virtual void PreEndMonth(bool A1) = 0;
  virtual TMemoryStreamPtr RecalculationHonorari(int32_t A1, rtl::TDateTime A2) = 0;
  virtual void TaxComp(const dbx::TMarshalObject* A1, int32_t A2, bool A3) = 0;
  virtual double TaxCompEmpFee(std::istream* A1, int32_t A2) = 0;
  virtual void UnpayEmpFee(int32_t A1, int32_t A2) = 0;
  virtual bool ValidateDistributableProjects(std::unique_ptr<dbx::TMarshalObject>& A1) = 0;
  // Two values are produced, so they come back through A2 and A3, whereas CalculateDueDays below
  // returns its single value directly.
  virtual void CalculateNonUsedLeave(int32_t A1, double& A2, double& A3) = 0;
  virtual double CalculateDueDays(int32_t A1, rtl::TDateTime A2, int32_t A3, double A4) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<ICalculationsDataSnap> NewCalculationsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
