/*
 * Declares variants of the review entities that differ in how much related data they hold. A
 * variant inherits its plain columns, adds object values in its constructor and exposes them
 * through read-only accessors. The factory is stored in each entity because it is needed twice: to
 * make collections, and to pass to the next object in CreateObject. Each concrete class overrides
 * ClassName and CreateObject together, so that an object made from an existing one has the same
 * class and the same related objects. The Ext numbers are local to a family: Ext2 of one entity
 * says nothing about Ext2 of another.
 */
#pragma once
// The extended performance-review entities: a base entity with related
// objects held by object values (not persisted), so that one answer carries
// a form with its categories, questions and answer scales, or an employee's
// form with the campaign form, the categories and the employees concerned.
// Collections are made by the collection factory given to the constructor;
// a missing factory raises rtl::EArgumentNilException.

#include <memory>
#include <string>

#include "core/records/entity_collection.h"
#include "core/values/object_value.h"
#include "web_model/return_data/employee_data.h"
#include "web_model/review_entities/review_entities.h"

namespace kavet {

using TCollectionFactoryRef = std::shared_ptr<IEntityCollectionFactory>;

// An employee object (not an entity) held by an object value; its JSON is
// the employee's own.
class TEmployeeDataObject : public TObject {
 public:
  // Reports the name of the data it wraps, not its own C++ class name, so it differs from the
  // entities below.
  std::string ClassName() const override { return "TEmployeeData"; }
  // Held by value, so it lives as long as the wrapper. The writer registered for employee values
  // calls ToJson on it.
  TEmployeeData Data;
};

// A form whose items hold plain categories, without questions.
class TFormsEntityExt1 : public TFormsEntity {
 public:
  explicit TFormsEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TFormsEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    // Only the factory is passed on. The new form has its own Categories value and takes over no
    // column values. Without this override the base class would make a plain form with no
    // categories.
    return std::make_unique<TFormsEntityExt1>(FCollectionFactory);
  }

  // Returns the object value that holds the collection, not the collection itself.
  TObjectValue* Categories() const { return FCategories; }

 private:
  // A shared pointer, so the factory stays alive as long as any entity that refers to it.
  TCollectionFactoryRef FCollectionFactory;
  // The pointer returned by the registration, set in the constructor; this class does not delete
  // it.
  TObjectValue* FCategories = nullptr;
};

// The deep form: its categories carry their questions, and those carry their answer scales. It
// shares no code with TFormsEntityExt1, so a change to one may be needed in the other.
class TFormsEntityExt2 : public TFormsEntity {
 public:
  explicit TFormsEntityExt2(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TFormsEntityExt2"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TFormsEntityExt2>(FCollectionFactory);
  }

  TObjectValue* Categories() const { return FCategories; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCategories = nullptr;
};

// An answer scale with its elements. It is both an entity of its own and the scale held by each
// extended question.
class TAnswerScaleEntityExt1 : public TAnswerScaleEntity {
 public:
  explicit TAnswerScaleEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TAnswerScaleEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TAnswerScaleEntityExt1>(FCollectionFactory);
  }

  TObjectValue* Elements() const { return FElements; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FElements = nullptr;
};

// A category with plain questions; their scales are known by id only.
class TCategoryEntityExt1 : public TCategoryEntity {
 public:
  explicit TCategoryEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCategoryEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TCategoryEntityExt1>(FCollectionFactory);
  }

  TObjectValue* CategoryElements() const { return FCategoryElements; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCategoryElements = nullptr;
};

// A category whose questions hold their scales. TFormCategoryEntityExt3 uses it to build the deep
// form.
class TCategoryEntityExt2 : public TCategoryEntity {
 public:
  explicit TCategoryEntityExt2(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCategoryEntityExt2"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TCategoryEntityExt2>(FCollectionFactory);
  }

  TObjectValue* CategoryElements() const { return FCategoryElements; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCategoryElements = nullptr;
};

// Holds one scale object, whatever the question's answer type; the constructor does not look at
// AnswerType.
class TCategoryElementEntityExt1 : public TCategoryElementEntity {
 public:
  explicit TCategoryElementEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCategoryElementEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TCategoryElementEntityExt1>(FCollectionFactory);
  }

  TObjectValue* AnswerScale() const { return FAnswerScale; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FAnswerScale = nullptr;
};

// Used for the Categories collection of TEmpCampaignFormsEntityExt2, where the questions come with
// the campaign form instead.
class TFormCategoryEntityExt1 : public TFormCategoryEntity {
 public:
  explicit TFormCategoryEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TFormCategoryEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TFormCategoryEntityExt1>(FCollectionFactory);
  }

  TObjectValue* Category() const { return FCategory; }

 private:
  // Not used to build anything in this class; it is kept so that CreateObject can satisfy the
  // constructor's check.
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCategory = nullptr;
};

// The item class of TFormsEntityExt1. It has the same members as TFormCategoryEntityExt1 and
// differs in how the category is registered.
class TFormCategoryEntityExt2 : public TFormCategoryEntity {
 public:
  explicit TFormCategoryEntityExt2(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TFormCategoryEntityExt2"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TFormCategoryEntityExt2>(FCollectionFactory);
  }

  TObjectValue* Category() const { return FCategory; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCategory = nullptr;
};

// The item class of TFormsEntityExt2. The type returned by Category does not show that a fuller
// category is held, so the difference is visible only in the constructor.
class TFormCategoryEntityExt3 : public TFormCategoryEntity {
 public:
  explicit TFormCategoryEntityExt3(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TFormCategoryEntityExt3"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TFormCategoryEntityExt3>(FCollectionFactory);
  }

  TObjectValue* Category() const { return FCategory; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCategory = nullptr;
};

// The campaign seen from above, with its forms as a collection.
class TCampaignEntityExt1 : public TCampaignEntity {
 public:
  explicit TCampaignEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCampaignEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TCampaignEntityExt1>(FCollectionFactory);
  }

  TObjectValue* CampaignForms() const { return FCampaignForms; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCampaignForms = nullptr;
};

// The campaign form with its campaign, and the base for the variants that add forms.
class TCampaignFormsEntityExt1 : public TCampaignFormsEntity {
 public:
  explicit TCampaignFormsEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCampaignFormsEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TCampaignFormsEntityExt1>(FCollectionFactory);
  }

  TObjectValue* Campaign() const { return FCampaign; }

 protected:
  // The factory is private to this class, and derived classes need it in their CreateObject.
  const TCollectionFactoryRef& CollectionFactory() const { return FCollectionFactory; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCampaign = nullptr;
};

// A campaign form with its form and the two appeal forms. The two classes
// below differ only in the class of the form they hold.
class TCampaignFormsEntityWithForms : public TCampaignFormsEntityExt1 {
 public:
  // Declared as a plain object value for both derived classes, so a caller who needs the
  // categories must know that it has a TCampaignFormsEntityExt3.
  TObjectValue* Form() const { return FForm; }
  TObjectValue* AppealForm() const { return FAppealForm; }
  TObjectValue* AppealAnswerForm() const { return FAppealAnswerForm; }

 protected:
  // Protected, so only derived classes can be built. This class does not override ClassName or
  // CreateObject; a new derived class that forgets them would inherit those of
  // TCampaignFormsEntityExt1 and produce objects without any forms.
  TCampaignFormsEntityWithForms(const TCollectionFactoryRef& ACollectionFactory,
                                std::unique_ptr<TObject> AForm);

 private:
  // Takes the form passed in by the derived class, while the two appeal forms are created by this
  // class itself.
  TObjectValue* FForm = nullptr;
  TObjectValue* FAppealForm = nullptr;
  TObjectValue* FAppealAnswerForm = nullptr;
};

// The form is a plain form.
class TCampaignFormsEntityExt2 : public TCampaignFormsEntityWithForms {
 public:
  explicit TCampaignFormsEntityExt2(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCampaignFormsEntityExt2"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    // Names its own class, since the inherited version would return a TCampaignFormsEntityExt1.
    return std::make_unique<TCampaignFormsEntityExt2>(CollectionFactory());
  }
};

// The form carries its categories.
class TCampaignFormsEntityExt3 : public TCampaignFormsEntityWithForms {
 public:
  // The factory serves twice here: for the form with categories and for the base class.
  explicit TCampaignFormsEntityExt3(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TCampaignFormsEntityExt3"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TCampaignFormsEntityExt3>(CollectionFactory());
  }
};

// An employee's form with its answers only; campaign form and employees are present as ids.
class TEmpCampaignFormsEntityExt1 : public TEmpCampaignFormsEntity {
 public:
  explicit TEmpCampaignFormsEntityExt1(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TEmpCampaignFormsEntityExt1"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpCampaignFormsEntityExt1>(FCollectionFactory);
  }

  TObjectValue* Answers() const { return FAnswers; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FAnswers = nullptr;
};

// The fullest employee form: campaign form, categories, results and both employees. Building one
// creates the nested campaign form and its forms at once, so it costs far more than a plain
// entity.
class TEmpCampaignFormsEntityExt2 : public TEmpCampaignFormsEntity {
 public:
  explicit TEmpCampaignFormsEntityExt2(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TEmpCampaignFormsEntityExt2"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpCampaignFormsEntityExt2>(FCollectionFactory);
  }

  TObjectValue* CampaignForm() const { return FCampaignForm; }
  // The categories of the form being answered, reached through the campaign form.
  TObjectValue* Categories() const { return FCategories; }
  // The results recorded for this employee form, one entity per category result.
  TObjectValue* EmpCampaignCategories() const { return FEmpCampaignCategories; }
  // Holds a TEmployeeDataObject, not a TEmployeeEntity, so its content is read through Data and
  // not through column accessors.
  TObjectValue* Employee() const { return FEmployee; }
  TObjectValue* TargetEmployee() const { return FTargetEmployee; }

 private:
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCampaignForm = nullptr;
  TObjectValue* FCategories = nullptr;
  TObjectValue* FEmpCampaignCategories = nullptr;
  TObjectValue* FEmployee = nullptr;
  TObjectValue* FTargetEmployee = nullptr;
};

// The employee form with its campaign form and both employees, but without any collection of
// categories or results.
class TEmpCampaignFormsEntityExt3 : public TEmpCampaignFormsEntity {
 public:
  explicit TEmpCampaignFormsEntityExt3(const TCollectionFactoryRef& ACollectionFactory);
  std::string ClassName() const override { return "TEmpCampaignFormsEntityExt3"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpCampaignFormsEntityExt3>(FCollectionFactory);
  }

  // Holds a TCampaignFormsEntityExt2, whose form has no categories, while the accessor of the same
  // name in TEmpCampaignFormsEntityExt2 holds a TCampaignFormsEntityExt3.
  TObjectValue* CampaignForm() const { return FCampaignForm; }
  TObjectValue* Employee() const { return FEmployee; }
  TObjectValue* TargetEmployee() const { return FTargetEmployee; }

 private:
  // Needed here for the nested campaign form as well as for CreateObject.
  TCollectionFactoryRef FCollectionFactory;
  TObjectValue* FCampaignForm = nullptr;
  TObjectValue* FEmployee = nullptr;
  TObjectValue* FTargetEmployee = nullptr;
};

}  // namespace kavet
