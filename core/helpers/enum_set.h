#pragma once
// A set over a named enumeration (ordinals from 0): the counterpart of a
// Pascal "set of" type, with its size in bytes as such a set occupies
// (1, 2 or 4 bytes up to 32 elements, then whole bytes).

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/rtl/enum_names.h"

namespace kavet {

template <rtl::NamedEnum E>
class TEnumSet {
 public:
  using ElementType = E;
  static constexpr int ElementCount = rtl::EnumCount<E>();
  static constexpr int SizeInBytes = ElementCount <= 8    ? 1
                                     : ElementCount <= 16 ? 2
                                     : ElementCount <= 32 ? 4
                                                          : (ElementCount + 7) / 8;

  TEnumSet() = default;
  TEnumSet(std::initializer_list<E> elements) {
    for (E element : elements) Include(element);
  }

  bool Contains(E element) const { return FBits.test(Ordinal(element)); }
  TEnumSet& Include(E element) {
    FBits.set(Ordinal(element));
    return *this;
  }
  TEnumSet& Exclude(E element) {
    FBits.reset(Ordinal(element));
    return *this;
  }
  bool IsEmpty() const { return FBits.none(); }
  size_t Count() const { return FBits.count(); }

  TEnumSet operator+(const TEnumSet& other) const { return TEnumSet(FBits | other.FBits); }
  TEnumSet operator*(const TEnumSet& other) const { return TEnumSet(FBits & other.FBits); }
  TEnumSet operator-(const TEnumSet& other) const { return TEnumSet(FBits & ~other.FBits); }
  bool operator==(const TEnumSet&) const = default;

  const std::bitset<ElementCount>& Bits() const { return FBits; }
  static TEnumSet FromBits(const std::bitset<ElementCount>& bits) { return TEnumSet(bits); }

  // The declared set type name when the enumeration names one, else "set of <E>".
  static std::string StaticTypeName() {
    using Names = rtl::TEnumNames<E>;
    if (!Names::SetTypeName.empty()) return std::string(Names::SetTypeName);
    return "set of " + std::string(Names::TypeName);
  }

 private:
  explicit TEnumSet(const std::bitset<ElementCount>& bits) : FBits(bits) {}
  static size_t Ordinal(E element) { return static_cast<size_t>(element); }

  std::bitset<ElementCount> FBits;
};

template <class T>
inline constexpr bool IsEnumSet = false;
template <rtl::NamedEnum E>
inline constexpr bool IsEnumSet<TEnumSet<E>> = true;

}  // namespace kavet
