// The gateway's REST interface, row by row: every request method of every
// route with what it hands the request handler, written out as the interface
// is documented, in matching order. A change to any route shows here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/route_table/route_table.h"
#include "tests/gateway/request_handler/test_processors.h"

namespace kavet {
namespace {

// Flattens the route table that GetRouteTable returns into one run of method rows and compares it,
// position by position, with a literal copy. A single counter walks the copy while two nested
// loops walk the routes and their methods, so order and total count are pinned as well as content.
// Most columns are kept as text, and the test turns the real values into the same text: class
// names through ClassName, request methods through MethodTypeName, option sets through
// OptionLetters. A deliberate change to a route therefore needs the same change in the copy, at
// the same position, and a new row total when rows come or go.
struct TGoldenRow {
  const char* PathPattern;
  // Belongs to the route, not to the row, so all rows of a route carry the same value. "any"
  // doesn't promise several rows: "/roles" and "/absences" are "any" routes with a GET row alone.
  // Where a single method is named here, the Method column holds the same one.
  const char* RouteMethod;  // "any" or the one method the route serves
  const char* Method;
  const char* InputDataClass;
  // Also a class name as text. One processor may serve many routes, as TCRUDMethodsProcessor does,
  // so this column alone doesn't tell rows apart; for that processor the entity columns carry the
  // difference. The methods of one route may also go to different processors: "/hrrequests" uses
  // TGetEmpHRRequestsProcessor for GET and TEmpHRRequestProcessor for POST.
  const char* ProcessorClass;
  // B params in body, P id in path, 1 primary id, 2 secondary id, O own forms.
  const char* Options;
  TRestServicePerformanceCounters Counter;
  const char* EntityType;
  const char* EntityType2;
};

// clang-format off
const TGoldenRow kGoldenRows[] = {
    {"/login", "POST", "POST", "TWebLoginInputData", "TWebLoginProcessor", "B", rspcLogin, "", ""},
    {"/init", "POST", "POST", "TWebMethodInputData", "TWebInitProcessor", "", rspcInit, "", ""},
    {"/dbaliases", "GET", "GET", "TWebMethodBaseInputData", "TDbAliasesProcessor", "", rspcDbAliases, "", ""},
    {"/employees", "GET", "GET", "TGetEmployeesInputData", "TGetEmployeesProcessor", "", rspcEmployees, "", ""},
    {"/templates", "GET", "GET", "TGetTemplatesListInputData", "TGetTemplatesListProcessor", "", rspcGetTemplates, "", ""},
    {"/templates/*", "GET", "GET", "TGetTemplateFileInputData", "TGetTemplateFileProcessor", "P1", rspcGetTemplateFile, "", ""},
    {"/users", "GET", "GET", "TGetUsersByRolesInputData", "TGetUsersByRolesProcessor", "", rspcGetUsersByRoles, "", ""},
    {"/users/*", "GET", "GET", "TWebMethodEmpIdInputData", "TGetUserFlagsProcessor", "P1", rspcGetUser, "", ""},
    {"/emails/*", "any", "GET", "TGetDeleteEmailMessageInputData", "TEmailMessageProcessor", "P1", rspcGetEmailMessage, "", ""},
    {"/emails/*", "any", "PUT", "TSaveEmailMessageInputData", "TEmailMessageProcessor", "BP1", rspcChangeEmailMessage, "", ""},
    {"/emails/*", "any", "DELETE", "TGetDeleteEmailMessageInputData", "TEmailMessageProcessor", "P1", rspcDeleteEmailMessage, "", ""},
    {"/emails", "any", "GET", "TGetListEmailMessageInputData", "TEmailMessageProcessor", "P", rspcGetListEmailMessage, "", ""},
    {"/emails", "any", "POST", "TSaveEmailMessageInputData", "TEmailMessageProcessor", "B", rspcSaveEmailMessage, "", ""},
    {"/leaverequestvalidation", "POST", "POST", "TLeaveRequestValidateInputData", "TLeaveRequestValidationProcessor", "B", rspcLeaveRequestValidate, "", ""},
    {"/employees/*/addfields", "any", "GET", "TGetEmployeeAddFieldsInputData", "TEmployeeAddFieldsProcessor", "P1", rspcGetEmployeeAddFields, "", ""},
    {"/employees/*/addfields", "any", "POST", "TPostEmployeeAddFieldsInputData", "TEmployeeAddFieldsProcessor", "BP1", rspcPostEmployeeAddFields, "", ""},
    {"/employees/*/approvalpendingrequests", "GET", "GET", "TWebMethodEmpIdInputData", "TGetEmployeeApprovalPendingRequestsProcessor", "P1", rspcGetApprovalPendingRequests, "", ""},
    {"/employees/*/addfields/*", "any", "PUT", "TPutEmployeeAddFieldsInputData", "TEmployeeAddFieldsProcessor", "BP2", rspcPutEmployeeAddFields, "", ""},
    {"/employees/*/addfields/*", "any", "DELETE", "TDelEmployeeAddFieldsInputData", "TEmployeeAddFieldsProcessor", "P2", rspcDelEmployeeAddFields, "", ""},
    {"/employees/*/edocs/*", "any", "GET", "TEddosierDocumentGetDeleteInputData", "TEddosierDocumentProcessor", "P2", rspcGetDelEddosierDocument, "", ""},
    {"/employees/*/edocs/*", "any", "PUT", "TEddosierDocumentPutInputData", "TEddosierDocumentProcessor", "BP2", rspcPutEddosierDocument, "", ""},
    {"/employees/*/edocs/*", "any", "DELETE", "TEddosierDocumentGetDeleteInputData", "TEddosierDocumentProcessor", "P2", rspcGetDelEddosierDocument, "", ""},
    {"/employees/*/edocstosign", "GET", "GET", "TEDocsToSignInputData", "TGetEDocsToSignProcessor", "P1", rspcGetEDocsToSign, "", ""},
    {"/employees/*/edocs", "any", "GET", "TEddosierDocumentGetListInputData", "TEddosierDocumentProcessor", "P1", rspcGetListEddosierDocument, "", ""},
    {"/employees/*/edocs", "any", "POST", "TEddosierDocumentPutInputData", "TEddosierDocumentProcessor", "BP1", rspcPostEddosierDocument, "", ""},
    {"/employees/*/docs/*", "any", "GET", "TEmployeeDocumentGetDeleteInputData", "TEmployeeDocumentProcessor", "P2", rspcGetDelEmployeeDocument, "", ""},
    {"/employees/*/docs/*", "any", "DELETE", "TEmployeeDocumentGetDeleteInputData", "TEmployeeDocumentProcessor", "P2", rspcGetDelEmployeeDocument, "", ""},
    {"/employees/*/docs", "any", "GET", "TEmployeeDocumentGetListInputData", "TEmployeeDocumentProcessor", "P1", rspcGetEmpDocs, "", ""},
    {"/employees/*/docs", "any", "PUT", "TEmployeeDocumentPutInputData", "TEmployeeDocumentProcessor", "BP1", rspcPostEmpDoc, "", ""},
    {"/employees/*/docs", "any", "POST", "TEmployeeDocumentPutInputData", "TEmployeeDocumentProcessor", "BP1", rspcPostEmpDoc, "", ""},
    {"/employees/*/managers", "GET", "GET", "TGetEmployeeManagersInputData", "TGetEmployeeManagersProcessor", "P1", rspcGetEmployeeManagers, "", ""},
    {"/employees/*/substitutes", "GET", "GET", "TGetEmployeeSubstitutesInputData", "TGetEmployeeSubstitutesProcessor", "P1", rspcGetEmployeeSubstitutes, "", ""},
    {"/employees/*/absstatus", "GET", "GET", "TGetEmployeeAbsStatusInputData", "TGetEmployeeAbsStatusProcessor", "P1", rspcGetEmployeeAbsStatus, "", ""},
    {"/employees/*/edlog", "any", "GET", "TGetEddosierLogInputData", "TEddosierLogProcessor", "P1", rspcGetEddosierLog, "", ""},
    {"/employees/*/edlog", "any", "POST", "TEddosierLogPostInputData", "TEddosierLogProcessor", "BP1", rspcPutEddosierLog, "", ""},
    {"/employees/*/currentabsstatus", "GET", "GET", "TGetEmployeeCurrentAbsStatusInputData", "TGetEmployeeCurrentAbsStatusProcessor", "P1", rspcGetEmployeeCurrentAbsStatus, "", ""},
    {"/employees/*/basedata", "GET", "GET", "TWebMethodEmpIdInputData", "TGetEmployeeBaseDataProcessor", "P1", rspcGetEmpBaseData, "", ""},
    {"/employees/*/leaverequests/*", "any", "GET", "TLeaveRequestGetDeleteInputData", "TLeaveRequestProcessor", "P2", rspcGetDeleteLeaveRequest, "", ""},
    {"/employees/*/leaverequests/*", "any", "PUT", "TLeaveRequestPutInputData", "TLeaveRequestProcessor", "BP2", rspcPutLeaveRequest, "", ""},
    {"/employees/*/leaverequests/*", "any", "DELETE", "TLeaveRequestGetDeleteInputData", "TLeaveRequestProcessor", "P2", rspcGetDeleteLeaveRequest, "", ""},
    {"/employees/*/leaverequests", "any", "GET", "TLeaveRequestInputData", "TLeaveRequestProcessor", "P1", rspcGetListLeaveRequest, "", ""},
    {"/employees/*/leaverequests", "any", "POST", "TLeaveRequestPutInputData", "TLeaveRequestProcessor", "BP1", rspcPostLeaveRequest, "", ""},
    {"/employees/*/managedemployees", "GET", "GET", "TGetEmployeesInputData", "TGetManagedEmployeesProcessor", "P1", rspcGetManagedEmployees, "", ""},
    {"/employees/*/managedunits", "GET", "GET", "TGetManagedUnitsInputData", "TGetManagedUnitsProcessor", "P1", rspcGetManagedUnits, "", ""},
    {"/employees/*/form76", "GET", "GET", "TGetForm76InputData", "TGetEmployeeForm76Processor", "P1", rspcGetEmployeeForm76, "", ""},
    {"/employees/*/calendar", "any", "GET", "TGetEmployeeCalendarInputData", "TGetEmployeeCalendarProcessor", "P1", rspcGetEmpCalendar, "", ""},
    {"/employees/*/perflog", "any", "GET", "TGetEddosierLogInputData", "TPerformanceReviewLogProcessor", "P1", rspcGetPerformanceReviewLog, "", ""},
    {"/employees/*/perflog", "any", "POST", "TPostPerformanceReviewLogInputData", "TPerformanceReviewLogProcessor", "BP1", rspcPostPerformanceReviewLog, "", ""},
    {"/empcampaignforms/*/categoryanswers", "POST", "POST", "TCategoryAnswersInputData", "TCategoryAnswersProcessor", "BP1", rspcPostCategoryAnswers, "", ""},
    {"/empcampaignforms/*/references", "GET", "GET", "TCRUDMethodReferencesInputData", "TCRUDMethodsProcessor", "P1", rspcGetEmpCampaignFormsReferences, "TEmpCampaignFormsEntity", ""},
    {"/empcampaignforms/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetEmployeeCampaignForms, "TEmpCampaignFormsEntityExt1", ""},
    {"/empcampaignforms/*", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcDelListEmpCampaignForms, "TEmpCampaignFormsEntity", ""},
    {"/empcampaignforms", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutEmployeeCampaignForms, "TEmpCampaignFormsEntity", ""},
    {"/empcampaignforms", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostEmpCampaignForms, "TEmpCampaignFormsEntity", ""},
    {"/employees/*/campaignforms", "GET", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListEmpCampaignForms, "TEmpCampaignFormsEntityExt3", ""},
    {"/employees/*/isabsent", "GET", "GET", "TIsAbsentInputData", "TIsAbsentProcessor", "P1", rspcGetIsAbsent, "GetIsAbsent", ""},
    {"/hrrequests", "any", "GET", "TGetEmpHRRequestsInputData", "TGetEmpHRRequestsProcessor", "", rspcGetEmpHRRequests, "", ""},
    {"/hrrequests", "any", "POST", "TPutPostEmpHRRequestInputData", "TEmpHRRequestProcessor", "B", rspcPutPostEmpHRRequest, "", ""},
    {"/hrrequests/*", "any", "GET", "TGetDelEmpHRRequestInputData", "TEmpHRRequestProcessor", "P1", rspcGetDelEmpHRRequest, "", ""},
    {"/hrrequests/*", "any", "PUT", "TPutPostEmpHRRequestInputData", "TEmpHRRequestProcessor", "BP", rspcPutPostEmpHRRequest, "", ""},
    {"/hrrequests/*", "any", "DELETE", "TGetDelEmpHRRequestInputData", "TEmpHRRequestProcessor", "P1", rspcGetDelEmpHRRequest, "", ""},
    {"/employees/*", "GET", "GET", "TGetEmployeesInputData", "TGetEmployeesProcessor", "P1", rspcGetSingleEmployeeData, "", ""},
    {"/answerscaleelements", "GET", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListAnswerScaleElements, "TAnswerScaleElementEntity", ""},
    {"/answerscales/*/elements/*", "any", "GET", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P12", rspcGetDelAnswerScalesElements, "TAnswerScaleElementEntity", ""},
    {"/answerscales/*/elements/*", "any", "DELETE", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P12", rspcGetDelAnswerScalesElements, "TAnswerScaleElementEntity", ""},
    {"/answerscales/*/elements", "any", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListAnswerScalesElements, "TAnswerScaleElementEntity", ""},
    {"/answerscales/*/elements", "any", "PUT", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPutAnswerScalesElements, "TAnswerScaleElementEntity", ""},
    {"/answerscales/*/elements", "any", "POST", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPostAnswerScalesElements, "TAnswerScaleElementEntity", ""},
    {"/answerscales/*/references", "GET", "GET", "TCRUDMethodReferencesInputData", "TCRUDMethodsProcessor", "P1", rspcGetAnswerScalesReferences, "TCategoryElementEntity", ""},
    {"/answerscales/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelAnswerScales, "TAnswerScaleEntity", ""},
    {"/answerscales/*", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelAnswerScales, "TAnswerScaleEntity", ""},
    {"/answerscales", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListAnswerScales, "TAnswerScaleEntityExt1", ""},
    {"/answerscales", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutAnswerScales, "TAnswerScaleEntity", ""},
    {"/answerscales", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostAnswerScales, "TAnswerScaleEntity", ""},
    {"/categories/*/categoryelements/*", "any", "GET", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P2", rspcGetDelCategoryElements, "TCategoryElementEntity", ""},
    {"/categories/*/categoryelements/*", "any", "DELETE", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P2", rspcGetDelCategoryElements, "TCategoryElementEntity", ""},
    {"/categories/*/categoryelements", "any", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListCategoryElementsByCategories, "TCategoryElementEntityExt1", ""},
    {"/categories/*/categoryelements", "any", "PUT", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPutCategoryElements, "TCategoryElementEntity", ""},
    {"/categories/*/categoryelements", "any", "POST", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPostCategoryElements, "TCategoryElementEntity", ""},
    {"/categories/*/forms", "GET", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListCategoriesForms, "TFormsEntity", "TFormCategoryEntity"},
    {"/categories/*/references", "GET", "GET", "TCRUDMethodReferencesInputData", "TCRUDMethodsProcessor", "P1", rspcGetCategoriesReferences, "TFormCategoryEntity", ""},
    {"/categories/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelCategoriesAction, "TCategoryEntityExt1", ""},
    {"/categories/*", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelCategoriesAction, "TCategoryEntityExt1", ""},
    {"/categories", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListCategories, "TCategoryEntity", ""},
    {"/categories", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutCategoriesAction, "TCategoryEntity", ""},
    {"/categories", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostCategories, "TCategoryEntity", ""},
    {"/forms/*/categories/*", "any", "GET", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P2", rspcGetDelFormCategories, "TFormCategoryEntityExt1", ""},
    {"/forms/*/categories/*", "any", "DELETE", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P2", rspcGetDelFormCategories, "TFormCategoryEntityExt1", ""},
    {"/forms/*/categories", "any", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListFormCategoriesByFormId, "TFormCategoryEntityExt1", ""},
    {"/forms/*/categories", "any", "PUT", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPutFormCategories, "TFormCategoryEntity", ""},
    {"/forms/*/categories", "any", "POST", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPostFormCategoriesByFormId, "TFormCategoryEntity", ""},
    {"/forms/*/references", "GET", "GET", "TCRUDMethodReferencesInputData", "TCRUDMethodsProcessor", "P1", rspcGetFormsReferences, "TCampaignFormsEntity", ""},
    {"/forms/*/campaignforms", "GET", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetCampaignFormsByFormId, "TCampaignFormsEntityExt2", ""},
    {"/forms/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelForms, "TFormsEntityExt1", ""},
    {"/forms/*", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelForms, "TFormsEntityExt1", ""},
    {"/forms", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListForms, "TFormsEntity", ""},
    {"/forms", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutForms, "TFormsEntity", ""},
    {"/forms", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostForms, "TFormsEntity", ""},
    {"/campaigns/*/campaignforms/*", "any", "GET", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P2", rspcGetDelCampaignsForms, "TCampaignFormsEntity", ""},
    {"/campaigns/*/campaignforms/*", "any", "DELETE", "TCRUDMethodSubItemGetDelInputData", "TCRUDMethodsProcessor", "P2", rspcGetDelCampaignsForms, "TCampaignFormsEntity", ""},
    {"/campaigns/*/campaignforms", "any", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListCampaignsForms, "TCampaignFormsEntityExt2", ""},
    {"/campaigns/*/campaignforms", "any", "PUT", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPutCampaignsForms, "TCampaignFormsEntity", ""},
    {"/campaigns/*/campaignforms", "any", "POST", "TCRUDMethodSubItemPutPostInputData", "TCRUDMethodsProcessor", "BP1", rspcPostCampaignsForms, "TCampaignFormsEntity", ""},
    {"/campaigns/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelCampaigns, "TCampaignEntity", ""},
    {"/campaigns/*", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDelCampaigns, "TCampaignEntity", ""},
    {"/campaigns", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListCampaigns, "TCampaignEntityExt1", ""},
    {"/campaigns", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutCampaigns, "TCampaignEntity", ""},
    {"/campaigns", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostCampaigns, "TCampaignEntity", ""},
    {"/entstructunits/*/employees", "GET", "GET", "TGetEmployeesInUnitInputData", "TGetEmployeesProcessor", "P1", rspcGetListEntstructUnitsEmployees, "", ""},
    {"/entstructunits/*/employeesandmanagers", "any", "GET", "TGetEmployeesAndManagersInputData", "TGetEmployeesAndManagersProcessor", "P1", rspcGetEmployeeAndManagers, "", ""},
    {"/entstructunits/*/managers", "GET", "GET", "TGetUnitManagersInputData", "TGetUnitManagersProcessor", "P1", rspcGetListEnstructUnitsManagers, "", ""},
    {"/entstructunits/*/subunits", "GET", "GET", "TGetSubUnitsInputData", "TGetSubUnitsProcessor", "P1", rspcGetListEntStructSubUnits, "", ""},
    {"/entstructunits/*", "GET", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetEntStructUnits, "TEntStructUnitEntity", ""},
    {"/entstructunits", "GET", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListEntStructUnits, "TEntStructUnitEntity", ""},
    {"/selections/*/employees", "GET", "GET", "TGetEmployeesInSelectionInputData", "TGetSelectionsProcessor", "P1", rspcGetSelectionsEmployeesById, "", ""},
    {"/selections/*", "GET", "GET", "TGetSelectionInputData", "TGetSelectionsProcessor", "P1", rspcGetSelectionsById, "", ""},
    {"/selections", "GET", "GET", "TGetSelectionsListInputData", "TGetSelectionsProcessor", "P", rspcGetSelections, "", ""},
    {"/passwordchange", "POST", "POST", "TChangePasswordInputData", "TChangePasswordProcessor", "B", rspcPostPasswordChange, "", ""},
    {"/lists", "any", "GET", "TGetListInputData", "TGetListProcessor", "", rspcGetList, "", ""},
    {"/lists", "any", "POST", "TGetListItemInputData", "TListProcessor", "B", rspcGetList, "", ""},
    {"/lists/*", "any", "GET", "TGetListItemInputData", "TListProcessor", "P1", rspcGetList, "", ""},
    {"/lists/*", "any", "PUT", "TGetListItemInputData", "TListProcessor", "BP1", rspcGetList, "", ""},
    {"/lists/*", "any", "POST", "TGetListItemInputData", "TListProcessor", "B", rspcGetList, "", ""},
    {"/lists/*", "any", "DELETE", "TGetListItemInputData", "TListProcessor", "P1", rspcGetList, "", ""},
    {"/roles", "any", "GET", "TWebMethodBaseInputData", "TRolesProcessor", "P", rspcGetListRoles, "", ""},
    {"/campaignformanswers/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDeleteCampaignFormAnswers, "TEmpFormAnswersEntity", ""},
    {"/campaignformanswers/*", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetDeleteCampaignFormAnswers, "TEmpFormAnswersEntity", ""},
    {"/campaignformanswers", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListCampaignFormAnswers, "TEmpFormAnswersEntity", ""},
    {"/campaignformanswers", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutCampaignFormAnswers, "TEmpFormAnswersEntity", ""},
    {"/campaignformanswers", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostCampaignFormAnswers, "TEmpFormAnswersEntity", ""},
    {"/empcampaignformid/*/campaignformanswers", "GET", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1O", rspcGetListEmpFormAnswersByEmpCampaignFormId, "TEmpFormAnswersEntity", ""},
    {"/empcampaignformid/*/empcampaigncategories", "GET", "GET", "TCRUDMethodSubItemGetListInputData", "TCRUDMethodsProcessor", "P1O", rspcGetListCampaignCategoriesByEmpCampaignFormId, "TEmpCampaignCategoriesEntity", ""},
    {"/empcampaigncategories/*", "any", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetEmpCampCategories, "TEmpCampaignCategoriesEntity", ""},
    {"/empcampaigncategories", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListEmpCampCategories, "TEmpCampaignCategoriesEntity", ""},
    {"/empcampaigncategories", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutEmpCampCategories, "TEmpCampaignCategoriesEntity", ""},
    {"/empcampaigncategories", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostEmpCampCategories, "TEmpCampaignCategoriesEntity", ""},
    {"/calculateformscore/*/category/*", "POST", "POST", "TCalculateFormScoreCategoryInputData", "TCalculateFormScoreProcessor", "BP2", rspcPostCalculateFormScoreSection, "", ""},
    {"/calculateformscore/*", "POST", "POST", "TCalculateFormScoreInputData", "TCalculateFormScoreProcessor", "BP1", rspcPostCalculateFormScore, "", ""},
    {"/campaignforms/*/empcampaignforms", "GET", "GET", "TCRUDMethodEmpCampFormIdGetListInputData", "TCRUDMethodsProcessor", "P1", rspcGetListEmpCampFormsByCampFormId, "TEmpCampaignFormsEntityExt2", ""},
    {"/campaignforms/*", "GET", "GET", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcGetCampaignForm, "TCampaignFormsEntityExt2", ""},
    {"/categoryelements", "GET", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListCategoryElements, "TCategoryElementEntityExt1", ""},
    {"/formcategories", "GET", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetListFormCategories, "TFormCategoryEntity", ""},
    {"/portalsettings", "GET", "GET", "TWebMethodInputData", "TPortalSettingsProcessor", "", rspcGetPortalSettings, "", ""},
    {"/absitems", "GET", "GET", "TGetAbsItemsInputData", "TAbsItemsProcessor", "", rspcGetAbsItems, "", ""},
    {"/leaverequests", "PUT", "PUT", "TLeaveRequestStatusInputData", "TSetLeaveRequestStatusProcessor", "B", rspcLeaveRequestStatus, "", ""},
    {"/version", "GET", "GET", "TWebMethodInputData", "TGetVersionProcessor", "P", rspcGetVersion, "", ""},
    {"/abssums", "GET", "GET", "TGetAbsSumsInputData", "TAbsSumsProcessor", "", rspcGetAbsSums, "", ""},
    {"/performancesettings", "GET", "GET", "TWebMethodInputData", "TPerformanceSettingsProcessor", "", rspcGetPerformanceSettings, "", ""},
    {"/portalevents", "any", "GET", "TGetEventManagerInputData", "TGetEventManagerProcessor", "P", rspcGetEventManager, "", ""},
    {"/portalevents", "any", "POST", "TSavePortalEventInputData", "TSavePortalEventProcessor", "BP", rspcSavePortalEvent, "", ""},
    {"/absences", "any", "GET", "TGetAbsencesInputData", "TGetAbsencesProcessor", "P", rspcGetAbsences, "", ""},
    {"/globalcalendar", "GET", "GET", "TGetGlobalCalendarInputData", "TGetGlobalCalendarProcessor", "P", rspcGetGlobalCalendar, "", ""},
    {"/addfields", "GET", "GET", "TGetAddFieldsInputData", "TAddFieldsProcessor", "P", rspcGetAddFields, "", ""},
    {"/addfields/*/items", "any", "GET", "TGetAddFieldItemsInputData", "TAddFieldItemsProcessor", "P1", rspcGetAddFieldsItems, "", ""},
    {"/salarydate", "GET", "GET", "TWebMethodInputData", "TGetSalaryDateProcessor", "", rspcGetSalaryDate, "", ""},
    {"/Isgdprcategoryenabled", "GET", "GET", "TGetIsGDPRCategoryEnabledInputData", "TGetIsGDPRCategoryEnabledProcessor", "P", rspcIsGDPRCategoryEnabled, "", ""},
    {"/printemployeeabsence", "POST", "POST", "TPostPrintEmpAbsInputData", "TPrintEmpAbsProcessor", "B", rspcPostPrintEmpAbs, "", ""},
    {"/iselementeditable", "GET", "GET", "TElementWebInputData", "TCheckElementProcessor", "P", rspcGetIsElementEditable, "", ""},
    {"/serialnumber", "POST", "POST", "TPostSerialInputData", "TPostSerialProcessor", "B", rspcPostSerialNumber, "", ""},
    {"/campaignformsubscriptions/*", "DELETE", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcDelCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity", ""},
    {"/campaignformsubscriptions", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity", ""},
    {"/campaignformsubscriptions", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity", ""},
    {"/campaignformsubscriptions", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity", ""},
    {"/printpresentform76", "POST", "POST", "TPrintPresentForm76InputData", "TPostPrintPresentForm76Processor", "B", rspcPrintPresentForm76, "", ""},
    {"/signingstatus/*", "PUT", "PUT", "TEDossierCloudSigningPutInputData", "TEdossierCloudSigningProcessor", "BP1", rspcPutCloudSigning, "", ""},
    {"/companyinfo", "GET", "GET", "TWebMethodInputData", "TGetCompanyInfoProcessor", "", rspcGetCompanyInfo, "", ""},
    {"/edoc", "any", "GET", "TGetEddosierDocumentByRequestInputData", "TGetPutEddosierDocumentByRequestProcessor", "", rspcGetEddosierDocumentByRequest, "", ""},
    {"/edoc", "any", "PUT", "TEddosierMultiSignDocumentPutInputData", "TGetPutEddosierDocumentByRequestProcessor", "B", rspcPostEddosierMultiSignDocumentPutInputData, "", ""},
    {"/campaignformcontrolmanagers", "any", "GET", "TCRUDMethodGetListInputData", "TCRUDMethodsProcessor", "P", rspcGetCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity", ""},
    {"/campaignformcontrolmanagers", "any", "PUT", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPutCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity", ""},
    {"/campaignformcontrolmanagers", "any", "POST", "TCRUDMethodPutPostInputData", "TCRUDMethodsProcessor", "B", rspcPostCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity", ""},
    {"/campaignformcontrolmanagers", "any", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcDelCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity", ""},
    {"/campaignformcontrolmanagers/*", "DELETE", "DELETE", "TCRUDMethodGetDelInputData", "TCRUDMethodsProcessor", "P1", rspcDelCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity", ""},
    {"/deletedusers", "GET", "GET", "TWebMethodInputData", "TDeletedUsersProcessor", "", rspcGetDeletedUsers, "", ""},
    {"/deletedusers/*", "DELETE", "DELETE", "TWebMethodEmpIdInputData", "TDeletedUsersProcessor", "P1", rspcDelDeletedUsers, "", ""},
    {"/formsStatusUpdate", "POST", "POST", "TPostFormsStatusUpdateInputData", "TPostFormsStatusUpdateProcessor", "", rspcPostFormsStatusUpdate, "", ""},
    {"/kavetwebinfo", "PUT", "PUT", "TKavetWebInfoInputData", "TKavetWebInfoProcessor", "B", rspcPutKavetWebInfo, "", ""},
    {"/userHasEDossier", "GET", "GET", "TGetUserHasEDossierInputData", "TGetUserHasEDossierProcessor", "", rspcGetUserHasEDossier, "", ""},
    {"/elementexist", "GET", "GET", "TElementExistInputData", "TElementExistProcessor", "", rspcElementExist, "", ""},
    {"/performanceHomeScreen/*", "GET", "GET", "TGetPerformanceHomeScreenInputData", "TPerformanceHomeScreenProcessor", "P1", rspcGetPerformanceHomeScreen, "", ""},
};
// clang-format on

std::string OptionLetters(THandleRequestOptions Options) {
  // Starts empty and grows in one fixed order, B, P, 1, 2, O, whatever order the options were put
  // into the set. That makes the result comparable as plain text: the Options column has to use
  // the same order, so "P12" can match and "P21" never can. An option without a line below leaves
  // no letter, so a new one needs its own line here, and a letter in the column, before the table
  // can show it.
  std::string letters;
  // Not implied by the request method: POST on "/login" gives "B", while POST on "/init" and on
  // "/formsStatusUpdate" gives an empty string.
  if (Options.Contains(hroParamsInBody)) letters += 'B';
  if (Options.Contains(hroIdInPath)) letters += 'P';
  if (Options.Contains(hasPrimaryId)) letters += '1';
  if (Options.Contains(hasSecondaryId)) letters += '2';
  if (Options.Contains(hasOwnForms)) letters += 'O';
  // An empty option set gives an empty string, which the table writes as "". Because a std::string
  // is returned, the comparison with the char pointer in the table looks at the characters and not
  // at addresses.
  return letters;
}

// Both sides are walked in step, and nothing is looked up by path. A row inserted in the middle of
// the route table therefore shifts all rows after it, and many of them fail as well; the first
// failing row in the output is the one to look at. Two routes that swap places fail in the same
// way, even if both are otherwise right.
TEST(RouteTableGoldenTest, EveryMethodRowOfEveryRouteInOrder) {
  using testing_support::MethodTypeName;
  // Taken from the array type at compile time, so no element is read and the table can stay const
  // instead of constexpr. The same number serves as the bound inside the loop and as the expected
  // total after it.
  constexpr size_t kRows = std::size(kGoldenRows);
  // Guards the written copy itself. Without it, a row dropped by accident from both the route
  // table and this copy would go unnoticed, because the two would still agree. Adding or removing
  // a documented row means changing this number too, or the file doesn't compile.
  static_assert(kRows == 180);

  // Declared outside both loops because it counts method rows across all routes. Started anew for
  // each route, it would compare every route with the first rows of the table. It is the position
  // of the next golden row and, at the same time, the number of rows compared so far.
  size_t index = 0;
  // Routes are taken in the order the table holds them, which is what pins the matching order.
  // Sorting or grouping them before the comparison would hide a change in which pattern comes
  // first.
  for (const TRoute& route : GetRouteTable()) {
    for (const TRouteMethod& row : route.Methods) {
      // Has to come before the array access below. Once 180 rows are used up, index is 180 and one
      // more row would read past the end of the table. ASSERT_LT leaves the test at once, where an
      // EXPECT would report and carry on into that read. The message names the route itself
      // because the trace for the row isn't set up yet at this point.
      ASSERT_LT(index, kRows) << "more rows than documented, from " << route.PathPattern;
      // Reads the current position and then moves on, so index is already one ahead for the rest
      // of the body. Doing both in one place, ahead of the checks, keeps the two sides in step
      // whatever the checks find.
      const TGoldenRow& golden = kGoldenRows[index++];
      // Counts from one, since index has already moved on: the first row reads "row 1: /login
      // POST". The trace lasts until the end of this pass and is added to every failure below,
      // which would otherwise not say which of the 180 rows it came from. It names the documented
      // row, so after a shift the route actually found at that place appears in the pattern check.
      SCOPED_TRACE("row " + std::to_string(index) + ": " + golden.PathPattern + " " +
                   golden.Method);
      // The checks from here on use EXPECT, so a row with several wrong columns reports them all
      // in one run and the rows after it are still compared. Upper and lower case count too:
      // "/Isgdprcategoryenabled" and "/userHasEDossier" have to be written exactly as they are.
      EXPECT_EQ(route.PathPattern, golden.PathPattern);
      EXPECT_STREQ(MethodTypeName(route.MethodType), golden.RouteMethod);
      EXPECT_STREQ(MethodTypeName(row.MethodType), golden.Method);
      // Compares the name that the class reference reports, so this file needs no mention of the
      // input data types in code. A row that points to another class fails here even if that class
      // would accept the same request.
      EXPECT_EQ(row.InputDataClass.ClassName(), golden.InputDataClass);
      // The processor is only named and never created, so neither the test factory nor its scripts
      // take part in this test. Of the header shared with the other gateway tests, MethodTypeName
      // is what is used here.
      EXPECT_EQ(row.ProcessorClass.ClassName(), golden.ProcessorClass);
      // The whole set is compared as one string, so a missing option and an extra one both show in
      // the same message, for instance "P2" against "P12". The letters are easier to read in a
      // failure than the set itself.
      EXPECT_EQ(OptionLetters(row.Options), golden.Options);
      // Compares the enumerators and adds both display names to the message, first the one found
      // and then the one expected, so that a failure can be read without looking up enumerator
      // values.
      EXPECT_EQ(row.Counter, golden.Counter)
          << PerformanceCounterDisplayName(row.Counter) << " instead of "
          << PerformanceCounterDisplayName(golden.Counter);
      // Completes what tells the generic rows apart. GET on "/forms" and GET on "/campaigns" agree
      // in input data class, processor and options, so apart from path and counter the entity is
      // the only difference: TFormsEntity against TCampaignEntityExt1.
      EXPECT_EQ(row.EntityType, golden.EntityType);
      EXPECT_EQ(row.EntityType2, golden.EntityType2);
    }
  }
  // Catches a route table that is too short, which the loop can't notice because it simply ends
  // early: with the last route gone, index stops at 179. The opposite case never gets this far,
  // since the assertion in the loop has already left the test at row 181.
  EXPECT_EQ(index, kRows);
}

}  // namespace
}  // namespace kavet
