#pragma once
// The input data of the employee lists: all employees, the employees and
// sub-units of an organisational unit, and a unit's managers.

#include <cstdint>
#include <string>

#include "platform/rtl/datetime.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class TGetEmployeesInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeesInputData, TWebMethodEmpIdInputData)
 public:
  rtl::TDateTime FQuitDateAfter = 0;
  rtl::TDateTime FAppDateBefore = 0;
  int32_t FLangId = 0;
  std::string FFilter;
  int32_t FManagerOptions = 0;
};

class TGetEmployeesInUnitInputData : public TGetEmployeesInputData {
  DBX_CLASS(TGetEmployeesInUnitInputData, TGetEmployeesInputData)
 public:
  int32_t FUnitId = 0;

  int32_t SubUnitsLevel() const noexcept { return FSubUnitsLevel; }
  bool IncludeSubUnits() const noexcept { return FIncludeSubUnits; }
  // Level -1 means "no sub-units", so the two are kept in step: exactly -1
  // turns inclusion off, and turning inclusion off sets the level to -1.
  void SetSubUnitsLevel(int32_t Value) {
    FSubUnitsLevel = Value;
    if (Value == -1) {
      FIncludeSubUnits = false;
    }
  }
  void SetIncludeSubUnits(bool Value) {
    FIncludeSubUnits = Value;
    if (!Value) {
      FSubUnitsLevel = -1;
    }
  }

 private:
  int32_t FSubUnitsLevel = -1;
  bool FIncludeSubUnits = false;
};

class TGetSubUnitsInputData : public TGetEmployeesInUnitInputData {
  DBX_CLASS(TGetSubUnitsInputData, TGetEmployeesInUnitInputData)
};

class TGetUnitManagersInputData : public TGetEmployeesInputData {
  DBX_CLASS(TGetUnitManagersInputData, TGetEmployeesInputData)
 public:
  int32_t FUnitId = 0;
  int32_t FManagerType = 0;  // 1 for the performance-review application
};

class TGetEmployeesAndManagersInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEmployeesAndManagersInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FUnitId = 0;
  bool FIncludeSubUnits = false;
  int32_t FLangId = 0;
  int32_t FManagerType = 0;  // 1 for the performance-review application
};

}  // namespace kavet
