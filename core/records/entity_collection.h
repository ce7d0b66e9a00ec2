#pragma once
// TEntityCollection: a record collection whose entities an entity factory
// makes by class name, and the two factory interfaces that the web model
// implements.

#include <memory>
#include <string>

#include "core/records/base_entity.h"
#include "core/records/record_collection.h"

namespace kavet {

class IEntityFactory {
 public:
  virtual ~IEntityFactory() = default;
  // A new entity of the named class, owned by the caller.
  virtual std::unique_ptr<TBaseEntity> CreateEntity(const std::string& EntityClassName) = 0;
};

class TEntityCollection;

class IEntityCollectionFactory {
 public:
  virtual ~IEntityCollectionFactory() = default;
  // A new collection for the named entity class, owned by the caller.
  virtual std::unique_ptr<TEntityCollection> CreateCollection(
      const std::string& EntityClassName) = 0;
};

class TEntityCollection : public TRecordCollectionBase {
 public:
  // The template record comes from the factory at once, so a missing
  // factory is reported here.
  TEntityCollection(std::string EntityClassName, std::shared_ptr<IEntityFactory> EntityFactory);

  std::string ClassName() const override { return "TEntityCollection"; }
  const std::string& EntityClassName() const { return FEntityClassName; }
  const std::shared_ptr<IEntityFactory>& EntityFactory() const { return FEntityFactory; }

  // EInvalidOpException without a factory.
  std::unique_ptr<TRecordBase> CreateEntityObject() const override;
  // Entities are made by name, never by class: ENotImplemented.
  TRecordClass GetRecordClassType() const override;

 private:
  std::string FEntityClassName;
  std::shared_ptr<IEntityFactory> FEntityFactory;
};

}  // namespace kavet
