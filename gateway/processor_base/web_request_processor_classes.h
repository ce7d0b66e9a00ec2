/*
 * Keeps the processor classes and their parents in one macro list and expands it into a function
 * declaration per row. The source file expands the same list again for the definitions and for the
 * AllProcessorClasses table, so a single row feeds all three and they stay in step. The parent
 * column is the name of a function returning class meta, which the definition calls to link a
 * class to its parent. Callers receive const references to static objects and own nothing. The
 * list macro stays defined after this header, so an includer can expand it with its own X.
 */
#pragma once
// The class references of the request processors, by which the routes and
// the processor factory name them. Listed once, in the factory's order of
// registration, each with its parent: a processor of the generic base, of the
// per-employee base, or one that derives from the processor base directly.
//
// These references are declared by name only and create nothing: the
// processors live in a library above this one (gateway/processors), so the
// processor factory's table pairs each reference with the creator of its
// written class (gateway/processor_factory).

#include <vector>

#include "gateway/processor_base/web_request_processor_base.h"

// X(class name, parent), one row per processor class.
#define KAVET_WEB_REQUEST_PROCESSOR_CLASSES(X)                              \
  X(TGetEmployeesProcessor, TGenericWebRequestProcessor)                    \
  X(TWebLoginProcessor, TGenericWebRequestProcessor)                        \
  X(TWebInitProcessor, TWebRequestProcessorBase)                            \
  X(TDbAliasesProcessor, TWebRequestProcessorBase)                          \
  X(TEmailMessageProcessor, TGenericWebRequestProcessor)                    \
  X(TGetListProcessor, TGenericWebRequestProcessor)                         \
  X(TListProcessor, TGenericWebRequestProcessor)                            \
  X(TGetTemplatesListProcessor, TWebRequestProcessorBase)                   \
  X(TGetTemplateFileProcessor, TWebRequestProcessorBase)                    \
  X(TLeaveRequestProcessor, TEmployeeProcessorBase)                         \
  X(TLeaveRequestValidationProcessor, TEmployeeProcessorBase)               \
  X(TSetLeaveRequestStatusProcessor, TGenericWebRequestProcessor)           \
  X(TEmployeeAddFieldsProcessor, TEmployeeProcessorBase)                    \
  X(TGetEmployeeManagersProcessor, TEmployeeProcessorBase)                  \
  X(TGetManagedUnitsProcessor, TEmployeeProcessorBase)                      \
  X(TGetEmployeeSubstitutesProcessor, TEmployeeProcessorBase)               \
  X(TGetEmployeeAbsStatusProcessor, TEmployeeProcessorBase)                 \
  X(TGetEmployeeCalendarProcessor, TEmployeeProcessorBase)                  \
  X(TGetGlobalCalendarProcessor, TGenericWebRequestProcessor)               \
  X(TGetEmployeeBaseDataProcessor, TEmployeeProcessorBase)                  \
  X(TCRUDMethodsProcessor, TGenericWebRequestProcessor)                     \
  X(TChangePasswordProcessor, TGenericWebRequestProcessor)                  \
  X(TGetManagedEmployeesProcessor, TEmployeeProcessorBase)                  \
  X(TGetSelectionsProcessor, TGenericWebRequestProcessor)                   \
  X(TRolesProcessor, TWebRequestProcessorBase)                              \
  X(TGetUnitManagersProcessor, TGenericWebRequestProcessor)                 \
  X(TCalculateFormScoreProcessor, TGenericWebRequestProcessor)              \
  X(TCategoryAnswersProcessor, TGenericWebRequestProcessor)                 \
  X(TGetSubUnitsProcessor, TGenericWebRequestProcessor)                     \
  X(TPortalSettingsProcessor, TGenericWebRequestProcessor)                  \
  X(TGetVersionProcessor, TGenericWebRequestProcessor)                      \
  X(TAbsItemsProcessor, TGenericWebRequestProcessor)                        \
  X(TAbsSumsProcessor, TGenericWebRequestProcessor)                         \
  X(TPerformanceSettingsProcessor, TGenericWebRequestProcessor)             \
  X(TSavePortalEventProcessor, TGenericWebRequestProcessor)                 \
  X(TGetEventManagerProcessor, TGenericWebRequestProcessor)                 \
  X(TGetAbsencesProcessor, TGenericWebRequestProcessor)                     \
  X(TIsAbsentProcessor, TEmployeeProcessorBase)                             \
  X(TAddFieldsProcessor, TGenericWebRequestProcessor)                       \
  X(TAddFieldItemsProcessor, TGenericWebRequestProcessor)                   \
  X(TGetSalaryDateProcessor, TGenericWebRequestProcessor)                   \
  X(TGetEmployeeCurrentAbsStatusProcessor, TEmployeeProcessorBase)          \
  X(TGetIsGDPRCategoryEnabledProcessor, TGenericWebRequestProcessor)        \
  X(TPrintEmpAbsProcessor, TGenericWebRequestProcessor)                     \
  X(TCheckElementProcessor, TGenericWebRequestProcessor)                    \
  X(TGetEmployeeApprovalPendingRequestsProcessor, TEmployeeProcessorBase)   \
  X(TGetUserFlagsProcessor, TGenericWebRequestProcessor)                    \
  X(TPostSerialProcessor, TGenericWebRequestProcessor)                      \
  X(TEddosierDocumentProcessor, TEmployeeProcessorBase)                     \
  X(TEddosierLogProcessor, TEmployeeProcessorBase)                          \
  X(TGetUsersByRolesProcessor, TGenericWebRequestProcessor)                 \
  X(TGetEDocsToSignProcessor, TEmployeeProcessorBase)                       \
  X(TGetEmployeesAndManagersProcessor, TGenericWebRequestProcessor)         \
  X(TGetEmployeeForm76Processor, TEmployeeProcessorBase)                    \
  X(TPostPrintPresentForm76Processor, TGenericWebRequestProcessor)          \
  X(TEdossierCloudSigningProcessor, TWebRequestProcessorBase)               \
  X(TGetCompanyInfoProcessor, TGenericWebRequestProcessor)                  \
  X(TDeletedUsersProcessor, TGenericWebRequestProcessor)                    \
  X(TGetPutEddosierDocumentByRequestProcessor, TGenericWebRequestProcessor) \
  X(TEmployeeDocumentProcessor, TEmployeeProcessorBase)                     \
  X(TKavetWebInfoProcessor, TGenericWebRequestProcessor)                    \
  X(TGetUserHasEDossierProcessor, TGenericWebRequestProcessor)              \
  X(TPostFormsStatusUpdateProcessor, TGenericWebRequestProcessor)           \
  X(TPerformanceReviewLogProcessor, TEmployeeProcessorBase)                 \
  X(TElementExistProcessor, TWebRequestProcessorBase)                       \
  X(TPerformanceHomeScreenProcessor, TEmployeeProcessorBase)                \
  X(TGetEmpHRRequestsProcessor, TGenericWebRequestProcessor)                \
  X(TEmpHRRequestProcessor, TGenericWebRequestProcessor)

namespace kavet::processor_classes {

// The parents of the processors that come from the generic bases.
const rtl::TClassMeta& TGenericWebRequestProcessor();
// Its own parent is TGenericWebRequestProcessor, so a per-employee processor has a chain of three
// ancestors: TIsAbsentProcessor, then TEmployeeProcessorBase, TGenericWebRequestProcessor and
// TWebRequestProcessorBase. These two functions return plain class meta instead of a
// TWebRequestProcessorClass because they serve as parents; they are not rows and do not appear in
// AllProcessorClasses. A new parent used in the list needs a function of this kind, declared
// before the definitions are expanded.
const rtl::TClassMeta& TEmployeeProcessorBase();

// Parent is accepted but unused, since the list passes two arguments to whatever macro it is
// given. The semicolon is part of the macro because the rows carry none. The row
// X(TRolesProcessor, TWebRequestProcessorBase), for example, becomes const
// TWebRequestProcessorClass& TRolesProcessor(); in this namespace.
#define KAVET_DECLARE_PROCESSOR_CLASS(Class, Parent) const TWebRequestProcessorClass& Class();
// Class names must be unique in the list: a repeated row would still pass here, as a function may
// be declared twice, but its second definition in the source file would not compile. Rows may
// stand in any order as far as parents go, because no row is the parent of another; their order
// does decide the order of AllProcessorClasses. When adding a row, end each line but the last with
// a backslash, or the macro stops early and the remaining rows become stray code.
KAVET_WEB_REQUEST_PROCESSOR_CLASSES(KAVET_DECLARE_PROCESSOR_CLASS)
#undef KAVET_DECLARE_PROCESSOR_CLASS

// Every processor class above, in that order.
const std::vector<TWebRequestProcessorClass>& AllProcessorClasses();

}  // namespace kavet::processor_classes
