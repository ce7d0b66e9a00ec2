#pragma once
// The exception of records and record collections.

#include "core/helpers/helper_exceptions.h"

namespace kavet {

RTL_DECLARE_EXCEPTION(ERecordClassesException, rtl::Exception);

}  // namespace kavet
