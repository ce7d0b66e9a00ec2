/*
 * A maker creates an object, fills its public fields directly and puts it in one of the list types
 * at the end, which own their items through unique_ptr: a list can be moved but not copied, and
 * its items die with it. Numbers start at 0, flags at false and texts empty, so a field the maker
 * skips still has a defined value.
 */
#pragma once
// Plain objects that carry employees, managers, substitutes and additional
// fields out to the portal in the REST form (platform/dbx/rest_json.h). They
// have no code of their own: the entities make them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TEmpManager : public dbx::TMarshalObject {
  DBX_CLASS(TEmpManager, dbx::TMarshalObject)
 public:
  int32_t Id = 0;
  std::string ManagerName;
  std::string ManagerName2;
  int32_t Priority = 0;
  std::string ManagerEmail;
};

class TEmpSubst : public dbx::TMarshalObject {
  DBX_CLASS(TEmpSubst, dbx::TMarshalObject)
 public:
  int32_t Id = 0;
  std::string EmpFirstName;
  std::string EmpSecondName;
  std::string EmpThirdName;
  // Starts at 0 with no separate flag for a missing date, so the object itself cannot tell an
  // unset date from a stored 0.
  rtl::TDateTime QuitDate = 0;
  std::string Email;
  int32_t UnitId = 0;
  std::string EmpFirstName2;
  std::string EmpSecondName2;
  std::string EmpThirdName2;
  bool HasPortalUser = false;
};

// Has the fields of TEmpSubst except QuitDate, and adds Priority.
class TEmpPersSubst : public dbx::TMarshalObject {
  DBX_CLASS(TEmpPersSubst, dbx::TMarshalObject)
 public:
  int32_t Id = 0;
  std::string EmpFirstName;
  std::string EmpSecondName;
  std::string EmpThirdName;
  std::string Email;
  int32_t Priority = 0;
  std::string EmpFirstName2;
  std::string EmpSecondName2;
  std::string EmpThirdName2;
  int32_t UnitId = 0;
  bool HasPortalUser = false;
};

class TEmpAddFieldEnt : public dbx::TMarshalObject {
  DBX_CLASS(TEmpAddFieldEnt, dbx::TMarshalObject)
 public:
  int32_t Id = 0;
  int32_t EmployeeId = 0;
  int32_t AddFieldId = 0;
  // The value is held as text only; the object says nothing about the kind of field it came from.
  std::string StrValue;
};

// Three fields carry a leading F so that their members are firstName,
// foreigner and firstName2 (one leading F is dropped from every name).
class TEmpBaseData : public dbx::TMarshalObject {
  DBX_CLASS(TEmpBaseData, dbx::TMarshalObject)
 public:
  int32_t Id = 0;
  int32_t UnitId = 0;
  std::string UnitName;
  // With a single F the rule above would turn FirstName into "irstName"; the doubled F gives
  // "firstName".
  std::string FFirstName;
  std::string SecondName;
  std::string ThirdName;
  std::string Egn;
  rtl::TDateTime BirthDay = 0;
  std::string BirthTownName;
  std::string BirthRegName;
  std::string BirthMunicName;
  std::string ResidTownName;
  std::string ResidRegName;
  std::string ResidMunicName;
  // Starts false, so an unset value looks the same as a stored false.
  bool Sex = false;
  bool FForeigner = false;
  std::string OfficeNumber;
  std::string PassportNumber;
  std::string PassportSeries;
  rtl::TDateTime PassportDate = 0;
  std::string PassportMVR;
  std::string Address;
  std::string PostCode;
  std::string Email;
  std::string HomePhone;
  std::string OfficePhone;
  std::string FFirstName2;
  std::string SecondName2;
  std::string ThirdName2;
  std::string UnitName2;
  // Its first-language partner is PassportMVR, so here the second name is not simply the first
  // with a 2 added.
  std::string PassMVR2;
  std::string Address2;
  std::string BirthTownName2;
  std::string BirthRegName2;
  std::string BirthMunicName2;
  std::string ResidRegName2;
  std::string ResidTownName2;
  std::string ResidMunicName2;
};

using TEmpManagerList = std::vector<std::unique_ptr<TEmpManager>>;
using TEmpSubstList = std::vector<std::unique_ptr<TEmpSubst>>;
using TEmpPersSubstList = std::vector<std::unique_ptr<TEmpPersSubst>>;
using TEmpAddFieldEntList = std::vector<std::unique_ptr<TEmpAddFieldEnt>>;

}  // namespace kavet
