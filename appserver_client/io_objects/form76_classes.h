#pragma once
// One employee's form-76 attendance sheet for a month, as the reports area
// of the server sends it: totals per kind of presence and absence and one
// entry per day. The wire ids ("Reports.KavetServer.Form76Classes.TForm76",
// "...TForm76Day") and the field order are part of the protocol.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"

namespace kavet {

inline constexpr const char* kForm76ClassesUnit = "Reports.KavetServer.Form76Classes";

class TForm76Day : public dbx::TMarshalObject {
  DBX_CLASS(TForm76Day, dbx::TMarshalObject)
 public:
  // Every field in declared order.
  void CopyFrom(const TForm76Day& AObject);

  bool FIsWorkDay = false;
  bool FIsHoliday = false;
  double FDayHours = 0;
  double FNightHours = 0;
  double FTotalHours = 0;
  int32_t FAbsItemIdx = 0;
  int32_t FShiftIdx = 0;
  std::string FShiftName;
  std::string FShiftName2;
  bool FIsEmpty = true;  // a new day has no entry
};

using TForm76DayList = std::vector<std::unique_ptr<TForm76Day>>;

class TForm76 : public dbx::TMarshalObject {
  DBX_CLASS(TForm76, dbx::TMarshalObject)
 public:
  // The scalars of AObject, then a new copy of each of its days appended
  // after the days this sheet already holds.
  void CopyFrom(const TForm76& AObject);

  int32_t FEmpIdx = 0;
  bool FIsActive = false;
  TForm76DayList FDays;  // owned, in day order
  int32_t FProfIdx = 0;
  double FTotal = 0;
  double FHomeOffice = 0;
  double FBusinessTrip = 0;
  double FPaidLeave = 0;
  double FAbsAprovedByAdmin = 0;
  double FSickLeave = 0;
  double FMaternity = 0;
  double FNonPaidLeave = 0;
  double FSelfExclusion = 0;
  double FCompensations = 0;
  double FStudentLeave = 0;
};

}  // namespace kavet
