#pragma once
// Per-route handling options: where the input JSON comes from and which ids
// the request path carries. Each route gives one value per request method;
// the processor receives it as its FOptions.

#include <cstdint>

#include "core/helpers/enum_set.h"
#include "platform/rtl/enum_names.h"

namespace kavet {

// Unscoped: the prefixed elements are named as they stand (hroIdInPath).
enum THandleRequestOption : uint8_t {
  hroParamsInBody,  // the input JSON is the body (a JSON object), not the query fields
  hroIdInPath,      // the path carries ids; without it neither id below is taken
  hasPrimaryId,     // the path element at index 2 is required
  hasSecondaryId,   // the path element at index 4 is required, and with it the primary id
  hasOwnForms,      // not read by the handler; passed on to the processor
};

RTL_ENUM_NAMES_WITH_SET(THandleRequestOption, "THandleRequestOptions", hroParamsInBody, hroIdInPath,
                        hasPrimaryId, hasSecondaryId, hasOwnForms);

// Bit n is element n, one byte in all.
using THandleRequestOptions = TEnumSet<THandleRequestOption>;
static_assert(THandleRequestOptions::SizeInBytes == 1);

}  // namespace kavet
