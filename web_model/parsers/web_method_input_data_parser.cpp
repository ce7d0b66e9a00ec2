/*
 * Fills a request's typed input data from its JSON in steps that build on each other: application
 * id, database id, employee id. Each override runs its parent's step first and normally stops with
 * false when that fails. Fields written by an earlier step stay written when a later one fails, so
 * the input data counts only after true.
 */
#include "web_model/parsers/web_method_input_data_parser.h"

#include "core/shared/web_app_constants.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

TWebMethodBaseInputDataParser::TWebMethodBaseInputDataParser(
    std::unique_ptr<TWebMethodBaseInputData> InputData)
    : FInputData(std::move(InputData)) {
  // InputData() and the parse steps dereference the pointer unchecked, so null is refused here.
  if (!FInputData) {
    throw rtl::EArgumentNilException(ClassName() + ": InputData not assigned!");
  }
}

void TWebMethodBaseInputDataParser::CheckJsonValue(const json::Value* JsonValue) const {
  if (JsonValue == nullptr) {
    throw rtl::EArgumentNilException(rtl::Format("%s: JsonValue not assigned!", ClassName()));
  }
}

bool TWebMethodBaseInputDataParser::Parse(const json::Value* JsonValue, web::TMethodType) {
  CheckJsonValue(JsonValue);
  std::optional<std::string> app_id = TJsonMemberReader(*JsonValue).Text("appId");
  if (!app_id) {
    return false;
  }
  FInputData->FAppId = std::move(*app_id);
  return true;
}

bool TWebMethodInputDataParser::Parse(const json::Value* JsonValue, web::TMethodType MethodType) {
  CheckJsonValue(JsonValue);
  if (!TWebMethodBaseInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  std::optional<int32_t> db_alias = members.Integer("dbAlias");
  if (!db_alias) {
    return false;
  }
  // Some routes run this step on input data that has no database fields:
  // the member must still be an integer, but it is stored nowhere.
  if (auto* input = InputAs<TWebMethodInputData>()) {
    input->FDbConfigId = *db_alias;
    if (MethodType == web::TMethodType::mtGet) {
      // A flag that yields no value leaves the field as it was.
      input->FGetRelatedEntities =
          members.Boolean("getRelatedEntities").value_or(input->FGetRelatedEntities);
    }
  }
  return true;
}

bool TWebMethodEmpIdInputDataParser::Parse(const json::Value* JsonValue,
                                           web::TMethodType MethodType) {
  std::optional<int32_t> emp_id;
  const bool database = TWebMethodInputDataParser::Parse(JsonValue, MethodType);
  if (database) {
    emp_id = TJsonMemberReader(*JsonValue).Integer("restId");
  }
  // For a GET with FAllowNoEmpId the second half decides alone, whatever the earlier steps
  // returned. A POST without restId gives false and leaves FEmpId untouched.
  const bool result =
      (database && emp_id.has_value()) || (MethodType == web::TMethodType::mtGet && FAllowNoEmpId);
  if (result) {
    Input<TWebMethodEmpIdInputData>().FEmpId = emp_id.value_or(0);
  }
  return result;
}

bool IsPerformanceReviewApp(const std::string& AppId) { return AppId == GetWebAppConstant(4); }

}  // namespace kavet
