#pragma once
// The names of an enumeration and of its elements, as the run-time type
// information of the original platform gives them: messages print them, text
// converts to the element of that name, and the marshaller sends elements by
// name.
//
// An enumeration takes part by one line next to its declaration, in the same
// namespace, listing its elements in ordinal order (checked at compile time):
//
//   enum TAppType : uint8_t { atUnknown, atMainSuite, ... };
//   RTL_ENUM_NAMES(TAppType, atUnknown, atMainSuite, ...);
//
// RTL_ENUM_NAMES_WITH_SET also gives the name of the enumeration's set type
// ("TUnitListOptions"), which messages about the set print. RTL_ENUM declares
// an enum class and its names in one go. The names are then read through
// rtl::TEnumNames<E> and the functions below; rtl::NamedEnum<E> says whether E
// has them.
//
// Ordinals run from 0 to Count - 1, without explicit values.

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/rtl/unicode.h"

namespace rtl {

// What the declaring macros produce; found by argument-dependent lookup of
// RtlEnumNames(E) in the enumeration's own namespace.
template <std::size_t N>
struct TEnumNameTable {
  std::string_view TypeName;
  std::string_view SetTypeName;  // empty when the set type has no name of its own
  std::array<std::string_view, N> Names;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
  { RtlEnumNames(value).TypeName } -> std::convertible_to<std::string_view>;
  RtlEnumNames(value).Names.size();
};

template <NamedEnum E>
struct TEnumNames {
  static constexpr auto Table = RtlEnumNames(E{});
  static constexpr std::string_view TypeName = Table.TypeName;
  static constexpr std::string_view SetTypeName = Table.SetTypeName;
  static constexpr auto Names = Table.Names;
  static constexpr int Count = static_cast<int>(Names.size());
};

template <NamedEnum E>
constexpr int EnumCount() {
  return TEnumNames<E>::Count;
}

// The element's name; empty for a value outside the declared elements.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  const auto ordinal = static_cast<std::size_t>(value);
  return ordinal < TEnumNames<E>::Names.size() ? TEnumNames<E>::Names[ordinal] : std::string_view();
}

// The element whose name is the text, compared without regard to ASCII case.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (std::size_t i = 0; i < TEnumNames<E>::Names.size(); ++i) {
    if (SameTextAscii(TEnumNames<E>::Names[i], name)) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

namespace enum_names_detail {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::size_t CountNames(std::string_view list) {
  std::size_t count = 1;
  for (char c : list) count += c == ',' ? 1 : 0;
  return count;
}

// The comma-separated list as the preprocessor spelled it, trimmed.
template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  std::size_t index = 0;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos <= list.size(); ++pos) {
    if (pos == list.size() || list[pos] == ',') {
      std::size_t first = start;
      std::size_t last = pos;
      while (first < last && IsBlank(list[first])) ++first;
      while (last > first && IsBlank(list[last - 1])) --last;
      names[index++] = list.substr(first, last - first);
      start = pos + 1;
    }
  }
  return names;
}

// Whether every listed element has the ordinal of its place in the list.
template <class E, std::size_t N>
constexpr bool OrdinalsInOrder(const E (&values)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(values[i]) != i) return false;
  }
  return true;
}

}  // namespace enum_names_detail

}  // namespace rtl

// In the enumeration's namespace, after its declaration: the name of its set
// type ("" for none) and its elements in ordinal order. `using enum` lets a
// scoped enumeration list its elements unqualified too.
#define RTL_ENUM_NAMES_WITH_SET(Enum, SetName, ...)                                       \
  [[maybe_unused]] constexpr auto RtlEnumNames(Enum) {                                    \
    using enum Enum;                                                                      \
    constexpr Enum values[] = {__VA_ARGS__};                                              \
    constexpr std::size_t count = ::rtl::enum_names_detail::CountNames(#__VA_ARGS__);     \
    static_assert(count == std::size(values), #Enum ": list each element once, by name"); \
    static_assert(::rtl::enum_names_detail::OrdinalsInOrder(values),                      \
                  #Enum ": names must be listed in ordinal order");                       \
    return ::rtl::TEnumNameTable<count>{                                                  \
        #Enum, SetName, ::rtl::enum_names_detail::SplitNames<count>(#__VA_ARGS__)};       \
  }                                                                                       \
  static_assert(true, "")

#define RTL_ENUM_NAMES(Enum, ...) RTL_ENUM_NAMES_WITH_SET(Enum, "", __VA_ARGS__)

// Declares `Name`, an enum class over `Underlying` with ordinals from 0, and
// its names, in the current namespace.
#define RTL_ENUM(Name, Underlying, ...)         \
  enum class Name : Underlying { __VA_ARGS__ }; \
  RTL_ENUM_NAMES(Name, __VA_ARGS__)
