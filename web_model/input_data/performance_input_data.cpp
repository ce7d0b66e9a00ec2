/*
 * Registers the request objects of the performance review for marshalling. The category score
 * entry lists only FCategoryId, because FEmpCampaignFormId is declared and registered with its
 * base class.
 */
#include "web_model/input_data/performance_input_data.h"

namespace kavet {

// The unit name is given class by class and varies within this group, so a neighbour's name cannot
// be assumed to fit.
DBX_DEFINE_CLASS(TCalculateFormScoreInputData, "KavetWebIO", DBX_FIELD(FEmpCampaignFormId))
DBX_DEFINE_CLASS(TCalculateFormScoreCategoryInputData, "KavetWebIO", DBX_FIELD(FCategoryId))
DBX_DEFINE_CLASS(TCategoryAnswersInputData, "KavetWebIO", DBX_FIELD(FEmpCampaignFormId),
                 DBX_FIELD(FEmpCampaignCategoriesEntity), DBX_FIELD(FEmpFormAnswersEntity))
DBX_DEFINE_CLASS(TElementExistInputData, "ElementExist.InputData", DBX_FIELD(FElementType),
                 DBX_FIELD(FElementName), DBX_FIELD(FElementId))
DBX_DEFINE_CLASS(TElementWebInputData, "KavetWeb.InputData.CheckCampaignElement",
                 DBX_FIELD(FUsedElementInCampaign), DBX_FIELD(FId))
DBX_DEFINE_CLASS(TPostFormsStatusUpdateInputData, "PostFormsStatusUpdateInputDataClasses",
                 DBX_FIELD(FCampaignFormId))

}  // namespace kavet
