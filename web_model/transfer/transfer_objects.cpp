/*
 * Registers with the dbx marshaller the fields of the classes that carry employee data to the
 * portal. Each list names every field its class declares, in the same order. The spelling matters:
 * the JSON member name is derived from the field name, so renaming a C++ field also renames what
 * the portal receives. Dates are listed with DBX_DATE_FIELD and everything else with DBX_FIELD, so
 * a new field needs the macro that fits it.
 */
#include "web_model/transfer/transfer_objects.h"

namespace kavet {

// This list is kept in step with the class by hand. As an example of the naming, ManagerName
// becomes managerName: the first letter goes to lower case, and there is no leading F to drop.
DBX_DEFINE_CLASS(TEmpManager, "KavetWebIO", DBX_FIELD(Id), DBX_FIELD(ManagerName),
                 DBX_FIELD(ManagerName2), DBX_FIELD(Priority), DBX_FIELD(ManagerEmail))

DBX_DEFINE_CLASS(TEmpSubst, "KavetWebIO", DBX_FIELD(Id), DBX_FIELD(EmpFirstName),
                 DBX_FIELD(EmpSecondName), DBX_FIELD(EmpThirdName), DBX_DATE_FIELD(QuitDate),
                 DBX_FIELD(Email), DBX_FIELD(UnitId), DBX_FIELD(EmpFirstName2),
                 DBX_FIELD(EmpSecondName2), DBX_FIELD(EmpThirdName2), DBX_FIELD(HasPortalUser))

DBX_DEFINE_CLASS(TEmpPersSubst, "KavetWebIO", DBX_FIELD(Id), DBX_FIELD(EmpFirstName),
                 DBX_FIELD(EmpSecondName), DBX_FIELD(EmpThirdName), DBX_FIELD(Email),
                 DBX_FIELD(Priority), DBX_FIELD(EmpFirstName2), DBX_FIELD(EmpSecondName2),
                 DBX_FIELD(EmpThirdName2), DBX_FIELD(UnitId), DBX_FIELD(HasPortalUser))

DBX_DEFINE_CLASS(TEmpAddFieldEnt, "KavetWebIO", DBX_FIELD(Id), DBX_FIELD(EmployeeId),
                 DBX_FIELD(AddFieldId), DBX_FIELD(StrValue))

DBX_DEFINE_CLASS(TEmpBaseData, "KavetWebIO", DBX_FIELD(Id), DBX_FIELD(UnitId), DBX_FIELD(UnitName),
                 DBX_FIELD(FFirstName), DBX_FIELD(SecondName), DBX_FIELD(ThirdName), DBX_FIELD(Egn),
                 DBX_DATE_FIELD(BirthDay), DBX_FIELD(BirthTownName), DBX_FIELD(BirthRegName),
                 DBX_FIELD(BirthMunicName), DBX_FIELD(ResidTownName), DBX_FIELD(ResidRegName),
                 DBX_FIELD(ResidMunicName), DBX_FIELD(Sex), DBX_FIELD(FForeigner),
                 DBX_FIELD(OfficeNumber), DBX_FIELD(PassportNumber), DBX_FIELD(PassportSeries),
                 DBX_DATE_FIELD(PassportDate), DBX_FIELD(PassportMVR), DBX_FIELD(Address),
                 DBX_FIELD(PostCode), DBX_FIELD(Email), DBX_FIELD(HomePhone),
                 DBX_FIELD(OfficePhone), DBX_FIELD(FFirstName2), DBX_FIELD(SecondName2),
                 DBX_FIELD(ThirdName2), DBX_FIELD(UnitName2), DBX_FIELD(PassMVR2),
                 DBX_FIELD(Address2), DBX_FIELD(BirthTownName2), DBX_FIELD(BirthRegName2),
                 DBX_FIELD(BirthMunicName2), DBX_FIELD(ResidRegName2), DBX_FIELD(ResidTownName2),
                 DBX_FIELD(ResidMunicName2))

}  // namespace kavet
