/*
 * Expands one table of rows twice, so that the enumerators and their display names cannot drift
 * apart: a row's position is both the enumerator's value and the index of its name. The count is
 * taken from the name array and sizes the accumulator array of TRestServicePerfData. A new counter
 * therefore needs one new row here and a raised number in the static_assert. Within the table
 * every line but the last must end in a backslash, and a // comment there would swallow the rows
 * after it, because lines are joined before comments are removed.
 */
#pragma once
// One performance counter per route operation, in the order of the
// performance summary, each with the display name the summary prints.

#include <array>
#include <cstdint>
#include <string_view>

// X(value, display name), one row per route operation.
#define KAVET_REST_SERVICE_PERFORMANCE_COUNTERS(X)                                            \
  X(rspcDbAliases, "DbAliases")                                                               \
  X(rspcInit, "Init")                                                                         \
  X(rspcLogin, "Login")                                                                       \
  X(rspcEmployees, "Employees")                                                               \
  X(rspcGetList, "GetList")                                                                   \
  X(rspcGetTemplates, "GetTemplates")                                                         \
  X(rspcGetTemplateFile, "GetTemplateFile")                                                   \
  X(rspcGetEmailMessage, "GetEmailMessage")                                                   \
  X(rspcChangeEmailMessage, "ChangeEmailMessage")                                             \
  X(rspcDeleteEmailMessage, "DeleteEmailMessage")                                             \
  X(rspcGetListEmailMessage, "GetListEmailMessage")                                           \
  X(rspcSaveEmailMessage, "SaveEmailMessage")                                                 \
  X(rspcLeaveRequestValidate, "LeaveRequestValidate")                                         \
  X(rspcGetDeleteLeaveRequest, "GetDeleteLeaveRequest")                                       \
  X(rspcPutLeaveRequest, "PutLeaveRequest")                                                   \
  X(rspcLeaveRequestStatus, "LeaveRequestStatus")                                             \
  X(rspcGetEmployeeAddFields, "GetEmployeeAddFields")                                         \
  X(rspcPutEmployeeAddFields, "PutEmployeeAddFields")                                         \
  X(rspcGetEmployeeManagers, "GetEmployeeManagers")                                           \
  X(rspcGetEmployeeSubstitutes, "GetEmployeeSubstitutes")                                     \
  X(rspcGetEmployeeAbsStatus, "GetEmployeeAbsStatus")                                         \
  X(rspcGetListLeaveRequest, "GetListLeaveRequest")                                           \
  X(rspcPostLeaveRequest, "PostLeaveRequest")                                                 \
  X(rspcGetManagedEmployees, "GetManagedEmployees")                                           \
  X(rspcGetManagedUnits, "GetManagedUnits")                                                   \
  X(rspcPostCategoryAnswers, "PostCategoryAnswers")                                           \
  X(rspcGetEmpCampaignFormsReferences, "GetEmpCampaignFormsReferences")                       \
  X(rspcGetEmployeeCampaignForms, "GetEmployeeCampaignForms")                                 \
  X(rspcPutEmployeeCampaignForms, "PutEmployeeCampaignForms")                                 \
  X(rspcPostEmpCampaignForms, "PostEmpCampaignForms")                                         \
  X(rspcGetListEmpCampaignForms, "GetListEmpCampaignForms")                                   \
  X(rspcGetSingleEmployeeData, "GetSingleEmployeeData")                                       \
  X(rspcGetEmpBaseData, "GetEmpBaseData")                                                     \
  X(rspcGetDelAnswerScales, "GetDelAnswerScales")                                             \
  X(rspcPutAnswerScales, "PutAnswerScales")                                                   \
  X(rspcGetListAnswerScales, "GetListAnswerScales")                                           \
  X(rspcPostAnswerScales, "PostAnswerScales")                                                 \
  X(rspcGetListAnswerScaleElements, "GetListAnswerScaleElements")                             \
  X(rspcGetDelAnswerScalesElements, "GetDelAnswerScalesElements")                             \
  X(rspcPutAnswerScalesElements, "PutAnswerScalesElements")                                   \
  X(rspcGetListAnswerScalesElements, "GetListAnswerScalesElements")                           \
  X(rspcPostAnswerScalesElements, "PostAnswerScalesElements")                                 \
  X(rspcGetAnswerScalesReferences, "GetAnswerScalesReferences")                               \
  X(rspcGetDelCategoriesAction, "GetDelCategoriesAction")                                     \
  X(rspcPutCategoriesAction, "PutCategoriesAction")                                           \
  X(rspcGetListCategories, "GetListCategories")                                               \
  X(rspcPostCategories, "PostCategories")                                                     \
  X(rspcGetDelCategoryElements, "GetDelCategoryElements")                                     \
  X(rspcPutCategoryElements, "PutCategoryElements")                                           \
  X(rspcGetListCategoryElementsByCategories, "GetListCategoryElementsByCategories")           \
  X(rspcPostCategoryElements, "PostCategoryElements")                                         \
  X(rspcGetListCategoriesForms, "GetListCategoriesForms")                                     \
  X(rspcGetCategoriesReferences, "GetCategoriesReferences")                                   \
  X(rspcGetDelForms, "GetDelForms")                                                           \
  X(rspcPutForms, "PutForms")                                                                 \
  X(rspcGetListForms, "GetListForms")                                                         \
  X(rspcPostForms, "PostForms")                                                               \
  X(rspcGetDelFormCategories, "GetDelFormCategories")                                         \
  X(rspcPutFormCategories, "PutFormCategories")                                               \
  X(rspcGetListFormCategoriesByFormId, "GetListFormCategoriesByFormId")                       \
  X(rspcPostFormCategoriesByFormId, "PostFormCategoriesByFormId")                             \
  X(rspcGetFormsReferences, "GetFormsReferences")                                             \
  X(rspcGetCampaignFormsByFormId, "GetCampaignFormsByFormId")                                 \
  X(rspcGetDelCampaignsForms, "GetDelCampaignsForms")                                         \
  X(rspcPutCampaignsForms, "PutCampaignsForms")                                               \
  X(rspcGetListCampaignsForms, "GetListCampaignsForms")                                       \
  X(rspcPostCampaignsForms, "PostCampaignsForms")                                             \
  X(rspcGetDelCampaigns, "GetDelCampaigns")                                                   \
  X(rspcPutCampaigns, "PutCampaigns")                                                         \
  X(rspcGetListCampaigns, "GetListCampaigns")                                                 \
  X(rspcPostCampaigns, "PostCampaigns")                                                       \
  X(rspcPostPasswordChange, "PostPasswordChange")                                             \
  X(rspcGetListEntstructUnitsEmployees, "GetListEntstructUnitsEmployees")                     \
  X(rspcGetListEnstructUnitsManagers, "GetListEnstructUnitsManagers")                         \
  X(rspcGetListEntStructSubUnits, "GetListEntStructSubUnits")                                 \
  X(rspcGetEntStructUnits, "GetEntStructUnits")                                               \
  X(rspcGetListEntStructUnits, "GetListEntStructUnits")                                       \
  X(rspcGetSelectionsEmployeesById, "GetSelectionsEmployeesById")                             \
  X(rspcGetSelectionsById, "GetSelectionsById")                                               \
  X(rspcGetSelections, "GetSelections")                                                       \
  X(rspcGetListRoles, "GetListRoles")                                                         \
  X(rspcGetDeleteCampaignFormAnswers, "GetDeleteCampaignFormAnswers")                         \
  X(rspcPutCampaignFormAnswers, "PutCampaignFormAnswers")                                     \
  X(rspcGetListCampaignFormAnswers, "GetListCampaignFormAnswers")                             \
  X(rspcPostCampaignFormAnswers, "PostCampaignFormAnswers")                                   \
  X(rspcGetListEmpFormAnswersByEmpCampaignFormId, "GetListEmpFormAnswersByEmpCampaignFormId") \
  X(rspcGetListCampaignCategoriesByEmpCampaignFormId,                                         \
    "GetListCampaignCategoriesByEmpCampaignFormId")                                           \
  X(rspcGetEmpCampCategories, "GetEmpCampCategories")                                         \
  X(rspcPutEmpCampCategories, "PutEmpCampCategories")                                         \
  X(rspcGetListEmpCampCategories, "GetListEmpCampCategories")                                 \
  X(rspcPostEmpCampCategories, "PostEmpCampCategories")                                       \
  X(rspcPostCalculateFormScoreSection, "PostCalculateFormScoreSection")                       \
  X(rspcPostCalculateFormScore, "PostCalculateFormScore")                                     \
  X(rspcGetListEmpCampFormsByCampFormId, "GetListEmpCampFormsByCampFormId")                   \
  X(rspcGetCampaignForm, "GetCampaignForm")                                                   \
  X(rspcGetListCategoryElements, "GetListCategoryElements")                                   \
  X(rspcGetListFormCategories, "GetListFormCategories")                                       \
  X(rspcGetPortalSettings, "GetPortalSettings")                                               \
  X(rspcGetVersion, "GetVersion")                                                             \
  X(rspcGetAbsItems, "GetAbsItems")                                                           \
  X(rspcGetAbsSums, "GetAbsSums")                                                             \
  X(rspcGetEmpCalendar, "GetEmpCalendar")                                                     \
  X(rspcGetPerformanceSettings, "GetPerformanceSettingsSettings")                             \
  X(rspcSavePortalEvent, "SavePortalEvent")                                                   \
  X(rspcGetEventManager, "GetEventManager")                                                   \
  X(rspcGetAbsences, "GetAbsences")                                                           \
  X(rspcGetGlobalCalendar, "GetGlobalCalendar")                                               \
  X(rspcGetIsAbsent, "GetIsAbsent")                                                           \
  X(rspcGetAddFields, "GetAddFields")                                                         \
  X(rspcGetAddFieldsItems, "GetAddFieldsItems")                                               \
  X(rspcGetSalaryDate, "GetSalaryDate")                                                       \
  X(rspcDelListEmpCampaignForms, "DelListEmpCampaignForms")                                   \
  X(rspcGetEmployeeCurrentAbsStatus, "GetCurrentAbsSumStatus")                                \
  X(rspcPostEmployeeAddFields, "PostEmployeeAddFields")                                       \
  X(rspcDelEmployeeAddFields, "DeleteEmployeeAddField")                                       \
  X(rspcIsGDPRCategoryEnabled, "IsGDPRCategoryEnabled")                                       \
  X(rspcPostPrintEmpAbs, "PostPrintEmpAbs")                                                   \
  X(rspcGetIsElementEditable, "IsElementEditable")                                            \
  X(rspcGetApprovalPendingRequests, "GetApprovalPendingRequests")                             \
  X(rspcGetUser, "GetUserFlags")                                                              \
  X(rspcPostSerialNumber, "PostSerialNumber")                                                 \
  X(rspcGetCampaignFormsSubscriptionsEntity, "GetCampaignFormsSubscriptionsEntity")           \
  X(rspcPostCampaignFormsSubscriptionsEntity, "PostCampaignFormsSubscriptionsEntity")         \
  X(rspcPutCampaignFormsSubscriptionsEntity, "PutCampaignFormsSubscriptionsEntity")           \
  X(rspcDelCampaignFormsSubscriptionsEntity, "DelCampaignFormsSubscriptionsEntity")           \
  X(rspcGetDelEddosierDocument, "GetDelEddosierDocument")                                     \
  X(rspcPutEddosierDocument, "PutEddosierDocument")                                           \
  X(rspcGetListEddosierDocument, "GetListEddosierDocument")                                   \
  X(rspcPostEddosierDocument, "PostEddosierDocument")                                         \
  X(rspcGetEddosierLog, "GetEddosierLog")                                                     \
  X(rspcPutEddosierLog, "PutEddosierLog")                                                     \
  X(rspcGetUsersByRoles, "GetUsersByRoles")                                                   \
  X(rspcGetEDocsToSign, "GetEDocsToSign")                                                     \
  X(rspcGetEmployeeAndManagers, "GetEmployeesAndManagers")                                    \
  X(rspcGetEmployeeForm76, "GetEmployeeForm76")                                               \
  X(rspcPrintPresentForm76, "GetPrintPresentForm76")                                          \
  X(rspcPutCloudSigning, "PutCloudSigning")                                                   \
  X(rspcGetCompanyInfo, "GetCompanyInfo")                                                     \
  X(rspcGetEddosierDocumentByRequest, "GetEddosierDocumentByRequest")                         \
  X(rspcDelDeletedUsers, "DelDeletedUsers")                                                   \
  X(rspcGetDeletedUsers, "GetDeletedUsers")                                                   \
  X(rspcGetEmpDocs, "GetEmpDocs")                                                             \
  X(rspcPutEmployeeDocument, "PutEmployeeDocument")                                           \
  X(rspcGetDelEmployeeDocument, "GetDelEmployeeDocument")                                     \
  X(rspcPostEmpDoc, "PostEmpDocs")                                                            \
  X(rspcGetCampaignFormsControlManagersEntity, "GetCampaignFormsControlManagersEntity")       \
  X(rspcPostCampaignFormsControlManagersEntity, "PostCampaignFormsControlManagersEntity")     \
  X(rspcPutCampaignFormsControlManagersEntity, "PutCampaignFormsControlManagersEntity")       \
  X(rspcDelCampaignFormsControlManagersEntity, "DelCampaignFormsControlManagersEntity")       \
  X(rspcGetPerformanceReviewLog, "GetPerformanceReviewLog")                                   \
  X(rspcPostPerformanceReviewLog, "PostPerformanceReviewLog")                                 \
  X(rspcPostEddosierMultiSignDocumentPutInputData, "EddosierMultiSignDocuments")              \
  X(rspcPutKavetWebInfo, "KavetWebInfo")                                                      \
  X(rspcPostFormsStatusUpdate, "PostFormsStatusUpdate")                                       \
  X(rspcGetUserHasEDossier, "GetUserHasEDossier")                                             \
  X(rspcElementExist, "ElementExist")                                                         \
  X(rspcGetPerformanceHomeScreen, "GetPerformanceHomeScreen")                                 \
  X(rspcGetEmpHRRequests, "GetEmpHRRequests")                                                 \
  X(rspcGetDelEmpHRRequest, "GetDelEmpHRRequest")                                             \
  X(rspcPutPostEmpHRRequest, "PutPostEmpHRRequest")

namespace kavet {

// Unscoped: the prefixed values are named as they stand (rspcLogin).
enum TRestServicePerformanceCounters : uint8_t {
// Keeps the first column of a row and drops the second, so X(rspcLogin, "Login") becomes rspcLogin
// followed by a comma. The comma belongs to this helper because the table puts nothing between its
// rows; the one left after the last row is allowed in an enumerator list. The helper is undefined
// right after the expansion, so its name does not reach the files that include this header, while
// the table macro stays defined and can be expanded again with another helper.
#define KAVET_COUNTER_VALUE(value, display) value,
  // No row gives an explicit value, so the compiler numbers them from 0 in table order:
  // rspcDbAliases is 0, rspcInit 1, rspcLogin 2, and the last of the 160 rows,
  // rspcPutPostEmpHRRequest, is 159. Inserting a row renumbers those after it, which does not
  // matter to code that uses the names but does to code that keeps the bare number. The uint8_t
  // base holds values up to 255, so the table can grow to 256 rows before the compiler rejects it.
  // Two rows with the same first column do not compile, as one enumerator would be defined twice.
  KAVET_REST_SERVICE_PERFORMANCE_COUNTERS(KAVET_COUNTER_VALUE)
#undef KAVET_COUNTER_VALUE
};

// Element type and length are both deduced from the initialisers, so the array grows with the
// table. The std::string_view around each display name matters here: bare literals would make this
// an array of const char*, without stored lengths. A name need not match its enumerator
// (rspcGetUser prints as GetUserFlags), and equal names are not rejected; they would give two
// summary lines with one label. The summary pads names to 50 characters. The longest one,
// GetListCampaignCategoriesByEmpCampaignFormId, has 44, so the columns line up; a name above 50
// would push the figures on its line to the right.
inline constexpr std::array kRestServicePerformanceCounterNames = {
#define KAVET_COUNTER_NAME(value, display) std::string_view(display),
    KAVET_REST_SERVICE_PERFORMANCE_COUNTERS(KAVET_COUNTER_NAME)
#undef KAVET_COUNTER_NAME
};

// Derived from the names rather than from the last enumerator, so a row appended to the table
// needs no change here. Being a constant expression, it can serve as an array bound:
// TRestServicePerfData holds this many accumulators, and its constructor loops over that array
// while reading the name at the same index. Those reads stay in range because the accumulator
// array is exactly as long as the name array.
inline constexpr size_t kRestServicePerformanceCounterCount =
    kRestServicePerformanceCounterNames.size();
// Stops the build when a row is added or removed without this number being changed along with it,
// so a row lost in an edit does not go unnoticed. Adding one row, for example, makes the count 161
// and calls for 161 here. Only the number of rows is checked: renaming one, swapping two, or
// removing one while adding another still gives 160 and passes. The enumeration and the arrays
// take their size from the table, not from this literal.
static_assert(kRestServicePerformanceCounterCount == 160);

// The argument must be one of the listed enumerators, 0 to 159. The uint8_t base lets a cast
// produce values up to 255, and the subscript does not check its index at run time; in a constant
// expression an index past the end is a compile error. GetPerfDataAccumulator takes the same
// enumeration but indexes with at(), which throws std::out_of_range. A constexpr function is
// implicitly inline, so several source files can include this definition without a clash at link
// time.
constexpr std::string_view PerformanceCounterDisplayName(TRestServicePerformanceCounters counter) {
  // With rspcLogin, the third row, the cast gives 2 and element 2 is "Login"; with
  // rspcPutPostEmpHRRequest it gives 159, the last element. No search is needed because
  // enumerators and names come from the same rows in the same order; a name list kept by hand
  // would have to match row for row. The returned view refers to a string literal, so it stays
  // valid for the whole run and copies no text. A caller that needs a std::string must build one
  // explicitly, as the TRestServicePerfData constructor does.
  return kRestServicePerformanceCounterNames[static_cast<size_t>(counter)];
}

}  // namespace kavet
