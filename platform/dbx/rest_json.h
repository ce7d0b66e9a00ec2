#pragma once
// The REST form of travelling objects: what a web client sees, as opposed to
// the wire form of json_marshal.h. It is driven by the same per-class
// description (DBX_CLASS / DBX_DEFINE_CLASS), so a class is described once
// for both:
//
//   {"dbServer":"srv","curDate":"2024-03-15T10:20:30.000Z","items":[{...}]}
//
// - one member per declared field, ancestors first, in declaration order;
// - the member name is the field name without one leading F (either case),
//   its first letter in lower case: FDbAuthType -> dbAuthType, FCTS -> cTS,
//   AbsSumNo -> absSumNo;
// - numbers, Booleans, texts and enumeration names as on the wire; nested
//   objects as plain objects of the same form (null for nil); lists as
//   arrays; records as arrays of their values, as on the wire (a date inside
//   a record stays a number);
// - fields marked DBX_DATE_FIELD as ISO 8601 text with milliseconds of the
//   stored value, no conversion: followed by "Z" (the default), or by the
//   local offset from UTC for that date (daylight saving included; "Z" when
//   the offset is 0).
//
// Reading takes the members by those names: unknown members are ignored, a
// missing member (or null for a field that is not an object) keeps the
// value the constructor gave; dates are read from ISO 8601 text, an offset
// taken to UTC (text ending in "Z" gives the written value). A value of the
// wrong kind raises EConversionError naming the place. A nested object is
// read as the field's declared class, which must have a unit (so that it is
// in TClassRegistry).

#include <memory>
#include <string>
#include <string_view>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"

namespace dbx {

enum class TRestDateForm : uint8_t {
  UtcZ,         // the stored value followed by "Z"
  LocalOffset,  // the stored value followed by the local offset of that date
};

struct TRestJsonOptions {
  TRestDateForm DateForm = TRestDateForm::UtcZ;
};

// The portal's default set (dates as stored with "Z") and the empty set
// (dates with the local offset).
inline constexpr TRestJsonOptions kRestDefaultOptions{TRestDateForm::UtcZ};
inline constexpr TRestJsonOptions kRestEmptyOptions{TRestDateForm::LocalOffset};

class TRestJson {
 public:
  // The member name of a declared field name.
  static std::string MemberName(std::string_view FieldName);
  // "yyyy-MM-ddThh:nn:ss.zzz" of the stored value, then "Z" or the offset.
  static std::string DateText(rtl::TDateTime Value, TRestDateForm Form);

  static json::Value ObjectToJsonObject(const TMarshalObject& Object,
                                        const TRestJsonOptions& Options = kRestDefaultOptions);
  static std::string ObjectToJsonString(const TMarshalObject& Object,
                                        const TRestJsonOptions& Options = kRestDefaultOptions);
  // One object per item of a list of (smart) pointers, in order; null for a
  // missing item.
  template <class TList>
  static json::Value ObjectListToJsonArray(const TList& List,
                                           const TRestJsonOptions& Options = kRestDefaultOptions) {
    json::Value array = json::Value::NewArray();
    for (const auto& item : List) {
      array.Add(item ? ObjectToJsonObject(*item, Options) : json::Value());
    }
    return array;
  }

  // Fills an existing object; anything but a JSON object raises.
  static void JsonToObject(const json::Value& Value, TMarshalObject& Object);
  // A new T filled from a JSON object.
  template <TravellingClass T>
  static std::unique_ptr<T> JsonToObject(const json::Value& Value) {
    auto object = std::make_unique<T>();
    JsonToObject(Value, *object);
    return object;
  }
};

}  // namespace dbx
