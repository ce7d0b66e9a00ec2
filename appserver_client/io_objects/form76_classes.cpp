/*
 * Describes the form-76 sheet and its days to the marshaller and implements their deep copies.
 * Copying a sheet copies its scalars here and passes each day on to TForm76Day::CopyFrom.
 */
#include "appserver_client/io_objects/form76_classes.h"

namespace kavet {

DBX_DEFINE_CLASS(TForm76Day, kForm76ClassesUnit, DBX_FIELD(FIsWorkDay), DBX_FIELD(FIsHoliday),
                 DBX_FIELD(FDayHours), DBX_FIELD(FNightHours), DBX_FIELD(FTotalHours),
                 DBX_FIELD(FAbsItemIdx), DBX_FIELD(FShiftIdx), DBX_FIELD(FShiftName),
                 DBX_FIELD(FShiftName2), DBX_FIELD(FIsEmpty))
DBX_DEFINE_CLASS(TForm76, kForm76ClassesUnit, DBX_FIELD(FEmpIdx), DBX_FIELD(FIsActive),
                 DBX_FIELD(FDays), DBX_FIELD(FProfIdx), DBX_FIELD(FTotal), DBX_FIELD(FHomeOffice),
                 DBX_FIELD(FBusinessTrip), DBX_FIELD(FPaidLeave), DBX_FIELD(FAbsAprovedByAdmin),
                 DBX_FIELD(FSickLeave), DBX_FIELD(FMaternity), DBX_FIELD(FNonPaidLeave),
                 DBX_FIELD(FSelfExclusion), DBX_FIELD(FCompensations), DBX_FIELD(FStudentLeave))

void TForm76Day::CopyFrom(const TForm76Day& AObject) {
  // Assigned one by one, so a field added to the class must be added here as well as to the field
  // list above.
  FIsWorkDay = AObject.FIsWorkDay;
  FIsHoliday = AObject.FIsHoliday;
  FDayHours = AObject.FDayHours;
  FNightHours = AObject.FNightHours;
  FTotalHours = AObject.FTotalHours;
  FAbsItemIdx = AObject.FAbsItemIdx;
  FShiftIdx = AObject.FShiftIdx;
  FShiftName = AObject.FShiftName;
  FShiftName2 = AObject.FShiftName2;
  FIsEmpty = AObject.FIsEmpty;
}

void TForm76::CopyFrom(const TForm76& AObject) {
  FEmpIdx = AObject.FEmpIdx;
  FIsActive = AObject.FIsActive;
  FProfIdx = AObject.FProfIdx;
  FTotal = AObject.FTotal;
  FHomeOffice = AObject.FHomeOffice;
  FBusinessTrip = AObject.FBusinessTrip;
  FPaidLeave = AObject.FPaidLeave;
  FAbsAprovedByAdmin = AObject.FAbsAprovedByAdmin;
  FSickLeave = AObject.FSickLeave;
  FMaternity = AObject.FMaternity;
  FNonPaidLeave = AObject.FNonPaidLeave;
  FSelfExclusion = AObject.FSelfExclusion;
  FCompensations = AObject.FCompensations;
  FStudentLeave = AObject.FStudentLeave;
  // The days already held are not cleared: copying a 30-day sheet into one with 30 days leaves 60
  // entries, so copy into a new sheet to get an equal one.
  for (const std::unique_ptr<TForm76Day>& day : AObject.FDays) {
    // A default day has FIsEmpty true. It is appended even when the source day is null, so the
    // later days keep their positions.
    auto copy = std::make_unique<TForm76Day>();
    // A null day on the wire stays an empty day rather than a crash.
    if (day) copy->CopyFrom(*day);
    FDays.push_back(std::move(copy));
  }
}

}  // namespace kavet
