#pragma once
// Run-time errors that the helpers, the resolver and the codecs raise under
// their usual class names (the names appear in log lines and messages).

#include "platform/rtl/exceptions.h"

namespace kavet {

// The declaring macro needs an unqualified base name.
using TRtlException = rtl::Exception;

RTL_DECLARE_EXCEPTION(EInvalidOpException, TRtlException);
RTL_DECLARE_EXCEPTION(ERangeError, TRtlException);
RTL_DECLARE_EXCEPTION(EAbstractError, TRtlException);

}  // namespace kavet
