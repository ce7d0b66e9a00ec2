/*
 * Carries the web portal's requests to the application server: logins and passwords, absence
 * requests, employee and unit lookups, and settings. Each method makes one remote call and keeps
 * nothing afterwards. Objects go through InObject, which borrows them, except in
 * GetEmployeeByUserRoles, which gives its list up. Var arguments travel both ways, so callers must
 * set them first; Printed in PrintEmpAbs is the one argument that only comes back.
 * ValidatePortalVer alone needs a local copy, for its date.
 */
#include "appserver_client/proxies/web_portal_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TWebPortalDataSnap final : public TDataSnapClientBase, public IWebPortalDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // Message is both sent and replaced, and comes in addition to the int32_t result. The two
  // passwords stand side by side as strings, current before new, and the two ids likewise, user
  // before employee; exchanging either pair would still compile.
  int32_t ChangeEmplPwd(int32_t UserId, int32_t EmployeeId, const std::string& CurrentPassword,
                        const std::string& NewPassword, int32_t PasswordMode,
                        std::string& Message) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"ChangeEmplPwd"}, proxy::In(UserId),
                                     proxy::In(EmployeeId), proxy::In(CurrentPassword),
                                     proxy::In(NewPassword), proxy::In(PasswordMode),
                                     proxy::Var(Message));
  }

  // The request is described by an object here, while SaveEmpAbsRequest takes JSON text; the
  // answers differ too, a bool here and a number there.
  bool DeleteEmpAbsRequest(const TDeleteLeaveRequestInputData* A1) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"DeleteEmpAbsRequest"},
                                  proxy::InObject(A1));
  }

  bool DeleteEmpAddField(int32_t EmployeeId, int32_t AdditionalFieldId) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"DeleteEmpAddField"},
                                  proxy::In(EmployeeId), proxy::In(AdditionalFieldId));
  }

  // The four leading values are all integers and rely on position alone, with A3 and A4 between
  // the ids and the condition text.
  TMemoryStreamPtr FillSubstEmplList(int32_t EmployeeId, int32_t UnitId, int32_t A3, int32_t A4,
                                     const std::string& SQLConditionEmployeesDates) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"FillSubstEmplList"},
                                           proxy::In(EmployeeId), proxy::In(UnitId), proxy::In(A3),
                                           proxy::In(A4), proxy::In(SQLConditionEmployeesDates));
  }

  // AbsenceSumIds is borrowed and still the caller's afterwards, unlike the RoleIds list of
  // GetEmployeeByUserRoles, which has the same wrapper type.
  std::string GetCurrentAbsSumStatus(int32_t EmployeeId, const TIntegerArrayWrapper* AbsenceSumIds,
                                     int32_t AbsenceId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetCurrentAbsSumStatus"},
                                         proxy::In(EmployeeId), proxy::InObject(AbsenceSumIds),
                                         proxy::In(AbsenceId));
  }

  std::string GetEmpAbsList(const TEmployeesLeaveRequestInputData* A1, bool A2) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetEmpAbsList"},
                                         proxy::InObject(A1), proxy::In(A2));
  }

  std::string GetEmpAbsRequest(const TGetLeaveRequestInputData* A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetEmpAbsRequest"},
                                         proxy::InObject(A1));
  }

  std::string GetEmpBaseData(int32_t EmployeeId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetEmpBaseData"},
                                         proxy::In(EmployeeId));
  }

  TMemoryStreamPtr GetEmpList(int32_t A1, rtl::TDateTime A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetEmpList"}, proxy::In(A1),
                                           proxy::InDateTime({A2}));
  }

  // RoleIds comes as the owning pointer, by reference, because InObjectFreed gives the list up
  // once it is sent; neither it nor a raw pointer to it may be used after the call. The answer is
  // a separate wrapper of the same type, owned by the caller. For example, a list of two role ids
  // goes out and is freed, and the result may hold five employee ids.
  std::unique_ptr<TIntegerArrayWrapper> GetEmployeeByUserRoles(
      std::unique_ptr<TIntegerArrayWrapper>& RoleIds) override {
    return CallServerMethod<TObjectResult<TIntegerArrayWrapper>>(
        *FServerMethodsClient, {"GetEmployeeByUserRoles"}, proxy::InObjectFreed(RoleIds));
  }

  TMemoryStreamPtr GetEmployees(int32_t A1, int32_t A2, int32_t A3, bool A4) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetEmployees"}, proxy::In(A1),
                                           proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }

  // A6 to A9 are Var, so the caller's four numbers go out and the answer overwrites them; they
  // must be initialised because their current values are read. Together with the stream, one call
  // yields five outputs. As the four share a type, only the order A6, A7, A8, A9 ties each to its
  // slot.
  TMemoryStreamPtr GetEmpManagers(int32_t EmployeeId, bool IncludeAllManagers, int32_t A3,
                                  const std::string& SQLConditionEmployeesDates,
                                  int32_t ManagerType, int32_t& A6, int32_t& A7, int32_t& A8,
                                  int32_t& A9) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"GetEmpManagers"}, proxy::In(EmployeeId),
        proxy::In(IncludeAllManagers), proxy::In(A3), proxy::In(SQLConditionEmployeesDates),
        proxy::In(ManagerType), proxy::Var(A6), proxy::Var(A7), proxy::Var(A8), proxy::Var(A9));
  }

  TMemoryStreamPtr GetEmpPersonalSubs(int32_t EmployeeId,
                                      const std::string& SQLConditionEmployeesDates) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetEmpPersonalSubs"},
                                           proxy::In(EmployeeId),
                                           proxy::In(SQLConditionEmployeesDates));
  }

  // AlternativeManager is only passed on: one server method serves both values. The number that
  // comes back is not checked, so whatever the server answers when it finds no manager reaches the
  // caller as it is.
  int32_t GetEventManager(int32_t AbsenceId, bool AlternativeManager) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetEventManager"},
                                     proxy::In(AbsenceId), proxy::In(AlternativeManager));
  }

  int32_t GetHoldingUnitId(int32_t A1) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetHoldingUnitId"}, proxy::In(A1));
  }

  // ManagerType is the second argument here but the fifth in GetEmpManagers, so an argument list
  // cannot be carried over from one to the other.
  std::string GetManagedUnits(int32_t EmployeeId, int32_t ManagerType, bool A3,
                              int32_t A4) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetManagedUnits"},
                                         proxy::In(EmployeeId), proxy::In(ManagerType),
                                         proxy::In(A3), proxy::In(A4));
  }

  // Has the same arguments and result as GetNextYearAbsStatus, so only the name string decides
  // which server method runs; the wrong name would compile and bring the other answer.
  TMemoryStreamPtr GetNextMonthStudentAbsStatus(int32_t EmployeeId, bool A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetNextMonthStudentAbsStatus"},
                                           proxy::In(EmployeeId), proxy::In(A2));
  }

  TMemoryStreamPtr GetNextYearAbsStatus(int32_t EmployeeId, bool A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetNextYearAbsStatus"},
                                           proxy::In(EmployeeId), proxy::In(A2));
  }

  // Manager is a bool between two integers, and C++ converts between the types silently. A caller
  // who passes 3 and true for Manager and SubUnitLimit, meaning the reverse, sends Manager as true
  // and SubUnitLimit as 1.
  TMemoryStreamPtr GetNotAvailEmps(int32_t Employee, int32_t Unit, rtl::TDateTime FromDate,
                                   rtl::TDateTime ToDate, int32_t UnitsFilter, bool Manager,
                                   int32_t SubUnitLimit, int32_t StatusesInclude,
                                   bool A9) override {
    // The true after the name is a call flag, not the first argument. PrintEmpAbs is the only
    // other method of this class to pass it.
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"GetNotAvailEmps", true}, proxy::In(Employee), proxy::In(Unit),
        proxy::InDateTime({FromDate}), proxy::InDateTime({ToDate}), proxy::In(UnitsFilter),
        proxy::In(Manager), proxy::In(SubUnitLimit), proxy::In(StatusesInclude), proxy::In(A9));
  }

  TMemoryStreamPtr GetNotLoadedEmp(int32_t A1) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetNotLoadedEmp"},
                                           proxy::In(A1));
  }

  std::string GetPortalSettings(int32_t DatabaseId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPortalSettings"},
                                         proxy::In(DatabaseId));
  }

  // The result is typed as the general dbx::TMarshalObject rather than a specific class such as
  // the one LoginWebUser returns. The pointer is passed on untested, so it can be null.
  std::unique_ptr<dbx::TMarshalObject> GetPortalUserRoles(int32_t A1) override {
    return CallServerMethod<TObjectResult<dbx::TMarshalObject>>(
        *FServerMethodsClient, {"GetPortalUserRoles"}, proxy::In(A1));
  }

  // EmployeeIds is a single argument however many ids it holds: a list of 40 employees still makes
  // one call with five arguments and one string in return.
  std::string GetPrintPresentForm76(const TIntegerArrayWrapper* EmployeeIds, int32_t TemplateId,
                                    const std::string& ManagerName, rtl::TDateTime Month,
                                    const std::string& CompanyName) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPrintPresentForm76"},
                                         proxy::InObject(EmployeeIds), proxy::In(TemplateId),
                                         proxy::In(ManagerName), proxy::InDateTime({Month}),
                                         proxy::In(CompanyName));
  }

  std::string GetSubEmpIdxList(int32_t A1, int32_t A2, int32_t A3, const std::string& A4) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetSubEmpIdxList"}, proxy::In(A1),
                                         proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }

  std::string GetUnitList(int32_t UnitId, int32_t A2, int32_t SubUnitLevels) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetUnitList"}, proxy::In(UnitId),
                                         proxy::In(A2), proxy::In(SubUnitLevels));
  }

  std::string GetUserFlags(int32_t EmployeeId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetUserFlags"},
                                         proxy::In(EmployeeId));
  }

  // A4 is Var, so it needs a defined value before the call even when only the bool matters.
  bool IsEmpAbsentForPeriod(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3,
                            int32_t& A4) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsEmpAbsentForPeriod"}, proxy::In(A1),
                                  proxy::InDateTime({A2}), proxy::InDateTime({A3}), proxy::Var(A4));
  }

  // SubstituteEmployeeId is sent as well as replaced. A caller asking about several employees in a
  // loop should reset it each time, or the substitute from one answer goes out with the next
  // question.
  bool IsEmpAbsentToday(int32_t EmployeeId, rtl::TDateTime Date,
                        int32_t& SubstituteEmployeeId) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsEmpAbsentToday"},
                                  proxy::In(EmployeeId), proxy::InDateTime({Date}),
                                  proxy::Var(SubstituteEmployeeId));
  }

  bool IsExtEmployee(int32_t A1) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsExtEmployee"}, proxy::In(A1));
  }

  bool IsGDPRCategoryEnabled(int32_t GDPRCategory) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsGDPRCategoryEnabled"},
                                  proxy::In(GDPRCategory));
  }

  // The answer arrives in FieldsData, whose text on entry is sent too and then replaced. All the
  // ids go in one string joined by the caller; no separator is added or checked here.
  void LoadEmpAddFields(const std::string& AdditionalFieldIdsJoined, int32_t EmployeeId,
                        std::string& FieldsData) override {
    CallServerMethod(*FServerMethodsClient, {"LoadEmpAddFields"},
                     proxy::In(AdditionalFieldIdsJoined), proxy::In(EmployeeId),
                     proxy::Var(FieldsData));
  }

  // A1 must stay alive until the call returns. The result is a new object for the caller to own,
  // and it should be tested for null before its fields are read, since an answer may hold no
  // object.
  std::unique_ptr<TWebLoginReturnData> LoginWebUser(const TPortalLoginInputData* A1) override {
    return CallServerMethod<TObjectResult<TWebLoginReturnData>>(
        *FServerMethodsClient, {"LoginWebUser"}, proxy::InObject(A1));
  }

  std::string PendingRequests(int32_t EmployeeId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"PendingRequests"},
                                         proxy::In(EmployeeId));
  }

  // The stream and Printed come from the same answer. Printed is Out rather than Var, so what it
  // held before is not sent and it need not be set first.
  TMemoryStreamPtr PrintEmpAbs(const TPrintEmpAbsInputData* A1, bool& Printed) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"PrintEmpAbs", true},
                                           proxy::InObject(A1), proxy::Out(Printed));
  }

  // The JSON text travels as one plain string and is not parsed here, so a mistake in it shows up
  // only once the server has the request.
  int32_t SaveEmpAbsRequest(const std::string& LeaveRequestJSONText) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"SaveEmpAbsRequest"},
                                     proxy::In(LeaveRequestJSONText));
  }

  // Takes JSON text as SaveEmpAbsRequest does, but returns no number to tell the caller about what
  // was saved.
  void SaveEmpAddField(const std::string& AdditionalFieldJSONText) override {
    CallServerMethod(*FServerMethodsClient, {"SaveEmpAddField"},
                     proxy::In(AdditionalFieldJSONText));
  }

  void SaveEmpBaseData(const std::string& A1) override {
    CallServerMethod(*FServerMethodsClient, {"SaveEmpBaseData"}, proxy::In(A1));
  }

  // Four strings are followed by two integers, so the compiler catches a mix-up between the groups
  // but not within one.
  int32_t SavePortalEmailMessage(const std::string& A1, const std::string& A2,
                                 const std::string& A3, const std::string& A4, int32_t A5,
                                 int32_t A6) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"SavePortalEmailMessage"},
                                     proxy::In(A1), proxy::In(A2), proxy::In(A3), proxy::In(A4),
                                     proxy::In(A5), proxy::In(A6));
  }

  // Four ids stand in a row: absence, employee, manager, replacing employee. With 10, 20, 30 and
  // 40, exchanging the last two at the call site compiles and sends 40 as ManagerId.
  int32_t SavePortalEvent(int32_t AbsenceId, int32_t EmployeeId, int32_t ManagerId,
                          int32_t ReplacingEmployeeId, const std::string& MessageId,
                          int32_t MessageKind) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"SavePortalEvent"},
                                     proxy::In(AbsenceId), proxy::In(EmployeeId),
                                     proxy::In(ManagerId), proxy::In(ReplacingEmployeeId),
                                     proxy::In(MessageId), proxy::In(MessageKind));
  }

  // Matches UpdatePortalSettings in arguments and result; the server method named in the call is
  // the only difference, so keep the two names apart when editing either.
  bool SavePortalSettings(const std::string& A1, int32_t A2) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"SavePortalSettings"}, proxy::In(A1),
                                  proxy::In(A2));
  }

  int32_t SetLeaveRequestStatus(const TSetLeaveRequestStatusInputData* A1) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"SetLeaveRequestStatus"},
                                     proxy::InObject(A1));
  }

  bool UpdatePortalSettings(const std::string& A1, int32_t A2) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"UpdatePortalSettings"}, proxy::In(A1),
                                  proxy::In(A2));
  }

  // AbsenceVersionNumber comes before AbsenceId, and both are integers, so the reverse order would
  // compile unnoticed. WorkDays is Var: its value on entry is sent and then overwritten. It is a
  // double, so an answer such as 4.5 keeps its fraction.
  int32_t ValidateAbsenceRequest(int32_t EmployeeId, int32_t AbsenceVersionNumber,
                                 int32_t AbsenceId, int32_t SubstituteEmployeeId,
                                 rtl::TDateTime FromDate, rtl::TDateTime ToDate, int32_t A7,
                                 double& WorkDays) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"ValidateAbsenceRequest"},
                                     proxy::In(EmployeeId), proxy::In(AbsenceVersionNumber),
                                     proxy::In(AbsenceId), proxy::In(SubstituteEmployeeId),
                                     proxy::InDateTime({FromDate}), proxy::InDateTime({ToDate}),
                                     proxy::In(A7), proxy::Var(WorkDays));
  }

  // All four Var arguments are sent and then replaced, next to the bool result. A2, A4 and A5 are
  // bound directly, while the date takes a detour through a local.
  bool ValidatePortalVer(int32_t A1, int32_t& A2, rtl::TDateTime& A3, int32_t& A4,
                         std::string& A5) override {
    // Dates have their own wire type, so Var is given this local instead of A3. It starts with the
    // caller's date because that value is sent too.
    proxy::TWireDateTime A3_wire{A3};
    auto result =
        CallServerMethod<bool>(*FServerMethodsClient, {"ValidatePortalVer"}, proxy::In(A1),
                               proxy::Var(A2), proxy::Var(A3_wire), proxy::Var(A4), proxy::Var(A5));
    // Has to run after the call and before the return, which is why the result waits in a local;
    // returning the call directly would leave the caller with the old date. If the call throws,
    // this line is skipped and A3 keeps the value it came with.
    A3 = A3_wire.Value;
    return result;
  }

  std::string GetPersonalManagedEmployees(int32_t EmployeeId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPersonalManagedEmployees"},
                                         proxy::In(EmployeeId));
  }

  std::string GetCompanyInfo() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetCompanyInfo"});
  }

  bool GetUserHasEDossier(const TGetUserHasEDossierInputData* A1) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"GetUserHasEDossier"},
                                  proxy::InObject(A1));
  }
};

}  // namespace

// Callers get only the interface, as the class is local to this file. The client must not be null,
// since every method dereferences it.
std::shared_ptr<IWebPortalDataSnap> NewWebPortalDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  // The move passes the client reference on to the inherited constructor instead of copying the
  // shared pointer.
  return std::make_shared<TWebPortalDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
