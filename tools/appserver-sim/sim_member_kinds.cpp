/*
 * Compares the members of a JSON object with a caller's table of expected kinds and throws at the
 * first one that does not fit, so a save can be refused before it writes. CheckMemberKinds pairs
 * members with table entries by name, Fits decides on the value, and KindName words the
 * requirement for the error text. Nothing is kept between calls.
 */
#include "tools/appserver-sim/sim_member_kinds.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace appserver_sim {

namespace {

bool IsInt32(const json::Value& Value) {
  std::int64_t number = 0;
  try {
    number = Value.AsInt64();
  } catch (const rtl::Exception&) {
    return false;  // a fraction, or beyond 64 bits
  }
  // A whole number can pass AsInt64 and still fail here: 2147483648 is one above the 32-bit
  // maximum, so it is refused.
  return number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max();
}

bool Fits(const json::Value& Value, TSimKind Kind) {
  if (Value.IsNull()) return true;
  switch (Kind) {
    case TSimKind::Int32:
      return Value.IsNumber() && IsInt32(Value);
    case TSimKind::Number:
      return Value.IsNumber();
    case TSimKind::Text:
      return Value.IsString();
    case TSimKind::Boolean:
      return Value.IsBool();
    case TSimKind::DateTime: {
      rtl::TDateTime date = 0;
      return Value.IsString() && rtl::TryISO8601ToDate(Value.AsString(), date, true);
    }
  }
  return false;
}

const char* KindName(TSimKind Kind) {
  switch (Kind) {
    case TSimKind::Int32:
      return "a 32-bit whole number";
    case TSimKind::Number:
      return "a number";
    case TSimKind::Text:
      return "text";
    case TSimKind::Boolean:
      return "true or false";
    case TSimKind::DateTime:
      return "a date and time";
  }
  return "";
}

}  // namespace

void CheckMemberKinds(const json::Value& Object, std::span<const TSimMemberKind> Kinds,
                      std::string_view What) {
  // Anything but an object passes unchecked, so the caller must establish the shape first. A
  // member that is absent is not reported either.
  if (!Object.IsObject()) return;
  for (const json::Member& member : Object.GetMembers()) {
    for (const TSimMemberKind& kind : Kinds) {
      if (!rtl::SameTextAscii(member.name, kind.Name)) continue;
      if (!Fits(member.value, kind.Kind)) {
        // The value is quoted cut short: it came from outside.
        std::string value = member.value.ToJSON();
        if (value.size() > 40) {
          // Backs up over UTF-8 continuation bytes so that no character is split. If byte 40 is
          // the second byte of a Cyrillic letter, the cut moves to 39 and drops the whole letter.
          std::size_t cut = 40;
          while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
          value = value.substr(0, cut) + "...";
        }
        throw rtl::Exception(rtl::Format("Invalid %s: member %s must be %s, not %s",
                                         std::string(What), member.name, KindName(kind.Kind),
                                         value));
      }
    }
  }
}

}  // namespace appserver_sim
