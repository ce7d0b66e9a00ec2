/*
 * Checks the container and the two resolvers that are reached through the global TKavetDI. A test
 * registers types in a container, builds it, hands it to TKavetDI::SetContainer and then resolves
 * interfaces, by template argument or by type information. The order matters: registration is
 * refused after Build, and resolving is refused before it. TGreeter counts its constructions,
 * which lets the threaded test prove that a singleton is made once.
 */
#include "core/di/kavet_resolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "core/helpers/helper_exceptions.h"
#include "tests/core/helpers/test_messages.h"

namespace kavet {
namespace {

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};

// Atomic because the constructor may run on several threads at once; a plain counter could miss
// the very duplicates it is there to find.
std::atomic<int> greeters_made{0};

class TGreeter : public IGreeter {
 public:
  TGreeter() { ++greeters_made; }
  std::string Greet() const override { return "hello"; }
};

class IUnregistered {
 public:
  virtual ~IUnregistered() = default;
  virtual void Run() = 0;
};

struct TPlainClass {
  int Value = 0;
};

std::shared_ptr<TKavetContainer> BuiltContainer(TLifetime lifetime) {
  auto container = std::make_shared<TKavetContainer>();
  container->RegisterType<IGreeter, TGreeter>(lifetime);
  container->Build();
  return container;
}

using testing_support::MessageOf;

class KavetResolverTest : public ::testing::Test {
 protected:
  // TKavetDI outlives a test, so without this the next one would start with the container of the
  // last.
  void TearDown() override { TKavetDI::Clear(); }
};

TEST_F(KavetResolverTest, NotInitialisedUntilTheContainerIsSet) {
  TKavetDI::Clear();
  EXPECT_EQ(MessageOf([] { GetResolver(); }), "EInvalidOpException: Resolver is not initialized!");
  EXPECT_EQ(MessageOf([] { GetDiResolver(); }),
            "EInvalidOpException: Resolver is not initialized!");

  TKavetDI::SetContainer(BuiltContainer(TLifetime::Singleton));
  EXPECT_EQ(GetResolver()->Resolve<IGreeter>()->Greet(), "hello");
}

TEST_F(KavetResolverTest, SingletonIsOneObjectAndTransientIsNewEachTime) {
  TKavetDI::SetContainer(BuiltContainer(TLifetime::Singleton));
  auto first = GetResolver()->Resolve<IGreeter>();
  EXPECT_EQ(first, GetResolver()->Resolve<IGreeter>());
  std::shared_ptr<void> by_type_info;
  GetDiResolver()->Resolve(TypeInfoOf<IGreeter>(), by_type_info);
  // The untyped pointer must be cast to the interface it was asked for. The equal address shows
  // that both resolvers hand out the same singleton.
  EXPECT_EQ(static_cast<IGreeter*>(by_type_info.get()), first.get());

  // A second SetContainer replaces the first container, with no Clear in between.
  TKavetDI::SetContainer(BuiltContainer(TLifetime::Transient));
  // Both objects live until the comparison is done, so the second cannot reuse the address of the
  // first.
  EXPECT_NE(GetResolver()->Resolve<IGreeter>(), GetResolver()->Resolve<IGreeter>());
}

TEST_F(KavetResolverTest, ConcurrentFirstResolutionsMakeOneSingleton) {
  // Other tests construct greeters as well, so the count has to start from zero here.
  greeters_made = 0;
  TKavetDI::SetContainer(BuiltContainer(TLifetime::Singleton));
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start, and each thread writes only its own
  // element, so no lock is needed. The results are read after the joins.
  std::vector<const IGreeter*> seen(16);
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = GetResolver()->Resolve<IGreeter>().get(); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(greeters_made.load(), 1);
  // A set drops duplicates, so a size of 1 means that all 16 threads got the same object.
  EXPECT_EQ(std::set<const IGreeter*>(seen.begin(), seen.end()).size(), 1u);
}

TEST_F(KavetResolverTest, DllResolverAcceptsOnlyInterfaces) {
  TKavetDI::SetContainer(BuiltContainer(TLifetime::Singleton));
  auto resolver = GetDiResolver();
  std::shared_ptr<void> result;
  resolver->Resolve(TypeInfoOf<IGreeter>(), result);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(static_cast<IGreeter*>(result.get())->Greet(), "hello");

  // The refusal depends on the type, not on registration: TPlainClass has no virtual functions,
  // and the message differs from that for an unregistered interface.
  EXPECT_EQ(MessageOf([&] { resolver->Resolve(TypeInfoOf<TPlainClass>(), result); }),
            "EInvalidOpException: The type \"TPlainClass\" is not an interface and cannot be "
            "resolved!");
}

TEST_F(KavetResolverTest, ContainerErrorsPassToTheCaller) {
  TKavetDI::SetContainer(BuiltContainer(TLifetime::Singleton));
  EXPECT_EQ(MessageOf([] { GetResolver()->Resolve<IUnregistered>(); }),
            "EResolveException: Cannot resolve type \"IUnregistered\": no implementation is "
            "registered");

  TKavetContainer container;
  container.RegisterType<IGreeter, TGreeter>();
  EXPECT_THROW(container.Resolve<IGreeter>(), EResolveException);  // not built yet
  // A second registration of the same interface is refused. The extra parentheses keep the macro
  // from splitting its arguments at the template's comma.
  EXPECT_THROW((container.RegisterType<IGreeter, TGreeter>()), EContainerException);
  container.Build();
  TKavetContainer built;
  built.Build();
  // This container is empty, so the refusal can only come from Build and not from a duplicate.
  EXPECT_THROW((built.RegisterType<IGreeter, TGreeter>()), EContainerException);
}

TEST_F(KavetResolverTest, MissingContainerIsRejected) {
  EXPECT_THROW(TKavetResolver(nullptr), rtl::EArgumentNilException);
  EXPECT_THROW(TKavetDiResolverForDll(nullptr), rtl::EArgumentNilException);
  // The message is searched for the parameter name only, so the rest of its wording may change.
  EXPECT_NE(MessageOf([] { TKavetDI::SetContainer(nullptr); }).find("AContainer"),
            std::string::npos);
}

TEST_F(KavetResolverTest, RegisteredInstanceIsReturnedAsIs) {
  auto container = std::make_shared<TKavetContainer>();
  auto greeter = std::make_shared<TGreeter>();
  container->RegisterInstance<IGreeter>(greeter);
  container->Build();
  // Comparing addresses shows that the container hands out the registered object itself and
  // neither copies it nor makes a new one.
  EXPECT_EQ(container->Resolve<IGreeter>().get(), greeter.get());
}

}  // namespace
}  // namespace kavet
