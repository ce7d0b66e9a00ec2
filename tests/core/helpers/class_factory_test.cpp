/*
 * Calls a base factory, a descendant of it and a process-wide accessor built on that descendant. A
 * counter raised in the service's constructor shows how many objects were really made, so the
 * concurrent test can tell one shared object from twelve equal-looking ones.
 */
#include "core/helpers/class_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/core/helpers/test_messages.h"

namespace kavet {
namespace {

using testing_support::MessageOf;

class IService {
 public:
  virtual ~IService() = default;
  virtual int Id() const = 0;
};

// Atomic because the constructor may run on several threads at once if sharing breaks; a plain int
// could lose counts and hide it.
std::atomic<int> services_made{0};

class TService : public IService {
 public:
  TService() : FId(++services_made) {}
  int Id() const override { return FId; }

 private:
  int FId;
};

struct TServiceFactory : TClassFactory<IService> {
  static std::shared_ptr<IService> CreateInstance() { return std::make_shared<TService>(); }
};

TEST(ClassFactoryTest, BaseIsAbstractAndDescendantMakesTheService) {
  EXPECT_EQ(MessageOf([] { TClassFactory<IService>::CreateInstance(); }),
            "EAbstractError: Abstract Error");
  // Pointers are compared. Both temporaries live until the statement ends, so the second object
  // cannot reuse the first one's address.
  EXPECT_NE(TServiceFactory::CreateInstance(), TServiceFactory::CreateInstance());
}

TEST(ClassFactoryTest, ConcurrentFirstUseMakesOneProcessWideObject) {
  // The test above constructs services too, so the count restarts here, before a thread runs.
  services_made = 0;
  std::vector<std::thread> threads;
  std::vector<std::shared_ptr<IService>> seen(12);
  for (size_t i = 0; i < seen.size(); ++i) {
    // The vector already has its twelve elements and each thread writes its own, so no lock is
    // needed. The index is captured by value because the loop goes on changing it.
    threads.emplace_back([&seen, i] { seen[i] = ProcessWideInstance<TServiceFactory>(); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(services_made.load(), 1);
  for (const auto& service : seen) EXPECT_EQ(service, seen.front());
}

}  // namespace
}  // namespace kavet
