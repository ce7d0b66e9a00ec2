#pragma once
// The entity factory and the entity-collection factory of the web model:
// entities and collections of entities made by class name (the entity type
// of the generic entity routes). Neither keeps state.

#include <memory>
#include <string>

#include "core/records/entity_collection.h"

namespace kavet {

class TWebEntityFactory : public IEntityFactory {
 public:
  // The name must be one of the class names exactly (case counts); any other
  // raises ERecordClassesException "TWebEntityFactory: invalid EntityType
  // "<name>"". Extended entities share one collection factory.
  std::unique_ptr<TBaseEntity> CreateEntity(const std::string& EntityClassName) override;
};

class TWebEntityCollectionFactory : public IEntityCollectionFactory {
 public:
  // A collection whose records a new TWebEntityFactory makes.
  std::unique_ptr<TEntityCollection> CreateCollection(const std::string& EntityClassName) override;
};

}  // namespace kavet
