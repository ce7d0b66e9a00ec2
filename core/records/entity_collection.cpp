/*
 * Ties a record collection to a factory that makes its entities by class name.
 */
#include "core/records/entity_collection.h"

#include "platform/rtl/format.h"

namespace kavet {

TEntityCollection::TEntityCollection(std::string EntityClassName,
                                     std::shared_ptr<IEntityFactory> EntityFactory)
    : TRecordCollectionBase(false),
      FEntityClassName(std::move(EntityClassName)),
      FEntityFactory(std::move(EntityFactory)) {
  // Both fields must be set first, because CreateEntityObject reads them. During construction this
  // virtual call reaches this class's version, even for a derived class.
  ObjectInstance();
}

std::unique_ptr<TRecordBase> TEntityCollection::CreateEntityObject() const {
  if (!FEntityFactory) {
    throw EInvalidOpException(
        rtl::Format("%s.CreateEntityObject: EntityFactory not assigned!", ClassName()));
  }
  return FEntityFactory->CreateEntity(FEntityClassName);
}

TRecordClass TEntityCollection::GetRecordClassType() const {
  throw rtl::ENotImplemented(
      rtl::Format("%s.GetRecordClassType() is not implemented!", ClassName()));
}

}  // namespace kavet
