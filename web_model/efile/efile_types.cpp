/*
 * Tells empty dates from real ones and turns dates into display text or JSON values.
 */
#include "web_model/efile/efile_types.h"

#include <cmath>

namespace kavet {

bool IsEmptyEFileDate(rtl::TDateTime Value) {
  if (std::isnan(Value)) return false;
  return std::trunc(Value) == std::trunc(EFileEmptyDate) || Value < 1.0;
}

std::string EFileDateToText(bool EmptyIfEmpty, rtl::TDateTime Value) {
  if (EmptyIfEmpty && IsEmptyEFileDate(Value)) return {};
  return rtl::FormatDateTime(EFileDateFormat, Value);
}

json::Value JsonDate(rtl::TDateTime Value) { return json::Value(rtl::DateToISO8601(Value)); }

// Only the limit of 1.0 counts here: EFileEmptyDate, empty for IsEmptyEFileDate, still goes out as
// a date.
json::Value JsonDateOrNull(rtl::TDateTime Value) {
  return Value < 1.0 ? json::Value() : JsonDate(Value);
}

}  // namespace kavet
