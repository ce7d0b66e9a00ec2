/*
 * Registers the portal's request objects for marshalling, from login, templates and e-mail
 * messages through lists, selections and absences to HR requests and printing. Each entry ties a
 * class to a unit name and to the fields registered for it; no request is parsed here. Some
 * classes, such as TGetSelectionsListInputData and TGetAbsItemsInputData, are registered with a
 * unit name and no fields.
 */
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

// Unit names that several entries below share are kept as constants, so their spelling stays the
// same across a unit; a name needed by a single class is written out in its entry. Other source
// files of the input data, such as the one for leave requests, spell this same name as a literal,
// so a change here does not reach them.
constexpr const char* kWebIOUnit = "KavetWebIO";
// TEmpAddField and TGetSubUnitsInputData are registered under the same text in their own files,
// again as a literal.
constexpr const char* kWebRequestUnit = "WebRequestInputDataClasses";
constexpr const char* kListUnit = "ListInputData";
constexpr const char* kHRRequestUnit = "InputData.EmpHRRequests";

// DBX_FIELD takes the member itself, so renaming or removing a field in a class means changing its
// entry here too. A newly added field has to be listed here as well to be part of the
// registration.
DBX_DEFINE_CLASS(TWebLoginInputData, kWebIOUnit, DBX_FIELD(FUserName), DBX_FIELD(FPassword),
                 DBX_FIELD(FWebAppType))
DBX_DEFINE_CLASS(TGetTemplatesListInputData, kWebIOUnit, DBX_FIELD(FDocTypeId))
DBX_DEFINE_CLASS(TGetTemplateFileInputData, kWebIOUnit, DBX_FIELD(FDocId))
DBX_DEFINE_CLASS(TGetListEmailMessageInputData, kWebIOUnit, DBX_FIELD(FParameters))
DBX_DEFINE_CLASS(TGetDeleteEmailMessageInputData, kWebIOUnit, DBX_FIELD(FId))
DBX_DEFINE_CLASS(TSaveEmailMessageInputData, kWebIOUnit, DBX_FIELD(FEntityData), DBX_FIELD(FId),
                 DBX_FIELD(FSendImmediately))
DBX_DEFINE_CLASS(TGetSelectionsListInputData, kWebIOUnit)
DBX_DEFINE_CLASS(TGetSelectionInputData, kWebIOUnit, DBX_FIELD(FId))
DBX_DEFINE_CLASS(TGetEmployeesInSelectionInputData, kWebRequestUnit, DBX_FIELD(FSelectionId))
DBX_DEFINE_CLASS(TGetListInputData, kListUnit, DBX_FIELD(FListId), DBX_FIELD(FIncludeDeleted))
DBX_DEFINE_CLASS(TGetListItemInputData, kListUnit, DBX_FIELD(FId), DBX_FIELD(FIncludeDeleted))
DBX_DEFINE_CLASS(TPutListItemInputData, kListUnit, DBX_FIELD(FItem))
DBX_DEFINE_CLASS(TGetAbsItemsInputData, kWebIOUnit)
DBX_DEFINE_CLASS(TGetAbsSumsInputData, kWebIOUnit)
DBX_DEFINE_CLASS(TGetAbsencesInputData, kWebRequestUnit, DBX_FIELD(FFromDate), DBX_FIELD(FToDate),
                 DBX_FIELD(FEmpIdx), DBX_FIELD(FUnitIdx), DBX_FIELD(FUnitsFilter),
                 DBX_FIELD(FIsManager), DBX_FIELD(FSubUnitLimit), DBX_FIELD(FIncludeStatuses))
DBX_DEFINE_CLASS(TGetAddFieldsInputData, kWebIOUnit)
DBX_DEFINE_CLASS(TGetAddFieldItemsInputData, kWebIOUnit, DBX_FIELD(FId))
DBX_DEFINE_CLASS(TGetGlobalCalendarInputData, kWebRequestUnit, DBX_FIELD(FYear), DBX_FIELD(FMonth))
DBX_DEFINE_CLASS(TGetEventManagerInputData, kWebRequestUnit, DBX_FIELD(FAbsenceId),
                 DBX_FIELD(FAltManager))
DBX_DEFINE_CLASS(TSavePortalEventInputData, kWebRequestUnit, DBX_FIELD(FAbsenceId),
                 DBX_FIELD(FEmployeeId), DBX_FIELD(FMessageId), DBX_FIELD(FManagerId),
                 DBX_FIELD(FReplEmpId), DBX_FIELD(FMsgKind))
DBX_DEFINE_CLASS(TGetIsGDPRCategoryEnabledInputData, kWebIOUnit, DBX_FIELD(FGDPRCategory))
DBX_DEFINE_CLASS(TGetUsersByRolesInputData, "GetUsersByRolesInputDataClasses", DBX_FIELD(FRoles))
DBX_DEFINE_CLASS(TGetEmpHRRequestsInputData, kHRRequestUnit, DBX_FIELD(FEmpId), DBX_FIELD(FHREmpId))
DBX_DEFINE_CLASS(TGetDelEmpHRRequestInputData, kHRRequestUnit, DBX_FIELD(FId))
DBX_DEFINE_CLASS(TPutPostEmpHRRequestInputData, kHRRequestUnit, DBX_FIELD(FEmpHRRequest))
DBX_DEFINE_CLASS(TLeaveRequestStatusInputData, kWebIOUnit, DBX_FIELD(FEntries))
DBX_DEFINE_CLASS(TPostPrintEmpAbsInputData, "KavetWeb.InputData.PrintEmployeeAbsense",
                 DBX_FIELD(FAbsId), DBX_FIELD(FTemplateId))
DBX_DEFINE_CLASS(TPrintPresentForm76InputData, "PrintPresentForm76InputData", DBX_FIELD(FEmpIds),
                 DBX_FIELD(FTemplateId), DBX_FIELD(FManagerName), DBX_FIELD(FAtMonth),
                 DBX_FIELD(FCompanyName))
DBX_DEFINE_CLASS(TPostSerialInputData, kWebIOUnit, DBX_FIELD(FSerialId), DBX_FIELD(FUnitId))

}  // namespace kavet
