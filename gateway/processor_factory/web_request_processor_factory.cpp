/*
 * Turns a processor class into a ready processor in two stages. On construction the factory walks
 * a static table of rows, each pairing a class with the entity factory it needs and a function
 * that builds it, and copies the rows into a map. CreateProcessor then looks up the requested
 * class, copies the current services under the lock and calls the build function after releasing
 * it. The setters swap the shared services under the same lock, so a creation sees each service
 * either before or after a swap. Both setters should run before the first request, because the
 * client and the log start out empty.
 */
#include "gateway/processor_factory/web_request_processor_factory.h"

#include <utility>

#include "core/shared/shared_types.h"
#include "gateway/processor_base/web_request_processor_classes.h"
#include "gateway/processors/common/common_data_processors.h"
#include "gateway/processors/common/data_list_processors.h"
#include "gateway/processors/common/db_aliases_processor.h"
#include "gateway/processors/common/email_message_processor.h"
#include "gateway/processors/common/get_global_calendar_processor.h"
#include "gateway/processors/common/get_salary_date_processor.h"
#include "gateway/processors/common/get_selections_processor.h"
#include "gateway/processors/common/get_version_processor.h"
#include "gateway/processors/common/unit_employee_processors.h"
#include "gateway/processors/common/web_init_processor.h"
#include "gateway/processors/common/web_login_processor.h"
#include "gateway/processors/documents/eddosier_document_by_request_processor.h"
#include "gateway/processors/documents/eddosier_document_processor.h"
#include "gateway/processors/documents/eddosier_log_processor.h"
#include "gateway/processors/documents/edossier_cloud_signing_processor.h"
#include "gateway/processors/documents/edossier_query_processors.h"
#include "gateway/processors/documents/employee_document_processor.h"
#include "gateway/processors/employee/employee_abs_status_processor.h"
#include "gateway/processors/employee/employee_add_fields_processor.h"
#include "gateway/processors/employee/employee_data_processors.h"
#include "gateway/processors/employee/employee_managers_processors.h"
#include "gateway/processors/employee/leave_request_processors.h"
#include "gateway/processors/employee/managed_processors.h"
#include "gateway/processors/employee/print_processors.h"
#include "gateway/processors/employee/unit_user_processors.h"
#include "gateway/processors/portal/change_password_processor.h"
#include "gateway/processors/portal/get_absences_processor.h"
#include "gateway/processors/portal/hr_request_processors.h"
#include "gateway/processors/portal/kavet_web_info_processor.h"
#include "gateway/processors/portal/list_processors.h"
#include "gateway/processors/portal/portal_call_processors.h"
#include "gateway/processors/portal/roles_processor.h"
#include "gateway/processors/reviews/crud_methods_processor.h"
#include "gateway/processors/reviews/element_check_processors.h"
#include "gateway/processors/reviews/performance_review_log_processor.h"
#include "gateway/processors/reviews/review_data_processors.h"
#include "platform/rtl/format.h"
#include "web_model/entity_factories/web_entity_factories.h"

namespace kavet {

namespace {

namespace classes = processor_classes;
// Short names for the table's second column. CreateProcessor compares against the two below but
// has no branch for this one, so a class marked with it gets both entity factories as null
// pointers.
constexpr TEntityFactoryUse kNone = TEntityFactoryUse::None;
constexpr TEntityFactoryUse kEntity = TEntityFactoryUse::EntityFactory;
constexpr TEntityFactoryUse kCollection = TEntityFactoryUse::EntityCollectionFactory;

// The single source of the refusal message, used for an unknown class and for one registered with
// a null creator, so callers can't tell the two apart. It is marked noreturn because
// CreateProcessor goes on to read the found entry right after the call, which would be invalid if
// control came back.
[[noreturn]] void CannotCreate(const TWebRequestProcessorClass& ProcessorClass) {
  throw EKavetWebMethodException(
      rtl::Format("TWebRequestProcessorFactory: cannot create object of type \"%s\"",
                  ProcessorClass.ClassName()));
}

}  // namespace

// The table behind the constructor's registrations. A new processor needs its header included
// above, a class function in processor_classes and a row here; without the row, CreateProcessor
// refuses the class. The first column holds functions that return the class, not the C++ types of
// the same name, hence the classes:: prefix. Row order becomes the order of RegisteredClasses.
// Take the row of TEmailMessageProcessor: kCollection makes CreateProcessor fill in the collection
// factory and leave the entity factory null, and NewProcessor passes both on.
const std::vector<TProcessorRegistration>& ProcessorRegistrations() {
  // A nullptr creator: the processor is not written yet.
  static const std::vector<TProcessorRegistration> registrations = {
      {classes::TGetEmployeesProcessor, kNone, &NewProcessor<TGetEmployeesProcessor>},
      {classes::TWebLoginProcessor, kNone, &NewProcessor<TWebLoginProcessor>},
      {classes::TWebInitProcessor, kNone, &NewProcessor<TWebInitProcessor>},
      {classes::TDbAliasesProcessor, kNone, &NewProcessor<TDbAliasesProcessor>},
      {classes::TEmailMessageProcessor, kCollection, &NewProcessor<TEmailMessageProcessor>},
      {classes::TGetListProcessor, kNone, &NewProcessor<TGetListProcessor>},
      {classes::TListProcessor, kNone, &NewProcessor<TListProcessor>},
      {classes::TGetTemplatesListProcessor, kNone, &NewProcessor<TGetTemplatesListProcessor>},
      {classes::TGetTemplateFileProcessor, kNone, &NewProcessor<TGetTemplateFileProcessor>},
      {classes::TLeaveRequestProcessor, kNone, &NewProcessor<TLeaveRequestProcessor>},
      {classes::TLeaveRequestValidationProcessor, kNone,
       &NewProcessor<TLeaveRequestValidationProcessor>},
      {classes::TSetLeaveRequestStatusProcessor, kNone,
       &NewProcessor<TSetLeaveRequestStatusProcessor>},
      {classes::TEmployeeAddFieldsProcessor, kNone, &NewProcessor<TEmployeeAddFieldsProcessor>},
      {classes::TGetEmployeeManagersProcessor, kNone, &NewProcessor<TGetEmployeeManagersProcessor>},
      {classes::TGetManagedUnitsProcessor, kNone, &NewProcessor<TGetManagedUnitsProcessor>},
      {classes::TGetEmployeeSubstitutesProcessor, kNone,
       &NewProcessor<TGetEmployeeSubstitutesProcessor>},
      {classes::TGetEmployeeAbsStatusProcessor, kNone,
       &NewProcessor<TGetEmployeeAbsStatusProcessor>},
      {classes::TGetEmployeeCalendarProcessor, kNone, &NewProcessor<TGetEmployeeCalendarProcessor>},
      {classes::TGetGlobalCalendarProcessor, kNone, &NewProcessor<TGetGlobalCalendarProcessor>},
      {classes::TGetEmployeeBaseDataProcessor, kNone, &NewProcessor<TGetEmployeeBaseDataProcessor>},
      {classes::TCRUDMethodsProcessor, kEntity, &NewProcessor<TCRUDMethodsProcessor>},
      {classes::TChangePasswordProcessor, kNone, &NewProcessor<TChangePasswordProcessor>},
      {classes::TGetManagedEmployeesProcessor, kNone, &NewProcessor<TGetManagedEmployeesProcessor>},
      {classes::TGetSelectionsProcessor, kCollection, &NewProcessor<TGetSelectionsProcessor>},
      {classes::TRolesProcessor, kNone, &NewProcessor<TRolesProcessor>},
      {classes::TGetUnitManagersProcessor, kNone, &NewProcessor<TGetUnitManagersProcessor>},
      {classes::TCalculateFormScoreProcessor, kNone, &NewProcessor<TCalculateFormScoreProcessor>},
      {classes::TCategoryAnswersProcessor, kNone, &NewProcessor<TCategoryAnswersProcessor>},
      {classes::TGetSubUnitsProcessor, kNone, &NewProcessor<TGetSubUnitsProcessor>},
      {classes::TPortalSettingsProcessor, kNone, &NewProcessor<TPortalSettingsProcessor>},
      {classes::TGetVersionProcessor, kNone, &NewProcessor<TGetVersionProcessor>},
      {classes::TAbsItemsProcessor, kNone, &NewProcessor<TAbsItemsProcessor>},
      {classes::TAbsSumsProcessor, kNone, &NewProcessor<TAbsSumsProcessor>},
      {classes::TPerformanceSettingsProcessor, kNone, &NewProcessor<TPerformanceSettingsProcessor>},
      {classes::TSavePortalEventProcessor, kNone, &NewProcessor<TSavePortalEventProcessor>},
      {classes::TGetEventManagerProcessor, kNone, &NewProcessor<TGetEventManagerProcessor>},
      {classes::TGetAbsencesProcessor, kNone, &NewProcessor<TGetAbsencesProcessor>},
      {classes::TIsAbsentProcessor, kNone, &NewProcessor<TIsAbsentProcessor>},
      {classes::TAddFieldsProcessor, kNone, &NewProcessor<TAddFieldsProcessor>},
      {classes::TAddFieldItemsProcessor, kNone, &NewProcessor<TAddFieldItemsProcessor>},
      {classes::TGetSalaryDateProcessor, kNone, &NewProcessor<TGetSalaryDateProcessor>},
      {classes::TGetEmployeeCurrentAbsStatusProcessor, kNone,
       &NewProcessor<TGetEmployeeCurrentAbsStatusProcessor>},
      {classes::TGetIsGDPRCategoryEnabledProcessor, kNone,
       &NewProcessor<TGetIsGDPRCategoryEnabledProcessor>},
      {classes::TPrintEmpAbsProcessor, kNone, &NewProcessor<TPrintEmpAbsProcessor>},
      {classes::TCheckElementProcessor, kNone, &NewProcessor<TCheckElementProcessor>},
      {classes::TGetEmployeeApprovalPendingRequestsProcessor, kNone,
       &NewProcessor<TGetEmployeeApprovalPendingRequestsProcessor>},
      {classes::TGetUserFlagsProcessor, kNone, &NewProcessor<TGetUserFlagsProcessor>},
      {classes::TPostSerialProcessor, kNone, &NewProcessor<TPostSerialProcessor>},
      {classes::TEddosierDocumentProcessor, kNone, &NewProcessor<TEddosierDocumentProcessor>},
      {classes::TEddosierLogProcessor, kNone, &NewProcessor<TEddosierLogProcessor>},
      {classes::TGetUsersByRolesProcessor, kNone, &NewProcessor<TGetUsersByRolesProcessor>},
      {classes::TGetEDocsToSignProcessor, kNone, &NewProcessor<TGetEDocsToSignProcessor>},
      {classes::TGetEmployeesAndManagersProcessor, kNone,
       &NewProcessor<TGetEmployeesAndManagersProcessor>},
      {classes::TGetEmployeeForm76Processor, kNone, &NewProcessor<TGetEmployeeForm76Processor>},
      {classes::TPostPrintPresentForm76Processor, kNone,
       &NewProcessor<TPostPrintPresentForm76Processor>},
      {classes::TEdossierCloudSigningProcessor, kNone,
       &NewProcessor<TEdossierCloudSigningProcessor>},
      {classes::TGetCompanyInfoProcessor, kNone, &NewProcessor<TGetCompanyInfoProcessor>},
      {classes::TDeletedUsersProcessor, kNone, &NewProcessor<TDeletedUsersProcessor>},
      {classes::TGetPutEddosierDocumentByRequestProcessor, kNone,
       &NewProcessor<TGetPutEddosierDocumentByRequestProcessor>},
      {classes::TEmployeeDocumentProcessor, kNone, &NewProcessor<TEmployeeDocumentProcessor>},
      {classes::TKavetWebInfoProcessor, kNone, &NewProcessor<TKavetWebInfoProcessor>},
      {classes::TGetUserHasEDossierProcessor, kNone, &NewProcessor<TGetUserHasEDossierProcessor>},
      {classes::TPostFormsStatusUpdateProcessor, kNone,
       &NewProcessor<TPostFormsStatusUpdateProcessor>},
      {classes::TPerformanceReviewLogProcessor, kNone,
       &NewProcessor<TPerformanceReviewLogProcessor>},
      {classes::TElementExistProcessor, kNone, &NewProcessor<TElementExistProcessor>},
      {classes::TPerformanceHomeScreenProcessor, kNone,
       &NewProcessor<TPerformanceHomeScreenProcessor>},
      {classes::TGetEmpHRRequestsProcessor, kNone, &NewProcessor<TGetEmpHRRequestsProcessor>},
      {classes::TEmpHRRequestProcessor, kNone, &NewProcessor<TEmpHRRequestProcessor>},
  };
  // The function-local static is built on the first call, which C++ makes thread-safe, and lives
  // until the program ends, so callers may keep the reference.
  return registrations;
}

// Delegates to the other constructor, so the table is registered in one place whichever way the
// factory is made. Each factory made this way gets its own pair of entity factories.
TWebRequestProcessorFactory::TWebRequestProcessorFactory()
    : TWebRequestProcessorFactory(std::make_shared<TWebEntityFactory>(),
                                  std::make_shared<TWebEntityCollectionFactory>()) {}

// Takes shared ownership of the entity factories. There is no setter for them, so they stay the
// same for the life of this object, unlike the client and the log. A null pointer is accepted here
// and handed on as it is.
TWebRequestProcessorFactory::TWebRequestProcessorFactory(
    std::shared_ptr<IEntityFactory> WebEntityFactory,
    std::shared_ptr<IEntityCollectionFactory> WebEntityCollectionFactory)
    : FWebEntityFactory(std::move(WebEntityFactory)),
      FWebEntityCollectionFactory(std::move(WebEntityCollectionFactory)) {
  // Runs in the constructor body, after the members are initialised, because RegisterProcessor
  // already uses the lock, the map and the order list.
  for (const TProcessorRegistration& row : ProcessorRegistrations()) {
    // Calling row.ProcessorClass() here resolves the class only when a factory is made, so
    // building the table itself doesn't touch the class objects.
    RegisterProcessor(row.ProcessorClass(), row.EntityFactories, row.Create);
  }
}

// May be called after construction to add a class or to swap the creator of a known one, for
// instance for a substitute in a test. A null Create is stored without complaint and shows up only
// when CreateProcessor is asked for that class. Processors made earlier are not affected.
void TWebRequestProcessorFactory::RegisterProcessor(const TWebRequestProcessorClass& ProcessorClass,
                                                    TEntityFactoryUse EntityFactories,
                                                    TProcessorCreator Create) {
  std::lock_guard lock(FLock);
  // Writes the entry whether or not the class is known; added is true only for a new key.
  // Replacing also overwrites EntityFactories, so the caller must give the right value again, not
  // just the new creator.
  auto [entry, added] =
      FObjectCreators.insert_or_assign(ProcessorClass, TCreator{EntityFactories, Create});
  // Keeps one place per class in the order list. Registering A, B and then A again leaves the
  // order A, B, with A's creator replaced; pushing without the test would list A twice.
  if (added) FOrder.push_back(ProcessorClass);
}

// Works in two steps: under the lock it checks the class and takes copies of all it needs, then it
// builds the processor from those copies alone. The match is on the exact class, with no walk up
// to a parent.
std::unique_ptr<TWebRequestProcessorBase> TWebRequestProcessorFactory::CreateProcessor(
    const TWebRequestProcessorClass& ProcessorClass, THandleRequestOptions Options) {
  TCreator creator{};
  // Starts with four null pointers. What the code below doesn't fill in reaches the processor as
  // null.
  TProcessorServices services;
  {
    std::lock_guard lock(FLock);
    auto found = FObjectCreators.find(ProcessorClass);
    // The end test must come first, since found can't be dereferenced when the class is missing.
    // CannotCreate throws while the lock is held; the lock_guard releases it as the exception
    // leaves the block.
    if (found == FObjectCreators.end() || found->second.Create == nullptr) {
      CannotCreate(ProcessorClass);
    }
    // Copied by value, because a RegisterProcessor call on another thread could overwrite the map
    // entry once the lock is gone.
    creator = found->second;
    // Copying the shared pointers takes a reference to each service, so a client or log replaced a
    // moment later stays alive until this creation is done with it.
    services.ServerClient = FKavetServerClient;
    services.WebLogManager = FWebLogManager;
    // Hands over at most one of the two entity factories. For TCRUDMethodsProcessor this test
    // holds and the next one fails; for TGetSelectionsProcessor it is the other way round.
    if (creator.EntityFactories == kEntity) services.WebEntityFactory = FWebEntityFactory;
    if (creator.EntityFactories == kCollection) {
      services.WebEntityCollectionFactory = FWebEntityCollectionFactory;
    }
  }
  // Called outside the lock so that a slow constructor doesn't hold up other requests, and so that
  // one calling back into this factory doesn't deadlock on the non-recursive mutex. Exceptions
  // from the constructor pass through to the caller.
  return creator.Create(Options, services);
}

// Takes effect for the next CreateProcessor call that gets the lock; a call that has already
// copied its services goes on with the previous client. Passing null clears the client.
void TWebRequestProcessorFactory::SetServerClient(
    std::shared_ptr<IKavetServerClient> ServerClient) {
  std::lock_guard lock(FLock);
  FKavetServerClient = std::move(ServerClient);
}

// Follows the same rule as SetServerClient but is independent of it: swapping both takes two
// locked steps, so a processor created between them gets one new service and one old.
void TWebRequestProcessorFactory::SetWebLogManager(std::shared_ptr<IWebLogManager> WebLogManager) {
  std::lock_guard lock(FLock);
  FWebLogManager = std::move(WebLogManager);
}

// Everyone who calls this shares the same object, which is why a client set here by the service
// start reaches the processors the request handler asks for. The result is the interface, so
// RegisterProcessor is not reachable through it.
std::shared_ptr<IWebRequestProcessorFactory> GetWebRequestProcessorFactory() {
  return ProcessWideInstance<TWebRequestProcessorAbstractFactory>();
}

}  // namespace kavet
