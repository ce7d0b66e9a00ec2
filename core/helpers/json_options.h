#pragma once
// Options of the object-to-JSON serialiser, as a set; bit n is element n
// (the default set is the bit value 8852).

#include <cstdint>

#include "core/helpers/enum_set.h"
#include "platform/rtl/enum_names.h"

namespace kavet {

RTL_ENUM(TJsonOption, uint8_t, joIgnoreEmptyStrings, joIgnoreEmptyArrays, joDateIsUTC,
         joDateFormatUnix, joDateFormatISO8601, joDateFormatMongo, joDateFormatParse,
         joBytesFormatArray, joBytesFormatBase64, joIndentCaseCamel, joIndentCaseLower,
         joIndentCaseUpper, joIndentCasePreserve, joSerialFields, joSerialPublicProps);

using TJsonOptions = TEnumSet<TJsonOption>;

// Date-times as ISO 8601 text as stored with "Z", byte arrays as arrays,
// member names in lower camel case, fields serialised.
inline TJsonOptions DefaultJsonOptions() {
  return {TJsonOption::joDateIsUTC, TJsonOption::joDateFormatISO8601,
          TJsonOption::joBytesFormatArray, TJsonOption::joIndentCaseCamel,
          TJsonOption::joSerialFields};
}

}  // namespace kavet
