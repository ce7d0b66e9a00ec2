/*
 * Registers the two item classes for marshalling and writes a list item as JSON text. That text
 * uses the key names spelled out in the code, not the field registrations.
 */
#include "web_model/input_data/input_items.h"

namespace kavet {

DBX_DEFINE_CLASS(TEmpAddField, "WebRequestInputDataClasses", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FAddFieldIdx), DBX_FIELD(FStrValue))

DBX_DEFINE_CLASS(TListItem, "ListItem", DBX_FIELD(FId), DBX_FIELD(FListId), DBX_FIELD(FName),
                 DBX_FIELD(FName2), DBX_FIELD(FValue), DBX_FIELD(FIntParam), DBX_FIELD(FExtId))

std::string TListItem::ToJsonString() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("id", json::Value(FId));
  result.AddPair("listId", json::Value(FListId));
  result.AddPair("itemName", json::Value(FName));
  // An empty optional leaves its key out instead of writing null. An FValue of 0 still gives
  // "value", because the test asks whether a value is present, not whether it is zero.
  if (FName2) result.AddPair("itemName2", json::Value(*FName2));
  if (FValue) result.AddPair("value", json::Value(*FValue));
  if (FIntParam) result.AddPair("intParam", json::Value(*FIntParam));
  if (FExtId) result.AddPair("extId", json::Value(*FExtId));
  return result.ToJSON();
}

}  // namespace kavet
