/*
 * Runs the review operations that need little more than one server call: each method passes its
 * typed input on, turns the answer into JSON and leaves it in FJsonResultObject for the request
 * handler to pick up. Answers without usable content raise instead of producing an empty envelope.
 * Values that are already JSON text are handed over as they are, the others are built as JSON
 * values first.
 */
#include "gateway/processors/reviews/review_data_processors.h"

#include <cmath>

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/config/performance_review_settings.h"
#include "core/helpers/json_helper.h"
#include "core/values/value_text.h"

namespace kavet {

// The result goes into the envelope as JSON, so it must be a valid JSON value by itself. The
// separator is fixed: 4.5 gives 4.5 and not 4,5, whatever the regional settings.
std::string TCalculateFormScoreProcessor::ScoreText(double Score) {
  if (!std::isfinite(Score)) return "null";
  return value_text::FloatToText(Score, '.');
}

bool TCalculateFormScoreProcessor::ProcessPostRequest(TWebMethodInputData* InputData) {
  const std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData->FDbConfigId);
  double score = 0;
  // The input's type, not a flag, tells the two routes apart: a category input saves one
  // category's score, and everything else must be the form input that InputAs expects.
  if (auto* category = dynamic_cast<TCalculateFormScoreCategoryInputData*>(InputData)) {
    score = client->SaveFormScoreCategory(category);
  } else {
    score = client->SaveFormScore(InputAs<TCalculateFormScoreInputData>(InputData));
  }
  FJsonResultObject = TJsonResultObject::Create(ScoreText(score), true);
  return true;
}

bool TCategoryAnswersProcessor::ProcessPostRequest(TCategoryAnswersInputData* InputData) {
  // Both texts are tested before the server is called, so nothing is saved when one is absent. The
  // error is raised, not returned as false, and therefore leaves the handler as an exception.
  if (InputData->FEmpCampaignCategoriesEntity.empty()) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: EmpCampaignCategoriesEntity is empty!", ClassName()));
  }
  if (InputData->FEmpFormAnswersEntity.empty()) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: EmpFormAnswersEntity is empty!", ClassName()));
  }
  // The server's number goes out unchanged; no value of it, 0 included, is treated as a failure
  // here.
  const int32_t saved = GetWebMethodsClient(InputData->FDbConfigId)->SaveCategoryAnswers(InputData);
  FJsonResultObject = TJsonResultObject::Create(std::to_string(saved), true);
  return true;
}

bool TPerformanceSettingsProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const std::string packed = GetServerMethodsClient(*InputData, true)
                                 ->GetPerformanceReview()
                                 ->GetPerformanceReviewSettings(InputData->FDbId);
  // The settings are unpacked into an object and written anew, not passed through as text. Reading
  // uses plain TJsonOptions and writing uses DefaultJsonOptions, so a change to either set affects
  // only its own side.
  const std::unique_ptr<TPerformanceReviewSettings> settings =
      TJsonHelper::CompressedBase64ToObject<TPerformanceReviewSettings>(packed, TJsonOptions());
  // An empty or null answer leaves nothing to show: an error, not "data":null.
  if (!settings)
    throw EKavetWebMethodException("GetPerformanceReviewSettings returned no settings");
  FJsonResultObject = TJsonResultObject::Create(settings->ToJsonObject(DefaultJsonOptions()));
  return true;
}

bool TPostFormsStatusUpdateProcessor::ProcessPostRequest(
    TPostFormsStatusUpdateInputData* InputData) {
  const std::unique_ptr<TPostFormsStatusUpdateReturnData> answer =
      GetServerMethodsClient(*InputData, true)
          ->GetPerformanceReview()
          ->SetFormsStatusUpdate(InputData);
  if (!answer) throw EKavetWebMethodException("SetFormsStatusUpdate returned null");
  TPostFormsStatusUpdateReturnData forms;
  forms.CopyFrom(*answer);
  // Starting from an array and not from nothing makes an answer without forms go out as [] and not
  // as null.
  json::Value ids = json::Value::NewArray();
  for (const int32_t id : forms.FFormsArray) ids.Add(json::Value(id));
  FJsonResultObject = TJsonResultObject::Create(std::move(ids));
  return true;
}

bool TPerformanceHomeScreenProcessor::ProcessGetRequest(
    TGetPerformanceHomeScreenInputData* InputData) {
  // The server's text is neither parsed nor checked here. It is passed with the same flag as the
  // score's JSON text, so its form is up to the server.
  FJsonResultObject = TJsonResultObject::Create(
      GetServerMethodsClient(*InputData, true)
          ->GetPerformanceReview()
          ->GetPerformanceHomeScreen(InputData->FEmpId, InputData->FIsManager),
      true);
  return true;
}

}  // namespace kavet
