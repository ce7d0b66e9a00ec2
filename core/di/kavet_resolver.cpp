/*
 * Keeps one pair of resolvers for the process, both over the same container and guarded by one
 * mutex. SetContainer stores the pair, the two getters hand out shared pointers to it, and Clear
 * empties it, after which the getters raise again. A resolver obtained earlier goes on working
 * after that, because it shares ownership of its container.
 */
#include "core/di/kavet_resolver.h"

#include <mutex>

#include "core/helpers/helper_exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

void CheckContainer(const std::shared_ptr<const TKavetContainer>& container) {
  if (!container) {
    throw rtl::EArgumentNilException("Argument \"AContainer\" must not be nil");
  }
}

struct TProcessResolvers {
  std::mutex Lock;
  std::shared_ptr<TKavetResolver> Resolver;
  std::shared_ptr<IKavetDiResolver> DiResolver;
};

TProcessResolvers& ProcessResolvers() {
  static TProcessResolvers resolvers;
  return resolvers;
}

[[noreturn]] void RaiseNotInitialized() {
  throw EInvalidOpException("Resolver is not initialized!");
}

}  // namespace

TKavetResolver::TKavetResolver(std::shared_ptr<const TKavetContainer> AContainer)
    : FContainer(std::move(AContainer)) {
  // The member is checked, not the parameter, which has been moved from and is null by now.
  CheckContainer(FContainer);
}

TKavetDiResolverForDll::TKavetDiResolverForDll(std::shared_ptr<const TKavetContainer> AContainer)
    : FContainer(std::move(AContainer)) {
  CheckContainer(FContainer);
}

void TKavetDiResolverForDll::Resolve(const TTypeInfo& AType, std::shared_ptr<void>& Result) {
  // TypeInfoOf gives tkInterface only to abstract classes, so a concrete class is refused here
  // even when it is registered, while TKavetResolver would resolve it.
  if (AType.Kind != TTypeKind::tkInterface) {
    throw EInvalidOpException(
        rtl::Format("The type \"%s\" is not an interface and cannot be resolved!", AType.Name));
  }
  Result = FContainer->Resolve(AType);
}

void TKavetDI::SetContainer(std::shared_ptr<const TKavetContainer> Container) {
  // Both resolvers are made before the lock is taken, so a nil container raises with the earlier
  // pair still in place.
  auto resolver = std::make_shared<TKavetResolver>(Container);
  auto di_resolver = std::make_shared<TKavetDiResolverForDll>(Container);
  auto& process = ProcessResolvers();
  std::lock_guard lock(process.Lock);
  process.Resolver = std::move(resolver);
  process.DiResolver = std::move(di_resolver);
}

void TKavetDI::Clear() {
  auto& process = ProcessResolvers();
  std::lock_guard lock(process.Lock);
  process.Resolver.reset();
  process.DiResolver.reset();
}

std::shared_ptr<TKavetResolver> GetResolver() {
  auto& process = ProcessResolvers();
  std::lock_guard lock(process.Lock);
  if (!process.Resolver) RaiseNotInitialized();
  return process.Resolver;
}

std::shared_ptr<IKavetDiResolver> GetDiResolver() {
  auto& process = ProcessResolvers();
  std::lock_guard lock(process.Lock);
  if (!process.DiResolver) RaiseNotInitialized();
  return process.DiResolver;
}

}  // namespace kavet
