#pragma once
// The per-employee input data: password, additional fields, absences,
// calendars, managers and substitutes, leave requests and the
// performance-review log of one employee.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/helpers/shared_enum_sets.h"
#include "platform/rtl/datetime.h"
#include "web_model/input_data/input_items.h"
#include "web_model/input_data/leave_request.h"
#include "web_model/input_data/performance_review_log.h"
#include "web_model/input_data/unit_list_options.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class TEmpAbsDbEntity;
class TEmpAddFieldEntity;

class TChangePasswordInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TChangePasswordInputData, TWebMethodEmpIdInputData)
 public:
  std::string FCurrentPassword;
  std::string FNewPassword;
  int32_t FPwdMode = 0;
  int32_t FUserId = 0;
};

class TDelEmployeeAddFieldsInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TDelEmployeeAddFieldsInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FAddFieldId = 0;
};

class TGetEmployeeAbsStatusInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeeAbsStatusInputData, TWebMethodEmpIdInputData)
};

class TGetEmployeeAddFieldsInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeeAddFieldsInputData, TWebMethodEmpIdInputData)
 public:
  std::vector<int32_t> FAddFiedsArray;  // the additional fields asked for
};

class TGetEmployeeCalendarInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeeCalendarInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FYear = 0;
  int32_t FMonth = 0;
};

class TGetEmployeeCurrentAbsStatusInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeeCurrentAbsStatusInputData, TWebMethodEmpIdInputData)
 public:
  std::vector<int32_t> FSumIds;
  int32_t FAbsId = 0;
};

// Holds a set, so it does not travel; the processor sends its values one by one.
class TGetEmployeeManagersInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeeManagersInputData, TWebMethodEmpIdInputData)
 public:
  bool FIncludeAllManagers = false;
  bool FNoManager = false;  // never filled
  bool FIsManager = false;  // never filled
  TUnitListOptions FManagerOptions;
  int32_t FManagerType = 0;  // 1 for the performance-review application
};

// Holds sets, so it does not travel.
class TGetEmployeeSubstitutesInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeeSubstitutesInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FUnitId = 0;
  TUnitListOptions FSubstOptions;
  TUnitListOptions FManagerOptions;
};

class TGetForm76InputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetForm76InputData, TWebMethodEmpIdInputData)
 public:
  rtl::TDateTime FAtMonth = 0;
};

class TGetManagedUnitsInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetManagedUnitsInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FManagerType = 0;  // 1 for the performance-review application
};

class TGetPerformanceHomeScreenInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetPerformanceHomeScreenInputData, TWebMethodEmpIdInputData)
 public:
  bool FIsManager = false;
};

// The employee id comes from the query, not from the path.
class TGetUserHasEDossierInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetUserHasEDossierInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FUserId = 0;
};

class TIsAbsentInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TIsAbsentInputData, TWebMethodEmpIdInputData)
 public:
  rtl::TDateTime FAtDate = 0;
};

class TLeaveRequestGetDeleteInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TLeaveRequestGetDeleteInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FLeaveRequestId = 0;
};

class TLeaveRequestPutInputData : public TLeaveRequestGetDeleteInputData {
  DBX_CLASS(TLeaveRequestPutInputData, TLeaveRequestGetDeleteInputData)
 public:
  TLeaveRequestPutInputData() : FLeaveRequest(std::make_unique<TLeaveRequest>()) {}
  std::unique_ptr<TLeaveRequest> FLeaveRequest;  // owned

  // The leave request into the absence: ids, dates, days, status, notes and
  // number always; the paid-to, document and request dates only when above
  // 0, the reason only when 0 or above.
  void CopyToEntity(TEmpAbsDbEntity& Entity) const;
};

// Holds a set, so it does not travel; the processor builds the server's own
// list input from it.
class TLeaveRequestInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TLeaveRequestInputData, TWebMethodEmpIdInputData)
 public:
  TEmpAbsListOptions FEmpAbsListOptions;
  int32_t FMaxLevels = 0;
  int32_t FPageNo = 0;
  int32_t FPageSize = 0;
  int32_t FPeriodFilter = 0;
  int32_t FManagerFilter = 0;
  int32_t FStatusFilter = 0;
  int32_t FTypeFilter = 0;
  int32_t FPaidStatusFilter = 0;
};

// Holds a set, so it does not travel. The employee id comes from the body.
class TLeaveRequestValidateInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TLeaveRequestValidateInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FAbsDosVerNo = 0;
  int32_t FAbsIdx = 0;
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  TAbsRequestValidateOptions FValidateOptions;
  int32_t FSubstEmpId = 0;
};

// The class declares a second field "FEmpId" of its own, which travels after
// the inherited one; it is never filled. In C++ it has another name so that
// the processors, which mean the inherited id, cannot read it by mistake.
class TPostEmployeeAddFieldsInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TPostEmployeeAddFieldsInputData, TWebMethodEmpIdInputData)
 public:
  TPostEmployeeAddFieldsInputData() : FEmpAddField(std::make_unique<TEmpAddField>()) {}
  int32_t FOwnEmpId = 0;                       // travels as the second "FEmpId"
  std::string FAddFieldData;                   // never filled
  std::unique_ptr<TEmpAddField> FEmpAddField;  // owned

  // The additional field's id, employee, field and text into the entity.
  void CopyToEntity(TEmpAddFieldEntity& Entity) const;
};

class TPostPerformanceReviewLogInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TPostPerformanceReviewLogInputData, TWebMethodEmpIdInputData)
 public:
  TPostPerformanceReviewLogInputData()
      : FPerformanceReviewLog(std::make_unique<TPerformanceReviewLog>()) {}
  std::unique_ptr<TPerformanceReviewLog> FPerformanceReviewLog;  // owned
};

class TPutEmployeeAddFieldsInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TPutEmployeeAddFieldsInputData, TWebMethodEmpIdInputData)
 public:
  TPutEmployeeAddFieldsInputData() : FEmpAddField(std::make_unique<TEmpAddField>()) {}
  int32_t FId2 = 0;                            // the second id of the path
  std::string FAddFieldData;                   // never filled
  std::unique_ptr<TEmpAddField> FEmpAddField;  // owned

  void CopyToEntity(TEmpAddFieldEntity& Entity) const;
};

}  // namespace kavet
