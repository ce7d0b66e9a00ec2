#pragma once
// The real processor factory: one creator per processor class, each wiring
// the new processor to the process-wide services the service start handed
// in (the application-server client, the log) and, for the three classes
// that need them, to the entity factories. A creator reads the services when
// it runs, so services set after start-up reach every processor made later.
//
// A class of the table whose processor is not written yet is registered
// without a processor: asking for it raises the same error as asking for an
// unknown class, which the web module answers with 500.

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/helpers/class_factory.h"
#include "core/records/entity_collection.h"
#include "gateway/processor_base/web_request_processor_factory_intf.h"

namespace kavet {

// What a processor of a class receives besides the client and the log.
enum class TEntityFactoryUse : uint8_t { None, EntityFactory, EntityCollectionFactory };

// The services a creator hands to a new processor.
struct TProcessorServices {
  std::shared_ptr<IKavetServerClient> ServerClient;
  std::shared_ptr<IWebLogManager> WebLogManager;
  std::shared_ptr<IEntityFactory> WebEntityFactory;
  std::shared_ptr<IEntityCollectionFactory> WebEntityCollectionFactory;
};

using TProcessorCreator = std::unique_ptr<TWebRequestProcessorBase> (*)(
    THandleRequestOptions Options, const TProcessorServices& Services);

// One row of the registration table.
struct TProcessorRegistration {
  const TWebRequestProcessorClass& (*ProcessorClass)();
  TEntityFactoryUse EntityFactories;
  // nullptr while the class has no processor yet.
  TProcessorCreator Create;
};

// The creator of processor class T.
template <class T>
std::unique_ptr<TWebRequestProcessorBase> NewProcessor(THandleRequestOptions Options,
                                                       const TProcessorServices& Services) {
  return TWebRequestProcessorBase::Create<T>(Options, Services.ServerClient, Services.WebLogManager,
                                             Services.WebEntityFactory,
                                             Services.WebEntityCollectionFactory);
}

// Every processor class in the order of registration.
const std::vector<TProcessorRegistration>& ProcessorRegistrations();

class TWebRequestProcessorFactory : public IWebRequestProcessorFactory {
 public:
  // The web model's entity and entity-collection factories; tests may give
  // their own.
  TWebRequestProcessorFactory();
  TWebRequestProcessorFactory(std::shared_ptr<IEntityFactory> WebEntityFactory,
                              std::shared_ptr<IEntityCollectionFactory> WebEntityCollectionFactory);

  // Raises EKavetWebMethodException "TWebRequestProcessorFactory: cannot
  // create object of type "%s"" for nil, for a class that is not registered
  // (a descendant of a registered class included) and for a class whose
  // processor is not written yet; the processor's own creation raises
  // without a server client.
  std::unique_ptr<TWebRequestProcessorBase> CreateProcessor(
      const TWebRequestProcessorClass& ProcessorClass, THandleRequestOptions Options) override;
  void SetServerClient(std::shared_ptr<IKavetServerClient> ServerClient) override;
  void SetWebLogManager(std::shared_ptr<IWebLogManager> WebLogManager) override;

  // Adds or replaces the creator of a class.
  void RegisterProcessor(const TWebRequestProcessorClass& ProcessorClass,
                         TEntityFactoryUse EntityFactories, TProcessorCreator Create);
  // The registered classes, in the order of registration.
  const std::vector<TWebRequestProcessorClass>& RegisteredClasses() const { return FOrder; }

 private:
  struct TCreator {
    TEntityFactoryUse EntityFactories;
    TProcessorCreator Create;
  };

  // The references are replaced at start-up while nothing else runs; the
  // lock only keeps a late replacement from tearing a read.
  mutable std::mutex FLock;
  std::shared_ptr<IKavetServerClient> FKavetServerClient;
  std::shared_ptr<IWebLogManager> FWebLogManager;
  std::shared_ptr<IEntityFactory> FWebEntityFactory;
  std::shared_ptr<IEntityCollectionFactory> FWebEntityCollectionFactory;
  std::unordered_map<TWebRequestProcessorClass, TCreator> FObjectCreators;
  std::vector<TWebRequestProcessorClass> FOrder;
};

struct TWebRequestProcessorAbstractFactory : TClassFactory<IWebRequestProcessorFactory> {
  static std::shared_ptr<IWebRequestProcessorFactory> CreateInstance() {
    return std::make_shared<TWebRequestProcessorFactory>();
  }
};

// The process's one factory, made on first use.
std::shared_ptr<IWebRequestProcessorFactory> GetWebRequestProcessorFactory();

}  // namespace kavet
