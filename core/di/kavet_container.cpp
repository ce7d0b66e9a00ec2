/*
 * Works in two phases guarded by FLock: registrations enter a map until Build sets FBuilt, and
 * only then does Resolve read it. Each registration holds a function that makes the
 * implementation, which Resolve runs on every call for a transient service and once for a
 * singleton.
 */
#include "core/di/kavet_container.h"

#include "platform/rtl/format.h"

namespace kavet {

void TKavetContainer::AddRegistration(const TTypeInfo& service, TLifetime lifetime,
                                      std::function<std::shared_ptr<void>()> create) {
  std::lock_guard lock(FLock);
  if (FBuilt) {
    throw EContainerException(rtl::Format(
        "Cannot register type \"%s\": the container has already been built", service.Name));
  }
  auto registration = std::make_unique<TRegistration>();
  registration->ServiceName = service.Name;
  registration->Lifetime = lifetime;
  registration->Create = std::move(create);
  // On a duplicate, emplace keeps the first registration, so the refused call changes nothing.
  if (!FRegistrations.emplace(service.Index, std::move(registration)).second) {
    throw EContainerException(rtl::Format("Type \"%s\" has already been registered", service.Name));
  }
}

void TKavetContainer::Build() {
  std::lock_guard lock(FLock);
  FBuilt = true;
}

bool TKavetContainer::IsBuilt() const {
  std::lock_guard lock(FLock);
  return FBuilt;
}

std::shared_ptr<void> TKavetContainer::Resolve(const TTypeInfo& type) const {
  const TRegistration* registration = nullptr;
  {
    std::lock_guard lock(FLock);
    if (!FBuilt) {
      throw EResolveException(
          rtl::Format("Cannot resolve type \"%s\": the container has not been built", type.Name));
    }
    auto it = FRegistrations.find(type.Index);
    if (it == FRegistrations.end()) {
      throw EResolveException(
          rtl::Format("Cannot resolve type \"%s\": no implementation is registered", type.Name));
    }
    registration = it->second.get();
  }
  // Registrations never change once the container is built, so the lookup
  // above may be left before creating.
  if (registration->Lifetime == TLifetime::Transient) {
    // Running this outside the lock lets a constructor resolve its own dependencies here without
    // deadlocking on FLock.
    return registration->Create();
  }
  // Concurrent first callers wait for one creation. If Create throws, the flag stays unset and the
  // next call tries again.
  std::call_once(registration->Once,
                 [registration] { registration->Instance = registration->Create(); });
  return registration->Instance;
}

}  // namespace kavet
