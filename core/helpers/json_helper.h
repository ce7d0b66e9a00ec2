#pragma once
// Object lists to JSON arrays, and Base64 text of compressed JSON to an object.
//
// A class takes part through TRestJson<T>: by default it gives
//   json::Value ToJsonObject(const TJsonOptions& Options) const;
//   static std::unique_ptr<T> JsonToObject(const json::Value& Object, const TJsonOptions& Options);
// and a specialisation of TRestJson may provide the two for a whole family
// of classes instead.

#include <memory>
#include <string_view>
#include <type_traits>

#include "core/helpers/compressed_data.h"
#include "core/helpers/json_options.h"
#include "core/helpers/type_name.h"
#include "platform/json/json_parser.h"
#include "platform/json/json_value.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

template <class T>
struct TRestJson {
  static json::Value ToJsonObject(const T& Object, const TJsonOptions& Options) {
    return Object.ToJsonObject(Options);
  }
  static std::unique_ptr<T> JsonToObject(const json::Value& Object, const TJsonOptions& Options) {
    return T::JsonToObject(Object, Options);
  }
};

struct TJsonHelper {
  static constexpr const char* ClassName = "TJsonHelper";

  // One JSON object per item, in list order (null for a missing item). The
  // items are objects, pointers or smart pointers to objects.
  template <class TList>
  static json::Value ObjectListToJsonArray(const TList& List) {
    json::Value array = json::Value::NewArray();
    for (const auto& item : List) {
      if constexpr (requires { *item; }) {
        using T = std::remove_cvref_t<decltype(*item)>;
        array.Add(item ? TRestJson<T>::ToJsonObject(*item, DefaultJsonOptions()) : json::Value());
      } else {
        using T = std::remove_cvref_t<decltype(item)>;
        array.Add(TRestJson<T>::ToJsonObject(item, DefaultJsonOptions()));
      }
    }
    return array;
  }

  // Nothing for an empty or blank text and for JSON null; a new T for a JSON
  // object; rtl::EJSONException for any other JSON value. Errors of the
  // Base64 decoder, the decompressor (a size limit included) and the JSON
  // reader pass unchanged.
  template <class T>
  static std::unique_ptr<T> CompressedBase64ToObject(std::string_view Text,
                                                     const TJsonOptions& Options) {
    const std::string json_text = CompressedBase64ToText(Text);
    if (rtl::Trim(json_text).empty()) return nullptr;
    const json::Value value = json::Parse(json_text);
    if (value.IsNull()) return nullptr;
    if (!value.IsObject()) {
      throw rtl::EJSONException(
          rtl::Format("%s.CompressedBase64ToObject: a JSON %s cannot be read as %s", ClassName,
                      json::KindName(value.GetKind()), TypeName<T>()));
    }
    return TRestJson<T>::JsonToObject(value, Options);
  }
};

}  // namespace kavet
