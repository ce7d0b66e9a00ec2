#pragma once
// Names of enumerations and their elements, which messages print and text
// converts to (the element whose name is the text). An enumeration takes part
// by a specialisation of TEnumInfo:
//
//   template <> struct TEnumInfo<TEmpAbsStatus> {
//     static constexpr std::string_view TypeName = "TEmpAbsStatus";
//     static constexpr std::array<std::string_view, 16> Names = {"asApproved", ...};
//     static constexpr std::string_view SetTypeName = "...";  // optional, for TEnumSet<E>
//   };
//
// or, declaring the enumeration and its names in one go, by KAVET_ENUM, or,
// for an unscoped enumeration declared elsewhere, by KAVET_ENUM_INFO.
// Ordinals run from 0 to Names.size() - 1.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/rtl/unicode.h"

namespace kavet {

template <class E>
struct TEnumInfo;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { TEnumInfo<E>::TypeName } -> std::convertible_to<std::string_view>;
  TEnumInfo<E>::Names.size();
};

template <NamedEnum E>
constexpr int EnumCount() {
  return static_cast<int>(TEnumInfo<E>::Names.size());
}

template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  const auto ordinal = static_cast<size_t>(value);
  return ordinal < TEnumInfo<E>::Names.size() ? TEnumInfo<E>::Names[ordinal] : std::string_view();
}

// The element whose name is the text, compared without regard to ASCII case.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (size_t i = 0; i < TEnumInfo<E>::Names.size(); ++i) {
    if (rtl::SameTextAscii(TEnumInfo<E>::Names[i], name)) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

namespace enum_info_detail {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr size_t CountNames(std::string_view list) {
  size_t count = 1;
  for (char c : list) count += c == ',' ? 1 : 0;
  return count;
}

template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  size_t index = 0;
  size_t start = 0;
  for (size_t pos = 0; pos <= list.size(); ++pos) {
    if (pos == list.size() || list[pos] == ',') {
      size_t first = start;
      size_t last = pos;
      while (first < last && IsBlank(list[first])) ++first;
      while (last > first && IsBlank(list[last - 1])) --last;
      names[index++] = list.substr(first, last - first);
      start = pos + 1;
    }
  }
  return names;
}

// Whether every listed element has the ordinal of its place in the list.
template <class E, size_t N>
constexpr bool OrdinalsInOrder(const E (&values)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (static_cast<size_t>(values[i]) != i) return false;
  }
  return true;
}

}  // namespace enum_info_detail

}  // namespace kavet

// Declares `Name` (an enum class over `Underlying`, ordinals from 0, no
// explicit values) and its TEnumInfo from the element list itself. Use it
// inside namespace kavet.
#define KAVET_ENUM(Name, Underlying, ...)                                            \
  enum class Name : Underlying { __VA_ARGS__ };                                      \
  template <>                                                                        \
  struct TEnumInfo<Name> {                                                           \
    static constexpr std::string_view TypeName = #Name;                              \
    static constexpr auto Names =                                                    \
        ::kavet::enum_info_detail::SplitNames<::kavet::enum_info_detail::CountNames( \
            #__VA_ARGS__)>(#__VA_ARGS__);                                            \
  }

// The names of an unscoped enumeration declared elsewhere, listed in ordinal
// order (checked at compile time), with the name of its set type ("" for
// none). Use it inside namespace kavet.
#define KAVET_ENUM_INFO(Name, SetName, ...)                                          \
  template <>                                                                        \
  struct TEnumInfo<Name> {                                                           \
    static constexpr std::string_view TypeName = #Name;                              \
    static constexpr std::string_view SetTypeName = SetName;                         \
    static constexpr auto Names =                                                    \
        ::kavet::enum_info_detail::SplitNames<::kavet::enum_info_detail::CountNames( \
            #__VA_ARGS__)>(#__VA_ARGS__);                                            \
    static constexpr Name Values[] = {__VA_ARGS__};                                  \
    static_assert(::kavet::enum_info_detail::OrdinalsInOrder(Values),                \
                  #Name ": names must be listed in ordinal order");                  \
  }
