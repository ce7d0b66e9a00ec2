#pragma once
// The set types of the shared option enumerations (their element names are
// declared with the enumerations, in core/shared/shared_types.h).

#include "core/helpers/enum_set.h"
#include "core/shared/shared_types.h"

namespace kavet {

using TEmpAbsListOptions = TEnumSet<TEmpAbsListOption>;
using TAbsRequestValidateOptions = TEnumSet<TAbsRequestValidateOption>;
using TAbsRequestValidateErrors = TEnumSet<TAbsRequestValidateError>;

}  // namespace kavet
