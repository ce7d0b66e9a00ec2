#pragma once
// The members that a parser reads after its parent, declared as a list:
//
//   return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
//          ReadMembers(*JsonValue, Input<TGetEventManagerInputData>(),
//                      Required("absid", &TGetEventManagerInputData::FAbsenceId),
//                      Optional("altmanager", &TGetEventManagerInputData::FAltManager));
//
// Every member is read first; when a required one was not read the result is
// false and nothing is stored, otherwise each member that was read is stored
// in its field. The kind of read follows from the field's type:
//
//   int32_t                  integer
//   bool                     boolean
//   std::string              text (RequiredJson / OptionalJson: JSON text)
//   rtl::TDateTime           date-time
//   std::vector<int32_t>     a text member holding a comma list of integers
//   TEnumSet<E>              an integer taken as a set (bit n is element n)
//
// A comma-list element that is not an integer and a set value above the
// set's mask raise EWebInputDataParseException.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/helpers/enum_set.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"
#include "web_model/input_data/json_member_reader.h"
#include "web_model/parsers/parse_helpers.h"

namespace kavet {

template <class TInput, class TField>
class TMemberRead {
 public:
  TMemberRead(std::string_view name, TField TInput::*field, bool required, bool json_text)
      : name_(name), field_(field), required_(required), json_text_(json_text) {}

  void Read(const TJsonMemberReader& members) {
    if constexpr (std::is_same_v<TField, int32_t>) {
      value_ = members.Integer(name_);
    } else if constexpr (std::is_same_v<TField, bool>) {
      value_ = members.Boolean(name_);
    } else if constexpr (std::is_same_v<TField, std::string>) {
      value_ = json_text_ ? members.JsonText(name_) : members.Text(name_);
    } else if constexpr (std::is_same_v<TField, rtl::TDateTime>) {
      value_ = members.DateTime(name_);
    } else if constexpr (std::is_same_v<TField, std::vector<int32_t>>) {
      if (std::optional<std::string> text = members.Text(name_)) {
        value_ = TJsonMemberReader::CommaList(*text);
      }
    } else {
      static_assert(IsEnumSet<TField>, "no member read for this field type");
      if (std::optional<int32_t> bits = members.Integer(name_)) {
        value_ = ClientSet<TField>(*bits);
      }
    }
  }
  bool Passed() const noexcept { return !required_ || value_.has_value(); }
  void Store(TInput& input) {
    if (value_) {
      input.*field_ = std::move(*value_);
    }
  }

 private:
  std::string_view name_;
  TField TInput::*field_;
  bool required_;
  bool json_text_;
  std::optional<TField> value_;
};

template <class TInput, class TField>
TMemberRead<TInput, TField> Required(std::string_view name, TField TInput::*field) {
  return {name, field, true, false};
}

template <class TInput, class TField>
TMemberRead<TInput, TField> Optional(std::string_view name, TField TInput::*field) {
  return {name, field, false, false};
}

template <class TInput>
TMemberRead<TInput, std::string> RequiredJson(std::string_view name, std::string TInput::*field) {
  return {name, field, true, true};
}

template <class TInput>
TMemberRead<TInput, std::string> OptionalJson(std::string_view name, std::string TInput::*field) {
  return {name, field, false, true};
}

template <class TInput, class... TReads>
bool ReadMembers(const json::Value& JsonValue, TInput& input, TReads... reads) {
  const TJsonMemberReader members(JsonValue);
  (reads.Read(members), ...);
  if (!(reads.Passed() && ...)) {
    return false;
  }
  (reads.Store(input), ...);
  return true;
}

}  // namespace kavet
