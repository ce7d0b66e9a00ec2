/*
 * Maps an employee record from named columns to a transfer object. The constructor registers one
 * value object per column and keeps the returned pointers, and the other methods read or write
 * through them. Full names, sex and the foreigner flag are not stored separately but worked out
 * from those values on each call. ToEmpBaseData combines the stored and the computed values in a
 * new object.
 */
#include "web_model/entities/emp_base_data_entity.h"

#include <limits>

#include "core/shared/identifier_utils.h"
#include "platform/rtl/format.h"
#include "web_model/entities/entity_fields.h"

namespace kavet {

using namespace entity_fields;

TEmpBaseDataEntity::TEmpBaseDataEntity() {
  // The only field registered as a key. Fields without a flag argument below get flags 0, so they
  // are neither key nor read-only.
  FIdx = Int(*this, "IDX", rfKey);
  FUnitIdx = Int(*this, "UNITIDX");
  // UNITIDX can be written while the unit's name is read-only. The birth and residence place names
  // follow the same rule, in both their plain and their "2" columns.
  FUnitName = Text(*this, "UNITNAME", rfReadOnly);
  FFirstName = Text(*this, "FIRSTNAME");
  FSecondName = Text(*this, "SECONDNAME");
  FThirdName = Text(*this, "THIRDNAME");
  FEGN = Text(*this, "EGNNUMBER");
  FBirthday = Date(*this, "BIRTHDATE");
  FBirthReg = Text(*this, "BIRTHREGNAME", rfReadOnly);
  FBirthTown = Text(*this, "BIRTHTOWNNAME", rfReadOnly);
  FBirthMunic = Text(*this, "BIRTHMUNICNAME", rfReadOnly);
  FResidReg = Text(*this, "RESIDREGNAME", rfReadOnly);
  FResidTown = Text(*this, "RESIDTOWNNAME", rfReadOnly);
  FResidMunic = Text(*this, "RESIDMUNICNAME", rfReadOnly);
  FSex = Text(*this, "SEX");
  FIdentifierType = Int(*this, "IDENTIFIERTYPE");
  FOfficeNumber = Text(*this, "OFFICENUMBER");
  FPassSer = Text(*this, "PASSSER");
  FPassNo = Text(*this, "PASSNO");
  FPassDate = Date(*this, "PASSDATE");
  FPassMvr = Text(*this, "PASSMVR");
  FAddress = Text(*this, "ADDRESS");
  FPostcode = Text(*this, "POSTCODE");
  FHomePhone = Text(*this, "HOMEPHONE");
  FEmail = Text(*this, "EMAIL");
  FOfficePhone = Text(*this, "OFFICEPHONE");
  FFirstName2 = Text(*this, "FIRSTNAME2");
  FSecondName2 = Text(*this, "SECONDNAME2");
  FThirdName2 = Text(*this, "THIRDNAME2");
  FPassMvr2 = Text(*this, "PASSMVR2");
  FAddress2 = Text(*this, "ADDRESS2");
  FUnitName2 = Text(*this, "UNITNAME2", rfReadOnly);
  FBirthReg2 = Text(*this, "BIRTHREGNAME2", rfReadOnly);
  FBirthTown2 = Text(*this, "BIRTHTOWNNAME2", rfReadOnly);
  FBirthMunic2 = Text(*this, "BIRTHMUNICNAME2", rfReadOnly);
  FResidReg2 = Text(*this, "RESIDREGNAME2", rfReadOnly);
  FResidTown2 = Text(*this, "RESIDTOWNNAME2", rfReadOnly);
  FResidMunic2 = Text(*this, "RESIDMUNICNAME2", rfReadOnly);
}

// Joins with fixed single spaces and trims nothing, so an empty part leaves its space behind:
// "Ana", "" and "Silva" give two spaces between the names.
std::string TEmpBaseDataEntity::FullName() const {
  return rtl::Format("%s %s %s", FFirstName->AsString(), FSecondName->AsString(),
                     FThirdName->AsString());
}

std::string TEmpBaseDataEntity::FullName2() const {
  return rtl::Format("%s %s %s", FFirstName2->AsString(), FSecondName2->AsString(),
                     FThirdName2->AsString());
}

// The comparison is exact, so a lower-case "t" counts as false too.
bool TEmpBaseDataEntity::Sex() const { return FSex->AsString() == "T"; }

// Stores one of exactly two letters, so Sex reads back the value that was set.
void TEmpBaseDataEntity::SetSex(bool Value) { FSex->SetValue(Value ? "T" : "F"); }

bool TEmpBaseDataEntity::Foreigner() const {
  // Leaves before GetValue, so a missing type is not taken for a number.
  if (!FIdentifierType->HasValue()) return false;
  // A type that does not fit the codes' byte must not wrap into a valid code.
  const int32_t type = FIdentifierType->GetValue();
  // The accepted range is -128 to 127. Without this check 257 would be cast to 1 and judged as if
  // it were type 1.
  if (type < std::numeric_limits<int8_t>::min() || type > std::numeric_limits<int8_t>::max()) {
    return false;
  }
  return TIdentifierUtils::IsForeigner(static_cast<int8_t>(type));
}

// The caller owns the new object. Numbers and dates go through CopyIfSet, so an unset one keeps
// whatever TEmpBaseData starts with, while texts are assigned whether they are set or not.
std::unique_ptr<TEmpBaseData> TEmpBaseDataEntity::ToEmpBaseData() const {
  auto data = std::make_unique<TEmpBaseData>();
  CopyIfSet(FIdx, data->Id);
  CopyIfSet(FUnitIdx, data->UnitId);
  CopyIfSet(FBirthday, data->BirthDay);
  CopyIfSet(FPassDate, data->PassportDate);
  data->UnitName = FUnitName->AsString();
  data->FFirstName = FFirstName->AsString();
  data->SecondName = FSecondName->AsString();
  data->ThirdName = FThirdName->AsString();
  data->Egn = FEGN->AsString();
  data->BirthTownName = FBirthTown->AsString();
  data->BirthRegName = FBirthReg->AsString();
  data->BirthMunicName = FBirthMunic->AsString();
  data->ResidTownName = FResidTown->AsString();
  data->ResidRegName = FResidReg->AsString();
  data->ResidMunicName = FResidMunic->AsString();
  data->OfficeNumber = FOfficeNumber->AsString();
  data->PassportNumber = FPassNo->AsString();
  data->PassportSeries = FPassSer->AsString();
  data->PassportMVR = FPassMvr->AsString();
  data->Address = FAddress->AsString();
  data->PostCode = FPostcode->AsString();
  data->Email = FEmail->AsString();
  data->HomePhone = FHomePhone->AsString();
  data->OfficePhone = FOfficePhone->AsString();
  data->FFirstName2 = FFirstName2->AsString();
  data->SecondName2 = FSecondName2->AsString();
  data->ThirdName2 = FThirdName2->AsString();
  data->UnitName2 = FUnitName2->AsString();
  data->PassMVR2 = FPassMvr2->AsString();
  data->Address2 = FAddress2->AsString();
  data->BirthTownName2 = FBirthTown2->AsString();
  data->BirthRegName2 = FBirthReg2->AsString();
  data->BirthMunicName2 = FBirthMunic2->AsString();
  data->ResidRegName2 = FResidReg2->AsString();
  data->ResidTownName2 = FResidTown2->AsString();
  data->ResidMunicName2 = FResidMunic2->AsString();
  // An unset sex arrives as false, just like "F", so the receiver cannot tell the two apart.
  data->Sex = Sex();
  // Only the computed flag is passed on; the identifier type itself is not copied.
  data->FForeigner = Foreigner();
  return data;
}

}  // namespace kavet
