#pragma once
// Where the processor factory takes the web model's entity factories from.
// The web model's entity and entity-collection factories are not part of the
// build yet: until they are, both are empty and the three processors that
// use them receive none. When they land, these two functions return them.

#include <memory>

#include "core/records/entity_collection.h"

namespace kavet {

std::shared_ptr<IEntityFactory> NewWebEntityFactory();
std::shared_ptr<IEntityCollectionFactory> NewWebEntityCollectionFactory();

}  // namespace kavet
