#pragma once
// Text conversions shared by fields, parameters and variants, made as the
// runtime library makes them: '.' as decimal separator, dates in the
// process's format settings. Internal to the dataset layer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"

namespace dataset::conv {

// Up to 15 significant digits, no trailing zeros, exponent as "1E20".
std::string FloatToText(double value);
// Decimal integer with an optional sign, blanks around allowed.
std::optional<int64_t> TextToInt64(std::string_view text);
// Decimal number with '.' (or the process's decimal separator), optional
// exponent, blanks around allowed.
std::optional<double> TextToFloat(std::string_view text);

enum class DateTimeKind { Date, Time, DateTime };
// Date: the short date format; Time: the long time format; DateTime: the
// date, followed by the time when it is not midnight.
std::string DateTimeToText(rtl::TDateTime value, DateTimeKind kind);
// The process's short date format with an optional time, or ISO 8601.
std::optional<rtl::TDateTime> TextToDateTime(std::string_view text);

// "True"/"False"; text true for T, t, Y, y at its start, false for F, f, N, n.
inline const char* BoolToText(bool value) { return value ? "True" : "False"; }
std::optional<bool> TextToBool(std::string_view text);

}  // namespace dataset::conv
