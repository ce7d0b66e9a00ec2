/*
 * Registers the services on one process-wide container, builds it and only then publishes it
 * through TKavetDI. Container and initializer are function-local statics, so each is constructed
 * once even when threads race for the first use.
 */
#include "gateway/service_host/kavet_rest_di_initializer.h"

#include "core/di/kavet_resolver.h"
#include "web_model/leave_codec/abs_paid_prior.h"

namespace kavet {

void TAbsPriorDiRegistration::RegisterAbsPaidPriorServices(TKavetContainer& AContainer) {
  RegisterAbsPaidPrior(AContainer);
}

void TKavetRESTDiInitializer::RegisterRESTServices() {
  // If a step throws, the flag stays unset and the next call runs them all again.
  std::call_once(FRegistered, [] {
    std::shared_ptr<TKavetContainer> container = GetKavetContainer();
    TAbsPriorDiRegistration::RegisterAbsPaidPriorServices(*container);
    container->Build();
    TKavetDI::SetContainer(container);
  });
}

std::shared_ptr<TKavetContainer> GetKavetContainer() {
  static const auto container = std::make_shared<TKavetContainer>();
  return container;
}

TKavetRESTDiInitializer& GetKavetRESTDiInitializer() {
  static TKavetRESTDiInitializer initializer;
  return initializer;
}

}  // namespace kavet
