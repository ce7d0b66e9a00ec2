/*
 * Converts the absence-sum states and the pending-request numbers between their objects and JSON,
 * one field at a time and without shared state. Readers first make sure that the value is an
 * object, then fill a default-made result through the Read overloads, all of which look their
 * member up with Member. The member names are spelled out separately in each reader and writer, so
 * a change to one must be made in the other.
 */
#include "gateway/processors/employee/portal_status_json.h"

#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// The member when it holds a value of the kind; nullptr when it is missing
// or null; raises for any other kind.
const json::Value* Member(const json::Value& Object, const char* Name, json::Kind Kind) {
  // Missing and null are treated alike, which lets the Read overloads leave the field as it was.
  // The kind is compared strictly: a number sent as the string "12" raises and is not converted.
  // The returned pointer refers into Object and must not outlive it.
  const json::Value* value = Object.GetValue(Name);
  if (value == nullptr || value->IsNull()) return nullptr;
  if (value->GetKind() != Kind) {
    throw rtl::EJSONException(rtl::Format("\"%s\" must be a JSON %s, not %s", Name,
                                          json::KindName(Kind), json::KindName(value->GetKind())));
  }
  return value;
}

// The C++ type of the field selects the overload and with it the JSON kind that is demanded, so
// changing a field's type also changes which input is accepted.
void Read(const json::Value& Object, const char* Name, int32_t& Field) {
  if (const json::Value* value = Member(Object, Name, json::Kind::Number)) Field = value->AsInt();
}
void Read(const json::Value& Object, const char* Name, double& Field) {
  if (const json::Value* value = Member(Object, Name, json::Kind::Number)) {
    Field = value->AsDouble();
  }
}
// Only true and false are accepted; 0 or 1 is a JSON number and raises in Member.
void Read(const json::Value& Object, const char* Name, bool& Field) {
  if (const json::Value* value = Member(Object, Name, json::Kind::Bool)) Field = value->AsBool();
}

// Called before any member lookup. A JSON null fails here as well, so callers that allow null or
// report it differently must test for it first.
void RequireObject(const json::Value& Value, const char* ClassName) {
  if (!Value.IsObject()) {
    throw rtl::EJSONException(
        rtl::Format("a JSON %s cannot be read as %s", json::KindName(Value.GetKind()), ClassName));
  }
}

}  // namespace

json::Value TRestJson<TAbsSumStatus>::ToJsonObject(const TAbsSumStatus& Object,
                                                   const TJsonOptions&) {
  json::Value result = json::Value::NewObject();
  result.AddPair("absSumId", json::Value(Object.FAbsSumId));
  result.AddPair("availableDays", json::Value(Object.FAvailableDays));
  result.AddPair("currentlyRequestedDays", json::Value(Object.FCurrentlyRequestedDays));
  result.AddPair("includeNextYearDays", json::Value(Object.FIncludeNextYearDays));
  // This name and the next differ by a single letter, "include" against "included", yet they
  // belong to two separate fields. The same pair appears in the reader below.
  result.AddPair("includeNextYearStudentsDays", json::Value(Object.FIncludeNextYearStudentsDays));
  result.AddPair("includedNextYearStudentsDays", json::Value(Object.FIncludedNextYearStudentsDays));
  return result;
}

std::unique_ptr<TAbsSumStatus> TRestJson<TAbsSumStatus>::JsonToObject(const json::Value& Object,
                                                                      const TJsonOptions&) {
  RequireObject(Object, "TAbsSumStatus");
  auto status = std::make_unique<TAbsSumStatus>();
  Read(Object, "absSumId", status->FAbsSumId);
  Read(Object, "availableDays", status->FAvailableDays);
  Read(Object, "currentlyRequestedDays", status->FCurrentlyRequestedDays);
  Read(Object, "includeNextYearDays", status->FIncludeNextYearDays);
  Read(Object, "includeNextYearStudentsDays", status->FIncludeNextYearStudentsDays);
  Read(Object, "includedNextYearStudentsDays", status->FIncludedNextYearStudentsDays);
  return status;
}

json::Value TRestJson<TAbsSumStatuses>::ToJsonObject(const TAbsSumStatuses& Object,
                                                     const TJsonOptions&) {
  json::Value result = json::Value::NewObject();
  result.AddPair("absSumStatus", TJsonHelper::ObjectListToJsonArray(Object.FAbsSumStatus));
  return result;
}

// A missing or null "absSumStatus" gives an object with an empty list, while a member that is not
// an array raises.
std::unique_ptr<TAbsSumStatuses> TRestJson<TAbsSumStatuses>::JsonToObject(
    const json::Value& Object, const TJsonOptions& Options) {
  RequireObject(Object, "TAbsSumStatuses");
  auto statuses = std::make_unique<TAbsSumStatuses>();
  if (const json::Value* items = Member(Object, "absSumStatus", json::Kind::Array)) {
    for (const json::Value& item : items->Elements()) {
      // A null element is kept as a null pointer, so the list has as many entries as the array and
      // in the same order: [null,{...}] gives two, the first of them null. Code that walks the
      // list has to expect that.
      statuses->FAbsSumStatus.push_back(
          item.IsNull() ? nullptr : TRestJson<TAbsSumStatus>::JsonToObject(item, Options));
    }
  }
  return statuses;
}

std::unique_ptr<TPendingRequests> PendingRequestsFromJson(const std::string& Text) {
  // Blank text is turned into a JSON null instead of being parsed, so that it and a literal null
  // meet in the one check below. That check must precede RequireObject, which would report a null
  // as a wrong kind. An empty object "{}" passes both and leaves the defaults.
  const json::Value value = rtl::Trim(Text).empty() ? json::Value() : json::Parse(Text);
  if (value.IsNull()) throw rtl::Exception("PendingRequests returned no data");
  RequireObject(value, "TPendingRequests");
  auto pending = std::make_unique<TPendingRequests>();
  Read(value, "pendingApprovalsFromSubstitute", pending->FPendingApprovalsFromSubstitute);
  Read(value, "pendingApprovalsFromManager", pending->FPendingApprovalsFromManager);
  Read(value, "pendingApprovalsForSubstitution", pending->FPendingApprovalsForSubstitution);
  return pending;
}

// Writes the three names that PendingRequestsFromJson reads, so its output can be read back.
json::Value PendingRequestsToJson(const TPendingRequests& Pending) {
  json::Value result = json::Value::NewObject();
  result.AddPair("pendingApprovalsFromSubstitute",
                 json::Value(Pending.FPendingApprovalsFromSubstitute));
  result.AddPair("pendingApprovalsFromManager", json::Value(Pending.FPendingApprovalsFromManager));
  result.AddPair("pendingApprovalsForSubstitution",
                 json::Value(Pending.FPendingApprovalsForSubstitution));
  return result;
}

}  // namespace kavet
