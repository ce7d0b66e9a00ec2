#pragma once
// Reading JSON text into json::Value. Strict JSON (no comments, no trailing
// commas); member order and duplicate names are kept; numbers keep their
// text. Nesting deeper than kMaxDepth is refused so that hostile input cannot
// exhaust the stack of the code that walks the value.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/json/json_value.h"

namespace json {

inline constexpr std::size_t kMaxDepth = 512;

// Raises rtl::EJSONParseException "Invalid JSON at offset N: reason" on
// malformed text (the empty text included).
Value Parse(std::string_view text);

// Nothing on malformed text.
std::optional<Value> TryParse(std::string_view text);

// Whether the text is strict JSON (at any depth), without building a value:
// for code that reads the text itself once it knows that it is well formed.
bool IsWellFormed(std::string_view text);

}  // namespace json
