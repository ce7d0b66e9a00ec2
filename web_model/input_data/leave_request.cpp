/*
 * Fills a leave request from one of two sources: a stored absence entity, or the JSON that the
 * portal sends. The JSON path reads the required members through ParseRequired, then the optional
 * ones, and reports only whether the required ones were complete. The two signed flags are filled
 * from the entity alone; Parse leaves them as they are.
 */
#include "web_model/input_data/leave_request.h"

#include "web_model/entities/emp_abs_entity.h"
#include "web_model/entities/entity_fields.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

DBX_DEFINE_CLASS(TLeaveRequest, "KavetWebIO", DBX_FIELD(FId), DBX_FIELD(FItemId),
                 DBX_FIELD(FEmployeeId), DBX_DATE_FIELD(FFromDate), DBX_DATE_FIELD(FToDate),
                 DBX_DATE_FIELD(FPaidTo), DBX_FIELD(FAbsDaysCount), DBX_DATE_FIELD(FDocumentDate),
                 DBX_FIELD(FReplEmployeeId), DBX_FIELD(FAbsReasonId), DBX_FIELD(FAbsStatus),
                 DBX_FIELD(FNotes), DBX_DATE_FIELD(FRequestDate), DBX_FIELD(FRequestNo),
                 DBX_FIELD(FIsRequestSigned), DBX_FIELD(FIsOrderSigned))

TLeaveRequest::TLeaveRequest(const TEmpAbsDbEntity& Entity) {
  using entity_fields::CopyIfSet;
  // CopyIfSet leaves the target alone when the entity's value is not set, so such a field keeps
  // the default from its declaration.
  CopyIfSet(Entity.Idx(), FId);
  CopyIfSet(Entity.ItemIdx(), FItemId);
  CopyIfSet(Entity.EmpIdx(), FEmployeeId);
  CopyIfSet(Entity.FromDate(), FFromDate);
  CopyIfSet(Entity.ToDate(), FToDate);
  CopyIfSet(Entity.PayedTo(), FPaidTo);
  CopyIfSet(Entity.AbsDaysCount(), FAbsDaysCount);
  CopyIfSet(Entity.DocDate(), FDocumentDate);
  CopyIfSet(Entity.AbsStatus(), FAbsStatus);
  CopyIfSet(Entity.Notes(), FNotes);
  CopyIfSet(Entity.ReplEmpIdx(), FReplEmployeeId);
  CopyIfSet(Entity.AbsReasIdx(), FAbsReasonId);
  CopyIfSet(Entity.RequestNo(), FRequestNo);
  CopyIfSet(Entity.RequestDate(), FRequestDate);
  CopyIfSet(Entity.IsOrderSigned(), FIsOrderSigned);
  CopyIfSet(Entity.IsRequestSigned(), FIsRequestSigned);
}

namespace {

template <class T>
bool Store(const std::optional<T>& value, T& target) {
  // Writes only when there is a value, and passes its presence on so that the calls can be chained
  // in one condition.
  if (value) {
    target = *value;
  }
  return value.has_value();
}

bool ParseRequired(TLeaveRequest& request, const TJsonMemberReader& members) {
  // The || chain fixes the reading order and stops at the first failure. If "toDate" is missing,
  // the ids and the from date are already stored, while the paid-to date and what follows keep
  // their old values.
  if (!Store(members.Integer("id"), request.FId) ||
      !Store(members.Integer("itemId"), request.FItemId) ||
      !Store(members.Integer("employeeId"), request.FEmployeeId) ||
      !Store(members.DateTime("fromDate"), request.FFromDate) ||
      !Store(members.DateTime("toDate"), request.FToDate) ||
      !Store(members.DateTime("paidTo"), request.FPaidTo) ||
      !Store(members.Float("absDaysCount"), request.FAbsDaysCount) ||
      !Store(members.Integer("replEmployeeId"), request.FReplEmployeeId) ||
      !Store(members.Integer("absStatus"), request.FAbsStatus)) {
    return false;
  }
  // The notes must be present but may be empty, since ReadText reports whether the member was read
  // and not whether it holds text.
  return members.ReadText("notes", request.FNotes);
}

}  // namespace

bool TLeaveRequest::Parse(const json::Value& JsonValue) {
  const TJsonMemberReader members(JsonValue);
  // The result is kept rather than returned at once, so the optional members are still read after
  // a required one is missing. A date out of range raises instead and ends the parse here.
  const bool result = ParseRequired(*this, members);
  FAbsReasonId = members.Integer("absReasonId").value_or(FAbsReasonId);
  FDocumentDate = members.DateTime("documentDate").value_or(FDocumentDate);
  // Unlike its neighbours, which fall back to their current value, the request number becomes
  // empty when it is not read.
  FRequestNo = members.Text("requestNo").value_or("");
  FRequestDate = members.DateTime("requestDate").value_or(FRequestDate);
  return result;
}

}  // namespace kavet
