/*
 * Plain parameter objects with public fields and default values; no parsing or checking is
 * declared here. Each derives from TWebMethodInputData, one of them through another class of this
 * group. Their field registrations must be kept in step with the members declared here.
 */
#pragma once
// The input data of the performance-review routes: form scores, category
// answers, campaign elements and form status updates.

#include <cstdint>
#include <string>

#include "core/shared/shared_types.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class TCalculateFormScoreInputData : public TWebMethodInputData {
  DBX_CLASS(TCalculateFormScoreInputData, TWebMethodInputData)
 public:
  int32_t FEmpCampaignFormId = 0;
};

// Inherits the form id, so a category score request carries both the form and the category.
class TCalculateFormScoreCategoryInputData : public TCalculateFormScoreInputData {
  DBX_CLASS(TCalculateFormScoreCategoryInputData, TCalculateFormScoreInputData)
 public:
  int32_t FCategoryId = 0;
};

class TCategoryAnswersInputData : public TWebMethodInputData {
  DBX_CLASS(TCategoryAnswersInputData, TWebMethodInputData)
 public:
  int32_t FEmpCampaignFormId = 0;
  // Held as unparsed text, so the class itself does not notice malformed JSON.
  std::string FEmpCampaignCategoriesEntity;  // JSON text
  std::string FEmpFormAnswersEntity;         // JSON text
};

class TElementExistInputData : public TWebMethodInputData {
  DBX_CLASS(TElementExistInputData, TWebMethodInputData)
 public:
  int32_t FElementType = 0;
  std::string FElementName;
  int32_t FElementId = 0;
};

class TElementWebInputData : public TWebMethodInputData {
  DBX_CLASS(TElementWebInputData, TWebMethodInputData)
 public:
  // The default is a real element kind, so an object that was never filled cannot be told from one
  // set to this value.
  TUsedElementInCampaign FUsedElementInCampaign = uecAnswerScaleElement;
  int32_t FId = 0;
};

class TPostFormsStatusUpdateInputData : public TWebMethodInputData {
  DBX_CLASS(TPostFormsStatusUpdateInputData, TWebMethodInputData)
 public:
  int32_t FCampaignFormId = 0;
};

}  // namespace kavet
