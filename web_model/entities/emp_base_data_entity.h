/*
 * Declares the record of one employee: identity, birth and residence places, identity papers and
 * contact details, with a second set of columns for names, addresses and places. Each accessor
 * hands out the value object behind a column, so callers both read and change the record through
 * it. On top of these sit a few computed properties and the conversion to the transfer object,
 * which uses the same computed sex and foreigner flag that callers see.
 */
#pragma once
// An employee's base data as the application server keeps it.

#include <memory>
#include <string>

#include "core/records/record_base.h"
#include "core/values/datetime_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"
#include "web_model/transfer/transfer_objects.h"

namespace kavet {

class TEmpBaseDataEntity : public TRecordBase {
 public:
  // Registers every column and fills all the pointers below. A column added to the class needs its
  // registration there, its pointer here and, if it should leave the server, a line in
  // ToEmpBaseData.
  TEmpBaseDataEntity();

  std::string ClassName() const override { return "TEmpBaseDataEntity"; }
  // Makes a fresh entity of the same class with its columns registered. It takes no values from
  // this one, so it is not a copy.
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpBaseDataEntity>();
  }

  // The accessors are const but return pointers to changeable values, so a const entity does not
  // protect its contents. A value may also be unset; check HasValue where that differs from zero
  // or an empty text.
  TIntValue* Idx() const { return FIdx; }
  TIntValue* UnitIdx() const { return FUnitIdx; }
  TStringValue* EmpUnitName() const { return FUnitName; }
  TStringValue* FirstName() const { return FFirstName; }
  TStringValue* SecondName() const { return FSecondName; }
  TStringValue* ThirdName() const { return FThirdName; }
  TStringValue* EGN() const { return FEGN; }
  TDateTimeValue* Birthday() const { return FBirthday; }
  TStringValue* BirthRegion() const { return FBirthReg; }
  TStringValue* BirthTown() const { return FBirthTown; }
  TStringValue* BirthMunic() const { return FBirthMunic; }
  TStringValue* ResidRegion() const { return FResidReg; }
  TStringValue* ResidTown() const { return FResidTown; }
  TStringValue* ResidMunic() const { return FResidMunic; }
  // The raw type number, which may be unset or out of the code range. Foreigner handles both
  // cases, so prefer it to casting this value.
  TIntValue* IdentifierType() const { return FIdentifierType; }
  TStringValue* OfficeNumber() const { return FOfficeNumber; }
  TStringValue* PassSer() const { return FPassSer; }
  TStringValue* PassNo() const { return FPassNo; }
  TDateTimeValue* PassDate() const { return FPassDate; }
  TStringValue* PassMvr() const { return FPassMvr; }
  TStringValue* Address() const { return FAddress; }
  TStringValue* Postcode() const { return FPostcode; }
  TStringValue* HomePhone() const { return FHomePhone; }
  TStringValue* Email() const { return FEmail; }
  TStringValue* OfficePhone() const { return FOfficePhone; }
  TStringValue* FirstName2() const { return FFirstName2; }
  TStringValue* SecondName2() const { return FSecondName2; }
  TStringValue* ThirdName2() const { return FThirdName2; }
  TStringValue* PassMvr2() const { return FPassMvr2; }
  TStringValue* Address2() const { return FAddress2; }
  TStringValue* EmpUnitName2() const { return FUnitName2; }
  TStringValue* BirthRegion2() const { return FBirthReg2; }
  TStringValue* BirthTown2() const { return FBirthTown2; }
  TStringValue* BirthMunic2() const { return FBirthMunic2; }
  TStringValue* ResidRegion2() const { return FResidReg2; }
  TStringValue* ResidTown2() const { return FResidTown2; }
  TStringValue* ResidMunic2() const { return FResidMunic2; }

  // "%s %s %s" of the three names (of the English ones).
  std::string FullName() const;
  std::string FullName2() const;
  // The "SEX" text is "T" for true; anything else (also none) is false.
  bool Sex() const;
  // Replaces the text in the "SEX" column with "T" or "F"; the column cannot be returned to unset
  // this way.
  void SetSex(bool Value);
  // Whether the identifier type denotes a foreigner; false without a type
  // and for a type outside the codes' 8-bit range.
  bool Foreigner() const;

  // The transfer object: ids and dates where set, every text (empty when
  // not set), sex and foreigner as computed here.
  std::unique_ptr<TEmpBaseData> ToEmpBaseData() const;

 private:
  // Set once in the constructor from what RegisterField returns and not deleted by this class.
  // They have no initialisers, so a pointer left out of the constructor would be indeterminate.
  TIntValue* FIdx;
  TIntValue* FUnitIdx;
  TStringValue* FUnitName;
  TStringValue* FFirstName;
  TStringValue* FSecondName;
  TStringValue* FThirdName;
  TStringValue* FEGN;
  TDateTimeValue* FBirthday;
  TStringValue* FBirthReg;
  TStringValue* FBirthTown;
  TStringValue* FBirthMunic;
  TStringValue* FResidReg;
  TStringValue* FResidTown;
  TStringValue* FResidMunic;
  // Has no accessor of its own: Sex and SetSex stand between callers and the stored letter.
  TStringValue* FSex;
  TIntValue* FIdentifierType;
  TStringValue* FOfficeNumber;
  TStringValue* FPassSer;
  TStringValue* FPassNo;
  TDateTimeValue* FPassDate;
  TStringValue* FPassMvr;
  TStringValue* FAddress;
  TStringValue* FPostcode;
  TStringValue* FHomePhone;
  TStringValue* FEmail;
  TStringValue* FOfficePhone;
  // From here on the second set of columns, each paired with the field of the same name without
  // the "2".
  TStringValue* FFirstName2;
  TStringValue* FSecondName2;
  TStringValue* FThirdName2;
  TStringValue* FPassMvr2;
  TStringValue* FAddress2;
  TStringValue* FUnitName2;
  TStringValue* FBirthReg2;
  TStringValue* FBirthTown2;
  TStringValue* FBirthMunic2;
  TStringValue* FResidReg2;
  TStringValue* FResidTown2;
  TStringValue* FResidMunic2;
};

}  // namespace kavet
