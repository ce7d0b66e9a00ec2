#pragma once
// The objects that travel with the portal server methods: the login input
// and its answer with the user's roles, the leave-request list, read,
// delete and status inputs, and the absence-print input. Their units, class
// names and field names are part of the protocol with the server.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appserver_client/io_objects/server_methods_io.h"
#include "core/helpers/shared_enum_sets.h"
#include "core/shared/shared_types.h"
#include "web_model/input_data/leave_request_status_entry.h"

namespace kavet {

inline constexpr const char* kWebPortalMethodsIOUnit = "WebPortal.MethodsIO";
inline constexpr const char* kPrintEmployeeAbsenseUnit = "WebPortal.InputData.PrintEmployeeAbsense";

class TPortalLoginInputData : public TServerMethodInputDataBase {
  DBX_CLASS(TPortalLoginInputData, TServerMethodInputDataBase)
 public:
  TPortalLoginInputData() = default;
  TPortalLoginInputData(int32_t DbId, int32_t AuthMode, std::string UserName, std::string Password,
                        TWebAppType WebAppType)
      : FDbId(DbId),
        FUserName(std::move(UserName)),
        FPassword(std::move(Password)),
        FAuthMode(AuthMode),
        FWebAppType(WebAppType) {}

  int32_t FDbId = 0;
  std::string FUserName;
  std::string FPassword;
  int32_t FAuthMode = 0;
  TWebAppType FWebAppType = watPortal;
};

// The role ids of one user, one list per web application.
class TWebUserRoles : public dbx::TMarshalObject {
  DBX_CLASS(TWebUserRoles, dbx::TMarshalObject)
 public:
  // Appends the id to the list of its role's application (again when it is
  // there already); an unknown role raises the role table's error.
  void AddRole(int32_t RoleId);
  void Clear();
  void CopyFrom(const TWebUserRoles& Source);

  std::vector<int32_t> FPortalRoles;
  std::vector<int32_t> FPossessionRoles;
  std::vector<int32_t> FPerformanceReviewRoles;
};

class TWebLoginReturnData : public TServerMethodOutputDataBase {
  DBX_CLASS(TWebLoginReturnData, TServerMethodOutputDataBase)
 public:
  TWebLoginReturnData() : FRoles(std::make_unique<TWebUserRoles>()) {}

  // Copies a source of this class field by field (the roles into the own
  // roles object); any other source, nil included, raises the copy error.
  void CopyFrom(const TServerMethodsIOBase* ASource) override;

  std::string FDisplayName;
  std::string FEmail;
  int32_t FEmpId = 0;  // above 0: the login succeeded
  int32_t FFlags = 0;
  std::unique_ptr<TWebUserRoles> FRoles;
  int32_t FErrorCode = 0;
  std::string FErrorMessage;
  std::string FCompanyName;
  std::string FCompanyName2;
  int32_t FDbId = 0;
  int32_t FAltDbId = 0;
  int32_t FPortalUserId = 0;
  int32_t FSubUnitLimit = 0;
  int32_t FDefaultAuthType = 0;
  int32_t FAltDbAlias = 0;  // filled by the gateway from its configuration
  std::string FEmployeeName;
  std::string FEmployeeName2;
};

// The filter of the leave-request list; the server reads each value.
class TAbsFilters : public dbx::TMarshalObject {
  DBX_CLASS(TAbsFilters, dbx::TMarshalObject)
 public:
  TAbsFilters() = default;
  TAbsFilters(int32_t PeriodFilter, int32_t ManagerFilter, int32_t StatusFilter, int32_t TypeFilter,
              int32_t PaidStatusFilter)
      : FPeriodFilter(PeriodFilter),
        FManagerFilter(ManagerFilter),
        FStatusFilter(StatusFilter),
        FTypeFilter(TypeFilter),
        FPaidStatusFilter(PaidStatusFilter) {}

  int32_t FPeriodFilter = 0;
  int32_t FManagerFilter = 0;
  int32_t FStatusFilter = 0;
  int32_t FTypeFilter = 0;
  int32_t FPaidStatusFilter = 0;
};

class TEmployeesLeaveRequestInputData : public TServerMethodInputDataBase {
  DBX_CLASS(TEmployeesLeaveRequestInputData, TServerMethodInputDataBase)
 public:
  TEmployeesLeaveRequestInputData() = default;
  TEmployeesLeaveRequestInputData(int32_t EmpId, TEmpAbsListOptions Options, int32_t MaxLevels,
                                  int32_t PageNo, int32_t PageSize,
                                  std::unique_ptr<TAbsFilters> Filter);

  // The options travel as the integer of their bits.
  TEmpAbsListOptions Options() const;
  void SetOptions(const TEmpAbsListOptions& Value);

  int32_t FEmpId = 0;
  int32_t FOptions = 0;
  int32_t FMaxLevels = 0;
  int32_t FPageNo = 0;
  int32_t FPageSize = 0;
  std::unique_ptr<TAbsFilters> FFilter;
};

// One page of a leave-request list (it reaches the gateway as JSON text).
class TEmpAbsListOutputData : public TServerMethodOutputDataBase {
  DBX_CLASS(TEmpAbsListOutputData, TServerMethodOutputDataBase)
 public:
  int32_t FTotalRows = 0;
  std::string FEmpAbsCollection;
  int32_t FPageNo = 0;
};

class TGetLeaveRequestInputData : public TServerMethodInputDataBase {
  DBX_CLASS(TGetLeaveRequestInputData, TServerMethodInputDataBase)
 public:
  TGetLeaveRequestInputData() = default;
  TGetLeaveRequestInputData(int32_t LeaveRequestId, int32_t DbId)
      : FLeaveRequestId(LeaveRequestId), FDbId(DbId) {}

  int32_t FLeaveRequestId = 0;
  int32_t FDbId = 0;
};

class TDeleteLeaveRequestInputData : public TGetLeaveRequestInputData {
  DBX_CLASS(TDeleteLeaveRequestInputData, TGetLeaveRequestInputData)
 public:
  TDeleteLeaveRequestInputData() = default;
  TDeleteLeaveRequestInputData(int32_t LeaveRequestId, int32_t DbId)
      : TGetLeaveRequestInputData(LeaveRequestId, DbId) {}
};

// Entries that a list refers to without owning them (the web input owns
// them); entries read back from JSON are kept in Owned.
struct TSetLeaveRequestStatusEntries {
  std::vector<const TSetLeaveRequestStatusEntry*> Items;
  std::vector<std::unique_ptr<TSetLeaveRequestStatusEntry>> Owned;
};

// The status changes, in request order; travels as an array of the entries.
class TSetLeaveRequestStatusInputData : public TServerMethodInputDataBase {
  DBX_CLASS(TSetLeaveRequestStatusInputData, TServerMethodInputDataBase)
 public:
  TSetLeaveRequestStatusEntries FEntries;
};

class TPrintEmpAbsInputData : public TServerMethodInputDataBase {
  DBX_CLASS(TPrintEmpAbsInputData, TServerMethodInputDataBase)
 public:
  int32_t FAbsId = 0;
  int32_t FTemplateId = 0;
};

}  // namespace kavet
