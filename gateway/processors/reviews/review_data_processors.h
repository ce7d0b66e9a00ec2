#pragma once
// The performance review's own operations, one server call each: form
// scores, category answers, the review settings, the status update of
// campaign forms and the home screen.

#include <string>

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/performance_input_data.h"

namespace kavet {

using TReviewWebMethodProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// POST /calculateformscore/* and /calculateformscore/*/category/*: the saved
// score of the form, or of one category of it, as a JSON number.
class TCalculateFormScoreProcessor : public TReviewWebMethodProcessorBase {
  RTL_CLASS(TCalculateFormScoreProcessor, TReviewWebMethodProcessorBase)

 public:
  using TReviewWebMethodProcessorBase::TReviewWebMethodProcessorBase;
  bool ProcessPostRequest(TWebMethodInputData* InputData) override;

  // The score's JSON text: the general form with 15 significant digits and a
  // full stop; null for NaN and the infinities, which JSON cannot carry.
  static std::string ScoreText(double Score);
};

using TCategoryAnswersProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TCategoryAnswersInputData,
                                TWebMethodInputData>;

// POST /empcampaignforms/*/categoryanswers: both entity texts must be given.
class TCategoryAnswersProcessor : public TCategoryAnswersProcessorBase {
  RTL_CLASS(TCategoryAnswersProcessor, TCategoryAnswersProcessorBase)

 public:
  using TCategoryAnswersProcessorBase::TCategoryAnswersProcessorBase;
  bool ProcessPostRequest(TCategoryAnswersInputData* InputData) override;
};

// GET /performancesettings: the settings the server keeps as Base64 text of
// compressed JSON, as a JSON object.
class TPerformanceSettingsProcessor : public TReviewWebMethodProcessorBase {
  RTL_CLASS(TPerformanceSettingsProcessor, TReviewWebMethodProcessorBase)

 public:
  using TReviewWebMethodProcessorBase::TReviewWebMethodProcessorBase;
  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
};

using TPostFormsStatusUpdateProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData,
                                TPostFormsStatusUpdateInputData, TWebMethodInputData>;

// POST /formsStatusUpdate: the ids of the forms whose status changed.
class TPostFormsStatusUpdateProcessor : public TPostFormsStatusUpdateProcessorBase {
  RTL_CLASS(TPostFormsStatusUpdateProcessor, TPostFormsStatusUpdateProcessorBase)

 public:
  using TPostFormsStatusUpdateProcessorBase::TPostFormsStatusUpdateProcessorBase;
  bool ProcessPostRequest(TPostFormsStatusUpdateInputData* InputData) override;
};

using TPerformanceHomeScreenProcessorBase =
    TEmployeeProcessorBase<TGetPerformanceHomeScreenInputData>;

// GET /performanceHomeScreen/*: the server's home-screen text of the
// employee, as an employee or as a manager.
class TPerformanceHomeScreenProcessor : public TPerformanceHomeScreenProcessorBase {
  RTL_CLASS(TPerformanceHomeScreenProcessor, TPerformanceHomeScreenProcessorBase)

 public:
  using TPerformanceHomeScreenProcessorBase::TPerformanceHomeScreenProcessorBase;
  bool ProcessGetRequest(TGetPerformanceHomeScreenInputData* InputData) override;
};

}  // namespace kavet
