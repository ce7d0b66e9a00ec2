#pragma once
// The employees of the employee lists with their additional e-mails, as the
// application server sends them. Their JSON carries the local offset of each
// date, and the empty dates as null.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"

namespace kavet {

inline constexpr const char* kEmployeesCollectionUnit = "EmployeesCollectionReturnData";

class TAdditionalEmail : public dbx::TMarshalObject {
  DBX_CLASS(TAdditionalEmail, dbx::TMarshalObject)
 public:
  std::string FEmail;
  int32_t FEmailType = 0;
};

class TEmployeeData : public dbx::TMarshalObject {
  DBX_CLASS(TEmployeeData, dbx::TMarshalObject)
 public:
  int32_t FId = 0;
  std::string FFirstName;
  std::string FSecondName;
  std::string FThirdName;
  std::string FOfficeNumber;
  std::string FEmail;
  std::string FOfficePhone;
  int32_t FUnitIdx = 0;
  std::string FUnitName;
  rtl::TDateTime FAppDate = 0;
  rtl::TDateTime FQuitDate = 0;
  int32_t FProfId = 0;
  rtl::TDateTime FDocDate = 0;
  rtl::TDateTime FDocValidFromDate = 0;
  int32_t FClassId = 0;
  std::string FProfName;
  // The names ending in 2 are the English forms.
  std::string FFirstName2;
  std::string FSecondName2;
  std::string FThirdName2;
  std::string FProfName2;
  std::string FUnitName2;
  std::vector<std::unique_ptr<TAdditionalEmail>> FAdditionalEmails;  // owned
  int32_t FUnitParam = 0;

  // Appends the e-mail, which the employee then owns.
  void AddAdditionalMail(std::unique_ptr<TAdditionalEmail> AMail);
  // The REST form with each date followed by the local offset of that date;
  // quitDate, appDate, docDate and docValidFromDate below 1.0 are null.
  json::Value ToJson() const;
};

class TEmployeesCollection : public dbx::TMarshalObject {
  DBX_CLASS(TEmployeesCollection, dbx::TMarshalObject)
 public:
  std::vector<std::unique_ptr<TEmployeeData>> FCollection;  // owned

  void AddEmployee(std::unique_ptr<TEmployeeData> AEmployee);
  bool Contains(int32_t AEmpId) const;
  // The first employee with that id, or nullptr.
  TEmployeeData* GetEmployee(int32_t AEmpId) const;
  // The employees' objects in order.
  json::Value ToJson() const;
};

}  // namespace kavet
