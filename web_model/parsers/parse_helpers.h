#pragma once
// Small steps that several parsers share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/helpers/generics.h"
#include "web_model/input_data/input_data_exceptions.h"

namespace kavet {

// An integer taken as a set of type TSet (bit n is element n); a value
// outside the set's mask raises EWebInputDataParseException.
template <class TSet>
TSet ClientSet(int32_t value) {
  return ReadClientInput([value] { return TSetConvertor::ToSet<TSet>(value); });
}

// An integer taken as an ordinal of TEnum; one outside the enumeration
// raises EWebInputDataParseException.
template <class TEnum>
TEnum ClientEnum(int32_t value) {
  return ReadClientInput([value] { return TEnumHelper::IntToEnum<TEnum>(value); });
}

// Whether the first day of the month is a valid date (years 1 to 9999).
bool IsValidMonth(int32_t year, int32_t month);

// A text converted as an integer, or nothing.
std::optional<int32_t> TextToInteger(const std::optional<std::string>& text);

}  // namespace kavet
