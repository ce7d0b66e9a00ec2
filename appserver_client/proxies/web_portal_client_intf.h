/*
 * Lets portal code call the server through an abstract class, with the implementation hidden
 * behind a factory that takes the connection's server-methods client. The web hub makes one such
 * object per connection and hands out that same object each time. Answers come back in three
 * shapes: plain numbers, flags and strings, memory streams, and objects held by unique_ptr.
 * Several operations return a second value through a non-const reference, so a caller has to read
 * both. The interface itself keeps no data, so nothing here ties one operation to another.
 */
#pragma once
// The typed client of the server's web portal: logins, leave requests, managers and
// substitutes, units and settings (wire class "TKavetServerMethods"). Each operation is one server
// method of the same name; parameters travel by position in the order declared. Input objects and
// streams stay with the caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

// Arguments are matched by position and many neighbours share the type int32_t, so two swapped ids
// still compile and reach the server in the wrong places. Changing the order of parameters here
// changes what is sent, not just the C++ signature.
class IWebPortalDataSnap {
 public:
  // Lets an implementation be destroyed through a pointer to this interface.
  virtual ~IWebPortalDataSnap() = default;

  // UserId and EmployeeId are separate numbers and sit side by side. The outcome has two parts,
  // the returned number and the text in Message.
  virtual int32_t ChangeEmplPwd(int32_t UserId, int32_t EmployeeId,
                                const std::string& CurrentPassword, const std::string& NewPassword,
                                int32_t PasswordMode, std::string& Message) = 0;
  virtual bool DeleteEmpAbsRequest(const TDeleteLeaveRequestInputData* A1) = 0;
  virtual bool DeleteEmpAddField(int32_t EmployeeId, int32_t AdditionalFieldId) = 0;
  // The date condition travels as one piece of text, whereas GetNotAvailEmps takes its period as
  // two TDateTime values.
  virtual TMemoryStreamPtr FillSubstEmplList(int32_t EmployeeId, int32_t UnitId, int32_t A3,
                                             int32_t A4,
                                             const std::string& SQLConditionEmployeesDates) = 0;
  // AbsenceSumIds is a const pointer, so the caller's array survives the call, unlike RoleIds in
  // GetEmployeeByUserRoles.
  virtual std::string GetCurrentAbsSumStatus(int32_t EmployeeId,
                                             const TIntegerArrayWrapper* AbsenceSumIds,
                                             int32_t AbsenceId) = 0;
  virtual std::string GetEmpAbsList(const TEmployeesLeaveRequestInputData* A1, bool A2) = 0;
  virtual std::string GetEmpAbsRequest(const TGetLeaveRequestInputData* A1) = 0;
  virtual std::string GetEmpBaseData(int32_t EmployeeId) = 0;
  virtual TMemoryStreamPtr GetEmpList(int32_t A1, rtl::TDateTime A2) = 0;
  // Two arrays come back: the returned one and the one left in RoleIds. The array passed in is
  // gone after the call, so a raw pointer taken from RoleIds beforehand must not be used again.
  virtual std::unique_ptr<TIntegerArrayWrapper> GetEmployeeByUserRoles(
      std::unique_ptr<TIntegerArrayWrapper>& RoleIds) = 0;
  virtual TMemoryStreamPtr GetEmployees(int32_t A1, int32_t A2, int32_t A3, bool A4) = 0;
  // Four numbers accompany the stream through non-const references, so the caller must supply four
  // int32_t variables; literals do not bind to them.
  virtual TMemoryStreamPtr GetEmpManagers(int32_t EmployeeId, bool IncludeAllManagers, int32_t A3,
                                          const std::string& SQLConditionEmployeesDates,
                                          int32_t ManagerType, int32_t& A6, int32_t& A7,
                                          int32_t& A8, int32_t& A9) = 0;
  virtual TMemoryStreamPtr GetEmpPersonalSubs(int32_t EmployeeId,
                                              const std::string& SQLConditionEmployeesDates) = 0;
  virtual int32_t GetEventManager(int32_t AbsenceId, bool AlternativeManager) = 0;
  virtual int32_t GetHoldingUnitId(int32_t A1) = 0;
  virtual std::string GetManagedUnits(int32_t EmployeeId, int32_t ManagerType, bool A3,
                                      int32_t A4) = 0;
  virtual TMemoryStreamPtr GetNextMonthStudentAbsStatus(int32_t EmployeeId, bool A2) = 0;
  virtual TMemoryStreamPtr GetNextYearAbsStatus(int32_t EmployeeId, bool A2) = 0;
  // FromDate and ToDate have the same type and are adjacent, so a reversed period compiles without
  // complaint.
  virtual TMemoryStreamPtr GetNotAvailEmps(int32_t Employee, int32_t Unit, rtl::TDateTime FromDate,
                                           rtl::TDateTime ToDate, int32_t UnitsFilter, bool Manager,
                                           int32_t SubUnitLimit, int32_t StatusesInclude,
                                           bool A9) = 0;
  virtual TMemoryStreamPtr GetNotLoadedEmp(int32_t A1) = 0;
  virtual std::string GetPortalSettings(int32_t DatabaseId) = 0;
  // The result is typed as the general marshal base class, so a caller has to cast it to reach the
  // members of a more specific class.
  virtual std::unique_ptr<dbx::TMarshalObject> GetPortalUserRoles(int32_t A1) = 0;
  virtual std::string GetPrintPresentForm76(const TIntegerArrayWrapper* EmployeeIds,
                                            int32_t TemplateId, const std::string& ManagerName,
                                            rtl::TDateTime Month,
                                            const std::string& CompanyName) = 0;
  virtual std::string GetSubEmpIdxList(int32_t A1, int32_t A2, int32_t A3,
                                       const std::string& A4) = 0;
  virtual std::string GetUnitList(int32_t UnitId, int32_t A2, int32_t SubUnitLevels) = 0;
  virtual std::string GetUserFlags(int32_t EmployeeId) = 0;
  // The answer is split between the returned flag and the number in A4.
  virtual bool IsEmpAbsentForPeriod(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3,
                                    int32_t& A4) = 0;
  // The flag and SubstituteEmployeeId form one answer; take the substitute from the variable
  // passed in, not from the return value.
  virtual bool IsEmpAbsentToday(int32_t EmployeeId, rtl::TDateTime Date,
                                int32_t& SubstituteEmployeeId) = 0;
  virtual bool IsExtEmployee(int32_t A1) = 0;
  virtual bool IsGDPRCategoryEnabled(int32_t GDPRCategory) = 0;
  // There is no return value: the data arrives in FieldsData. The field ids go as one joined
  // string here, not as the array object used by GetCurrentAbsSumStatus.
  virtual void LoadEmpAddFields(const std::string& AdditionalFieldIdsJoined, int32_t EmployeeId,
                                std::string& FieldsData) = 0;
  // Gives the same return type as WebLogin of IKavetWebMethods, but takes a different input class.
  virtual std::unique_ptr<TWebLoginReturnData> LoginWebUser(const TPortalLoginInputData* A1) = 0;
  virtual std::string PendingRequests(int32_t EmployeeId) = 0;
  // Printed is filled separately from the stream, so having a stream object does not by itself
  // tell the value of the flag.
  virtual TMemoryStreamPtr PrintEmpAbs(const TPrintEmpAbsInputData* A1, bool& Printed) = 0;
  // The request travels as JSON text, so the compiler cannot check its fields.
  virtual int32_t SaveEmpAbsRequest(const std::string& LeaveRequestJSONText) = 0;
  // Returns nothing, so unlike SaveEmpAbsRequest it gives the caller no number to examine.
  virtual void SaveEmpAddField(const std::string& AdditionalFieldJSONText) = 0;
  virtual void SaveEmpBaseData(const std::string& A1) = 0;
  // Four strings stand in a row, followed by two numbers, so argument order deserves care at each
  // call.
  virtual int32_t SavePortalEmailMessage(const std::string& A1, const std::string& A2,
                                         const std::string& A3, const std::string& A4, int32_t A5,
                                         int32_t A6) = 0;
  virtual int32_t SavePortalEvent(int32_t AbsenceId, int32_t EmployeeId, int32_t ManagerId,
                                  int32_t ReplacingEmployeeId, const std::string& MessageId,
                                  int32_t MessageKind) = 0;
  // Has the same signature as UpdatePortalSettings, so calling one in place of the other compiles;
  // the method name alone selects the server operation.
  virtual bool SavePortalSettings(const std::string& A1, int32_t A2) = 0;
  virtual int32_t SetLeaveRequestStatus(const TSetLeaveRequestStatusInputData* A1) = 0;
  virtual bool UpdatePortalSettings(const std::string& A1, int32_t A2) = 0;
  // WorkDays is a double and can therefore carry part of a day, such as 2.5. It is separate from
  // the returned number, which is an int32_t.
  virtual int32_t ValidateAbsenceRequest(int32_t EmployeeId, int32_t AbsenceVersionNumber,
                                         int32_t AbsenceId, int32_t SubstituteEmployeeId,
                                         rtl::TDateTime FromDate, rtl::TDateTime ToDate, int32_t A7,
                                         double& WorkDays) = 0;
  // Besides the flag, four values of three different types pass through references, and each needs
  // its own variable.
  virtual bool ValidatePortalVer(int32_t A1, int32_t& A2, rtl::TDateTime& A3, int32_t& A4,
                                 std::string& A5) = 0;
  virtual std::string GetPersonalManagedEmployees(int32_t EmployeeId) = 0;
  virtual std::string GetCompanyInfo() = 0;
  virtual bool GetUserHasEDossier(const TGetUserHasEDossierInputData* A1) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IWebPortalDataSnap> NewWebPortalDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
