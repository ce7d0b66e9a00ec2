#pragma once
// Class factories of the process-wide interface-typed services. Each service
// has a descendant whose CreateInstance makes its implementation; the base's
// own CreateInstance is abstract.

#include <memory>

#include "core/helpers/helper_exceptions.h"

namespace kavet {

template <class T>
struct TClassFactory {
  static std::shared_ptr<T> CreateInstance() { throw EAbstractError("Abstract Error"); }
};

// The one process-wide object of a factory's service, made on first use.
// Concurrent first calls make exactly one object; a creation that raises is
// tried again by the next call. Released when the process ends.
template <class TFactory>
auto ProcessWideInstance() -> decltype(TFactory::CreateInstance()) {
  static const auto instance = TFactory::CreateInstance();
  return instance;
}

}  // namespace kavet
