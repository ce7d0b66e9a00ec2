/*
 * Declares the review entities from column lists, so that a column is written down once and its
 * accessor, its field and its registration cannot drift apart. Each list is a macro taking two
 * macros: X is applied to ordinary columns and H to columns without a property. The class
 * declarations expand a list into accessors and private pointers, and the constructors expand it
 * again to register the columns in list order. An accessor returns the value object, not the bare
 * value, so a caller can still see whether it is set. TMaxScoreEntity departs from this and hands
 * out numbers.
 */
#pragma once
// The performance-review entities: answer scales, categories and their
// questions, forms, campaigns, the employees' forms with answers and
// category results, structural units, selections and employees. Each is a
// base entity (Id, Mts, Mu) with its own columns after those.

#include <memory>
#include <string>

#include "core/records/base_entity.h"
#include "core/values/bool_value.h"
#include "core/values/datetime_value.h"
#include "core/values/float_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"
#include "web_model/review_entities/review_entity_macros.h"

// clang-format off
#define KAVET_ANSWER_SCALE_COLUMNS(X, H) \
  X(TStringValue, "Name", Name) X(TStringValue, "Name2", Name2) \
  X(TFloatValue, "MaxScore", MaxScore) X(TIntValue, "OwnerHREmpId", OwnerHREmpId)

// The list order is the registration order, so Text2 comes after Score here and not directly after
// Text. Keep the order when editing unless the change is intended.
#define KAVET_ANSWER_SCALE_ELEMENT_COLUMNS(X, H) \
  X(TIntValue, "AnswerScaleId", AnswerScaleId) X(TStringValue, "Text", Text) \
  X(TFloatValue, "Score", Score) X(TStringValue, "Text2", Text2) \
  X(TIntValue, "Position", Position) X(TBoolValue, "IsDefault", IsDefault)

// ScoreCalculationType, ScoreWeight and MaxScore appear under the same column names in the
// score-sum list below, so renaming one here calls for a look there.
#define KAVET_CATEGORY_COLUMNS(X, H) \
  X(TIntValue, "TargetGroupId", TargetGroupId) X(TStringValue, "Name", Name) \
  X(TStringValue, "Name2", Name2) X(TStringValue, "Description", Description) \
  X(TStringValue, "Description2", Description2) X(TBoolValue, "IsRequired", IsRequired) \
  X(TIntValue, "MaxSkippedQuestions", MaxSkippedQuestions) \
  X(TIntValue, "ScoreCalculationType", ScoreCalculationType) \
  X(TFloatValue, "ScoreWeight", ScoreWeight) X(TFloatValue, "MaxScore", MaxScore) \
  X(TIntValue, "ScorePrecision", ScorePrecision) X(TIntValue, "PublishModeId", PublishModeId) \
  X(TIntValue, "OwnerHREmpId", OwnerHREmpId)

// "DisplayStyle" is exposed as FisplayStyle; "ElementTypeId" has no property.
#define KAVET_CATEGORY_ELEMENT_COLUMNS(X, H) \
  X(TStringValue, "Text", Text) X(TStringValue, "Text2", Text2) \
  X(TStringValue, "Description", Description) X(TStringValue, "Description2", Description2) \
  X(TIntValue, "AnswerType", AnswerType) X(TIntValue, "AnswerScaleId", AnswerScaleId) \
  X(TIntValue, "Position", Position) X(TBoolValue, "IsRequired", IsRequired) \
  X(TIntValue, "PerfCategoryId", PerfCategoryId) H(TIntValue, "ElementTypeId", ElementTypeId) \
  X(TIntValue, "DisplayStyle", FisplayStyle) X(TFloatValue, "MaxScore", MaxScore) \
  X(TFloatValue, "MaxValue", MaxValue) X(TFloatValue, "MinValue", MinValue) \
  X(TStringValue, "MeasureType", MeasureType)

// A form has a calculation type, a maximum and a precision like a category, but no weight.
#define KAVET_FORMS_COLUMNS(X, H) \
  X(TStringValue, "Name", Name) X(TStringValue, "Name2", Name2) \
  X(TIntValue, "ScoreCalculationType", ScoreCalculationType) \
  X(TFloatValue, "MaxScore", MaxScore) X(TIntValue, "ScorePrecision", ScorePrecision) \
  X(TIntValue, "OwnerHREmpId", OwnerHREmpId)

// Links a form to a category at a position. The extended form-category entities name CategoryId,
// as text, as the column their held category is related to, so a rename must be made there too.
#define KAVET_FORM_CATEGORY_COLUMNS(X, H) \
  X(TIntValue, "FormId", FormId) X(TIntValue, "CategoryId", CategoryId) \
  X(TIntValue, "Position", Position)

// The campaign itself carries only its names; dates, target, unit and appeal settings belong to
// each campaign form.
#define KAVET_CAMPAIGN_COLUMNS(X, H) X(TStringValue, "Name", Name) X(TStringValue, "Name2", Name2)

// CampaignId, FormId, AppealFormId and AppealAnswerFormId are named as text by the extended
// campaign forms, which hold one related object for each of them. The compiler does not catch a
// rename made only here.
#define KAVET_CAMPAIGN_FORMS_COLUMNS(X, H) \
  X(TIntValue, "CampaignId", CampaignId) X(TIntValue, "FormId", FormId) \
  X(TIntValue, "UnitId", UnitId) X(TIntValue, "TargetType", TargetType) \
  X(TDateTimeValue, "StartDate", StartDate) X(TDateTimeValue, "EndDate", EndDate) \
  X(TBoolValue, "HasAnswersByAttested", HasAnswersByAttested) \
  X(TBoolValue, "WithSubUnits", WithSubUnits) \
  X(TDateTimeValue, "PeriodStartDate", PeriodStartDate) \
  X(TDateTimeValue, "PeriodEndDate", PeriodEndDate) X(TIntValue, "ProcessType", ProcessType) \
  X(TIntValue, "AppealDays", AppealDays) X(TIntValue, "AppealAnswerDays", AppealAnswerDays) \
  X(TIntValue, "AppealFormId", AppealFormId) X(TIntValue, "AppealAnswerFormId", AppealAnswerFormId)

// The scale answer and the number answer each have an Old counterpart; the free text has none.
#define KAVET_EMP_FORM_ANSWERS_COLUMNS(X, H) \
  X(TIntValue, "EmpCampaignFormId", EmpCampaignFormId) X(TIntValue, "QuestionId", QuestionId) \
  X(TIntValue, "AnswerScaleElementId", AnswerScaleElementId) \
  X(TStringValue, "FreeTextAnswer", FreeTextAnswer) X(TFloatValue, "NumberAnswer", NumberAnswer) \
  X(TIntValue, "OldAnswerScaleElementId", OldAnswerScaleElementId) \
  X(TFloatValue, "OldNumberAnswer", OldNumberAnswer)

// No property here has the name of its column: "ParentIdx" is read through ParentUnitId, "UIndex"
// through StructUnitIndex and "Param" through AbsolutUnitIndex. Look up the column by its quoted
// name and the accessor by the third argument.
#define KAVET_ENT_STRUCT_UNIT_COLUMNS(X, H) \
  X(TStringValue, "Name", UnitName1) X(TStringValue, "Name2", UnitName2) \
  X(TStringValue, "ExtId", UnitExtId) X(TIntValue, "ParentIdx", ParentUnitId) \
  X(TIntValue, "ULevel", Level) X(TIntValue, "UIndex", StructUnitIndex) \
  X(TIntValue, "Param", AbsolutUnitIndex)

#define KAVET_SELECTION_COLUMNS(X, H) \
  X(TStringValue, "Name", Name) X(TStringValue, "Name2", Name2) X(TIntValue, "Kind", Kind) \
  X(TStringValue, "Description", Description)

// "UnitName" is exposed as UnitName1.
#define KAVET_EMPLOYEE_COLUMNS(X, H) \
  X(TStringValue, "FirstName", FirstName) X(TStringValue, "SecondName", SecondName) \
  X(TStringValue, "ThirdName", ThirdName) X(TStringValue, "OfficeNumber", OfficeNumber) \
  X(TStringValue, "Email", Email) X(TIntValue, "UnitIdx", UnitIdx) \
  X(TDateTimeValue, "AppDate", AppDate) X(TDateTimeValue, "QuitDate", QuitDate) \
  X(TIntValue, "ProfId", ProfId) X(TDateTimeValue, "DocDate", DocDate) \
  X(TDateTimeValue, "DocValidFromDate", DocValidFromDate) X(TIntValue, "ClassId", ClassId) \
  X(TStringValue, "ProfName", ProfName) X(TStringValue, "FirstName2", FirstName2) \
  X(TStringValue, "SecondName2", SecondName2) X(TStringValue, "ThirdName2", ThirdName2) \
  X(TStringValue, "ProfName2", ProfName2) X(TStringValue, "OfficePhone", OfficePhone) \
  X(TStringValue, "UnitName", UnitName1) X(TStringValue, "UnitName2", UnitName2)

// EmpId and TargetEmpId point to two separate employees, and the extended entities hold an
// employee object for each. Score has an OldScore beside it, as in the category results below.
#define KAVET_EMP_CAMPAIGN_FORMS_COLUMNS(X, H) \
  X(TIntValue, "CampaignFormId", CampaignFormId) X(TIntValue, "EmpId", EmpId) \
  X(TIntValue, "TargetEmpId", TargetEmpId) X(TFloatValue, "Score", Score) \
  X(TIntValue, "Status", Status) X(TIntValue, "FormPurpose", FormPurpose) \
  X(TFloatValue, "OldScore", OldScore) X(TDateTimeValue, "SubmitDate", SubmitDate) \
  X(TDateTimeValue, "AppealDate", AppealDate)

// One category's result within one employee form, tied to that form by EmpCampaignFormId. The
// score is kept per category here, while the employee form has a score of its own.
#define KAVET_EMP_CAMPAIGN_CATEGORIES_COLUMNS(X, H) \
  X(TIntValue, "CategoryId", CategoryId) X(TIntValue, "EmpCampaignFormId", EmpCampaignFormId) \
  X(TFloatValue, "Score", Score) X(TBoolValue, "Completed", Completed) \
  X(TIntValue, "PublishStatus", PublishStatus) X(TFloatValue, "OldScore", OldScore)

// Every column is marked H because the class writes its own getters. An accessor generated for
// ElementCount, for example, would clash with the getter of that name, as the two differ only in
// return type.
#define KAVET_MAX_SCORE_COLUMNS(X, H) \
  H(TFloatValue, "ScoresSum", ScoresSum) H(TIntValue, "ElementCount", ElementCount) \
  H(TIntValue, "ScoreCalculationType", ScoreCalculationType) \
  H(TFloatValue, "ScoreWeight", ScoreWeight) H(TFloatValue, "MaxScore", MaxScore)

#define KAVET_CAMPAIGN_FORMS_SUBSCRIPTIONS_COLUMNS(X, H) \
  X(TIntValue, "CampaignFormId", CampaignFormId) X(TIntValue, "HrEmpId", HrEmpId)

#define KAVET_CAMPAIGN_FORMS_CONTROL_MANAGERS_COLUMNS(X, H) \
  X(TIntValue, "CampaignFormId", CampaignFormId) X(TIntValue, "ControlManagerId", ControlManagerId)
// clang-format on

namespace kavet {

KAVET_REVIEW_ENTITY(TAnswerScaleEntity, KAVET_ANSWER_SCALE_COLUMNS)
KAVET_REVIEW_ENTITY(TAnswerScaleElementEntity, KAVET_ANSWER_SCALE_ELEMENT_COLUMNS)
KAVET_REVIEW_ENTITY(TCategoryEntity, KAVET_CATEGORY_COLUMNS)
KAVET_REVIEW_ENTITY(TCategoryElementEntity, KAVET_CATEGORY_ELEMENT_COLUMNS)
KAVET_REVIEW_ENTITY(TFormsEntity, KAVET_FORMS_COLUMNS)
KAVET_REVIEW_ENTITY(TFormCategoryEntity, KAVET_FORM_CATEGORY_COLUMNS)
KAVET_REVIEW_ENTITY(TCampaignEntity, KAVET_CAMPAIGN_COLUMNS)
KAVET_REVIEW_ENTITY(TCampaignFormsEntity, KAVET_CAMPAIGN_FORMS_COLUMNS)
KAVET_REVIEW_ENTITY(TEmpFormAnswersEntity, KAVET_EMP_FORM_ANSWERS_COLUMNS)
KAVET_REVIEW_ENTITY(TEntStructUnitEntity, KAVET_ENT_STRUCT_UNIT_COLUMNS)
KAVET_REVIEW_ENTITY(TSelectionEntity, KAVET_SELECTION_COLUMNS)
KAVET_REVIEW_ENTITY(TEmpCampaignFormsEntity, KAVET_EMP_CAMPAIGN_FORMS_COLUMNS)
KAVET_REVIEW_ENTITY(TEmpCampaignCategoriesEntity, KAVET_EMP_CAMPAIGN_CATEGORIES_COLUMNS)
KAVET_REVIEW_ENTITY(TCampaignFormsSubscriptionsEntity, KAVET_CAMPAIGN_FORMS_SUBSCRIPTIONS_COLUMNS)
KAVET_REVIEW_ENTITY(TCampaignFormsControlManagersEntity,
                    KAVET_CAMPAIGN_FORMS_CONTROL_MANAGERS_COLUMNS)

class TEmployeeEntity : public TBaseEntity {
 public:
  // The flag goes straight to the base class. The other entities here pass false and offer no
  // choice, which is why this class is not made by the macro.
  explicit TEmployeeEntity(bool UseIdxField = false);
  std::string ClassName() const override { return "TEmployeeEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    // Passes on this object's own setting; with the default, a copy made from an object that uses
    // the index field would be set up differently.
    return std::make_unique<TEmployeeEntity>(UseIdxField());
  }
  // The second macro expands to nothing. The employee list has no H column, so each employee
  // column gets an accessor.
  KAVET_EMPLOYEE_COLUMNS(KAVET_REVIEW_ACCESSOR, KAVET_REVIEW_NO_ACCESSOR)

 private:
  // The pointers start as null and are filled by the constructor, which expands the same list.
  KAVET_EMPLOYEE_COLUMNS(KAVET_REVIEW_FIELD, KAVET_REVIEW_FIELD)
};

// Sums of a category's scores; its properties are plain numbers, 0 when the
// value is not set.
class TMaxScoreEntity : public TBaseEntity {
 public:
  // Takes no flag, unlike the employee entity, and passes false to the base class.
  TMaxScoreEntity();
  std::string ClassName() const override { return "TMaxScoreEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    // The new object starts with unset values, so its getters return 0; the sums held by this
    // object are not carried over.
    return std::make_unique<TMaxScoreEntity>();
  }

  // The getter is ScoreSum, while the column and its field are ScoresSum. A result of 0 can mean
  // an unset value or a stored zero, and callers cannot tell which from here.
  double ScoreSum() const;
  // Writes into the registered value object, so the number is held by the column and not in a
  // separate member.
  void SetScoreSum(double Value) { FScoresSum->SetValue(Value); }
  int32_t ElementCount() const;
  void SetElementCount(int32_t Value) { FElementCount->SetValue(Value); }
  int32_t ScoreCalculationType() const;
  void SetScoreCalculationType(int32_t Value) { FScoreCalculationType->SetValue(Value); }
  double ScoreWeight() const;
  void SetScoreWeight(double Value) { FScoreWeight->SetValue(Value); }
  double MaxScore() const;
  void SetMaxScore(double Value) { FMaxScore->SetValue(Value); }

 private:
  // The value objects stay private, so code outside reaches them by name only through the number
  // getters and setters above.
  KAVET_MAX_SCORE_COLUMNS(KAVET_REVIEW_FIELD, KAVET_REVIEW_FIELD)
};

}  // namespace kavet
