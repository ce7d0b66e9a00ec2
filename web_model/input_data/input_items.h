#pragma once
// The two plain objects that input data owns: an employee's additional field
// and an entry of a portal list.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dbx/json_marshal.h"

namespace kavet {

class TEmpAddField : public dbx::TMarshalObject {
  DBX_CLASS(TEmpAddField, dbx::TMarshalObject)
 public:
  int32_t FId = 0;           // the record's id, -1 for a new one
  int32_t FEmpId = 0;        // the employee
  int32_t FAddFieldIdx = 0;  // the additional field
  std::string FStrValue;
};

class TListItem : public dbx::TMarshalObject {
  DBX_CLASS(TListItem, dbx::TMarshalObject)
 public:
  int32_t FId = 0;
  int32_t FListId = 0;
  std::string FName;
  std::optional<std::string> FName2;
  std::optional<double> FValue;
  std::optional<int32_t> FIntParam;
  std::optional<std::string> FExtId;

  // {"id","listId","itemName"} and each of "itemName2", "value", "intParam"
  // and "extId" only when it has a value; compact text.
  std::string ToJsonString() const;
};

}  // namespace kavet
