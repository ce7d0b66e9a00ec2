#pragma once
// The process-wide resolver: the service start hands it the built container,
// and code anywhere in the process resolves an interface through it.

#include <memory>

#include "core/di/kavet_container.h"
#include "core/di/kavet_di_resolver_intf.h"

namespace kavet {

class TKavetResolver {
 public:
  explicit TKavetResolver(std::shared_ptr<const TKavetContainer> AContainer);

  // The container's resolution of T; the container's error when T is not registered.
  template <class T>
  std::shared_ptr<T> Resolve() const {
    return FContainer->Resolve<T>();
  }

 private:
  std::shared_ptr<const TKavetContainer> FContainer;
};

class TKavetDiResolverForDll : public IKavetDiResolver {
 public:
  explicit TKavetDiResolverForDll(std::shared_ptr<const TKavetContainer> AContainer);

  void Resolve(const TTypeInfo& AType, std::shared_ptr<void>& Result) override;

  template <class T>
  std::shared_ptr<T> Resolve() {
    std::shared_ptr<void> result;
    Resolve(TypeInfoOf<T>(), result);
    return std::static_pointer_cast<T>(result);
  }

 private:
  std::shared_ptr<const TKavetContainer> FContainer;
};

struct TKavetDI {
  // Makes the process-wide resolvers for the built container. Called once at
  // service start, before any request thread exists.
  static void SetContainer(std::shared_ptr<const TKavetContainer> Container);
  // Drops the process-wide resolvers (process end; tests).
  static void Clear();
};

// The process-wide resolver; EInvalidOpException "Resolver is not initialized!"
// before SetContainer.
std::shared_ptr<TKavetResolver> GetResolver();
// The same container behind IKavetDiResolver; same error before SetContainer.
std::shared_ptr<IKavetDiResolver> GetDiResolver();

}  // namespace kavet
