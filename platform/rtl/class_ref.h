#pragma once
// Class references: a value that names a class (the "class of T" of the
// runtime library), with the class's exact name, its parent chain,
// InheritsFrom, and creation of a new instance through the reference.
//
// Every class has one TClassMeta (name and parent), made on first use by
// ClassMetaOf<C>(). Its name comes from the class's own declaration:
//
//   - RTL_ROOT_CLASS(Class) / RTL_CLASS(Class, Parent) first thing in the
//     class body, for classes of the program that are not marshalled;
//   - a class described for marshalling, which declares a static
//     StaticClassInfo() whose result has ClassName(), a virtual ClassInfo()
//     of its own and its parent as `Inherited` (platform/dbx DBX_CLASS), takes
//     the name from that description, so there is one description per class.
//
// The parent is C::Inherited when the class names one. A class that is
// known only by name (it does not exist in this program yet) has a
// TClassMeta made by hand; TClassRef<Base>::Declared refers to it and cannot
// create instances.
//
// TClassRef<Base> is small (two pointers and a function pointer) and compares
// by the identity of the class, never by name.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/exceptions.h"

namespace rtl {

class TClassMeta {
 public:
  TClassMeta(std::string class_name, const TClassMeta* parent)
      : class_name_(std::move(class_name)), parent_(parent) {}
  TClassMeta(const TClassMeta&) = delete;
  TClassMeta& operator=(const TClassMeta&) = delete;

  const std::string& ClassName() const noexcept { return class_name_; }
  // nullptr for a root class.
  const TClassMeta* ClassParent() const noexcept { return parent_; }
  // Whether `ancestor` is this class or one of its ancestors.
  bool InheritsFrom(const TClassMeta& ancestor) const noexcept {
    for (const TClassMeta* meta = this; meta != nullptr; meta = meta->parent_) {
      if (meta == &ancestor) {
        return true;
      }
    }
    return false;
  }

 private:
  std::string class_name_;
  const TClassMeta* parent_;
};

template <class C>
const TClassMeta& ClassMetaOf();

namespace class_ref_detail {

// RTL_CLASS / RTL_ROOT_CLASS written in C itself (not only in an ancestor).
template <class C>
concept OwnRtlDeclaration = requires {
  { C::RtlStaticClassName() } -> std::convertible_to<std::string_view>;
  requires std::is_same_v<decltype(&C::ClassType), const TClassMeta& (C::*)() const>;
};

// A marshalling description written in C itself.
template <class C>
concept OwnMarshalDescription = requires {
  { C::StaticClassInfo().ClassName() } -> std::convertible_to<const std::string&>;
  requires std::is_same_v<decltype(&C::ClassInfo), decltype(C::StaticClassInfo()) (C::*)() const>;
};

template <class C>
const TClassMeta* ParentOf() {
  if constexpr (requires { typename C::Inherited; }) {
    return &ClassMetaOf<typename C::Inherited>();
  } else {
    return nullptr;
  }
}

template <class C>
std::string NameOf() {
  static_assert(OwnRtlDeclaration<C> != OwnMarshalDescription<C>,
                "a class reference needs the class to declare itself once: RTL_CLASS / "
                "RTL_ROOT_CLASS in its body, or its marshalling description");
  if constexpr (OwnRtlDeclaration<C>) {
    return std::string(C::RtlStaticClassName());
  } else {
    return C::StaticClassInfo().ClassName();
  }
}

}  // namespace class_ref_detail

// The one description of class C.
template <class C>
const TClassMeta& ClassMetaOf() {
  static const TClassMeta meta(class_ref_detail::NameOf<C>(), class_ref_detail::ParentOf<C>());
  return meta;
}

template <class Base>
class TClassRef {
 public:
  // The nil reference.
  constexpr TClassRef() noexcept = default;

  template <std::derived_from<Base> C>
  static TClassRef Of() {
    TClassRef ref;
    ref.meta_ = &ClassMetaOf<C>();
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
      ref.create_ = [] { return std::unique_ptr<Base>(std::make_unique<C>()); };
    }
    ref.is_instance_ = [](const Base* object) { return dynamic_cast<const C*>(object) != nullptr; };
    return ref;
  }

  // A class known by its name and parent only: it creates nothing and no
  // object is an instance of it.
  static TClassRef Declared(const TClassMeta& meta) noexcept {
    TClassRef ref;
    ref.meta_ = &meta;
    return ref;
  }

  bool IsNil() const noexcept { return meta_ == nullptr; }
  explicit operator bool() const noexcept { return meta_ != nullptr; }
  // nullptr for nil.
  const TClassMeta* Meta() const noexcept { return meta_; }

  // "nil" for the nil reference, as messages print it.
  const std::string& ClassName() const {
    static const std::string nil_name = "nil";
    return meta_ != nullptr ? meta_->ClassName() : nil_name;
  }
  const TClassMeta* ClassParent() const noexcept {
    return meta_ != nullptr ? meta_->ClassParent() : nullptr;
  }
  bool InheritsFrom(const TClassMeta& ancestor) const noexcept {
    return meta_ != nullptr && meta_->InheritsFrom(ancestor);
  }
  template <class OtherBase>
  bool InheritsFrom(const TClassRef<OtherBase>& ancestor) const noexcept {
    return ancestor.Meta() != nullptr && InheritsFrom(*ancestor.Meta());
  }

  bool CanCreate() const noexcept { return create_ != nullptr; }
  // A new instance made with the class's own constructor. Raises
  // EInvalidOperation for nil, an abstract class or a declared-only class.
  std::unique_ptr<Base> Create() const {
    if (create_ == nullptr) {
      throw EInvalidOperation(Format("Cannot create an instance of class \"%s\"", ClassName()));
    }
    return create_();
  }

  // Whether the object's class is this class or one of its descendants.
  bool IsInstance(const Base& object) const {
    return is_instance_ != nullptr && is_instance_(&object);
  }

  friend bool operator==(const TClassRef& a, const TClassRef& b) noexcept {
    return a.meta_ == b.meta_;
  }

 private:
  const TClassMeta* meta_ = nullptr;
  std::unique_ptr<Base> (*create_)() = nullptr;
  bool (*is_instance_)(const Base*) = nullptr;
};

}  // namespace rtl

template <class Base>
struct std::hash<rtl::TClassRef<Base>> {
  std::size_t operator()(const rtl::TClassRef<Base>& ref) const noexcept {
    return std::hash<const rtl::TClassMeta*>()(ref.Meta());
  }
};

// First thing in the body of a root class that is not marshalled.
#define RTL_ROOT_CLASS(Class)                                                                \
 public:                                                                                     \
  static constexpr std::string_view RtlStaticClassName() noexcept { return #Class; }         \
  virtual const ::rtl::TClassMeta& ClassType() const { return ::rtl::ClassMetaOf<Class>(); } \
  const std::string& ClassName() const { return ClassType().ClassName(); }                   \
  bool InheritsFrom(const ::rtl::TClassMeta& ancestor) const {                               \
    return ClassType().InheritsFrom(ancestor);                                               \
  }                                                                                          \
                                                                                             \
 private:

// First thing in the body of every descendant of such a root.
#define RTL_CLASS(Class, Parent)                                                              \
 public:                                                                                      \
  using Inherited = Parent;                                                                   \
  static constexpr std::string_view RtlStaticClassName() noexcept { return #Class; }          \
  const ::rtl::TClassMeta& ClassType() const override { return ::rtl::ClassMetaOf<Class>(); } \
                                                                                              \
 private:
