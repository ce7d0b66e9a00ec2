#pragma once
// A small dependency-injection container: services are registered by the
// type they are resolved by, the container is built once, and then resolves
// each service to its implementation (a new object each time, or one object
// for the whole process).

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "core/di/type_info.h"
#include "core/helpers/helper_exceptions.h"

namespace kavet {

RTL_DECLARE_EXCEPTION(EContainerException, rtl::Exception);
RTL_DECLARE_EXCEPTION(EResolveException, EContainerException);

enum class TLifetime { Transient, Singleton };

class TKavetContainer {
 public:
  // Registers TImpl as the implementation of TService.
  template <class TService, class TImpl>
  void RegisterType(TLifetime lifetime = TLifetime::Transient) {
    static_assert(std::is_base_of_v<TService, TImpl>, "TImpl must implement TService");
    static_assert(!std::is_abstract_v<TImpl>, "TImpl must be a concrete class");
    AddRegistration(TypeInfoOf<TService>(), lifetime, [] {
      return std::shared_ptr<void>(std::static_pointer_cast<TService>(std::make_shared<TImpl>()));
    });
  }

  // Registers an object made elsewhere as the one implementation of TService.
  template <class TService>
  void RegisterInstance(std::shared_ptr<TService> instance) {
    if (!instance) {
      throw rtl::EArgumentNilException("Argument \"instance\" must not be nil");
    }
    AddRegistration(TypeInfoOf<TService>(), TLifetime::Singleton,
                    [instance] { return std::shared_ptr<void>(instance); });
  }

  // Closes the registration; resolving is possible from now on.
  void Build();
  bool IsBuilt() const;

  template <class TService>
  std::shared_ptr<TService> Resolve() const {
    return std::static_pointer_cast<TService>(Resolve(TypeInfoOf<TService>()));
  }

  // The implementation registered for the type, as the registration says;
  // EResolveException when the type has no registration.
  std::shared_ptr<void> Resolve(const TTypeInfo& type) const;

 private:
  struct TRegistration {
    std::string ServiceName;
    TLifetime Lifetime;
    std::function<std::shared_ptr<void>()> Create;
    mutable std::once_flag Once;
    mutable std::shared_ptr<void> Instance;
  };

  void AddRegistration(const TTypeInfo& service, TLifetime lifetime,
                       std::function<std::shared_ptr<void>()> create);

  mutable std::mutex FLock;  // guards the registration map until the container is built
  bool FBuilt = false;
  std::map<std::type_index, std::unique_ptr<TRegistration>> FRegistrations;
};

}  // namespace kavet
