#pragma once
// TValueFactory: makes a new null value of a kind, of a type name (with its
// text) or of a value class (with a typed value).

#include <memory>
#include <string>

#include "core/values/bool_value.h"
#include "core/values/datetime_value.h"
#include "core/values/float_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"

namespace kavet {

struct TValueFactory {
  // No default value; texts with output escaping on; date-times with date
  // and time. The object kind (or any kind beyond) raises "Unhandled type".
  static std::unique_ptr<TValueBase> CreateObject(TValueKind VKind);
  // The kind whose type name equals `TypeName` without regard to case, then
  // SetAsString(Value).
  static std::unique_ptr<TValueBase> CreateObject(const std::string& TypeName,
                                                  const std::string& Value);
  // The kind of the class `V`, then its setter with `Value`.
  template <typename V>
  static std::unique_ptr<V> CreateObject(const typename V::ValueType& Value) {
    std::unique_ptr<TValueBase> made = CreateObject(V::ClassValueKind());
    std::unique_ptr<V> typed(static_cast<V*>(made.release()));
    typed->SetValue(Value);
    return typed;
  }
};

}  // namespace kavet
