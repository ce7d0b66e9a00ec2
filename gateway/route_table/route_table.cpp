/*
 * Answers which input-data class, processor, option set and counter belong to a path pattern and
 * request method. Each row of kRouteRows describes one pair of pattern and request method;
 * BuildRouteTable folds neighbouring rows with the same pattern into one TRoute and appends an
 * entry to its Methods for each row. GetRouteTable hands out that one shared vector, and
 * TRoute::FindMethod then picks the entry for the request method at hand. The order of rows
 * matters twice: it decides which rows join into a route, and it is the order in which callers see
 * the routes. Serving a further request method on a known path takes one more row next to that
 * path's other rows.
 */
#include "gateway/route_table/route_table.h"

#include <bitset>
#include <cstdint>

#include "gateway/processor_base/web_request_processor_classes.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/input_data/web_method_input_data.h"
#include "web_model/parser_factory/input_data_class_refs.h"

namespace kavet {

// Looks up the entry that serves a request method once the caller has settled on a route. The
// result points into this route's own Methods vector, so the caller must not delete it, and it
// stays valid just as long as that vector is neither changed nor destroyed. Routes from
// GetRouteTable meet this, because the shared table is constant after it is built.
const TRouteMethod* TRoute::FindMethod(web::TMethodType RequestMethod) const {
  for (const auto& method : Methods) {
    // The match is exact equality, so mtAny is no wildcard here: table rows use it as the type of
    // a route, while their served methods are concrete. If two rows of a route named the same
    // request method, the earlier row would win and the later one would never be reached.
    if (method.MethodType == RequestMethod) return &method;
  }
  // Reached when the route exists but has no entry for the method, also when the route's own type
  // is mtAny. "/roles" is such a case: its route type is mtAny but its one row serves GET, so
  // asking for mtPost ends here. Callers have to test for null before using the result.
  return nullptr;
}

namespace {

// One request method of a route as plain data: the whole table is constant
// data made by the compiler, cheap to compile however long it grows. The
// routes are built from it on first use.
struct TRouteRow {
  // Serves both as the path of the route and as the key that groups rows. The builder passes the
  // text on as spelled: it gives '*' no meaning and changes no case, so "/userHasEDossier" keeps
  // its capitals. Two rows meant for one route need identical patterns. The pointer refers to a
  // string literal, which lives as long as the program, so nothing has to free it.
  const char* PathPattern;
  // Belongs to the route as a whole, not to the row. The builder reads it from the first row of a
  // group and ignores it in the rows after that, so a change has to be made in the first row to
  // have effect and should be repeated in the others to keep them truthful. The rows hold either
  // mtAny or the same value as MethodType.
  web::TMethodType RouteMethodType;
  web::TMethodType MethodType;
  // Holds the address of a function, not a class reference. An address is a constant expression,
  // which lets the row be constexpr, whereas the class reference itself becomes available when
  // BuildRouteTable makes the call. Rows fill it through In<...>, so In<TWebLoginInputData> is the
  // address of InputDataClassRef<TWebLoginInputData>. The builder calls it without a null test, so
  // each row must supply one.
  const TWebMethodBaseInputDataClass& (*InputDataClass)();
  // Works like InputDataClass: a function to be called while the routes are built, never null. In
  // the rows, a name such as Processor::TEmailMessageProcessor is a function that converts to this
  // pointer. Several rows may name the same one; TEmailMessageProcessor serves five rows over two
  // paths, each with its own input data, options and counter.
  const TWebRequestProcessorClass& (*ProcessorClass)();
  // One byte has room for option ordinals 0 to 7. An option with a higher ordinal needs a wider
  // type here, in Bit and in the letter constants together, since each of them would drop the
  // upper bits by itself.
  uint8_t Options;  // bit n is THandleRequestOption n
  TRestServicePerformanceCounters Counter;
  // Lets a general processor serve many paths: the TCRUDMethodsProcessor rows differ from each
  // other mainly in this name. It is set per request method, not per route; "/answerscales" uses
  // "TAnswerScaleEntityExt1" for GET but "TAnswerScaleEntity" for PUT and POST. As plain text it
  // is not checked by the compiler, so a misspelled name still builds. Rows that end after the
  // counter take the default.
  const char* EntityType = "";
  const char* EntityType2 = "";
};

// The parser factory makes the class references; the table only names them.
template <class TInputData>
constexpr auto In = &InputDataClassRef<TInputData>;

namespace Processor = processor_classes;

using web::TMethodType::mtAny;
using web::TMethodType::mtDelete;
using web::TMethodType::mtGet;
using web::TMethodType::mtPost;
using web::TMethodType::mtPut;

// Turns an option's ordinal into a mask with that single bit set: ordinal 0 gives 1, ordinal 3
// gives 8. The shift is done on an unsigned int and then cut to eight bits, so ordinal 8 would
// give 256 and be cut to 0, which means the option vanishes without an error. It must stay
// constexpr because the masks, and through them the whole row table, are compile-time constants.
constexpr uint8_t Bit(THandleRequestOption Option) { return uint8_t(1u << Option); }

// The options by their letters: B params in body, P id in path, 1 primary
// id, 2 secondary id, O own forms.
constexpr uint8_t kNone = 0;
// Typical of rows whose method sends data, such as POST on "/login" or PUT on "/categories". It is
// a choice made for each row and does not follow from the request method: POST on "/init" uses
// kNone. A new POST or PUT row therefore has to state it when it wants it.
constexpr uint8_t B = Bit(hroParamsInBody);
// The common base of the other P masks. It sets hroIdInPath alone and says nothing about which id
// is meant. It also stands by itself on rows whose pattern has no '*', such as GET on
// "/categories", so the bit alone is no proof that the path carries an id.
constexpr uint8_t P = Bit(hroIdInPath);
constexpr uint8_t P1 = P | Bit(hasPrimaryId);
constexpr uint8_t P2 = P | Bit(hasSecondaryId);
constexpr uint8_t P12 = P1 | Bit(hasSecondaryId);
constexpr uint8_t P1O = P1 | Bit(hasOwnForms);
constexpr uint8_t BP = B | P;
constexpr uint8_t BP1 = B | P1;
constexpr uint8_t BP2 = B | P2;

// Path pattern, route method type, request method served, input-data class,
// processor class, options, counter, entity type names. The rows of one
// route follow each other.
constexpr TRouteRow kRouteRows[] = {
    // clang-format off
    {"/login", mtPost, mtPost, In<TWebLoginInputData>, Processor::TWebLoginProcessor, B, rspcLogin},
    {"/init", mtPost, mtPost, In<TWebMethodInputData>, Processor::TWebInitProcessor, kNone, rspcInit},
    {"/dbaliases", mtGet, mtGet, In<TWebMethodBaseInputData>, Processor::TDbAliasesProcessor, kNone, rspcDbAliases},
    {"/employees", mtGet, mtGet, In<TGetEmployeesInputData>, Processor::TGetEmployeesProcessor, kNone, rspcEmployees},
    {"/templates", mtGet, mtGet, In<TGetTemplatesListInputData>, Processor::TGetTemplatesListProcessor, kNone, rspcGetTemplates},
    {"/templates/*", mtGet, mtGet, In<TGetTemplateFileInputData>, Processor::TGetTemplateFileProcessor, P1, rspcGetTemplateFile},
    {"/users", mtGet, mtGet, In<TGetUsersByRolesInputData>, Processor::TGetUsersByRolesProcessor, kNone, rspcGetUsersByRoles},
    {"/users/*", mtGet, mtGet, In<TWebMethodEmpIdInputData>, Processor::TGetUserFlagsProcessor, P1, rspcGetUser},
    {"/emails/*", mtAny, mtGet, In<TGetDeleteEmailMessageInputData>, Processor::TEmailMessageProcessor, P1, rspcGetEmailMessage},
    {"/emails/*", mtAny, mtPut, In<TSaveEmailMessageInputData>, Processor::TEmailMessageProcessor, BP1, rspcChangeEmailMessage},
    {"/emails/*", mtAny, mtDelete, In<TGetDeleteEmailMessageInputData>, Processor::TEmailMessageProcessor, P1, rspcDeleteEmailMessage},
    {"/emails", mtAny, mtGet, In<TGetListEmailMessageInputData>, Processor::TEmailMessageProcessor, P, rspcGetListEmailMessage},
    {"/emails", mtAny, mtPost, In<TSaveEmailMessageInputData>, Processor::TEmailMessageProcessor, B, rspcSaveEmailMessage},
    {"/leaverequestvalidation", mtPost, mtPost, In<TLeaveRequestValidateInputData>, Processor::TLeaveRequestValidationProcessor, B, rspcLeaveRequestValidate},
    {"/employees/*/addfields", mtAny, mtGet, In<TGetEmployeeAddFieldsInputData>, Processor::TEmployeeAddFieldsProcessor, P1, rspcGetEmployeeAddFields},
    {"/employees/*/addfields", mtAny, mtPost, In<TPostEmployeeAddFieldsInputData>, Processor::TEmployeeAddFieldsProcessor, BP1, rspcPostEmployeeAddFields},
    {"/employees/*/approvalpendingrequests", mtGet, mtGet, In<TWebMethodEmpIdInputData>, Processor::TGetEmployeeApprovalPendingRequestsProcessor, P1, rspcGetApprovalPendingRequests},
    {"/employees/*/addfields/*", mtAny, mtPut, In<TPutEmployeeAddFieldsInputData>, Processor::TEmployeeAddFieldsProcessor, BP2, rspcPutEmployeeAddFields},
    {"/employees/*/addfields/*", mtAny, mtDelete, In<TDelEmployeeAddFieldsInputData>, Processor::TEmployeeAddFieldsProcessor, P2, rspcDelEmployeeAddFields},
    {"/employees/*/edocs/*", mtAny, mtGet, In<TEddosierDocumentGetDeleteInputData>, Processor::TEddosierDocumentProcessor, P2, rspcGetDelEddosierDocument},
    {"/employees/*/edocs/*", mtAny, mtPut, In<TEddosierDocumentPutInputData>, Processor::TEddosierDocumentProcessor, BP2, rspcPutEddosierDocument},
    {"/employees/*/edocs/*", mtAny, mtDelete, In<TEddosierDocumentGetDeleteInputData>, Processor::TEddosierDocumentProcessor, P2, rspcGetDelEddosierDocument},
    {"/employees/*/edocstosign", mtGet, mtGet, In<TEDocsToSignInputData>, Processor::TGetEDocsToSignProcessor, P1, rspcGetEDocsToSign},
    {"/employees/*/edocs", mtAny, mtGet, In<TEddosierDocumentGetListInputData>, Processor::TEddosierDocumentProcessor, P1, rspcGetListEddosierDocument},
    {"/employees/*/edocs", mtAny, mtPost, In<TEddosierDocumentPutInputData>, Processor::TEddosierDocumentProcessor, BP1, rspcPostEddosierDocument},
    {"/employees/*/docs/*", mtAny, mtGet, In<TEmployeeDocumentGetDeleteInputData>, Processor::TEmployeeDocumentProcessor, P2, rspcGetDelEmployeeDocument},
    {"/employees/*/docs/*", mtAny, mtDelete, In<TEmployeeDocumentGetDeleteInputData>, Processor::TEmployeeDocumentProcessor, P2, rspcGetDelEmployeeDocument},
    {"/employees/*/docs", mtAny, mtGet, In<TEmployeeDocumentGetListInputData>, Processor::TEmployeeDocumentProcessor, P1, rspcGetEmpDocs},
    {"/employees/*/docs", mtAny, mtPut, In<TEmployeeDocumentPutInputData>, Processor::TEmployeeDocumentProcessor, BP1, rspcPostEmpDoc},
    {"/employees/*/docs", mtAny, mtPost, In<TEmployeeDocumentPutInputData>, Processor::TEmployeeDocumentProcessor, BP1, rspcPostEmpDoc},
    {"/employees/*/managers", mtGet, mtGet, In<TGetEmployeeManagersInputData>, Processor::TGetEmployeeManagersProcessor, P1, rspcGetEmployeeManagers},
    {"/employees/*/substitutes", mtGet, mtGet, In<TGetEmployeeSubstitutesInputData>, Processor::TGetEmployeeSubstitutesProcessor, P1, rspcGetEmployeeSubstitutes},
    {"/employees/*/absstatus", mtGet, mtGet, In<TGetEmployeeAbsStatusInputData>, Processor::TGetEmployeeAbsStatusProcessor, P1, rspcGetEmployeeAbsStatus},
    {"/employees/*/edlog", mtAny, mtGet, In<TGetEddosierLogInputData>, Processor::TEddosierLogProcessor, P1, rspcGetEddosierLog},
    {"/employees/*/edlog", mtAny, mtPost, In<TEddosierLogPostInputData>, Processor::TEddosierLogProcessor, BP1, rspcPutEddosierLog},
    {"/employees/*/currentabsstatus", mtGet, mtGet, In<TGetEmployeeCurrentAbsStatusInputData>, Processor::TGetEmployeeCurrentAbsStatusProcessor, P1, rspcGetEmployeeCurrentAbsStatus},
    {"/employees/*/basedata", mtGet, mtGet, In<TWebMethodEmpIdInputData>, Processor::TGetEmployeeBaseDataProcessor, P1, rspcGetEmpBaseData},
    {"/employees/*/leaverequests/*", mtAny, mtGet, In<TLeaveRequestGetDeleteInputData>, Processor::TLeaveRequestProcessor, P2, rspcGetDeleteLeaveRequest},
    {"/employees/*/leaverequests/*", mtAny, mtPut, In<TLeaveRequestPutInputData>, Processor::TLeaveRequestProcessor, BP2, rspcPutLeaveRequest},
    {"/employees/*/leaverequests/*", mtAny, mtDelete, In<TLeaveRequestGetDeleteInputData>, Processor::TLeaveRequestProcessor, P2, rspcGetDeleteLeaveRequest},
    {"/employees/*/leaverequests", mtAny, mtGet, In<TLeaveRequestInputData>, Processor::TLeaveRequestProcessor, P1, rspcGetListLeaveRequest},
    {"/employees/*/leaverequests", mtAny, mtPost, In<TLeaveRequestPutInputData>, Processor::TLeaveRequestProcessor, BP1, rspcPostLeaveRequest},
    {"/employees/*/managedemployees", mtGet, mtGet, In<TGetEmployeesInputData>, Processor::TGetManagedEmployeesProcessor, P1, rspcGetManagedEmployees},
    {"/employees/*/managedunits", mtGet, mtGet, In<TGetManagedUnitsInputData>, Processor::TGetManagedUnitsProcessor, P1, rspcGetManagedUnits},
    {"/employees/*/form76", mtGet, mtGet, In<TGetForm76InputData>, Processor::TGetEmployeeForm76Processor, P1, rspcGetEmployeeForm76},
    {"/employees/*/calendar", mtAny, mtGet, In<TGetEmployeeCalendarInputData>, Processor::TGetEmployeeCalendarProcessor, P1, rspcGetEmpCalendar},
    {"/employees/*/perflog", mtAny, mtGet, In<TGetEddosierLogInputData>, Processor::TPerformanceReviewLogProcessor, P1, rspcGetPerformanceReviewLog},
    {"/employees/*/perflog", mtAny, mtPost, In<TPostPerformanceReviewLogInputData>, Processor::TPerformanceReviewLogProcessor, BP1, rspcPostPerformanceReviewLog},
    {"/empcampaignforms/*/categoryanswers", mtPost, mtPost, In<TCategoryAnswersInputData>, Processor::TCategoryAnswersProcessor, BP1, rspcPostCategoryAnswers},
    {"/empcampaignforms/*/references", mtGet, mtGet, In<TCRUDMethodReferencesInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetEmpCampaignFormsReferences, "TEmpCampaignFormsEntity"},
    {"/empcampaignforms/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetEmployeeCampaignForms, "TEmpCampaignFormsEntityExt1"},
    {"/empcampaignforms/*", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcDelListEmpCampaignForms, "TEmpCampaignFormsEntity"},
    {"/empcampaignforms", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutEmployeeCampaignForms, "TEmpCampaignFormsEntity"},
    {"/empcampaignforms", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostEmpCampaignForms, "TEmpCampaignFormsEntity"},
    {"/employees/*/campaignforms", mtGet, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListEmpCampaignForms, "TEmpCampaignFormsEntityExt3"},
    {"/employees/*/isabsent", mtGet, mtGet, In<TIsAbsentInputData>, Processor::TIsAbsentProcessor, P1, rspcGetIsAbsent, "GetIsAbsent"},
    {"/hrrequests", mtAny, mtGet, In<TGetEmpHRRequestsInputData>, Processor::TGetEmpHRRequestsProcessor, kNone, rspcGetEmpHRRequests},
    {"/hrrequests", mtAny, mtPost, In<TPutPostEmpHRRequestInputData>, Processor::TEmpHRRequestProcessor, B, rspcPutPostEmpHRRequest},
    {"/hrrequests/*", mtAny, mtGet, In<TGetDelEmpHRRequestInputData>, Processor::TEmpHRRequestProcessor, P1, rspcGetDelEmpHRRequest},
    {"/hrrequests/*", mtAny, mtPut, In<TPutPostEmpHRRequestInputData>, Processor::TEmpHRRequestProcessor, BP, rspcPutPostEmpHRRequest},
    {"/hrrequests/*", mtAny, mtDelete, In<TGetDelEmpHRRequestInputData>, Processor::TEmpHRRequestProcessor, P1, rspcGetDelEmpHRRequest},
    {"/employees/*", mtGet, mtGet, In<TGetEmployeesInputData>, Processor::TGetEmployeesProcessor, P1, rspcGetSingleEmployeeData},
    {"/answerscaleelements", mtGet, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListAnswerScaleElements, "TAnswerScaleElementEntity"},
    {"/answerscales/*/elements/*", mtAny, mtGet, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P12, rspcGetDelAnswerScalesElements, "TAnswerScaleElementEntity"},
    {"/answerscales/*/elements/*", mtAny, mtDelete, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P12, rspcGetDelAnswerScalesElements, "TAnswerScaleElementEntity"},
    {"/answerscales/*/elements", mtAny, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListAnswerScalesElements, "TAnswerScaleElementEntity"},
    {"/answerscales/*/elements", mtAny, mtPut, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPutAnswerScalesElements, "TAnswerScaleElementEntity"},
    {"/answerscales/*/elements", mtAny, mtPost, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPostAnswerScalesElements, "TAnswerScaleElementEntity"},
    {"/answerscales/*/references", mtGet, mtGet, In<TCRUDMethodReferencesInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetAnswerScalesReferences, "TCategoryElementEntity"},
    {"/answerscales/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelAnswerScales, "TAnswerScaleEntity"},
    {"/answerscales/*", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelAnswerScales, "TAnswerScaleEntity"},
    {"/answerscales", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListAnswerScales, "TAnswerScaleEntityExt1"},
    {"/answerscales", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutAnswerScales, "TAnswerScaleEntity"},
    {"/answerscales", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostAnswerScales, "TAnswerScaleEntity"},
    {"/categories/*/categoryelements/*", mtAny, mtGet, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P2, rspcGetDelCategoryElements, "TCategoryElementEntity"},
    {"/categories/*/categoryelements/*", mtAny, mtDelete, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P2, rspcGetDelCategoryElements, "TCategoryElementEntity"},
    {"/categories/*/categoryelements", mtAny, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListCategoryElementsByCategories, "TCategoryElementEntityExt1"},
    {"/categories/*/categoryelements", mtAny, mtPut, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPutCategoryElements, "TCategoryElementEntity"},
    {"/categories/*/categoryelements", mtAny, mtPost, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPostCategoryElements, "TCategoryElementEntity"},
    {"/categories/*/forms", mtGet, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListCategoriesForms, "TFormsEntity", "TFormCategoryEntity"},
    {"/categories/*/references", mtGet, mtGet, In<TCRUDMethodReferencesInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetCategoriesReferences, "TFormCategoryEntity"},
    {"/categories/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelCategoriesAction, "TCategoryEntityExt1"},
    {"/categories/*", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelCategoriesAction, "TCategoryEntityExt1"},
    {"/categories", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListCategories, "TCategoryEntity"},
    {"/categories", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutCategoriesAction, "TCategoryEntity"},
    {"/categories", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostCategories, "TCategoryEntity"},
    {"/forms/*/categories/*", mtAny, mtGet, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P2, rspcGetDelFormCategories, "TFormCategoryEntityExt1"},
    {"/forms/*/categories/*", mtAny, mtDelete, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P2, rspcGetDelFormCategories, "TFormCategoryEntityExt1"},
    {"/forms/*/categories", mtAny, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListFormCategoriesByFormId, "TFormCategoryEntityExt1"},
    {"/forms/*/categories", mtAny, mtPut, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPutFormCategories, "TFormCategoryEntity"},
    {"/forms/*/categories", mtAny, mtPost, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPostFormCategoriesByFormId, "TFormCategoryEntity"},
    {"/forms/*/references", mtGet, mtGet, In<TCRUDMethodReferencesInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetFormsReferences, "TCampaignFormsEntity"},
    {"/forms/*/campaignforms", mtGet, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetCampaignFormsByFormId, "TCampaignFormsEntityExt2"},
    {"/forms/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelForms, "TFormsEntityExt1"},
    {"/forms/*", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelForms, "TFormsEntityExt1"},
    {"/forms", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListForms, "TFormsEntity"},
    {"/forms", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutForms, "TFormsEntity"},
    {"/forms", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostForms, "TFormsEntity"},
    {"/campaigns/*/campaignforms/*", mtAny, mtGet, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P2, rspcGetDelCampaignsForms, "TCampaignFormsEntity"},
    {"/campaigns/*/campaignforms/*", mtAny, mtDelete, In<TCRUDMethodSubItemGetDelInputData>, Processor::TCRUDMethodsProcessor, P2, rspcGetDelCampaignsForms, "TCampaignFormsEntity"},
    {"/campaigns/*/campaignforms", mtAny, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListCampaignsForms, "TCampaignFormsEntityExt2"},
    {"/campaigns/*/campaignforms", mtAny, mtPut, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPutCampaignsForms, "TCampaignFormsEntity"},
    {"/campaigns/*/campaignforms", mtAny, mtPost, In<TCRUDMethodSubItemPutPostInputData>, Processor::TCRUDMethodsProcessor, BP1, rspcPostCampaignsForms, "TCampaignFormsEntity"},
    {"/campaigns/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelCampaigns, "TCampaignEntity"},
    {"/campaigns/*", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDelCampaigns, "TCampaignEntity"},
    {"/campaigns", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListCampaigns, "TCampaignEntityExt1"},
    {"/campaigns", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutCampaigns, "TCampaignEntity"},
    {"/campaigns", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostCampaigns, "TCampaignEntity"},
    {"/entstructunits/*/employees", mtGet, mtGet, In<TGetEmployeesInUnitInputData>, Processor::TGetEmployeesProcessor, P1, rspcGetListEntstructUnitsEmployees},
    {"/entstructunits/*/employeesandmanagers", mtAny, mtGet, In<TGetEmployeesAndManagersInputData>, Processor::TGetEmployeesAndManagersProcessor, P1, rspcGetEmployeeAndManagers},
    {"/entstructunits/*/managers", mtGet, mtGet, In<TGetUnitManagersInputData>, Processor::TGetUnitManagersProcessor, P1, rspcGetListEnstructUnitsManagers},
    {"/entstructunits/*/subunits", mtGet, mtGet, In<TGetSubUnitsInputData>, Processor::TGetSubUnitsProcessor, P1, rspcGetListEntStructSubUnits},
    {"/entstructunits/*", mtGet, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetEntStructUnits, "TEntStructUnitEntity"},
    {"/entstructunits", mtGet, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListEntStructUnits, "TEntStructUnitEntity"},
    {"/selections/*/employees", mtGet, mtGet, In<TGetEmployeesInSelectionInputData>, Processor::TGetSelectionsProcessor, P1, rspcGetSelectionsEmployeesById},
    {"/selections/*", mtGet, mtGet, In<TGetSelectionInputData>, Processor::TGetSelectionsProcessor, P1, rspcGetSelectionsById},
    {"/selections", mtGet, mtGet, In<TGetSelectionsListInputData>, Processor::TGetSelectionsProcessor, P, rspcGetSelections},
    {"/passwordchange", mtPost, mtPost, In<TChangePasswordInputData>, Processor::TChangePasswordProcessor, B, rspcPostPasswordChange},
    {"/lists", mtAny, mtGet, In<TGetListInputData>, Processor::TGetListProcessor, kNone, rspcGetList},
    {"/lists", mtAny, mtPost, In<TGetListItemInputData>, Processor::TListProcessor, B, rspcGetList},
    {"/lists/*", mtAny, mtGet, In<TGetListItemInputData>, Processor::TListProcessor, P1, rspcGetList},
    {"/lists/*", mtAny, mtPut, In<TGetListItemInputData>, Processor::TListProcessor, BP1, rspcGetList},
    {"/lists/*", mtAny, mtPost, In<TGetListItemInputData>, Processor::TListProcessor, B, rspcGetList},
    {"/lists/*", mtAny, mtDelete, In<TGetListItemInputData>, Processor::TListProcessor, P1, rspcGetList},
    {"/roles", mtAny, mtGet, In<TWebMethodBaseInputData>, Processor::TRolesProcessor, P, rspcGetListRoles},
    {"/campaignformanswers/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDeleteCampaignFormAnswers, "TEmpFormAnswersEntity"},
    {"/campaignformanswers/*", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetDeleteCampaignFormAnswers, "TEmpFormAnswersEntity"},
    {"/campaignformanswers", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListCampaignFormAnswers, "TEmpFormAnswersEntity"},
    {"/campaignformanswers", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutCampaignFormAnswers, "TEmpFormAnswersEntity"},
    {"/campaignformanswers", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostCampaignFormAnswers, "TEmpFormAnswersEntity"},
    {"/empcampaignformid/*/campaignformanswers", mtGet, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1O, rspcGetListEmpFormAnswersByEmpCampaignFormId, "TEmpFormAnswersEntity"},
    {"/empcampaignformid/*/empcampaigncategories", mtGet, mtGet, In<TCRUDMethodSubItemGetListInputData>, Processor::TCRUDMethodsProcessor, P1O, rspcGetListCampaignCategoriesByEmpCampaignFormId, "TEmpCampaignCategoriesEntity"},
    {"/empcampaigncategories/*", mtAny, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetEmpCampCategories, "TEmpCampaignCategoriesEntity"},
    {"/empcampaigncategories", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListEmpCampCategories, "TEmpCampaignCategoriesEntity"},
    {"/empcampaigncategories", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutEmpCampCategories, "TEmpCampaignCategoriesEntity"},
    {"/empcampaigncategories", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostEmpCampCategories, "TEmpCampaignCategoriesEntity"},
    {"/calculateformscore/*/category/*", mtPost, mtPost, In<TCalculateFormScoreCategoryInputData>, Processor::TCalculateFormScoreProcessor, BP2, rspcPostCalculateFormScoreSection},
    {"/calculateformscore/*", mtPost, mtPost, In<TCalculateFormScoreInputData>, Processor::TCalculateFormScoreProcessor, BP1, rspcPostCalculateFormScore},
    {"/campaignforms/*/empcampaignforms", mtGet, mtGet, In<TCRUDMethodEmpCampFormIdGetListInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetListEmpCampFormsByCampFormId, "TEmpCampaignFormsEntityExt2"},
    {"/campaignforms/*", mtGet, mtGet, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcGetCampaignForm, "TCampaignFormsEntityExt2"},
    {"/categoryelements", mtGet, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListCategoryElements, "TCategoryElementEntityExt1"},
    {"/formcategories", mtGet, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetListFormCategories, "TFormCategoryEntity"},
    {"/portalsettings", mtGet, mtGet, In<TWebMethodInputData>, Processor::TPortalSettingsProcessor, kNone, rspcGetPortalSettings},
    {"/absitems", mtGet, mtGet, In<TGetAbsItemsInputData>, Processor::TAbsItemsProcessor, kNone, rspcGetAbsItems},
    {"/leaverequests", mtPut, mtPut, In<TLeaveRequestStatusInputData>, Processor::TSetLeaveRequestStatusProcessor, B, rspcLeaveRequestStatus},
    {"/version", mtGet, mtGet, In<TWebMethodInputData>, Processor::TGetVersionProcessor, P, rspcGetVersion},
    {"/abssums", mtGet, mtGet, In<TGetAbsSumsInputData>, Processor::TAbsSumsProcessor, kNone, rspcGetAbsSums},
    {"/performancesettings", mtGet, mtGet, In<TWebMethodInputData>, Processor::TPerformanceSettingsProcessor, kNone, rspcGetPerformanceSettings},
    {"/portalevents", mtAny, mtGet, In<TGetEventManagerInputData>, Processor::TGetEventManagerProcessor, P, rspcGetEventManager},
    {"/portalevents", mtAny, mtPost, In<TSavePortalEventInputData>, Processor::TSavePortalEventProcessor, BP, rspcSavePortalEvent},
    {"/absences", mtAny, mtGet, In<TGetAbsencesInputData>, Processor::TGetAbsencesProcessor, P, rspcGetAbsences},
    {"/globalcalendar", mtGet, mtGet, In<TGetGlobalCalendarInputData>, Processor::TGetGlobalCalendarProcessor, P, rspcGetGlobalCalendar},
    {"/addfields", mtGet, mtGet, In<TGetAddFieldsInputData>, Processor::TAddFieldsProcessor, P, rspcGetAddFields},
    {"/addfields/*/items", mtAny, mtGet, In<TGetAddFieldItemsInputData>, Processor::TAddFieldItemsProcessor, P1, rspcGetAddFieldsItems},
    {"/salarydate", mtGet, mtGet, In<TWebMethodInputData>, Processor::TGetSalaryDateProcessor, kNone, rspcGetSalaryDate},
    {"/Isgdprcategoryenabled", mtGet, mtGet, In<TGetIsGDPRCategoryEnabledInputData>, Processor::TGetIsGDPRCategoryEnabledProcessor, P, rspcIsGDPRCategoryEnabled},
    {"/printemployeeabsence", mtPost, mtPost, In<TPostPrintEmpAbsInputData>, Processor::TPrintEmpAbsProcessor, B, rspcPostPrintEmpAbs},
    {"/iselementeditable", mtGet, mtGet, In<TElementWebInputData>, Processor::TCheckElementProcessor, P, rspcGetIsElementEditable},
    {"/serialnumber", mtPost, mtPost, In<TPostSerialInputData>, Processor::TPostSerialProcessor, B, rspcPostSerialNumber},
    {"/campaignformsubscriptions/*", mtDelete, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcDelCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity"},
    {"/campaignformsubscriptions", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity"},
    {"/campaignformsubscriptions", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity"},
    {"/campaignformsubscriptions", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostCampaignFormsSubscriptionsEntity, "TCampaignFormsSubscriptionsEntity"},
    {"/printpresentform76", mtPost, mtPost, In<TPrintPresentForm76InputData>, Processor::TPostPrintPresentForm76Processor, B, rspcPrintPresentForm76},
    {"/signingstatus/*", mtPut, mtPut, In<TEDossierCloudSigningPutInputData>, Processor::TEdossierCloudSigningProcessor, BP1, rspcPutCloudSigning},
    {"/companyinfo", mtGet, mtGet, In<TWebMethodInputData>, Processor::TGetCompanyInfoProcessor, kNone, rspcGetCompanyInfo},
    {"/edoc", mtAny, mtGet, In<TGetEddosierDocumentByRequestInputData>, Processor::TGetPutEddosierDocumentByRequestProcessor, kNone, rspcGetEddosierDocumentByRequest},
    {"/edoc", mtAny, mtPut, In<TEddosierMultiSignDocumentPutInputData>, Processor::TGetPutEddosierDocumentByRequestProcessor, B, rspcPostEddosierMultiSignDocumentPutInputData},
    {"/campaignformcontrolmanagers", mtAny, mtGet, In<TCRUDMethodGetListInputData>, Processor::TCRUDMethodsProcessor, P, rspcGetCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity"},
    {"/campaignformcontrolmanagers", mtAny, mtPut, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPutCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity"},
    {"/campaignformcontrolmanagers", mtAny, mtPost, In<TCRUDMethodPutPostInputData>, Processor::TCRUDMethodsProcessor, B, rspcPostCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity"},
    {"/campaignformcontrolmanagers", mtAny, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcDelCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity"},
    {"/campaignformcontrolmanagers/*", mtDelete, mtDelete, In<TCRUDMethodGetDelInputData>, Processor::TCRUDMethodsProcessor, P1, rspcDelCampaignFormsControlManagersEntity, "TCampaignFormsControlManagersEntity"},
    {"/deletedusers", mtGet, mtGet, In<TWebMethodInputData>, Processor::TDeletedUsersProcessor, kNone, rspcGetDeletedUsers},
    {"/deletedusers/*", mtDelete, mtDelete, In<TWebMethodEmpIdInputData>, Processor::TDeletedUsersProcessor, P1, rspcDelDeletedUsers},
    {"/formsStatusUpdate", mtPost, mtPost, In<TPostFormsStatusUpdateInputData>, Processor::TPostFormsStatusUpdateProcessor, kNone, rspcPostFormsStatusUpdate},
    {"/kavetwebinfo", mtPut, mtPut, In<TKavetWebInfoInputData>, Processor::TKavetWebInfoProcessor, B, rspcPutKavetWebInfo},
    {"/userHasEDossier", mtGet, mtGet, In<TGetUserHasEDossierInputData>, Processor::TGetUserHasEDossierProcessor, kNone, rspcGetUserHasEDossier},
    {"/elementexist", mtGet, mtGet, In<TElementExistInputData>, Processor::TElementExistProcessor, kNone, rspcElementExist},
    {"/performanceHomeScreen/*", mtGet, mtGet, In<TGetPerformanceHomeScreenInputData>, Processor::TPerformanceHomeScreenProcessor, P1, rspcGetPerformanceHomeScreen},
    // clang-format on
};

std::vector<TRoute> BuildRouteTable() {
  std::vector<TRoute> routes;
  for (const TRouteRow& row : kRouteRows) {
    // The test for empty has to come first: the first row has no previous route, and back() on an
    // empty vector is undefined. The || stops there, so the comparison runs only once a route
    // exists.
    if (routes.empty() || routes.back().PathPattern != row.PathPattern) {
      // The route starts with no methods; the step below adds the first one from this same row, so
      // no route leaves the builder with an empty Methods.
      routes.push_back({row.PathPattern, row.RouteMethodType, {}});
    }
    // Runs for every row, whether the route is new or continued. back() is asked again each time
    // because adding a route may move the vector's storage, which would leave a kept reference
    // dangling. The class functions are called here, once per row, so one named by five rows is
    // called five times. The bitset keeps bit n at position n, so an Options value of 5, binary
    // 101, switches on options 0 and 2; bits at or beyond ElementCount are dropped.
    routes.back().Methods.push_back(
        {row.MethodType, row.InputDataClass(), row.ProcessorClass(),
         THandleRequestOptions::FromBits(
             std::bitset<THandleRequestOptions::ElementCount>(row.Options)),
         row.Counter, row.EntityType, row.EntityType2});
  }
  // Returned by value, so the finished vector passes to the static in GetRouteTable without the
  // routes being copied one by one.
  return routes;
}

}  // namespace

// The entry point to the table for code outside this unit, since the rows and the builder are in
// an unnamed namespace. Each call returns the same object, so callers may keep the reference, or
// pointers to its routes and methods, until static objects are destroyed at program exit.
const std::vector<TRoute>& GetRouteTable() {
  // The first call builds the table and later calls skip this step. C++ guarantees that when
  // several threads arrive at once, one builds while the others wait, and that a build ended by an
  // exception is tried again on the next call. As a local static it also delays the class
  // functions until someone asks for routes; at namespace scope they would run during start-up, in
  // an uncertain order relative to statics of other units.
  static const std::vector<TRoute> routes = BuildRouteTable();
  // Being const, the table can be read by several threads without a lock. A caller that stores the
  // result in a plain vector instead of a reference copies all routes, and pointers from
  // FindMethod then refer to that copy and its shorter life.
  return routes;
}

}  // namespace kavet
