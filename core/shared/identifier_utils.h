#pragma once
// Names of the employee identifier kinds.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shared/shared_types.h"

namespace kavet {

struct TIdentifierUtils {
  // "EGNNUMBER", "PERSNO", "OFFICENUMBER"; a kind outside the enumeration
  // raises rtl::Exception "Invalid identifier type [%d]".
  static std::string GetIdentifierDBName(TEmployeeIdentifier Kind);
  // "ЕГН", "Персонален номер", "Служебен номер"; raises like the above.
  static std::string GetIdentifierName(TEmployeeIdentifier Kind);
  // Every "#IDENTIFIER#" replaced by the database name (IsSQLField) or the
  // display name of the kind.
  static std::string ReplaceIdentifierMacros(std::string_view AMacroStr,
                                             TEmployeeIdentifier AIdentifier, bool IsSQLField);
  static bool IsEGN(TEmployeeIdentifier Kind);
  // Identifier type codes 1, 2, 4 and 5 denote a foreigner.
  static bool IsForeigner(int8_t Code);
};

}  // namespace kavet
