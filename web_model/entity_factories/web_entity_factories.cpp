/*
 * Turns a class name into an entity or a collection of entities. Names are looked up in two
 * constant tables, one for entities built without arguments and one for those that take a
 * collection factory. The two factories depend on each other: extended entities receive the shared
 * collection factory, and the collections it makes receive the shared entity factory for their
 * records. Each shared factory is created on first use, so neither needs the other while it is
 * being built.
 */
#include "web_model/entity_factories/web_entity_factories.h"

#include <array>
#include <string_view>

#include "core/records/record_exceptions.h"
#include "platform/rtl/format.h"
#include "web_model/entities/email_message_entity.h"
#include "web_model/review_entities/review_entities.h"
#include "web_model/review_entities/review_entities_ext.h"

namespace kavet {

namespace {

// One row of the lookup: the exact name and a plain function pointer, which lets the table be a
// compile-time constant.
struct TEntityClass {
  std::string_view Name;
  std::unique_ptr<TBaseEntity> (*Create)();
};

// Kept apart from TEntityClass because these creators need the collection factory as an argument.
struct TExtendedEntityClass {
  std::string_view Name;
  std::unique_ptr<TBaseEntity> (*Create)(const TCollectionFactoryRef&);
};

// Gives every class the same signature, so the creators fit in one table. T must derive from
// TBaseEntity and need no constructor arguments.
template <class T>
std::unique_ptr<TBaseEntity> Make() {
  return std::make_unique<T>();
}

// The same for classes whose constructor accepts a collection factory.
template <class T>
std::unique_ptr<TBaseEntity> MakeExtended(const TCollectionFactoryRef& Factory) {
  return std::make_unique<T>(Factory);
}

// In the order they are tried.
constexpr std::array<TEntityClass, 18> kEntityClasses{{
    {"TAnswerScaleEntity", Make<TAnswerScaleEntity>},
    {"TAnswerScaleElementEntity", Make<TAnswerScaleElementEntity>},
    {"TCategoryEntity", Make<TCategoryEntity>},
    {"TCategoryElementEntity", Make<TCategoryElementEntity>},
    {"TFormsEntity", Make<TFormsEntity>},
    {"TFormCategoryEntity", Make<TFormCategoryEntity>},
    {"TCampaignEntity", Make<TCampaignEntity>},
    {"TCampaignFormsEntity", Make<TCampaignFormsEntity>},
    {"TEmpFormAnswersEntity", Make<TEmpFormAnswersEntity>},
    {"TEntStructUnitEntity", Make<TEntStructUnitEntity>},
    {"TEmailMessageEntity", Make<TEmailMessageEntity>},
    {"TSelectionEntity", Make<TSelectionEntity>},
    {"TEmployeeEntity", Make<TEmployeeEntity>},  // without the "Idx" renaming
    {"TEmpCampaignFormsEntity", Make<TEmpCampaignFormsEntity>},
    {"TEmpCampaignCategoriesEntity", Make<TEmpCampaignCategoriesEntity>},
    {"TMaxScoreEntity", Make<TMaxScoreEntity>},
    {"TCampaignFormsSubscriptionsEntity", Make<TCampaignFormsSubscriptionsEntity>},
    {"TCampaignFormsControlManagersEntity", Make<TCampaignFormsControlManagersEntity>},
}};

// The size is written out and has to grow with the list. Too small a number does not compile, but
// too large a one leaves rows with an empty name and a null creator.
constexpr std::array<TExtendedEntityClass, 16> kExtendedEntityClasses{{
    {"TFormsEntityExt1", MakeExtended<TFormsEntityExt1>},
    {"TFormsEntityExt2", MakeExtended<TFormsEntityExt2>},
    {"TAnswerScaleEntityExt1", MakeExtended<TAnswerScaleEntityExt1>},
    {"TCategoryEntityExt1", MakeExtended<TCategoryEntityExt1>},
    {"TCategoryEntityExt2", MakeExtended<TCategoryEntityExt2>},
    {"TCategoryElementEntityExt1", MakeExtended<TCategoryElementEntityExt1>},
    {"TFormCategoryEntityExt1", MakeExtended<TFormCategoryEntityExt1>},
    {"TFormCategoryEntityExt2", MakeExtended<TFormCategoryEntityExt2>},
    {"TFormCategoryEntityExt3", MakeExtended<TFormCategoryEntityExt3>},
    {"TCampaignEntityExt1", MakeExtended<TCampaignEntityExt1>},
    {"TCampaignFormsEntityExt1", MakeExtended<TCampaignFormsEntityExt1>},
    {"TCampaignFormsEntityExt2", MakeExtended<TCampaignFormsEntityExt2>},
    {"TCampaignFormsEntityExt3", MakeExtended<TCampaignFormsEntityExt3>},
    {"TEmpCampaignFormsEntityExt1", MakeExtended<TEmpCampaignFormsEntityExt1>},
    {"TEmpCampaignFormsEntityExt2", MakeExtended<TEmpCampaignFormsEntityExt2>},
    {"TEmpCampaignFormsEntityExt3", MakeExtended<TEmpCampaignFormsEntityExt3>},
}};

// Both factories keep no state, so one of each serves every entity and
// collection made, instead of a new one per record.
const std::shared_ptr<TWebEntityCollectionFactory>& SharedCollectionFactory() {
  // Initialised once, on the first call, even if several threads arrive together. The static holds
  // its own reference, so the factory outlives the entities that release theirs.
  static const auto factory = std::make_shared<TWebEntityCollectionFactory>();
  return factory;
}

// Works like SharedCollectionFactory, but is reached from CreateCollection.
const std::shared_ptr<TWebEntityFactory>& SharedEntityFactory() {
  static const auto factory = std::make_shared<TWebEntityFactory>();
  return factory;
}

}  // namespace

// Searches the plain table first, then the extended one. Whole names are compared, so
// "TFormsEntityExt1" does not stop at "TFormsEntity" but is found in the second table. A new
// entity class needs a row in one of them to be creatable by name.
std::unique_ptr<TBaseEntity> TWebEntityFactory::CreateEntity(const std::string& EntityClassName) {
  for (const TEntityClass& entity_class : kEntityClasses) {
    if (entity_class.Name == EntityClassName) return entity_class.Create();
  }
  for (const TExtendedEntityClass& entity_class : kExtendedEntityClasses) {
    if (entity_class.Name == EntityClassName) {
      return entity_class.Create(SharedCollectionFactory());
    }
  }
  // Reached only when neither table has the name, so callers get an exception and not a null
  // pointer.
  throw ERecordClassesException(
      rtl::Format("%s: invalid EntityType \"%s\"", "TWebEntityFactory", EntityClassName));
}

// The name is not checked here; an unknown one throws when CreateEntity is asked for it.
std::unique_ptr<TEntityCollection> TWebEntityCollectionFactory::CreateCollection(
    const std::string& EntityClassName) {
  return std::make_unique<TEntityCollection>(EntityClassName, SharedEntityFactory());
}

}  // namespace kavet
