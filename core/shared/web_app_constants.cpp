#include "core/shared/web_app_constants.h"

#include <cstdlib>

namespace kavet {

namespace {

// The built-in application identifiers. The portal and the gateway must
// agree on them; a deployment can replace each through the environment.
constexpr const char* kAppIds[5] = {
    "EF6C5606-FE15-4149-A43C-7B196A0D1F70", "620EC283-CD1D-45C8-8E15-A6D58CC082DA",
    "C7BB409E-051D-46AB-A5E2-669543923E5B",  // portal
    "80ED83C2-88EB-4D67-A426-F8CE759D96BA",  // possessions
    "E7C36AEC-6A0E-418D-B280-3773D0758024",  // performance
};

constexpr const char* kProductNames[5] = {
    "Кавет® Основа", "Кавет® Пулт", "Кавет® Уеб", "Кавет® Активи", "Кавет® Пулт",
};

std::string AppId(int index) {
  const std::string variable = "KAVET_APP_ID_" + std::to_string(index);
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && IsAppIdText(value)) {
    return value;
  }
  return kAppIds[index];
}

}  // namespace

bool IsAppIdText(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash_position = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash_position ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::string GetWebAppConstant(int Index) {
  if (Index >= 0 && Index <= 4) return AppId(Index);
  if (Index >= 5 && Index <= 9) return kProductNames[Index - 5];
  return {};
}

}  // namespace kavet
