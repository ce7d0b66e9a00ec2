#pragma once
// The type information by which services are registered and resolved: the
// type's identity, its name for messages and whether it is an interface
// (an abstract class, held by std::shared_ptr) or a class.

#include <string>
#include <type_traits>
#include <typeindex>

#include "core/helpers/type_name.h"

namespace kavet {

enum class TTypeKind { tkUnknown, tkClass, tkInterface };

struct TTypeInfo {
  std::type_index Index;
  std::string Name;
  TTypeKind Kind;
};

template <class T>
TTypeInfo TypeInfoOf() {
  TTypeKind kind = TTypeKind::tkUnknown;
  if constexpr (std::is_class_v<T>) {
    kind = std::is_abstract_v<T> ? TTypeKind::tkInterface : TTypeKind::tkClass;
  }
  return TTypeInfo{std::type_index(typeid(T)), TypeName<T>(), kind};
}

}  // namespace kavet
