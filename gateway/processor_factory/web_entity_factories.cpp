#include "gateway/processor_factory/web_entity_factories.h"

namespace kavet {

// Seam: TWebEntityFactory of the web model's entity factories.
std::shared_ptr<IEntityFactory> NewWebEntityFactory() { return nullptr; }

// Seam: TWebEntityCollectionFactory of the web model's entity factories.
std::shared_ptr<IEntityCollectionFactory> NewWebEntityCollectionFactory() { return nullptr; }

}  // namespace kavet
