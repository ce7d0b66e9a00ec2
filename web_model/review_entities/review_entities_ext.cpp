/*
 * Builds the extended entities by attaching related objects to them at construction. By the time a
 * constructor body runs, the base class has registered the plain columns and the factory has been
 * checked; the body then registers object values and keeps their pointers. Single related objects
 * are created directly, while collections come from the factory by the class name of their items.
 * The trees nest: an employee form leads to a campaign form, its form, form categories,
 * categories, questions and answer scales. Class, field and relation names are plain text here, so
 * the compiler does not check them.
 */
#include "web_model/review_entities/review_entities_ext.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// Hands back its own argument so that it can stand in a member initializer. The exception is thus
// raised before any constructor body dereferences the factory.
const TCollectionFactoryRef& Required(const TCollectionFactoryRef& ACollectionFactory) {
  if (!ACollectionFactory) {
    throw rtl::EArgumentNilException(
        rtl::Format("Specified argument cannot be nil: %s", "ACollectionFactory"));
  }
  return ACollectionFactory;
}

// Shared by the three helpers below, so the held objects are registered alike as not persisted.
constexpr int kRelated = rfNotPersisted;

// Registers an object value holding a collection of the named entity class.
TObjectValue* HoldCollection(TRecordBase& Holder, const std::string& Name,
                             IEntityCollectionFactory& Factory, const std::string& EntityClass,
                             const std::string& RelatedTo, bool Dominated = false) {
  // RelatedTo names the column, or a dotted path to one, that the collection is related to. No
  // caller here sets Dominated.
  return Holder.RegisterField<TObjectValue>(Name, kRelated, Factory.CreateCollection(EntityClass),
                                            RelatedTo, Dominated);
}

// Registers an object value holding one new object.
TObjectValue* HoldObject(TRecordBase& Holder, const std::string& Name,
                         std::unique_ptr<TObject> Object, const std::string& RelatedTo,
                         bool Dominated = false) {
  // The object is moved into the registration, so the caller gives it up and works with the
  // returned object value from then on.
  return Holder.RegisterField<TObjectValue>(Name, kRelated, std::move(Object), RelatedTo,
                                            Dominated);
}

// The employee objects write their JSON themselves.
TObjectValue* HoldEmployee(TRecordBase& Holder, const std::string& Name,
                           const std::string& RelatedTo) {
  // The false is the default of the other helpers, spelled out because the JSON writer follows it
  // in the argument list.
  return Holder.RegisterField<TObjectValue>(
      Name, kRelated, std::make_unique<TEmployeeDataObject>(), RelatedTo, false,
      [](const TObject& Object) {
        // The cast is unchecked and holds because the object registered just above is a
        // TEmployeeDataObject. Putting an object of another class into this value would break it.
        return static_cast<const TEmployeeDataObject&>(Object).Data.ToJson();
      });
}

}  // namespace

TFormsEntityExt1::TFormsEntityExt1(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // Relates the collection to this form's own Id. The items hold a plain category without its
  // questions.
  FCategories =
      HoldCollection(*this, "Categories", *FCollectionFactory, "TFormCategoryEntityExt2", "Id");
}

TFormsEntityExt2::TFormsEntityExt2(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // Differs from TFormsEntityExt1 only in the item class: each of these items holds a category
  // that in turn holds its questions.
  FCategories =
      HoldCollection(*this, "Categories", *FCollectionFactory, "TFormCategoryEntityExt3", "Id");
}

TAnswerScaleEntityExt1::TAnswerScaleEntityExt1(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The items are plain scale elements, so the tree ends here.
  FElements =
      HoldCollection(*this, "Elements", *FCollectionFactory, "TAnswerScaleElementEntity", "Id");
}

TCategoryEntityExt1::TCategoryEntityExt1(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The questions are plain ones, which carry an AnswerScaleId but not the scale itself.
  FCategoryElements = HoldCollection(*this, "CategoryElements", *FCollectionFactory,
                                     "TCategoryElementEntity", "Id");
}

TCategoryEntityExt2::TCategoryEntityExt2(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // These questions bring their answer scale along, unlike those of TCategoryEntityExt1.
  FCategoryElements = HoldCollection(*this, "CategoryElements", *FCollectionFactory,
                                     "TCategoryElementEntityExt1", "Id");
}

TCategoryElementEntityExt1::TCategoryElementEntityExt1(
    const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The scale is built together with the question and gets the same factory, which it needs for
  // its own collection of elements.
  FAnswerScale =
      HoldObject(*this, "AnswerScale", std::make_unique<TAnswerScaleEntityExt1>(FCollectionFactory),
                 "AnswerScaleId");
}

TFormCategoryEntityExt1::TFormCategoryEntityExt1(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The category is made without the factory. The factory is still required, because CreateObject
  // passes it to the next object.
  FCategory = HoldObject(*this, "Category", std::make_unique<TCategoryEntity>(), "CategoryId");
}

TFormCategoryEntityExt2::TFormCategoryEntityExt2(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The same plain category as in TFormCategoryEntityExt1, but registered with Dominated set to
  // true.
  FCategory =
      HoldObject(*this, "Category", std::make_unique<TCategoryEntity>(), "CategoryId", true);
}

TFormCategoryEntityExt3::TFormCategoryEntityExt3(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // Holds the category with its questions and their scales, which is what makes TFormsEntityExt2
  // the full form tree.
  FCategory =
      HoldObject(*this, "Category", std::make_unique<TCategoryEntityExt2>(FCollectionFactory),
                 "CategoryId", true);
}

TCampaignEntityExt1::TCampaignEntityExt1(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The items are plain campaign forms. They do not hold the campaign in return, so the tree does
  // not loop back.
  FCampaignForms =
      HoldCollection(*this, "CampaignForms", *FCollectionFactory, "TCampaignFormsEntity", "Id");
}

TCampaignFormsEntityExt1::TCampaignFormsEntityExt1(const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The opposite direction to TCampaignEntityExt1: here the campaign form holds its plain
  // campaign.
  FCampaign = HoldObject(*this, "Campaign", std::make_unique<TCampaignEntity>(), "CampaignId");
}

TCampaignFormsEntityWithForms::TCampaignFormsEntityWithForms(
    const TCollectionFactoryRef& ACollectionFactory, std::unique_ptr<TObject> AForm)
    : TCampaignFormsEntityExt1(ACollectionFactory) {
  // The base constructor has already registered Campaign, so the forms come after it. The two
  // appeal forms below are plain in both derived classes.
  FForm = HoldObject(*this, "Form", std::move(AForm), "FormId");
  FAppealForm = HoldObject(*this, "AppealForm", std::make_unique<TFormsEntity>(), "AppealFormId");
  FAppealAnswerForm =
      HoldObject(*this, "AppealAnswerForm", std::make_unique<TFormsEntity>(), "AppealAnswerFormId");
}

TCampaignFormsEntityExt2::TCampaignFormsEntityExt2(const TCollectionFactoryRef& ACollectionFactory)
    : TCampaignFormsEntityWithForms(ACollectionFactory, std::make_unique<TFormsEntity>()) {}

// The form is built before the base constructor runs, so with a missing factory it is the form's
// own check that raises the exception.
TCampaignFormsEntityExt3::TCampaignFormsEntityExt3(const TCollectionFactoryRef& ACollectionFactory)
    : TCampaignFormsEntityWithForms(ACollectionFactory,
                                    std::make_unique<TFormsEntityExt2>(ACollectionFactory)) {}

TEmpCampaignFormsEntityExt1::TEmpCampaignFormsEntityExt1(
    const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  FAnswers = HoldCollection(*this, "Answers", *FCollectionFactory, "TEmpFormAnswersEntity", "Id");
}

TEmpCampaignFormsEntityExt2::TEmpCampaignFormsEntityExt2(
    const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  // The campaign form brings the form with its categories and questions.
  FCampaignForm =
      HoldObject(*this, "CampaignForm",
                 std::make_unique<TCampaignFormsEntityExt3>(FCollectionFactory), "CampaignFormId");
  // This entity has no FormId of its own, so the dotted name leads through the object registered
  // as CampaignForm to that object's FormId. Renaming either part must be followed here.
  FCategories = HoldCollection(*this, "Categories", *FCollectionFactory, "TFormCategoryEntityExt1",
                               "CampaignForm.FormId");
  // These are the employee form's own results, related by its Id, whereas Categories above belongs
  // to the form being filled in.
  FEmpCampaignCategories = HoldCollection(*this, "EmpCampaignCategories", *FCollectionFactory,
                                          "TEmpCampaignCategoriesEntity", "Id");
  FEmployee = HoldEmployee(*this, "Employee", "EmpId");
  FTargetEmployee = HoldEmployee(*this, "TargetEmployee", "TargetEmpId");
}

TEmpCampaignFormsEntityExt3::TEmpCampaignFormsEntityExt3(
    const TCollectionFactoryRef& ACollectionFactory)
    : FCollectionFactory(Required(ACollectionFactory)) {
  FCampaignForm = HoldObject(*this, "CampaignForm",
                             std::make_unique<TCampaignFormsEntityExt2>(FCollectionFactory), "");
  // The employees are attached as in TEmpCampaignFormsEntityExt2, but no categories or results are
  // registered, which keeps this tree much smaller.
  FEmployee = HoldEmployee(*this, "Employee", "EmpId");
  FTargetEmployee = HoldEmployee(*this, "TargetEmployee", "TargetEmpId");
}

}  // namespace kavet
