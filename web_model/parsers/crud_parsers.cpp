/*
 * Reads the members of the generic entity routes, with each derived parser adding its own on top
 * of its parent's. Control runs from the base parser down: a parent's Parse comes first, and && or
 * an early return stops the chain at the first refusal. All levels fill the same input-data
 * object, each viewing it through Input<T>() as its own class, so a derived parser must be paired
 * with input data that also suits its parent.
 */
#include "web_model/parsers/crud_parsers.h"

#include "web_model/input_data/crud_input_data.h"
#include "web_model/parsers/member_reads.h"

namespace kavet {

using web::TMethodType;

bool TCRUDMethodGetListInputDataParser::Parse(const json::Value* JsonValue,
                                              TMethodType MethodType) {
  using T = TCRUDMethodGetListInputData;
  T& input = Input<T>();
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType) ||
      !ReadMembers(*JsonValue, input, Optional("filterData", &T::FFilterData))) {
    return false;
  }
  // A campaign form's entities are filtered by the gateway itself, so the
  // filter is built from a number, never from the client's text.
  if (MethodType == TMethodType::mtGet) {
    // Must come after the read of "filterData", since it replaces that value: campaignFormId 12
    // leaves "CampaignFormId = 12" as the filter. For methods other than GET the member is
    // ignored.
    if (std::optional<int32_t> form_id = TJsonMemberReader(*JsonValue).Integer("campaignFormId")) {
      input.FFilterData = rtl::Format("CampaignFormId = %d", *form_id);
    }
  }
  return true;
}

bool TCRUDMethodSubItemGetListInputDataParser::Parse(const json::Value* JsonValue,
                                                     TMethodType MethodType) {
  using T = TCRUDMethodSubItemGetListInputData;
  T& input = Input<T>();
  // Set before reading, so that a request without "ownForms" ends up with false.
  input.FOwnForms = false;
  return TCRUDMethodGetListInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, input, Required("restId", &T::FId),
                     Optional("ownForms", &T::FOwnForms));
}

bool TCRUDMethodEmpCampFormIdGetListInputDataParser::Parse(const json::Value* JsonValue,
                                                           TMethodType MethodType) {
  using T = TCRUDMethodEmpCampFormIdGetListInputData;
  T& input = Input<T>();
  // The flag has to be present and also true; sending it as false refuses the request just as
  // leaving it out does.
  return TCRUDMethodGetListInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, input, Required("restId", &T::FId),
                     Required("getCampaignFormId", &T::FGetCampaignFormId)) &&
         input.FGetCampaignFormId;
}

bool TCRUDMethodGetDelInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TCRUDMethodGetDelInputData;
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId", &T::FId));
}

bool TCRUDMethodSubItemGetDelInputDataParser::Parse(const json::Value* JsonValue,
                                                    TMethodType MethodType) {
  using T = TCRUDMethodSubItemGetDelInputData;
  // The parent takes the entity from "restId"; this step adds the sub-item from "restId2", so both
  // path ids are needed.
  return TCRUDMethodGetDelInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId2", &T::FSubItemId));
}

bool TCRUDMethodPutPostInputDataParser::Parse(const json::Value* JsonValue,
                                              TMethodType MethodType) {
  using T = TCRUDMethodPutPostInputData;
  // The entity JSON is optional at this stage, so a body without "entityData" is not refused for
  // lacking it.
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), OptionalJson("entityData", &T::FentityData));
}

}  // namespace kavet
