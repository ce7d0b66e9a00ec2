/*
 * Checks the type at compile time and the value at run time before converting. A call with an
 * unsuitable type still compiles, because `if constexpr` drops the conversion branch, and throws
 * when it runs. Sets travel as uint32_t inside the functions, so the sign bit of the integer can
 * stand for element 31.
 */
#pragma once
// Conversions between 32-bit integers and sets or enumerations: bit i of the
// integer is element i of the set; an enumeration value is its ordinal.

#include <cstdint>

#include "core/helpers/enum_set.h"
#include "core/helpers/helper_exceptions.h"
#include "core/helpers/type_name.h"
#include "platform/rtl/format.h"

namespace kavet {

struct TSetConvertor {
  static constexpr const char* ClassName = "TSetConvertor";

  template <class T>
  static T ToSet(int32_t Value) {
    if constexpr (!IsEnumSet<T>) {
      RaiseNotASet<T>();
    } else {
      // Comes first so that a set wider than four bytes is reported as such, not as a bad value.
      // The limit below treats 32 elements apart because shifting a 32-bit value by 32 is
      // undefined.
      CheckFitsInInteger<T>("ToSet");
      // One bit per ordinal of the element type.
      const uint32_t max_value =
          T::ElementCount >= 32 ? UINT32_MAX : (uint32_t{1} << T::ElementCount) - 1;
      // Five elements give a limit of 31, so 32 is refused. A negative Value turns into at least
      // 2147483648 here and can pass only when ElementCount is 32 or more.
      if (static_cast<uint32_t>(Value) > max_value) {
        throw rtl::EArgumentOutOfRangeException(
            rtl::Format("%s.ToSet: Invalid value(%d) for SET %s, must be less or equal to %u!",
                        ClassName, Value, TypeName<T>(), max_value));
      }
      return T::FromBits(std::bitset<T::ElementCount>(static_cast<uint32_t>(Value)));
    }
  }

  template <class T>
  static int32_t FromSet(const T& Value) {
    if constexpr (!IsEnumSet<T>) {
      RaiseNotASet<T>();
    } else {
      CheckFitsInInteger<T>("FromSet");
      // With element 31 present the result is negative: a set holding just that element gives
      // -2147483648.
      return static_cast<int32_t>(static_cast<uint32_t>(Value.Bits().to_ullong()));
    }
  }

 private:
  // Being noreturn, it lets the callers' branches end without a return value.
  template <class T>
  [[noreturn]] static void RaiseNotASet() {
    throw EInvalidOpException(
        rtl::Format("%s.ToSet: type \"%s\" is not a set!", ClassName, TypeName<T>()));
  }

  template <class T>
  static void CheckFitsInInteger(const char* operation) {
    if (T::SizeInBytes > 4) {
      throw rtl::EArgumentOutOfRangeException(rtl::Format(
          "%s.%s: SET %s cannot fit in an integer value", ClassName, operation, TypeName<T>()));
    }
  }
};

struct TEnumHelper {
  static constexpr const char* ClassName = "TEnumHelper";

  template <class T>
  static T IntToEnum(int32_t Value) {
    if constexpr (!rtl::NamedEnum<T>) {
      throw EInvalidOpException(rtl::Format("%s.IntToEnum: type \"%s\" is not an enumeration!",
                                            ClassName, TypeName<T>()));
    } else {
      // Relies on ordinals running from 0 without gaps: with three elements, 0 to 2 pass and 3
      // throws.
      if (Value < 0 || Value >= rtl::EnumCount<T>()) {
        throw ERangeError(rtl::Format("%s.IntToEnum: value \"%d\" is not in range for type \"%s\"!",
                                      ClassName, Value, TypeName<T>()));
      }
      return static_cast<T>(Value);
    }
  }
};

}  // namespace kavet
