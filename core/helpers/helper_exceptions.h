#pragma once
// The runtime errors that the helpers, the resolver and the codecs raise under
// their usual class names, made visible in the product's namespace.

#include "platform/rtl/exceptions.h"

namespace kavet {

using rtl::EAbstractError;
using rtl::EInvalidOpException;
using rtl::ERangeError;

}  // namespace kavet
