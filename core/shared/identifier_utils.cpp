/*
 * Maps an employee identifier kind to its database or display name and puts that name into text
 * templates. Both name getters and the macro replacement go through one checked table lookup, so
 * an unknown kind raises the same exception in each.
 */
#include "core/shared/identifier_utils.h"

#include "platform/rtl/format.h"

namespace kavet {

namespace {

struct IdentifierNames {
  const char* db_name;
  const char* name;
};

// Indexed by the enumeration's numeric value, so the rows must keep the order of
// TEmployeeIdentifier.
constexpr IdentifierNames kNames[] = {
    {"EGNNUMBER", "ЕГН"},
    {"PERSNO", "Персонален номер"},
    {"OFFICENUMBER", "Служебен номер"},
};

const IdentifierNames& NamesOf(TEmployeeIdentifier kind) {
  const int index = static_cast<int>(kind);
  if (index < 0 || index >= static_cast<int>(std::size(kNames))) {
    throw rtl::Exception(rtl::Format("Invalid identifier type [%d]", index));
  }
  return kNames[index];
}

}  // namespace

std::string TIdentifierUtils::GetIdentifierDBName(TEmployeeIdentifier Kind) {
  return NamesOf(Kind).db_name;
}

std::string TIdentifierUtils::GetIdentifierName(TEmployeeIdentifier Kind) {
  return NamesOf(Kind).name;
}

std::string TIdentifierUtils::ReplaceIdentifierMacros(std::string_view AMacroStr,
                                                      TEmployeeIdentifier AIdentifier,
                                                      bool IsSQLField) {
  static constexpr std::string_view kMacro = "#IDENTIFIER#";
  // Looked up before the search, so an invalid kind raises even when the text holds no macro.
  const std::string name =
      IsSQLField ? GetIdentifierDBName(AIdentifier) : GetIdentifierName(AIdentifier);
  std::string out;
  size_t start = 0;
  for (size_t pos; (pos = AMacroStr.find(kMacro, start)) != std::string_view::npos;) {
    out.append(AMacroStr.substr(start, pos - start)).append(name);
    // Resumes behind the macro in the input, so inserted names are not searched again:
    // "a#IDENTIFIER#b" with eiPersNo as SQL field gives "aPERSNOb".
    start = pos + kMacro.size();
  }
  return out.append(AMacroStr.substr(start));
}

bool TIdentifierUtils::IsEGN(TEmployeeIdentifier Kind) { return Kind == eiEGN; }

bool TIdentifierUtils::IsForeigner(int8_t Code) {
  return Code == 1 || Code == 2 || Code == 4 || Code == 5;
}

}  // namespace kavet
