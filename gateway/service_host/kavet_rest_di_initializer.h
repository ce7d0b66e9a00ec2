#pragma once
// The services the gateway resolves through dependency injection, registered
// once at service start: the container is built and handed to the
// process-wide resolver.

#include <memory>
#include <mutex>

#include "core/di/kavet_container.h"

namespace kavet {

struct TAbsPriorDiRegistration {
  // The paid prior-year leave codec, one object for the whole process.
  static void RegisterAbsPaidPriorServices(TKavetContainer& AContainer);
};

class TKavetRESTDiInitializer {
 public:
  // Registers the services on the process-wide container, builds it and
  // hands it to the resolver; later calls change nothing.
  void RegisterRESTServices();

 private:
  std::once_flag FRegistered;
};

// The process-wide container the services are registered on.
std::shared_ptr<TKavetContainer> GetKavetContainer();
// Made on first use.
TKavetRESTDiInitializer& GetKavetRESTDiInitializer();

}  // namespace kavet
