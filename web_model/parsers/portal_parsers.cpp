/*
 * Fills the input objects of portal requests such as element checks, lists, form printing and HR
 * requests. Each Parse runs the parent step before it reads members, and returns false when that
 * step or a required member fails. Values that are present but cannot be converted to the target
 * type may raise EWebInputDataParseException instead, so a caller has to expect both outcomes.
 */
#include "web_model/parsers/portal_parsers.h"

#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/parsers/member_reads.h"

namespace kavet {

using web::TMethodType;

// Type and name are required, the id is not: without "elementId" the request still passes and
// FElementId keeps its value.
bool TElementExistInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TElementExistInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("elementType", &T::FElementType),
                     Required("elementName", &T::FElementName),
                     Optional("elementId", &T::FElementId));
}

bool TGetUsersByRolesInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetUsersByRolesInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("roleId", &T::FRoles));
}

bool TPrintEmpAbsInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TPostPrintEmpAbsInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("absId", &T::FAbsId),
                     Required("templateId", &T::FTemplateId));
}

// Reads by hand because the second member is an ordinal that must become an enumeration value, a
// kind of field that ReadMembers does not handle.
bool TCheckElementInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  std::optional<int32_t> id = members.Integer("id");
  std::optional<int32_t> element = members.Integer("usedElementInCampaign");
  if (!id || !element) {
    return false;
  }
  auto& input = Input<TElementWebInputData>();
  input.FId = *id;
  // An ordinal outside the enumeration is refused rather than cut to a byte.
  input.FUsedElementInCampaign = ClientEnum<TUsedElementInCampaign>(*element);
  return true;
}

bool TPrintPresentForm76InputDataParser::Parse(const json::Value* JsonValue,
                                               TMethodType MethodType) {
  using T = TPrintPresentForm76InputData;
  T& input = Input<T>();
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  // The array is fetched apart from the other members because its elements are converted one by
  // one and a bad one has to be named in the error.
  const json::Value* emp_ids = TJsonMemberReader(*JsonValue).Array("empIds");
  // A missing or empty "empIds" gives false before the other members are read, as there would be
  // no employee to print for.
  if (emp_ids == nullptr || emp_ids->Count() == 0 ||
      !ReadMembers(*JsonValue, input, Required("templateId", &T::FTemplateId),
                   Required("atMonth", &T::FAtMonth), Required("managerName", &T::FManagerName),
                   Required("companyName", &T::FCompanyName))) {
    return false;
  }
  // The ids are gathered in a local list, so an element that raises leaves FEmpIds as it was,
  // although the four members above are already stored.
  std::vector<int32_t> ids;
  ids.reserve(emp_ids->Count());
  for (size_t index = 0; index < emp_ids->Count(); ++index) {
    std::optional<int32_t> id = TJsonMemberReader::ToInteger(emp_ids->Get(index));
    if (!id) {
      // The index in the message counts from 0: in a list of three ids, a bad last one is reported
      // as #2.
      throw EWebInputDataParseException(
          rtl::Format("%s: \"empIds\" element #%u (%s) is not an integer", ClassName(), index,
                      emp_ids->Get(index).ToString()));
    }
    ids.push_back(*id);
  }
  input.FEmpIds = std::move(ids);
  return true;
}

bool TGetListInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetListInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("listId", &T::FListId),
                     Optional("includeDeleted", &T::FIncludeDeleted));
}

// The item is named by the path id alone; no "listId" is asked for, unlike in
// TGetListInputDataParser.
bool TGetListItemInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetListItemInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId", &T::FId),
                     Optional("includeDeleted", &T::FIncludeDeleted));
}

// With only an optional member, the result equals that of the parent step.
bool TPostFormsStatusUpdateParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TPostFormsStatusUpdateInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Optional("campaignFormId", &T::FCampaignFormId));
}

bool TKavetWebInfoInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  const bool parent = TWebMethodInputDataParser::Parse(JsonValue, MethodType);
  // The input object reads its own members here. A POST gets that far even when the parent step
  // returned false; for other methods the parent must have passed, or the object's Parse is not
  // called.
  return (parent || MethodType == TMethodType::mtPost) &&
         Input<TKavetWebInfoInputData>().Parse(JsonValue, MethodType);
}

bool TGetEmpHRRequestsInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetEmpHRRequestsInputData;
  T& input = Input<T>();
  // Both ids are cleared first because Optional leaves a field alone when its member is missing. A
  // request with only "empId" 5 thus ends with FEmpId 5 and FHREmpId 0.
  input.FEmpId = 0;
  input.FHREmpId = 0;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, input, Optional("empId", &T::FEmpId),
                     Optional("hrEmpId", &T::FHREmpId));
}

// One parser covers both reading and deleting a request, since either needs just the path id.
bool TGetDelEmpHRRequestInputDataParser::Parse(const json::Value* JsonValue,
                                               TMethodType MethodType) {
  using T = TGetDelEmpHRRequestInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId", &T::FId));
}

}  // namespace kavet
