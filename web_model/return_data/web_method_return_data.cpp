/*
 * Registers the small web-method results for marshalling and converts validation errors between a
 * typed set and the integer that travels. The integer is the only stored form; the set is rebuilt
 * from it on each call.
 */
#include "web_model/return_data/web_method_return_data.h"

#include "core/helpers/generics.h"

namespace kavet {

// The base registers no fields, and the classes derived from it list their own.
DBX_DEFINE_CLASS(TWebMethodBaseReturnData, kKavetWebIOUnit)
DBX_DEFINE_CLASS(TWebInitReturnData, kKavetWebIOUnit, DBX_FIELD(FDbServer), DBX_FIELD(FDbName),
                 DBX_FIELD(FDbUser), DBX_FIELD(FDbPassword), DBX_FIELD(FWarnings),
                 DBX_DATE_FIELD(FCurDate))
DBX_DEFINE_CLASS(TLeaveRequestValidateReturnData, kKavetWebIOUnit, DBX_FIELD(FWorkDays),
                 DBX_FIELD(FAbsRequestValidateErrors))
DBX_DEFINE_CLASS(TGetIsAbsentReturnData, kKavetWebIOUnit, DBX_FIELD(FIsAbsent),
                 DBX_FIELD(FSubstEmployeeId))
DBX_DEFINE_CLASS(TPostFormsStatusUpdateReturnData, kKavetWebIOUnit, DBX_FIELD(FFormsArray))

TAbsRequestValidateErrors TLeaveRequestValidateReturnData::AbsRequestValidateErrors() const {
  // A stored 5 has bits 0 and 2 set, so the set holds the errors of ordinals 0 and 2.
  return TSetConvertor::ToSet<TAbsRequestValidateErrors>(FAbsRequestValidateErrors);
}

void TLeaveRequestValidateReturnData::SetAbsRequestValidateErrors(
    const TAbsRequestValidateErrors& Value) {
  FAbsRequestValidateErrors = TSetConvertor::FromSet(Value);
}

void TPostFormsStatusUpdateReturnData::CopyFrom(const TPostFormsStatusUpdateReturnData& AObject) {
  // Vector assignment replaces the earlier ids instead of appending to them.
  FFormsArray = AObject.FFormsArray;
}

}  // namespace kavet
