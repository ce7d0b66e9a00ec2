#pragma once
// The employees of a unit with their managers, as the server's JSON text
// lists them and the portal reads them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/json_value.h"
#include "web_model/entities/emp_managers_entity.h"

namespace kavet {

class TEmployeesAndManagers {
 public:
  explicit TEmployeesAndManagers(bool ACreateEmpManagers)
      : FEmpManagers(ACreateEmpManagers ? std::make_unique<TEmpManagersCollection>() : nullptr) {}

  int32_t FEmpIdx = 0;
  std::unique_ptr<TEmpManagersCollection> FEmpManagers;  // owned, may be absent
  std::string FFirstName;
  std::string FSecondName;
  std::string FThirdName;
};

class TEmployeesAndManagersCollection {
 public:
  std::vector<std::unique_ptr<TEmployeesAndManagers>> FCollection;

  void Add(std::unique_ptr<TEmployeesAndManagers> AEmpManagers);
  // The text must be a JSON array (else rtl::EJSONException); each element
  // becomes an entry with a manager collection, its "empManagers" loaded as
  // a bare array.
  void FromJsonString(const std::string& AJsonString);
  // {"empId","firstName","secondName","thirdName","empManagers":[...]} per
  // entry; an entry without managers has an empty array.
  json::Value ToJsonArray() const;
  std::string ToJsonString() const;
};

}  // namespace kavet
