#pragma once
// Typed reads of the members of a request's input JSON, shared by the
// parsers and the readers of the objects they fill.
//
// A member is found by its exact name (case counts); of several members of
// one name the first counts. A member that is absent, or whose value does not
// convert to the kind asked for, is not read (an empty optional), and the
// caller's field keeps its value:
//
//   integer    a JSON number holding a whole 32-bit value, or a text that
//              converts as an integer ("5" from the path or the query is 5)
//   float      a finite JSON number, or a text that converts as one
//   text       a JSON string (its text), number or boolean (its JSON text)
//   boolean    JSON true or false, or a text "true" / "false" in any case, or
//              a text holding a number (0 false, any other true)
//   date-time  a JSON number (the date-time value itself), or an ISO 8601
//              text; an offset in the text is applied so that the value is
//              in UTC, a text without an offset is taken as it stands; a
//              value outside 0001-01-01..9999-12-31 raises
//              EWebInputDataParseException
//   JSON text  any value, as its JSON text
//   array      a member whose value is a JSON array
//
// Reads never raise, except the comma list, whose elements must all be
// integers, and a date-time out of the date range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TJsonMemberReader {
 public:
  // Anything but a JSON object has no members: every read gives nothing.
  explicit TJsonMemberReader(const json::Value& object) : object_(object) {}

  const json::Value& Object() const noexcept { return object_; }
  // The first member of that name, or nullptr.
  const json::Value* Member(std::string_view name) const noexcept;

  std::optional<int32_t> Integer(std::string_view name) const;
  std::optional<double> Float(std::string_view name) const;
  std::optional<std::string> Text(std::string_view name) const;
  std::optional<bool> Boolean(std::string_view name) const;
  std::optional<rtl::TDateTime> DateTime(std::string_view name) const;
  std::optional<std::string> JsonText(std::string_view name) const;
  // The member's value when it is a JSON array, else nullptr.
  const json::Value* Array(std::string_view name) const noexcept;
  // Clears the target, then reads the text member into it; whether it was read.
  bool ReadText(std::string_view name, std::string& target) const;

  // The same conversions of one value.
  static std::optional<int32_t> ToInteger(const json::Value& value);
  static std::optional<double> ToFloat(const json::Value& value);
  static std::optional<std::string> ToText(const json::Value& value);
  static std::optional<bool> ToBoolean(const json::Value& value);
  static std::optional<rtl::TDateTime> ToDateTime(const json::Value& value);

  // A text member holding a comma list of integers: "1, 2,3" gives 1, 2, 3;
  // the empty text gives no elements. Each element is trimmed; an element
  // that is empty or not an integer raises EWebInputDataParseException
  // "TArrayHelper.StringToArray: Array element #%u (%s) is not valid Integer!".
  static std::vector<int32_t> CommaList(std::string_view text);

 private:
  template <class T>
  std::optional<T> ReadWith(std::string_view name,
                            std::optional<T> (*convert)(const json::Value&)) const {
    const json::Value* value = Member(name);
    return value != nullptr ? convert(*value) : std::nullopt;
  }

  const json::Value& object_;
};

}  // namespace kavet
