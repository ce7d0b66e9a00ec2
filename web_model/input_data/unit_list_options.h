#pragma once
// The options of a unit or employee list. The parsers fill them from a
// request's integer (bit n is element n); the portal server methods take them
// back in that integer form.

#include <cstdint>

#include "core/helpers/enum_set.h"
#include "platform/rtl/enum_names.h"

namespace kavet {

enum TUnitListOption : uint8_t {
  ulmIncludeSibling,
  ulmIncludeSubUnits,
  ulmIncludeAllSubUnits,
  ulmIncludeParent,
  ulmInclude2ParentUnits,
  ulmIncludeAllParentUnits,
  ulmIncludeCurrent,
  ulmInclude2SubUnits,
  ulmIncludeManagedUnits,
  ulmIncludeManagedEmployees,
  ulmIncludeUnitManagers,
  ulmIncludeEmpManagers,
  ulmReturnExtID,
  ulmAdditionalLevel,
  ulmPersonalSubsOnly,
};

RTL_ENUM_NAMES_WITH_SET(TUnitListOption, "TUnitListOptions", ulmIncludeSibling, ulmIncludeSubUnits,
                        ulmIncludeAllSubUnits, ulmIncludeParent, ulmInclude2ParentUnits,
                        ulmIncludeAllParentUnits, ulmIncludeCurrent, ulmInclude2SubUnits,
                        ulmIncludeManagedUnits, ulmIncludeManagedEmployees, ulmIncludeUnitManagers,
                        ulmIncludeEmpManagers, ulmReturnExtID, ulmAdditionalLevel,
                        ulmPersonalSubsOnly);

using TUnitListOptions = TEnumSet<TUnitListOption>;

}  // namespace kavet
