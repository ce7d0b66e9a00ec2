/*
 * Turns the loosely typed members of a request's JSON into typed optionals. A named read looks the
 * member up and hands its value to the matching static conversion, so a single value and a member
 * convert by the same rules. A value of the wrong kind comes back as an empty optional, while a
 * date out of range and a bad comma-list element raise EWebInputDataParseException.
 */
#include "web_model/input_data/json_member_reader.h"

#include <cmath>

#include "core/helpers/number_text.h"
#include "core/helpers/text_split.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "web_model/input_data/input_data_exceptions.h"

namespace kavet {

namespace {

// Keeps infinities and NaN out of the results, both for JSON numbers and for texts, since JSON has
// no way to write them back.
std::optional<double> Finite(double value) {
  return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> TextToFloat(std::string_view text) {
  double value = 0;
  return TryStrToFloat(text, value) ? Finite(value) : std::nullopt;
}

}  // namespace

const json::Value* TJsonMemberReader::Member(std::string_view name) const noexcept {
  return object_.GetValue(name);
}

std::optional<int32_t> TJsonMemberReader::Integer(std::string_view name) const {
  // ReadWith calls the conversion only for a member that exists, so the converters never have to
  // deal with a missing value.
  return ReadWith(name, &ToInteger);
}

std::optional<double> TJsonMemberReader::Float(std::string_view name) const {
  return ReadWith(name, &ToFloat);
}

std::optional<std::string> TJsonMemberReader::Text(std::string_view name) const {
  return ReadWith(name, &ToText);
}

std::optional<bool> TJsonMemberReader::Boolean(std::string_view name) const {
  return ReadWith(name, &ToBoolean);
}

std::optional<rtl::TDateTime> TJsonMemberReader::DateTime(std::string_view name) const {
  return ReadWith(name, &ToDateTime);
}

std::optional<std::string> TJsonMemberReader::JsonText(std::string_view name) const {
  const json::Value* value = Member(name);
  return value != nullptr ? std::optional<std::string>(value->ToJSON()) : std::nullopt;
}

bool TJsonMemberReader::ReadText(std::string_view name, std::string& target) const {
  // Clearing first means that a failed read leaves the target empty; the optional-returning reads
  // leave that choice to the caller.
  target.clear();
  std::optional<std::string> text = Text(name);
  if (text) {
    target = std::move(*text);
  }
  return text.has_value();
}

const json::Value* TJsonMemberReader::Array(std::string_view name) const noexcept {
  const json::Value* value = Member(name);
  return value != nullptr && value->IsArray() ? value : nullptr;
}

std::optional<int32_t> TJsonMemberReader::ToInteger(const json::Value& value) {
  if (value.IsNumber()) {
    try {
      // AsInt raises for a number such as 2.5 or 3000000000, and the handler turns that into "not
      // read".
      return value.AsInt();
    } catch (const rtl::Exception&) {
      return std::nullopt;  // a fraction or out of range
    }
  }
  int32_t result = 0;
  if (value.IsString() && TryStrToInt(value.AsString(), result)) {
    return result;
  }
  return std::nullopt;
}

std::optional<double> TJsonMemberReader::ToFloat(const json::Value& value) {
  if (value.IsNumber()) {
    return Finite(value.AsDouble());
  }
  return value.IsString() ? TextToFloat(value.AsString()) : std::nullopt;
}

std::optional<std::string> TJsonMemberReader::ToText(const json::Value& value) {
  // Null, objects and arrays have no text form here, so a member set to null reads the same as an
  // absent one.
  if (value.IsString() || value.IsNumber() || value.IsBool()) {
    return value.Text();
  }
  return std::nullopt;
}

std::optional<bool> TJsonMemberReader::ToBoolean(const json::Value& value) {
  if (value.IsBool()) {
    return value.AsBool();
  }
  // A JSON number is not accepted as a boolean, although a text holding one is: "1" gives true, a
  // bare 1 gives nothing.
  if (!value.IsString()) {
    return std::nullopt;
  }
  const std::string& text = value.AsString();
  if (rtl::SameTextAscii(text, "true")) {
    return true;
  }
  if (rtl::SameTextAscii(text, "false")) {
    return false;
  }
  // The two words are tried before the number, so "0.0" is false, "-1" is true and "yes" is not
  // read.
  if (std::optional<double> number = TextToFloat(text)) {
    return *number != 0;
  }
  return std::nullopt;
}

std::optional<rtl::TDateTime> TJsonMemberReader::ToDateTime(const json::Value& value) {
  // A value past either end of the date range is refused rather than
  // skipped: it would travel to the server as a date no one can read.
  const auto out_of_range = [&value] {
    return EWebInputDataParseException("Date-time value out of range: " + value.ToString());
  };
  if (value.IsNumber()) {
    const double number = value.AsDouble();
    if (!rtl::IsValidDateTime(number)) throw out_of_range();
    return number;
  }
  rtl::TDateTime result = 0;
  // The last argument asks for the offset to be applied; the second attempt below passes false to
  // tell an out-of-range date from a text that is no date at all.
  if (value.IsString() && rtl::TryISO8601ToDate(value.AsString(), result, true)) {
    return result;
  }
  // A text that reads as a date only without its offset was carried past an end.
  if (value.IsString() && rtl::TryISO8601ToDate(value.AsString(), result, false)) {
    // For example, 9999-12-31T23:30:00-01:00 is half past midnight of the next day in UTC, which
    // lies beyond the last valid date.
    throw out_of_range();
  }
  return std::nullopt;
}

std::vector<int32_t> TJsonMemberReader::CommaList(std::string_view text) {
  std::vector<int32_t> values;
  // Returning here keeps an empty text from reaching the loop, where an empty element is an error.
  if (text.empty()) {
    return values;
  }
  const std::vector<std::string_view> pieces = SplitText(text, ",");
  values.reserve(pieces.size());
  for (size_t index = 0; index < pieces.size(); ++index) {
    const std::string_view trimmed = rtl::Trim(pieces[index]);
    int32_t value = 0;
    if (trimmed.empty() || !TryStrToInt(trimmed, value)) {
      // The index counts from 0 and the piece is shown untrimmed: "1, x" reports element #1 as (
      // x).
      throw EWebInputDataParseException(
          rtl::Format("TArrayHelper.StringToArray: Array element #%u (%s) is not valid Integer!",
                      index, std::string(pieces[index])));
    }
    values.push_back(value);
  }
  return values;
}

}  // namespace kavet
