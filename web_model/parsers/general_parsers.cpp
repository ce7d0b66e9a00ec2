/*
 * Turns the JSON of a web request into the fields of a typed input object, with one Parse per
 * parser. Each Parse calls its parent's Parse before it reads a member, and reaches the object to
 * fill through Input<T>(). Plain member lists go through ReadMembers, while parsers that convert
 * text, supply defaults or fill a nested record read by hand with TJsonMemberReader. A false
 * result means that the parent step refused the request or that a needed member was missing or
 * unusable. Some fields may already be set by then, so the input object counts only after a true
 * result.
 */
#include "web_model/parsers/general_parsers.h"

#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/json_member_reader.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/parsers/member_reads.h"
#include "web_model/parsers/parse_helpers.h"

namespace kavet {

using web::TMethodType;

namespace {

// Windows user names reach the portal with their backslash doubled.
std::string UndoubleBackslashes(const std::string& text) {
  // Keeps the first backslash of a pair and skips the second. Two in a row become one, three
  // become two, four become two, and a single one stays as it is, so a name that was never doubled
  // passes unchanged.
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    // The bounds test comes before the look at the next character, so a backslash at the very end
    // of the text is kept and nothing past the end is read.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      ++i;
    }
  }
  return result;
}

}  // namespace

// The result is the parent's alone: a missing "docTypeId" is no failure and leaves FDocTypeId at
// the value it had. The parent here is TWebMethodBaseInputDataParser, not the
// TWebMethodInputDataParser that its neighbours call.
bool TGetTemplatesListInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  const bool result = TWebMethodBaseInputDataParser::Parse(JsonValue, MethodType);
  auto& input = Input<TGetTemplatesListInputData>();
  input.FDocTypeId = TJsonMemberReader(*JsonValue).Integer("docTypeId").value_or(input.FDocTypeId);
  return result;
}

bool TGetTemplateFileInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  // The id is read as text and then converted, so a "restId" that is absent and one that is not a
  // number both end as nullopt and give false.
  std::optional<int32_t> doc_id = TextToInteger(TJsonMemberReader(*JsonValue).Text("restId"));
  if (!doc_id) {
    return false;
  }
  Input<TGetTemplateFileInputData>().FDocId = *doc_id;
  return true;
}

bool TWebLoginInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  std::optional<std::string> user_name = members.Text("userName");
  std::optional<std::string> password = members.Text("paswd");
  // Both members are tested before either is stored, so a login that lacks one of them leaves
  // FUserName and FPassword untouched.
  if (!user_name || !password) {
    return false;
  }
  auto& input = Input<TWebLoginInputData>();
  // Only the user name has its backslashes folded. The password is taken exactly as read, since a
  // doubled backslash in it may be meant.
  input.FUserName = UndoubleBackslashes(*user_name);
  input.FPassword = std::move(*password);
  return true;
}

// The single member is optional, so once the parent passes, the result is true with or without
// "parameters"; without it FParameters keeps its value.
bool TGetListEmailMessageInputDataParser::Parse(const json::Value* JsonValue,
                                                TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetListEmailMessageInputData>(),
                     Optional("parameters", &TGetListEmailMessageInputData::FParameters));
}

bool TSaveEmailMessageInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  // The parent's result is kept rather than returned at once, because the method type also decides
  // whether the request passes.
  const bool database = TWebMethodInputDataParser::Parse(JsonValue, MethodType);
  const TJsonMemberReader members(*JsonValue);
  // A new message (POST) has no id yet.
  std::optional<int32_t> id = members.Integer("restId");
  // A POST passes whatever the parent returned and whether or not there is an id. Another method,
  // such as a PUT, needs both: a PUT without "restId" gives false.
  if (!((database && id) || MethodType == TMethodType::mtPost)) {
    return false;
  }
  auto& input = Input<TSaveEmailMessageInputData>();
  // A POST without "restId" stores 0 here. The two members below are optional, and when absent
  // their fields keep the values they had.
  input.FId = id.value_or(0);
  input.FEntityData = members.JsonText("entityData").value_or(input.FEntityData);
  input.FSendImmediately = members.Boolean("sendImmediately").value_or(input.FSendImmediately);
  return true;
}

bool TGetDeleteEmailMessageInputDataParser::Parse(const json::Value* JsonValue,
                                                  TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetDeleteEmailMessageInputData>(),
                     Required("restId", &TGetDeleteEmailMessageInputData::FId));
}

// Six members are required and the substitute is optional. The substitute is read apart from the
// list because Optional would leave an old value in the field, whereas here a missing one must
// become 0.
bool TLeaveRequestValidateInputDataParser::Parse(const json::Value* JsonValue,
                                                 TMethodType MethodType) {
  using T = TLeaveRequestValidateInputData;
  T& input = Input<T>();
  const bool database = TWebMethodInputDataParser::Parse(JsonValue, MethodType);
  // This is stored before the parent's result is looked at, so FSubstEmpId is set even when the
  // method goes on to return false.
  input.FSubstEmpId = TJsonMemberReader(*JsonValue).Integer("substEmpId").value_or(0);
  return database &&
         ReadMembers(*JsonValue, input, Required("empIdx", &T::FEmpId),
                     Required("absDosVerNo", &T::FAbsDosVerNo), Required("absIdx", &T::FAbsIdx),
                     Required("fromDate", &T::FFromDate), Required("toDate", &T::FToDate),
                     Required("validateOptions", &T::FValidateOptions));
}

bool TPutEmployeeAddFieldsInputDataParser::Parse(const json::Value* JsonValue,
                                                 TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  // The two path ids are read as text and converted, while the ids below are read as integers
  // directly. Text that does not convert counts as missing in the test that follows.
  std::optional<int32_t> emp_id = TextToInteger(members.Text("restId"));
  std::optional<int32_t> id2 = TextToInteger(members.Text("restId2"));
  std::optional<int32_t> id = members.Integer("id");
  std::optional<int32_t> employee_id = members.Integer("employeeId");
  std::optional<int32_t> add_field_id = members.Integer("addFieldId");
  std::optional<std::string> value = members.Text("strValue");
  if (!emp_id || !id2 || !id || !employee_id || !add_field_id || !value) {
    return false;
  }
  auto& input = Input<TPutEmployeeAddFieldsInputData>();
  // "restId" fills the input's own FEmpId, and "employeeId" fills the one in the nested record.
  // FEmpAddField is filled in place, so it must already point to a record when Parse runs.
  input.FEmpId = *emp_id;
  input.FId2 = *id2;
  input.FEmpAddField->FId = *id;
  input.FEmpAddField->FEmpId = *employee_id;
  input.FEmpAddField->FAddFieldIdx = *add_field_id;
  input.FEmpAddField->FStrValue = std::move(*value);
  return true;
}

// Unlike the PUT parser, this one takes no record id and no "employeeId" from the request: the
// employee in the path owns the new field value.
bool TPostEmployeeAddFieldsInputDataParser::Parse(const json::Value* JsonValue,
                                                  TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  std::optional<int32_t> emp_id = members.Integer("restId");
  std::optional<int32_t> add_field_id = members.Integer("addFieldId");
  std::optional<std::string> value = members.Text("strValue");
  if (!emp_id || !add_field_id || !value) {
    return false;
  }
  auto& input = Input<TPostEmployeeAddFieldsInputData>();
  input.FEmpId = *emp_id;
  input.FEmpAddField->FId = -1;  // a new record
  // The path id goes into both the input and the nested record, so the two name the same employee.
  // With "restId" 12, both FEmpId fields hold 12.
  input.FEmpAddField->FEmpId = *emp_id;
  input.FEmpAddField->FAddFieldIdx = *add_field_id;
  input.FEmpAddField->FStrValue = std::move(*value);
  return true;
}

// Deleting needs only the two path ids, employee first and additional field second, so no nested
// record is filled.
bool TDelEmployeeAddFieldsInputDataParser::Parse(const json::Value* JsonValue,
                                                 TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TDelEmployeeAddFieldsInputData>(),
                     Required("restId", &TDelEmployeeAddFieldsInputData::FEmpId),
                     Required("restId2", &TDelEmployeeAddFieldsInputData::FAddFieldId));
}

// All five members must be readable or none is stored. This step only carries the passwords over;
// it does not compare the current one with anything.
bool TChangePasswordInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TChangePasswordInputData>(),
                     Required("userId", &TChangePasswordInputData::FUserId),
                     Required("empId", &TChangePasswordInputData::FEmpId),
                     Required("currentPassword", &TChangePasswordInputData::FCurrentPassword),
                     Required("newPassword", &TChangePasswordInputData::FNewPassword),
                     Required("pwdMode", &TChangePasswordInputData::FPwdMode));
}

bool TGetSelectionInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetSelectionInputData>(),
                     Required("restId", &TGetSelectionInputData::FId));
}

// The path id here is a selection and not an employee, so it goes to FSelectionId.
bool TGetEmployeesInSelectionInputDataParser::Parse(const json::Value* JsonValue,
                                                    TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetEmployeesInSelectionInputData>(),
                     Required("restId", &TGetEmployeesInSelectionInputData::FSelectionId));
}

bool TGetUnitManagersInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  auto& input = Input<TGetUnitManagersInputData>();
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType) ||
      !ReadMembers(*JsonValue, input, Required("restId", &TGetUnitManagersInputData::FUnitId))) {
    return false;
  }
  // The manager type is derived from the application and not read from a member here. FAppId is
  // looked at only after the parent step and the unit id have passed; a performance-review
  // application gives 1 and any other gives 0.
  input.FManagerType = IsPerformanceReviewApp(input.FAppId) ? 1 : 0;
  return true;
}

// This is also the first step of TCalculateFormScoreCategoryInputDataParser, so a member made
// required here becomes required there too.
bool TCalculateFormScoreInputDataParser::Parse(const json::Value* JsonValue,
                                               TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TCalculateFormScoreInputData>(),
                     Required("restId", &TCalculateFormScoreInputData::FEmpCampaignFormId));
}

// The parent step reads and stores "restId", then this one adds the category from "restId2". The
// two steps store separately: if "restId2" is missing the result is false, but FEmpCampaignFormId
// is already set.
bool TCalculateFormScoreCategoryInputDataParser::Parse(const json::Value* JsonValue,
                                                       TMethodType MethodType) {
  return TCalculateFormScoreInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TCalculateFormScoreCategoryInputData>(),
                     Required("restId2", &TCalculateFormScoreCategoryInputData::FCategoryId));
}

// The two entity members are kept as JSON text in string fields, so their inner structure is not
// checked at this point. RequiredJson is needed for that, as Required on a string field would read
// plain text.
bool TCategoryAnswersInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(
             *JsonValue, Input<TCategoryAnswersInputData>(),
             Required("restId", &TCategoryAnswersInputData::FEmpCampaignFormId),
             RequiredJson("empCampaignCategories",
                          &TCategoryAnswersInputData::FEmpCampaignCategoriesEntity),
             RequiredJson("empFormAnswers", &TCategoryAnswersInputData::FEmpFormAnswersEntity));
}

// The check on "eventType" stands before ReadMembers in the chain, so a request without a readable
// integer there returns false before any member of the list is stored.
bool TSavePortalEventInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TSavePortalEventInputData;
  // "eventType" must be there, but the server does not take it.
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         TJsonMemberReader(*JsonValue).Integer("eventType").has_value() &&
         ReadMembers(*JsonValue, Input<T>(), Required("absenceId", &T::FAbsenceId),
                     Required("employeeId", &T::FEmployeeId), Required("managerId", &T::FManagerId),
                     Required("replEmpId", &T::FReplEmpId), Required("msgKind", &T::FMsgKind),
                     Required("messageId", &T::FMessageId));
}

// The member names are all lower case here, unlike the mixed case of the other parsers, and must
// stay as the client sends them.
bool TGetEventManagerInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetEventManagerInputData>(),
                     Required("absid", &TGetEventManagerInputData::FAbsenceId),
                     Required("altmanager", &TGetEventManagerInputData::FAltManager));
}

// None of the eight members has a default, so a client that wants no filter must still send the
// filter members. One that cannot be read makes the whole request fail with nothing from the list
// stored.
bool TGetAbsencesParsers::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetAbsencesInputData>(),
                     Required("empId", &TGetAbsencesInputData::FEmpIdx),
                     Required("unitsFilter", &TGetAbsencesInputData::FUnitsFilter),
                     Required("isManager", &TGetAbsencesInputData::FIsManager),
                     Required("subUnitLimit", &TGetAbsencesInputData::FSubUnitLimit),
                     Required("unitId", &TGetAbsencesInputData::FUnitIdx),
                     Required("fromDate", &TGetAbsencesInputData::FFromDate),
                     Required("toDate", &TGetAbsencesInputData::FToDate),
                     Required("includeStatuses", &TGetAbsencesInputData::FIncludeStatuses));
}

bool TGlobalCalendarInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetGlobalCalendarInputData;
  T& input = Input<T>();
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType) ||
      !ReadMembers(*JsonValue, input, Required("year", &T::FYear), Required("month", &T::FMonth))) {
    return false;
  }
  // Being readable is not enough: year 2024 with month 13 passes ReadMembers and is turned down
  // here. Both fields are already stored at that point, which is why the check can read them from
  // the input.
  return IsValidMonth(input.FYear, input.FMonth);
}

// The path id is the only member, and it names what the items belong to, so it is stored in FId.
bool TAddFieldItemsInputDataParsers::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetAddFieldItemsInputData>(),
                     Required("restId", &TGetAddFieldItemsInputData::FId));
}

// The category comes from a named member and not from the path, so a request without
// "gdprCategory" gives false.
bool TGetIsGDPRCategoryEnabledInputDataParser::Parse(const json::Value* JsonValue,
                                                     TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TGetIsGDPRCategoryEnabledInputData>(),
                     Required("gdprCategory", &TGetIsGDPRCategoryEnabledInputData::FGDPRCategory));
}

// Both the serial id and the unit are needed; with just one of them the result is false and
// neither field is changed.
bool TPostSerialNumberInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<TPostSerialInputData>(),
                     Required("serialId", &TPostSerialInputData::FSerialId),
                     Required("unitId", &TPostSerialInputData::FUnitId));
}

}  // namespace kavet
