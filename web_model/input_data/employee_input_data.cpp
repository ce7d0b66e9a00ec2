/*
 * Registers the input data classes of the per-employee requests with the marshaller and copies the
 * bodies of some of them into database entities. Leave requests have their own copy, which skips
 * certain unset values; the two additional-field classes share one helper that writes everything.
 * The copies only set entity values: saving is left to the caller.
 */
#include "web_model/input_data/employee_input_data.h"

#include "web_model/entities/emp_abs_entity.h"
#include "web_model/entities/emp_add_field_entity.h"

#include "web_model/input_data/marshal_fields.h"

namespace kavet {

// The unit name shared by most registrations below; classes registered under another unit spell it
// out as a literal.
constexpr const char* kWebRequestUnit = "WebRequestInputDataClasses";

// Each registration lists only the fields the class declares itself, since the base is named in
// DBX_CLASS; a class without own fields has an empty list. Sets use KAVET_SET_FIELD instead of
// DBX_FIELD. A field added to a class in the header must be added to its list here too.
DBX_DEFINE_CLASS(TChangePasswordInputData, kWebRequestUnit, DBX_FIELD(FCurrentPassword),
                 DBX_FIELD(FNewPassword), DBX_FIELD(FPwdMode), DBX_FIELD(FUserId))
DBX_DEFINE_CLASS(TDelEmployeeAddFieldsInputData, kWebRequestUnit, DBX_FIELD(FAddFieldId))
DBX_DEFINE_CLASS(TGetEmployeeAbsStatusInputData, kWebRequestUnit)
DBX_DEFINE_CLASS(TGetEmployeeAddFieldsInputData, kWebRequestUnit, DBX_FIELD(FAddFiedsArray))
DBX_DEFINE_CLASS(TGetEmployeeCalendarInputData, kWebRequestUnit, DBX_FIELD(FYear),
                 DBX_FIELD(FMonth))
DBX_DEFINE_CLASS(TGetEmployeeCurrentAbsStatusInputData, kWebRequestUnit, DBX_FIELD(FSumIds),
                 DBX_FIELD(FAbsId))
DBX_DEFINE_CLASS(TGetEmployeeManagersInputData, kWebRequestUnit, DBX_FIELD(FIncludeAllManagers),
                 DBX_FIELD(FNoManager), DBX_FIELD(FIsManager), KAVET_SET_FIELD(FManagerOptions),
                 DBX_FIELD(FManagerType))
DBX_DEFINE_CLASS(TGetEmployeeSubstitutesInputData, kWebRequestUnit, DBX_FIELD(FUnitId),
                 KAVET_SET_FIELD(FSubstOptions), KAVET_SET_FIELD(FManagerOptions))
DBX_DEFINE_CLASS(TGetForm76InputData, "EmployeeForm76InputData", DBX_FIELD(FAtMonth))
DBX_DEFINE_CLASS(TGetManagedUnitsInputData, kWebRequestUnit, DBX_FIELD(FManagerType))
DBX_DEFINE_CLASS(TGetPerformanceHomeScreenInputData, "GetPerformanceHomeScreenInputDataClasses",
                 DBX_FIELD(FIsManager))
DBX_DEFINE_CLASS(TGetUserHasEDossierInputData, "GetUserHasEDossierInputData", DBX_FIELD(FUserId))
DBX_DEFINE_CLASS(TIsAbsentInputData, kWebRequestUnit, DBX_FIELD(FAtDate))
DBX_DEFINE_CLASS(TLeaveRequestGetDeleteInputData, kWebRequestUnit, DBX_FIELD(FLeaveRequestId))
DBX_DEFINE_CLASS(TLeaveRequestPutInputData, kWebRequestUnit, DBX_FIELD(FLeaveRequest))
DBX_DEFINE_CLASS(TLeaveRequestInputData, "KavetWebIO", KAVET_SET_FIELD(FEmpAbsListOptions),
                 DBX_FIELD(FMaxLevels), DBX_FIELD(FPageNo), DBX_FIELD(FPageSize),
                 DBX_FIELD(FPeriodFilter), DBX_FIELD(FManagerFilter), DBX_FIELD(FStatusFilter),
                 DBX_FIELD(FTypeFilter), DBX_FIELD(FPaidStatusFilter))
DBX_DEFINE_CLASS(TLeaveRequestValidateInputData, kWebRequestUnit, DBX_FIELD(FAbsDosVerNo),
                 DBX_FIELD(FAbsIdx), DBX_FIELD(FFromDate), DBX_FIELD(FToDate),
                 KAVET_SET_FIELD(FValidateOptions), DBX_FIELD(FSubstEmpId))
DBX_DEFINE_CLASS(TPostEmployeeAddFieldsInputData, kWebRequestUnit,
                 ::dbx::Field("FEmpId", &Self::FOwnEmpId), DBX_FIELD(FAddFieldData),
                 DBX_FIELD(FEmpAddField))
DBX_DEFINE_CLASS(TPostPerformanceReviewLogInputData, "PerformanceReviewLogInputData",
                 DBX_FIELD(FPerformanceReviewLog))
DBX_DEFINE_CLASS(TPutEmployeeAddFieldsInputData, kWebRequestUnit, DBX_FIELD(FId2),
                 DBX_FIELD(FAddFieldData), DBX_FIELD(FEmpAddField))

namespace {

// Writes all four values unconditionally, including an id of 0 or an empty text. The employee id
// is the one inside the field object, not the id inherited by the input data, so the caller must
// have filled it there.
void CopyAddField(const TEmpAddField& Field, TEmpAddFieldEntity& Entity) {
  Entity.Idx()->SetValue(Field.FId);
  Entity.EmpIdx()->SetValue(Field.FEmpId);
  Entity.AddFieldIdx()->SetValue(Field.FAddFieldIdx);
  Entity.StrValue()->SetValue(Field.FStrValue);
}

}  // namespace

void TLeaveRequestPutInputData::CopyToEntity(TEmpAbsDbEntity& Entity) const {
  // The constructor creates the request, but the pointer is public and not checked here, so it
  // must not have been reset or moved away.
  const TLeaveRequest& request = *FLeaveRequest;
  // The id comes from the request body; the inherited FLeaveRequestId is not consulted, and the
  // same holds for the employee id below.
  Entity.Idx()->SetValue(request.FId);
  Entity.ItemIdx()->SetValue(request.FItemId);
  Entity.EmpIdx()->SetValue(request.FEmployeeId);
  Entity.FromDate()->SetValue(request.FFromDate);
  Entity.ToDate()->SetValue(request.FToDate);
  Entity.AbsDaysCount()->SetValue(request.FAbsDaysCount);
  Entity.AbsStatus()->SetValue(request.FAbsStatus);
  // A value of 0 stands for no date. Skipping it leaves whatever the entity already holds, so this
  // copy cannot clear a paid-to, document or request date.
  if (request.FPaidTo > 0) Entity.PayedTo()->SetValue(request.FPaidTo);
  if (request.FDocumentDate > 0) Entity.DocDate()->SetValue(request.FDocumentDate);
  // Written even when 0, unlike the dates around it, so an earlier substitute in the entity is
  // overwritten.
  Entity.ReplEmpIdx()->SetValue(request.FReplEmployeeId);
  // Here 0 is a real value and is copied; only a negative id, such as -1, leaves the entity's
  // reason untouched.
  if (request.FAbsReasonId >= 0) Entity.AbsReasIdx()->SetValue(request.FAbsReasonId);
  Entity.Notes()->SetValue(request.FNotes);
  Entity.RequestNo()->SetValue(request.FRequestNo);
  if (request.FRequestDate > 0) Entity.RequestDate()->SetValue(request.FRequestDate);
}

// Takes everything from the owned FEmpAddField, which must not be null; FOwnEmpId and
// FAddFieldData play no part.
void TPostEmployeeAddFieldsInputData::CopyToEntity(TEmpAddFieldEntity& Entity) const {
  CopyAddField(*FEmpAddField, Entity);
}

// The entity's id is taken from FEmpAddField, not from FId2, so the two are not compared here and
// a difference between them would go unnoticed.
void TPutEmployeeAddFieldsInputData::CopyToEntity(TEmpAddFieldEntity& Entity) const {
  CopyAddField(*FEmpAddField, Entity);
}

}  // namespace kavet
