#pragma once
// The JSON form of each kind of field value, chosen by the member's C++ type:
//
//   integers, float, double (TDateTime)   JSON number
//   bool                                   true / false
//   std::string                            JSON text
//   enumeration with RTL_ENUM_NAMES        the element's name as JSON text
//   record with DBX_RECORD                 JSON array of its fields, in order
//   std::vector<T>                         JSON array of T's form
//   std::optional<T>                       T's form, or null when empty
//   std::unique_ptr<T> (T travelling)      the marshalled object, or null
//   T travelling, held by value            the marshalled object
//
// A type that fits none of these is declared with dbx::CustomField.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/marshal_object.h"
#include "platform/rtl/enum_names.h"

namespace dbx {

// Where in the object graph a (un)marshaller is, for error messages
// ("TPutListItemInputData.FItem.FName2").
class TMarshalPath {
 public:
  class TScope {
   public:
    TScope(TMarshalPath& path, std::string_view part) : path_(path) {
      path_.parts_.emplace_back(part);
    }
    ~TScope() { path_.parts_.pop_back(); }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TMarshalPath& path_;
  };

  std::string Path() const;
  bool IsTop() const noexcept { return parts_.empty(); }
  // Raises EConversionError "<verb> <path>: <message>".
  [[noreturn]] void Fail(std::string_view message) const;

 protected:
  explicit TMarshalPath(const char* verb) : verb_(verb) {}

 private:
  const char* verb_;
  std::vector<std::string> parts_;
};

class TMarshalContext : public TMarshalPath {
 public:
  TMarshalContext() : TMarshalPath("Cannot marshal") {}
  // Ids number the objects of one graph from 1, in the order written.
  int NextId() noexcept { return ++last_id_; }

 private:
  int last_id_ = 0;
};

class TUnmarshalContext : public TMarshalPath {
 public:
  TUnmarshalContext() : TMarshalPath("Cannot unmarshal") {}
};

// The marshalled form of one object; null for nullptr.
json::Value MarshalObject(const TMarshalObject* object, TMarshalContext& context);
// A new object of the class named by the value's "type"; nullptr for null.
std::unique_ptr<TMarshalObject> UnmarshalObject(const json::Value& value,
                                                TUnmarshalContext& context);
// Fills an existing object of class `info` from a marshalled value whose
// type must be exactly that class.
void UnmarshalInto(const TClassInfo& info, TMarshalObject& object, const json::Value& value,
                   TUnmarshalContext& context);

template <typename T>
struct TJSONCodec;

namespace detail {
// Reads a whole number within [low, high] or fails.
long long ReadInteger(const json::Value& value, long long low, long long high,
                      TUnmarshalContext& context);
unsigned long long ReadUnsigned(const json::Value& value, unsigned long long high,
                                TUnmarshalContext& context);
// The ordinal of `name` among `names`, or fails.
std::size_t EnumOrdinal(const json::Value& value, std::span<const std::string_view> names,
                        TUnmarshalContext& context);
json::Value WriteRecord(const TFieldList& fields, const void* record, TMarshalContext& context);
void ReadRecord(const TFieldList& fields, void* record, const json::Value& value,
                TUnmarshalContext& context);
void RequireArray(const json::Value& value, TUnmarshalContext& context);
std::string_view IndexText(std::size_t index);
}  // namespace detail

// Records list their fields once, in their own namespace:
// DBX_RECORD(TIdNamePair, DBX_FIELD(Id), DBX_FIELD(Name)).
template <typename T>
concept DescribedRecord = requires(const T* record) {
  { DbxRecordFields(record) } -> std::convertible_to<const TFieldList&>;
};

template <typename T>
concept TravellingClass = std::is_base_of_v<TMarshalObject, T>;

template <>
struct TJSONCodec<bool> {
  static constexpr TFieldKind kKind = TFieldKind::Boolean;
  static json::Value Write(bool value, TMarshalContext&) { return json::Value(value); }
  static void Read(const json::Value& value, bool& out, TUnmarshalContext& context) {
    if (!value.IsBool()) {
      context.Fail(std::string("expected true or false, found ") + json::KindName(value.GetKind()));
    }
    out = value.AsBool();
  }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct TJSONCodec<T> {
  static constexpr TFieldKind kKind = TFieldKind::Integer;
  static json::Value Write(T value, TMarshalContext&) {
    if constexpr (std::is_signed_v<T>) {
      return json::Value(static_cast<long long>(value));
    } else {
      return json::Value(static_cast<unsigned long long>(value));
    }
  }
  static void Read(const json::Value& value, T& out, TUnmarshalContext& context) {
    if constexpr (std::is_signed_v<T>) {
      out = static_cast<T>(detail::ReadInteger(value, std::numeric_limits<T>::min(),
                                               std::numeric_limits<T>::max(), context));
    } else {
      out = static_cast<T>(detail::ReadUnsigned(value, std::numeric_limits<T>::max(), context));
    }
  }
};

template <std::floating_point T>
struct TJSONCodec<T> {
  static constexpr TFieldKind kKind = TFieldKind::Float;
  static json::Value Write(T value, TMarshalContext& context) {
    if (!std::isfinite(value)) {
      context.Fail("a number that is not finite has no JSON form");
    }
    return json::Value(static_cast<double>(value));
  }
  static void Read(const json::Value& value, T& out, TUnmarshalContext& context) {
    if (!value.IsNumber()) {
      context.Fail(std::string("expected a number, found ") + json::KindName(value.GetKind()));
    }
    out = static_cast<T>(value.AsDouble());
  }
};

template <>
struct TJSONCodec<std::string> {
  static constexpr TFieldKind kKind = TFieldKind::String;
  static json::Value Write(const std::string& value, TMarshalContext&) {
    return json::Value(value);
  }
  static void Read(const json::Value& value, std::string& out, TUnmarshalContext& context) {
    if (!value.IsString()) {
      context.Fail(std::string("expected text, found ") + json::KindName(value.GetKind()));
    }
    out = value.AsString();
  }
};

// Enumerations travel by the element names declared with them (RTL_ENUM_NAMES).
template <rtl::NamedEnum T>
struct TJSONCodec<T> {
  static constexpr TFieldKind kKind = TFieldKind::Enumeration;
  static json::Value Write(T value, TMarshalContext& context) {
    std::string_view name = rtl::EnumName(value);
    if (name.empty()) {
      context.Fail("enumeration value " + std::to_string(static_cast<std::size_t>(value)) +
                   " has no name");
    }
    return json::Value(name);
  }
  static void Read(const json::Value& value, T& out, TUnmarshalContext& context) {
    out = static_cast<T>(detail::EnumOrdinal(value, rtl::TEnumNames<T>::Names, context));
  }
};

template <DescribedRecord T>
requires(!TravellingClass<T>) struct TJSONCodec<T> {
  static constexpr TFieldKind kKind = TFieldKind::Record;
  static json::Value Write(const T& value, TMarshalContext& context) {
    return detail::WriteRecord(DbxRecordFields(static_cast<const T*>(nullptr)), &value, context);
  }
  static void Read(const json::Value& value, T& out, TUnmarshalContext& context) {
    detail::ReadRecord(DbxRecordFields(static_cast<const T*>(nullptr)), &out, value, context);
  }
};

template <typename T>
struct TJSONCodec<std::vector<T>> {
  static constexpr TFieldKind kKind = TFieldKind::Array;
  static json::Value Write(const std::vector<T>& items, TMarshalContext& context) {
    json::Value array = json::Value::NewArray();
    std::size_t index = 0;
    for (const auto& item : items) {
      TMarshalPath::TScope scope(context, detail::IndexText(index++));
      array.Add(TJSONCodec<T>::Write(static_cast<const T&>(item), context));
    }
    return array;
  }
  static void Read(const json::Value& value, std::vector<T>& out, TUnmarshalContext& context) {
    detail::RequireArray(value, context);
    std::vector<T> items;
    items.reserve(value.Count());
    for (std::size_t index = 0; index < value.Count(); ++index) {
      TMarshalPath::TScope scope(context, detail::IndexText(index));
      T item{};
      TJSONCodec<T>::Read(value.Get(index), item, context);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  }
};

template <typename T>
struct TJSONCodec<std::optional<T>> {
  static constexpr TFieldKind kKind = TFieldKind::Nullable;
  static json::Value Write(const std::optional<T>& value, TMarshalContext& context) {
    return value ? TJSONCodec<T>::Write(*value, context) : json::Value();
  }
  static void Read(const json::Value& value, std::optional<T>& out, TUnmarshalContext& context) {
    if (value.IsNull()) {
      out.reset();
      return;
    }
    T item{};
    TJSONCodec<T>::Read(value, item, context);
    out = std::move(item);
  }
};

template <TravellingClass T>
struct TJSONCodec<std::unique_ptr<T>> {
  static constexpr TFieldKind kKind = TFieldKind::Object;
  static json::Value Write(const std::unique_ptr<T>& value, TMarshalContext& context) {
    return MarshalObject(value.get(), context);
  }
  static void Read(const json::Value& value, std::unique_ptr<T>& out, TUnmarshalContext& context) {
    T::StaticClassInfo();  // registers T, which may not have been used yet
    std::unique_ptr<TMarshalObject> object = UnmarshalObject(value, context);
    if (!object) {
      out.reset();
      return;
    }
    T* typed = dynamic_cast<T*>(object.get());
    if (typed == nullptr) {
      context.Fail("expected " + T::StaticClassInfo().ClassName() + ", found " +
                   object->ClassName());
    }
    object.release();
    out.reset(typed);
  }
};

template <TravellingClass T>
struct TJSONCodec<T> {
  static constexpr TFieldKind kKind = TFieldKind::Object;
  static json::Value Write(const T& value, TMarshalContext& context) {
    return MarshalObject(&value, context);
  }
  static void Read(const json::Value& value, T& out, TUnmarshalContext& context) {
    UnmarshalInto(T::StaticClassInfo(), out, value, context);
  }
};

// A field whose form follows from its type.
template <typename C, typename M>
TFieldInfo Field(std::string name, M C::*member) {
  TFieldInfo info;
  info.Name = std::move(name);
  info.Kind = TJSONCodec<M>::kKind;
  info.Write = [member](const void* owner, TMarshalContext& context) {
    return TJSONCodec<M>::Write(static_cast<const C*>(owner)->*member, context);
  };
  info.Read = [member](void* owner, const json::Value& value, TUnmarshalContext& context) {
    TJSONCodec<M>::Read(value, static_cast<C*>(owner)->*member, context);
  };
  return info;
}

// A field with a form of its own: `write` makes the JSON of the member,
// `read` fills the member from JSON (and calls context.Fail on bad input).
template <typename C, typename M>
TFieldInfo CustomField(std::string name, M C::*member,
                       std::function<json::Value(const M&, TMarshalContext&)> write,
                       std::function<void(const json::Value&, M&, TUnmarshalContext&)> read) {
  TFieldInfo info;
  info.Name = std::move(name);
  info.Kind = TFieldKind::Custom;
  info.Write = [member, write](const void* owner, TMarshalContext& context) {
    return write(static_cast<const C*>(owner)->*member, context);
  };
  info.Read = [member, read](void* owner, const json::Value& value, TUnmarshalContext& context) {
    read(value, static_cast<C*>(owner)->*member, context);
  };
  return info;
}

}  // namespace dbx

// In the record's namespace: its fields in declaration order (DBX_FIELD).
#define DBX_RECORD(Record, ...)                                                     \
  [[maybe_unused]] inline const ::dbx::TFieldList& DbxRecordFields(const Record*) { \
    static const ::dbx::TFieldList fields = [] {                                    \
      using Self [[maybe_unused]] = Record;                                         \
      return ::dbx::TFieldList{__VA_ARGS__};                                        \
    }();                                                                            \
    return fields;                                                                  \
  }
