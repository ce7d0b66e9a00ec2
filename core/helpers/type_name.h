#pragma once
// The name of a type as messages print it: the class name without its
// namespace ("IAbsPaidPrior"), the run-time library's names for the basic
// types ("Integer", "string"), the declared name of a named enumeration.

#include <cstdint>
#include <string>
#include <typeinfo>

#include "platform/rtl/enum_names.h"

namespace kavet {

// The demangled name of a run-time type with every namespace qualifier removed.
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  using U = std::remove_cv_t<T>;
  if constexpr (rtl::NamedEnum<U>) {
    return std::string(rtl::TEnumNames<U>::TypeName);
  } else if constexpr (std::is_same_v<U, bool>) {
    return "Boolean";
  } else if constexpr (std::is_same_v<U, char>) {
    return "AnsiChar";
  } else if constexpr (std::is_same_v<U, char16_t>) {
    return "Char";
  } else if constexpr (std::is_same_v<U, uint8_t>) {
    return "Byte";
  } else if constexpr (std::is_same_v<U, int8_t>) {
    return "ShortInt";
  } else if constexpr (std::is_same_v<U, uint16_t>) {
    return "Word";
  } else if constexpr (std::is_same_v<U, int16_t>) {
    return "SmallInt";
  } else if constexpr (std::is_same_v<U, int32_t>) {
    return "Integer";
  } else if constexpr (std::is_same_v<U, uint32_t>) {
    return "Cardinal";
  } else if constexpr (std::is_same_v<U, int64_t>) {
    return "Int64";
  } else if constexpr (std::is_same_v<U, uint64_t>) {
    return "UInt64";
  } else if constexpr (std::is_same_v<U, float>) {
    return "Single";
  } else if constexpr (std::is_same_v<U, double>) {
    return "Double";
  } else if constexpr (std::is_same_v<U, std::string>) {
    return "string";
  } else if constexpr (requires { U::StaticTypeName(); }) {
    return std::string(U::StaticTypeName());
  } else {
    return UnqualifiedTypeName(typeid(U));
  }
}

}  // namespace kavet
