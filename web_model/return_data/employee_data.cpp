/*
 * Registers employees, their additional e-mails and the employee collection for marshalling, and
 * builds their REST JSON. The collection's ToJson calls ToJson of each employee, which first
 * converts the whole object and then blanks the empty dates. Both add methods take ownership, and
 * lookups by id scan the collection in order.
 */
#include "web_model/return_data/employee_data.h"

#include "platform/dbx/rest_json.h"

namespace kavet {

DBX_DEFINE_CLASS(TAdditionalEmail, kEmployeesCollectionUnit, DBX_FIELD(FEmail),
                 DBX_FIELD(FEmailType))

DBX_DEFINE_CLASS(TEmployeeData, kEmployeesCollectionUnit, DBX_FIELD(FId), DBX_FIELD(FFirstName),
                 DBX_FIELD(FSecondName), DBX_FIELD(FThirdName), DBX_FIELD(FOfficeNumber),
                 DBX_FIELD(FEmail), DBX_FIELD(FOfficePhone), DBX_FIELD(FUnitIdx),
                 DBX_FIELD(FUnitName), DBX_DATE_FIELD(FAppDate), DBX_DATE_FIELD(FQuitDate),
                 DBX_FIELD(FProfId), DBX_DATE_FIELD(FDocDate), DBX_DATE_FIELD(FDocValidFromDate),
                 DBX_FIELD(FClassId), DBX_FIELD(FProfName), DBX_FIELD(FFirstName2),
                 DBX_FIELD(FSecondName2), DBX_FIELD(FThirdName2), DBX_FIELD(FProfName2),
                 DBX_FIELD(FUnitName2), DBX_FIELD(FAdditionalEmails), DBX_FIELD(FUnitParam))

DBX_DEFINE_CLASS(TEmployeesCollection, kEmployeesCollectionUnit, DBX_FIELD(FCollection))

void TEmployeeData::AddAdditionalMail(std::unique_ptr<TAdditionalEmail> AMail) {
  FAdditionalEmails.push_back(std::move(AMail));
}

json::Value TEmployeeData::ToJson() const {
  json::Value result = dbx::TRestJson::ObjectToJsonObject(*this, dbx::kRestEmptyOptions);
  const struct {
    const char* member;
    rtl::TDateTime value;
  } dates[] = {{"quitDate", FQuitDate},
               {"appDate", FAppDate},
               {"docDate", FDocDate},
               {"docValidFromDate", FDocValidFromDate}};
  // The names must match the members the conversion produced, because the pointer from GetValue is
  // dereferenced unchecked. An unset date of 0 becomes null, while exactly 1.0 is kept.
  for (const auto& date : dates) {
    if (date.value < 1.0) *result.GetValue(date.member) = json::Value();
  }
  return result;
}

void TEmployeesCollection::AddEmployee(std::unique_ptr<TEmployeeData> AEmployee) {
  FCollection.push_back(std::move(AEmployee));
}

bool TEmployeesCollection::Contains(int32_t AEmpId) const { return GetEmployee(AEmpId) != nullptr; }

TEmployeeData* TEmployeesCollection::GetEmployee(int32_t AEmpId) const {
  for (const auto& employee : FCollection) {
    // Null entries are skipped. When two employees share an id the earlier one wins, and the
    // collection keeps ownership of the returned object.
    if (employee && employee->FId == AEmpId) return employee.get();
  }
  return nullptr;
}

json::Value TEmployeesCollection::ToJson() const {
  json::Value array = json::Value::NewArray();
  for (const auto& employee : FCollection) {
    // A null entry is written as JSON null, so array positions still match FCollection.
    array.Add(employee ? employee->ToJson() : json::Value());
  }
  return array;
}

}  // namespace kavet
