/*
 * Fills the review entities with their columns and reads the score sums as plain numbers. Most
 * constructors come from one macro, which walks an entity's column list in order, registers a
 * value object per column and keeps the returned pointer in the matching field. The employee
 * constructor is written out because it takes a flag for the base class. The score getters at the
 * end read through those pointers, so they rely on the constructor having set them.
 */
#include "web_model/review_entities/review_entities.h"

namespace kavet {

KAVET_REVIEW_ENTITY_CONSTRUCTOR(TAnswerScaleEntity, KAVET_ANSWER_SCALE_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TAnswerScaleElementEntity, KAVET_ANSWER_SCALE_ELEMENT_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TCategoryEntity, KAVET_CATEGORY_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TCategoryElementEntity, KAVET_CATEGORY_ELEMENT_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TFormsEntity, KAVET_FORMS_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TFormCategoryEntity, KAVET_FORM_CATEGORY_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TCampaignEntity, KAVET_CAMPAIGN_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TCampaignFormsEntity, KAVET_CAMPAIGN_FORMS_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TEmpFormAnswersEntity, KAVET_EMP_FORM_ANSWERS_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TEntStructUnitEntity, KAVET_ENT_STRUCT_UNIT_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TSelectionEntity, KAVET_SELECTION_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TEmpCampaignFormsEntity, KAVET_EMP_CAMPAIGN_FORMS_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TEmpCampaignCategoriesEntity, KAVET_EMP_CAMPAIGN_CATEGORIES_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TCampaignFormsSubscriptionsEntity,
                                KAVET_CAMPAIGN_FORMS_SUBSCRIPTIONS_COLUMNS)
KAVET_REVIEW_ENTITY_CONSTRUCTOR(TCampaignFormsControlManagersEntity,
                                KAVET_CAMPAIGN_FORMS_CONTROL_MANAGERS_COLUMNS)

TEmployeeEntity::TEmployeeEntity(bool UseIdxField)
    : TBaseEntity(UseIdxField){KAVET_EMPLOYEE_COLUMNS(KAVET_REVIEW_REGISTER, KAVET_REVIEW_REGISTER)}

      TMaxScoreEntity::TMaxScoreEntity()
    : TBaseEntity(false) {
  // Columns marked H must be registered too, hence the same macro twice; a column left out would
  // leave a null pointer for the getters to follow.
  KAVET_MAX_SCORE_COLUMNS(KAVET_REVIEW_REGISTER, KAVET_REVIEW_REGISTER)
}

namespace {

// The return type follows GetValue, so a float value of 2.5 comes back as 2.5 and an unset one as
// 0. The pointer itself is not checked.
template <class V>
auto ValueOrZero(const V* Value) -> decltype(Value->GetValue()) {
  return Value->HasValue() ? Value->GetValue() : 0;
}

}  // namespace

double TMaxScoreEntity::ScoreSum() const { return ValueOrZero(FScoresSum); }
int32_t TMaxScoreEntity::ElementCount() const { return ValueOrZero(FElementCount); }
int32_t TMaxScoreEntity::ScoreCalculationType() const { return ValueOrZero(FScoreCalculationType); }
double TMaxScoreEntity::ScoreWeight() const { return ValueOrZero(FScoreWeight); }
double TMaxScoreEntity::MaxScore() const { return ValueOrZero(FMaxScore); }

}  // namespace kavet
