// The processor factory: its table of processor classes in the order of
// registration, the errors of CreateProcessor, the services each new
// processor receives, and the one process-wide factory.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "appserver_client/client/kavet_server_client.h"
#include "core/shared/shared_types.h"
#include "gateway/processor_base/web_request_processor_classes.h"
#include "gateway/processor_factory/web_request_processor_factory.h"
#include "tests/gateway/processor_base/probe_processors.h"
#include "web_model/entity_factories/web_entity_factories.h"

namespace kavet {
namespace {

using testing_support::TProbeProcessor;
using testing_support::TRecordingLog;

// The tests only compare which factory object a processor was given, so the two stubs create
// nothing.
class TStubEntityFactory : public IEntityFactory {
 public:
  std::unique_ptr<TBaseEntity> CreateEntity(const std::string&) override { return nullptr; }
};
class TStubCollectionFactory : public IEntityCollectionFactory {
 public:
  std::unique_ptr<TEntityCollection> CreateCollection(const std::string&) override {
    return nullptr;
  }
};

// Turns the outcome of an action into one text that can be compared. Exceptions that match neither
// handler below are not caught and fail the test.
std::string RaisedMessage(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EKavetWebMethodException& e) {
    // Catch clauses are tried in order, so this class is reported by its message alone, while
    // another rtl::Exception has its class name put in front. A test thus also sees which kind was
    // raised.
    return e.Message();
  } catch (const rtl::Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  // An action that raises nothing gives a text that no expected message equals.
  return "<nothing raised>";
}

// Pins the names of the registered classes and their order. A class added to the table needs its
// name in the list at the same position and a new count below.
TEST(ProcessorFactoryTest, RegistersEveryProcessorClassInItsOrder) {
  const std::vector<std::string> expected = {"TGetEmployeesProcessor",
                                             "TWebLoginProcessor",
                                             "TWebInitProcessor",
                                             "TDbAliasesProcessor",
                                             "TEmailMessageProcessor",
                                             "TGetListProcessor",
                                             "TListProcessor",
                                             "TGetTemplatesListProcessor",
                                             "TGetTemplateFileProcessor",
                                             "TLeaveRequestProcessor",
                                             "TLeaveRequestValidationProcessor",
                                             "TSetLeaveRequestStatusProcessor",
                                             "TEmployeeAddFieldsProcessor",
                                             "TGetEmployeeManagersProcessor",
                                             "TGetManagedUnitsProcessor",
                                             "TGetEmployeeSubstitutesProcessor",
                                             "TGetEmployeeAbsStatusProcessor",
                                             "TGetEmployeeCalendarProcessor",
                                             "TGetGlobalCalendarProcessor",
                                             "TGetEmployeeBaseDataProcessor",
                                             "TCRUDMethodsProcessor",
                                             "TChangePasswordProcessor",
                                             "TGetManagedEmployeesProcessor",
                                             "TGetSelectionsProcessor",
                                             "TRolesProcessor",
                                             "TGetUnitManagersProcessor",
                                             "TCalculateFormScoreProcessor",
                                             "TCategoryAnswersProcessor",
                                             "TGetSubUnitsProcessor",
                                             "TPortalSettingsProcessor",
                                             "TGetVersionProcessor",
                                             "TAbsItemsProcessor",
                                             "TAbsSumsProcessor",
                                             "TPerformanceSettingsProcessor",
                                             "TSavePortalEventProcessor",
                                             "TGetEventManagerProcessor",
                                             "TGetAbsencesProcessor",
                                             "TIsAbsentProcessor",
                                             "TAddFieldsProcessor",
                                             "TAddFieldItemsProcessor",
                                             "TGetSalaryDateProcessor",
                                             "TGetEmployeeCurrentAbsStatusProcessor",
                                             "TGetIsGDPRCategoryEnabledProcessor",
                                             "TPrintEmpAbsProcessor",
                                             "TCheckElementProcessor",
                                             "TGetEmployeeApprovalPendingRequestsProcessor",
                                             "TGetUserFlagsProcessor",
                                             "TPostSerialProcessor",
                                             "TEddosierDocumentProcessor",
                                             "TEddosierLogProcessor",
                                             "TGetUsersByRolesProcessor",
                                             "TGetEDocsToSignProcessor",
                                             "TGetEmployeesAndManagersProcessor",
                                             "TGetEmployeeForm76Processor",
                                             "TPostPrintPresentForm76Processor",
                                             "TEdossierCloudSigningProcessor",
                                             "TGetCompanyInfoProcessor",
                                             "TDeletedUsersProcessor",
                                             "TGetPutEddosierDocumentByRequestProcessor",
                                             "TEmployeeDocumentProcessor",
                                             "TKavetWebInfoProcessor",
                                             "TGetUserHasEDossierProcessor",
                                             "TPostFormsStatusUpdateProcessor",
                                             "TPerformanceReviewLogProcessor",
                                             "TElementExistProcessor",
                                             "TPerformanceHomeScreenProcessor",
                                             "TGetEmpHRRequestsProcessor",
                                             "TEmpHRRequestProcessor"};
  // Checks the list itself, so a name lost or added by mistake is reported here before the longer
  // comparison. ASSERT stops the test at once.
  ASSERT_EQ(expected.size(), 68u);

  // No processor is created in this test, so null entity factories and a missing server client do
  // no harm.
  TWebRequestProcessorFactory factory(nullptr, nullptr);
  std::vector<std::string> registered;
  for (const auto& processor_class : factory.RegisteredClasses()) {
    registered.push_back(processor_class.ClassName());
  }
  // Comparing the vectors checks the number, the names and the order together.
  EXPECT_EQ(registered, expected);
  // The keys are the classes the routes name, by identity.
  EXPECT_EQ(factory.RegisteredClasses(), processor_classes::AllProcessorClasses());

  // Only three classes take an entity factory.
  for (const TProcessorRegistration& row : ProcessorRegistrations()) {
    // Reads the registration rows themselves, since the list of classes above does not tell which
    // entity factory a class is given.
    const std::string name = row.ProcessorClass().ClassName();
    // TCRUDMethodsProcessor takes the entity factory, and the e-mail and selections processors
    // take the collection factory. Any other class must be registered with None, so a new class
    // that needs a factory has to be named here too.
    const TEntityFactoryUse expected_use =
        name == "TCRUDMethodsProcessor" ? TEntityFactoryUse::EntityFactory
        : name == "TEmailMessageProcessor" || name == "TGetSelectionsProcessor"
            ? TEntityFactoryUse::EntityCollectionFactory
            : TEntityFactoryUse::None;
    EXPECT_EQ(row.EntityFactories, expected_use) << name;
  }
}

// Four ways to ask for a class that cannot be created, all refused with the same message and the
// name of the class asked for.
TEST(ProcessorFactoryTest, NilUnknownDescendantAndUnwrittenClassesAreRefused) {
  TWebRequestProcessorFactory factory(nullptr, nullptr);
  // With a client in place, the refusals below cannot be mistaken for the error about a missing
  // server client.
  factory.SetServerClient(std::make_shared<TKavetServerClient>());
  // Names TGetVersionProcessor, a registered class, as its parent. The lookup takes only the class
  // itself, so a registered ancestor does not make a descendant creatable.
  const rtl::TClassMeta descendant("TMyVersionProcessor",
                                   processor_classes::TGetVersionProcessor().Meta());
  struct TCase {
    TWebRequestProcessorClass Class;
    const char* Message;
  };
  // An empty class reference is reported as "nil". TProbeProcessor is a real processor class that
  // could be made, but it is not in the table.
  const TCase cases[] = {
      {{}, "TWebRequestProcessorFactory: cannot create object of type \"nil\""},
      {TWebRequestProcessorClass::Of<TProbeProcessor>(),
       "TWebRequestProcessorFactory: cannot create object of type \"TProbeProcessor\""},
      {TWebRequestProcessorClass::Declared(descendant),
       "TWebRequestProcessorFactory: cannot create object of type \"TMyVersionProcessor\""},
      // Registered without its processor (below): the route answers 500.
      {processor_classes::TGetUsersByRolesProcessor(),
       "TWebRequestProcessorFactory: cannot create object of type \"TGetUsersByRolesProcessor\""},
  };
  // Every class of the table has its processor now; a registration without
  // one stands for a class whose processor is not written.
  factory.RegisterProcessor(processor_classes::TGetUsersByRolesProcessor(), TEntityFactoryUse::None,
                            nullptr);
  // The registration just above replaced the working entry of TGetUsersByRolesProcessor, so its
  // null creator counts as no processor, although the class stays a known key.
  for (const TCase& c : cases) {
    EXPECT_EQ(RaisedMessage([&] { factory.CreateProcessor(c.Class, {}); }), c.Message);
  }
}

// Follows the services from the factory into a new processor: the client, the log, the options and
// at most one of the two entity factories.
TEST(ProcessorFactoryTest, ProcessorsReceiveTheServicesSetLastAndTheirEntityFactory) {
  auto entity_factory = std::make_shared<TStubEntityFactory>();
  auto collection_factory = std::make_shared<TStubCollectionFactory>();
  TWebRequestProcessorFactory factory(entity_factory, collection_factory);
  // These three classes exist only as keys of the table. They have no parent and no processor of
  // their own.
  const rtl::TClassMeta plain("TPlainProbe", nullptr);
  const rtl::TClassMeta with_entities("TEntityProbe", nullptr);
  const rtl::TClassMeta with_collections("TCollectionProbe", nullptr);
  // The three registrations create the same class, TProbeProcessor, and differ only in the key and
  // the entity factory use. For this reason the error about the missing client below names
  // TProbeProcessor and not TPlainProbe.
  factory.RegisterProcessor(TWebRequestProcessorClass::Declared(plain), TEntityFactoryUse::None,
                            &NewProcessor<TProbeProcessor>);
  factory.RegisterProcessor(TWebRequestProcessorClass::Declared(with_entities),
                            TEntityFactoryUse::EntityFactory, &NewProcessor<TProbeProcessor>);
  factory.RegisterProcessor(TWebRequestProcessorClass::Declared(with_collections),
                            TEntityFactoryUse::EntityCollectionFactory,
                            &NewProcessor<TProbeProcessor>);

  // Before the service start handed in a client.
  EXPECT_EQ(RaisedMessage(
                [&] { factory.CreateProcessor(TWebRequestProcessorClass::Declared(plain), {}); }),
            "EArgumentNilException: TProbeProcessor.Create: ServerClient must be assigned!");

  auto first = std::make_shared<TKavetServerClient>();
  auto last = std::make_shared<TKavetServerClient>();
  auto log = std::make_shared<TRecordingLog>();
  factory.SetServerClient(first);
  // Replaces the client set one line before. Processors created from now on must hold this one,
  // which is checked by comparing pointers.
  factory.SetServerClient(last);
  factory.SetWebLogManager(log);

  // A set with one option in it, so that options lost on the way would differ from what the
  // processor holds.
  THandleRequestOptions options;
  options.Include(hroParamsInBody);
  auto processor = factory.CreateProcessor(TWebRequestProcessorClass::Declared(plain), options);
  EXPECT_EQ(processor->FServerClient, last);
  EXPECT_EQ(processor->FWebLogManager, log);
  EXPECT_EQ(processor->FOptions, options);
  // The factory holds both entity factories, but a class registered with None is given neither of
  // them.
  EXPECT_EQ(processor->FWebEntityFactory, nullptr);
  EXPECT_EQ(processor->FWebEntityCollectionFactory, nullptr);

  auto entities =
      factory.CreateProcessor(TWebRequestProcessorClass::Declared(with_entities), options);
  // The same object that was passed to the factory's constructor, and not a copy or a new one. The
  // collection factory stays null.
  EXPECT_EQ(entities->FWebEntityFactory, entity_factory);
  EXPECT_EQ(entities->FWebEntityCollectionFactory, nullptr);

  auto collections =
      factory.CreateProcessor(TWebRequestProcessorClass::Declared(with_collections), options);
  // The mirror case: a class registered for collections gets only the collection factory.
  EXPECT_EQ(collections->FWebEntityFactory, nullptr);
  EXPECT_EQ(collections->FWebEntityCollectionFactory, collection_factory);
}

// The default constructor, unlike the one with two arguments, brings its own entity factories, and
// these must be the ones of the web model.
TEST(ProcessorFactoryTest, TheWebModelsEntityFactoriesByDefault) {
  TWebRequestProcessorFactory factory;
  // Needed even though the client is not looked at here, because creating a processor without one
  // raises an exception.
  factory.SetServerClient(std::make_shared<TKavetServerClient>());
  const rtl::TClassMeta with_entities("TEntityProbe", nullptr);
  const rtl::TClassMeta with_collections("TCollectionProbe", nullptr);
  factory.RegisterProcessor(TWebRequestProcessorClass::Declared(with_entities),
                            TEntityFactoryUse::EntityFactory, &NewProcessor<TProbeProcessor>);
  factory.RegisterProcessor(TWebRequestProcessorClass::Declared(with_collections),
                            TEntityFactoryUse::EntityCollectionFactory,
                            &NewProcessor<TProbeProcessor>);
  auto entities = factory.CreateProcessor(TWebRequestProcessorClass::Declared(with_entities), {});
  // The processor holds only the interface, so the cast finds out the class behind it. A missing
  // factory gives null as well, so one check covers both a missing and a wrong one.
  EXPECT_NE(dynamic_cast<TWebEntityFactory*>(entities->FWebEntityFactory.get()), nullptr);
  auto collections =
      factory.CreateProcessor(TWebRequestProcessorClass::Declared(with_collections), {});
  EXPECT_NE(
      dynamic_cast<TWebEntityCollectionFactory*>(collections->FWebEntityCollectionFactory.get()),
      nullptr);
}

// Eight threads ask for the process-wide factory at about the same time, and all must get one and
// the same object.
TEST(ProcessorFactoryTest, ConcurrentFirstCallsGetTheSameFactory) {
  std::vector<std::future<IWebRequestProcessorFactory*>> calls;
  for (int i = 0; i < 8; ++i) {
    // The async policy starts a thread for each call. A deferred call would run only at get(), one
    // after the other on the test's own thread, and nothing would be concurrent.
    calls.push_back(
        std::async(std::launch::async, [] { return GetWebRequestProcessorFactory().get(); }));
  }
  // A future gives its value only once, so the first result is kept here and the loop below starts
  // at 1.
  IWebRequestProcessorFactory* first = calls[0].get();
  EXPECT_NE(first, nullptr);
  // Plain pointers are enough for the comparison. A second factory made by a racing thread would
  // show as a different address.
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].get(), first);
}

}  // namespace
}  // namespace kavet
