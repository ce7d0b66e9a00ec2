/*
 * Turns a method name into a TMethodType by searching a small fixed table. The comparison is
 * exact, so "get" gives mtOther, and mtAny is never returned for a name.
 */
#include "platform/web/method_type.h"

#include <array>
#include <utility>

namespace web {

TMethodType MethodTypeFromName(std::string_view method) {
  static constexpr std::array<std::pair<std::string_view, TMethodType>, 6> kMethods = {{
      {"GET", TMethodType::mtGet},
      {"PUT", TMethodType::mtPut},
      {"POST", TMethodType::mtPost},
      {"DELETE", TMethodType::mtDelete},
      {"HEAD", TMethodType::mtHead},
      {"PATCH", TMethodType::mtPatch},
  }};
  for (const auto& [name, type] : kMethods) {
    if (method == name) return type;
  }
  return TMethodType::mtOther;
}

}  // namespace web
