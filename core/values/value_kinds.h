#pragma once
// The enumerations of the value model, its exception and the holder interface
// through which a value names itself in error messages.

#include <cstdint>
#include <string>

#include "core/helpers/helper_exceptions.h"

namespace kavet {

enum class TValueKind : uint8_t {
  vkInteger = 0,
  vkFloat = 1,
  vkDateTime = 2,
  vkString = 3,
  vkBoolean = 4,
  vkByte = 5,
  vkInt64 = 6,
  vkObject = 7,
};
using enum TValueKind;

enum class TValueDataType : uint8_t { vdtSimple = 0, vdtArray = 1, vdtStructure = 2 };
using enum TValueDataType;

enum class TOperatorKind : uint8_t {
  voIsEqual = 0,
  voIsNotEqual = 1,
  voIsLower = 2,
  voIsLowerOrEqual = 3,
  voIsGreater = 4,
  voIsGreaterOrEqual = 5,
  voContains = 6,
  voStartsWith = 7,
  voDoesNotStartWith = 8,
  voIsBlank = 9,
  voIsNotBlank = 10,
  voLogicalAnd = 11,
  voLogicalOr = 12,
  voIsOneOf = 13,
  voIsNoneOf = 14,
};
using enum TOperatorKind;

enum class TDateTimeValueMode : uint8_t { dtmDateTime = 0, dtmDateOnly = 1, dtmTimeOnly = 2 };
using enum TDateTimeValueMode;

RTL_DECLARE_EXCEPTION(TValueClassException, rtl::Exception);

class TValueBase;

// Anything that holds values; a record is the one implementation.
class TValueParent {
 public:
  virtual ~TValueParent() = default;
  virtual std::string ClassName() const = 0;
  // The name under which this holder keeps the value; empty when it does not.
  virtual std::string GetValueName(const TValueBase* ValueObj) const = 0;
};

}  // namespace kavet
