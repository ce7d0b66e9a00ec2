/*
 * Converts employees with their managers from JSON text to owned entries and back to a JSON array.
 * Reading and writing use the same member names, and the managers pass through their own
 * collection as bare-array text in both directions.
 */
#include "web_model/return_data/employees_and_managers.h"

#include "core/records/record_json.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

void TEmployeesAndManagersCollection::Add(std::unique_ptr<TEmployeesAndManagers> AEmpManagers) {
  FCollection.push_back(std::move(AEmpManagers));
}

void TEmployeesAndManagersCollection::FromJsonString(const std::string& AJsonString) {
  const json::Value parsed = json::Parse(AJsonString);
  if (!parsed.IsArray()) {
    throw rtl::EJSONException(
        rtl::Format("Cannot convert a JSON %s to an array", json::KindName(parsed.GetKind())));
  }
  // Entries are appended to what FCollection already holds, so reading a second text adds to the
  // first. If an element raises an error, the entries before it remain.
  for (const json::Value& element : parsed.Elements()) {
    // True creates the manager collection, which the loading step below dereferences.
    auto entry = std::make_unique<TEmployeesAndManagers>(true);
    int id = 0;
    // Without a readable empId the entry is still added, with FEmpIdx 0.
    if (element.TryGetValue("empId", id)) entry->FEmpIdx = id;
    element.TryGetValue("firstName", entry->FFirstName);
    element.TryGetValue("secondName", entry->FSecondName);
    element.TryGetValue("thirdName", entry->FThirdName);
    // Without this member the entry keeps its new, empty manager collection.
    if (const json::Value* managers = element.GetValue("empManagers")) {
      entry->FEmpManagers->LoadFromJson(managers->ToString(), joBareArray);
    }
    Add(std::move(entry));
  }
}

json::Value TEmployeesAndManagersCollection::ToJsonArray() const {
  json::Value array = json::Value::NewArray();
  for (const auto& entry : FCollection) {
    json::Value object = json::Value::NewObject();
    object.AddPair("empId", json::Value(entry->FEmpIdx));
    object.AddPair("firstName", json::Value(entry->FFirstName));
    object.AddPair("secondName", json::Value(entry->FSecondName));
    object.AddPair("thirdName", json::Value(entry->FThirdName));
    // An entry without managers answers an empty array: empty text is no JSON.
    std::string managers;
    // An entry constructed with false has no collection; its text stays empty and takes the
    // empty-array branch below.
    if (entry->FEmpManagers) {
      managers = entry->FEmpManagers->ToJson(joBareArray, "TEmpManagersCollection");
    }
    object.AddPair("empManagers",
                   managers.empty() ? json::Value::NewArray() : json::Parse(managers));
    array.Add(std::move(object));
  }
  return array;
}

std::string TEmployeesAndManagersCollection::ToJsonString() const { return ToJsonArray().ToJSON(); }

}  // namespace kavet
