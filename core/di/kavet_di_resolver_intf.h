#pragma once
// Resolution by run-time type information, for code that cannot name the
// interface as a template argument.

#include <memory>

#include "core/di/type_info.h"

namespace kavet {

class IKavetDiResolver {
 public:
  virtual ~IKavetDiResolver() = default;
  // Receives in `Result` the implementation of the interface `AType`.
  virtual void Resolve(const TTypeInfo& AType, std::shared_ptr<void>& Result) = 0;
};

}  // namespace kavet
