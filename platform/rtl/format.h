#pragma once
// printf-style formatting for the system's message formats ("%s: InputData
// not assigned!", "%d.%d.%d"), so that each format reads as it stands.

#include <fmt/printf.h>

#include <string>
#include <string_view>

namespace rtl {

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return fmt::sprintf(format, args...);
}

}  // namespace rtl
