#pragma once
// Objects that travel to and from server methods as marshalled JSON.
//
// A travelling class derives (directly or not) from TMarshalObject and
// declares its fields once, in the order they are declared, with their names
// as they travel ("FAppId"). The description of a class includes its
// parent's: ancestors' fields are written first. A class is found by its wire
// id, the unit name, a point and the class name ("KavetDSCommon.TLoginData").
//
// Include "platform/dbx/json_marshal.h". In the header, first thing in the
// class body:
//
//   class TLoginData : public dbx::TMarshalObject {
//     DBX_CLASS(TLoginData, dbx::TMarshalObject)
//   public:
//     std::string FUserName;
//     TAppType FAppType = TAppType::atUnknown;
//   };
//
// In one .cpp file, inside the class's namespace:
//
//   DBX_DEFINE_CLASS(TLoginData, "KavetDSCommon",
//                    DBX_FIELD(FUserName), DBX_FIELD(FAppType))
//
// The field kinds follow from the member types (platform/dbx/marshal_codec.h):
// integers, doubles (TDateTime among them), bool, std::string, enumerations
// with RTL_ENUM_NAMES, records with DBX_RECORD, std::vector of any of these,
// std::optional (null when empty), nested objects held by std::unique_ptr
// (null for nil) or by value, and lists as std::vector<std::unique_ptr<T>>.
// A field of another type is declared with dbx::CustomField.
//
// A TDateTime field is a double on the wire; DBX_DATE_FIELD marks it as a
// date so that the REST form (platform/dbx/rest_json.h), which is driven by
// the same description, writes and reads it as ISO 8601 text.
//
// Generic classes and classes whose name differs from the C++ name (such as
// "TArrayWrapper<System.Integer>") define StaticClassInfo themselves with
// dbx::DeclareClass; see DBX_DEFINE_CLASS for the pattern.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/json_value.h"

namespace dbx {

class TMarshalObject;
class TClassInfo;
class TMarshalContext;
class TUnmarshalContext;

// What a field holds, for messages and introspection.
enum class TFieldKind : std::uint8_t {
  Integer,
  Float,
  Boolean,
  String,
  Enumeration,
  Record,
  Array,
  Nullable,
  Object,
  Custom,
};

// One declared field. `Write` and `Read` receive a pointer to an object of
// the class (or record) that declares the field.
struct TFieldInfo {
  std::string Name;
  TFieldKind Kind = TFieldKind::Custom;
  std::function<json::Value(const void* owner, TMarshalContext& context)> Write;
  std::function<void(void* owner, const json::Value& value, TUnmarshalContext& context)> Read;
  // A date-time (DBX_DATE_FIELD); the REST form writes it as text.
  bool IsDate = false;
  // For a field holding objects (by value, by pointer, in a list): the
  // declared class of the objects, which the REST form reads into.
  const TClassInfo* (*ObjectClass)() = nullptr;
};

using TFieldList = std::vector<TFieldInfo>;

class TClassInfo {
 public:
  using TFactory = std::unique_ptr<TMarshalObject> (*)();
  using TFieldsBuilder = std::function<TFieldList()>;
  using TUpcast = const void* (*)(const TMarshalObject*);

  TClassInfo(std::string unit_name, std::string class_name, const TClassInfo* parent,
             TFactory factory, TUpcast upcast, TFieldsBuilder fields);

  const std::string& UnitName() const noexcept { return unit_name_; }
  const std::string& ClassName() const noexcept { return class_name_; }
  // Unit, a point and class name; the class name alone without a unit.
  const std::string& WireId() const noexcept { return wire_id_; }
  const TClassInfo* Parent() const noexcept { return parent_; }
  // Whether `ancestor` is this class or one of its ancestors.
  bool InheritsFrom(const TClassInfo& ancestor) const noexcept;
  // nullptr for abstract classes and classes without a default constructor.
  std::unique_ptr<TMarshalObject> CreateInstance() const;
  bool CanCreate() const noexcept { return factory_ != nullptr; }

  // The class's own fields, built on first use.
  const TFieldList& OwnFields() const;
  // Ancestors' fields first, then the own; each with the pointer conversion
  // of the class that declares it.
  struct TBoundField {
    const TFieldInfo* Field;
    TUpcast Upcast;
  };
  const std::vector<TBoundField>& AllFields() const;

 private:
  std::string unit_name_;
  std::string class_name_;
  std::string wire_id_;
  const TClassInfo* parent_;
  TFactory factory_;
  TUpcast upcast_;
  TFieldsBuilder builder_;
  mutable std::once_flag own_once_;
  mutable TFieldList own_fields_;
  mutable std::once_flag all_once_;
  mutable std::vector<TBoundField> all_fields_;
};

// The process-wide table from wire id to class. A class enters it the first
// time its StaticClassInfo runs (DBX_DEFINE_CLASS also runs it at start).
class TClassRegistry {
 public:
  // Raises EConversionError when another class already has the wire id.
  static void Register(const TClassInfo& info);
  // nullptr when the id is unknown.
  static const TClassInfo* Find(std::string_view wire_id);
};

// The root of every travelling class.
class TMarshalObject {
 public:
  virtual ~TMarshalObject() = default;

  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const std::string& ClassName() const { return ClassInfo().ClassName(); }
  const std::string& QualifiedClassName() const { return ClassInfo().WireId(); }
  bool InheritsFrom(const TClassInfo& ancestor) const { return ClassInfo().InheritsFrom(ancestor); }
};

// The one TClassInfo of class C (made on the first call, registered when it
// has a unit name). C must name its parent as C::Inherited.
template <typename C>
const TClassInfo& DeclareClass(std::string_view unit_name, std::string_view class_name,
                               TClassInfo::TFieldsBuilder fields) {
  static_assert(std::is_base_of_v<TMarshalObject, C>,
                "travelling classes derive from TMarshalObject");
  static const TClassInfo& info = [&]() -> const TClassInfo& {
    TClassInfo::TFactory factory = nullptr;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
      factory = []() -> std::unique_ptr<TMarshalObject> { return std::make_unique<C>(); };
    }
    TClassInfo::TUpcast upcast = [](const TMarshalObject* object) -> const void* {
      return static_cast<const C*>(object);
    };
    static const TClassInfo made(std::string(unit_name), std::string(class_name),
                                 &C::Inherited::StaticClassInfo(), factory, upcast,
                                 std::move(fields));
    if (!made.UnitName().empty()) {
      TClassRegistry::Register(made);
    }
    return made;
  }();
  return info;
}

// The declared class of the objects a member of type M holds, or nullptr.
template <typename M>
struct TFieldObjectClass {
  static constexpr const TClassInfo* (*Get)() = nullptr;
};
template <typename T>
requires std::is_base_of_v<TMarshalObject, T>
struct TFieldObjectClass<T> {
  static const TClassInfo* Get() { return &T::StaticClassInfo(); }
};
template <typename T>
struct TFieldObjectClass<std::unique_ptr<T>> : TFieldObjectClass<T> {};
template <typename T>
struct TFieldObjectClass<std::vector<T>> : TFieldObjectClass<T> {};

template <typename C, typename M>
TFieldInfo MarkObjectClass(TFieldInfo info, M C::*) {
  info.ObjectClass = TFieldObjectClass<M>::Get;
  return info;
}

inline TFieldInfo MarkDate(TFieldInfo info) {
  info.IsDate = true;
  return info;
}

}  // namespace dbx

#define DBX_DETAIL_CONCAT2(a, b) a##b
#define DBX_DETAIL_CONCAT(a, b) DBX_DETAIL_CONCAT2(a, b)

// In the class body, before the first access specifier of its own.
#define DBX_CLASS(Class, Parent)                                                    \
 public:                                                                            \
  using Inherited = Parent;                                                         \
  static const ::dbx::TClassInfo& StaticClassInfo();                                \
  const ::dbx::TClassInfo& ClassInfo() const override { return StaticClassInfo(); } \
  static ::dbx::TFieldList DbxDescribeFields();                                     \
                                                                                    \
 private:

// In one .cpp file, in the class's namespace: the wire unit and the fields in
// declaration order (DBX_FIELD, or dbx::Field / dbx::CustomField on `Self`).
#define DBX_DEFINE_CLASS(Class, Unit, ...)                                      \
  const ::dbx::TClassInfo& Class::StaticClassInfo() {                           \
    return ::dbx::DeclareClass<Class>(Unit, #Class, &Class::DbxDescribeFields); \
  }                                                                             \
  ::dbx::TFieldList Class::DbxDescribeFields() {                                \
    using Self [[maybe_unused]] = Class; /* a class may declare no fields */    \
    return {__VA_ARGS__};                                                       \
  }                                                                             \
  [[maybe_unused]] static const ::dbx::TClassInfo& DBX_DETAIL_CONCAT(           \
      dbx_class_at_start_, __COUNTER__) = Class::StaticClassInfo();

// One field of `Self`, travelling under its own name.
#define DBX_FIELD(Member) \
  ::dbx::MarkObjectClass(::dbx::Field(#Member, &Self::Member), &Self::Member)
// A TDateTime field (or a list of them): a number on the wire, ISO 8601 text
// in the REST form.
#define DBX_DATE_FIELD(Member) ::dbx::MarkDate(DBX_FIELD(Member))
