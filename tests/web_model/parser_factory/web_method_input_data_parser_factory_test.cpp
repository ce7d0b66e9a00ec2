/*
 * Checks the factory that turns an input data class and an HTTP method into a new parser, which
 * holds a new input object for the caller to fill. The factory is one shared object made on first
 * use, and its lookup goes by the exact class. For two of the classes the method also decides
 * which parser and which input come back, or that the call is refused. The expected keys, order
 * and parser names are written out by hand here, so a change to the registration has to be
 * repeated in these tables.
 */
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/shared/shared_types.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {
namespace {

using web::TMethodType;

// First in this binary, so that the threads race to make the factory.
TEST(ParserFactoryTest, ConcurrentFirstUseMakesOneFactory) {
  constexpr int kThreads = 16;
  // The threads wait here until all 16 have started. Without it the first could finish making the
  // factory before the others ask for it.
  std::latch start(kThreads);
  // Sized before the threads start, so each one writes its own slot and no lock is needed.
  std::vector<TWebMethodInputDataParserFactory*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing it. The rest may be
    // captured by reference, as the threads are joined before those locals go away.
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &GetWebMethodInputDataParserFactory();
      // Using the factory at once checks that no thread sees it before its keys are registered. An
      // unknown key would throw, and an exception that leaves a thread ends the process.
      seen[i]->CreateObject(TMethodType::mtGet,
                            TWebMethodBaseInputDataClass::Of<TGetListInputData>());
    });
  }
  // Joining comes before reading the slots, since it makes each thread's write visible here.
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (TWebMethodInputDataParserFactory* factory : seen) {
    EXPECT_EQ(factory, seen[0]);
  }
}

// Turns a C++ type into the run-time class value that the factory is asked with.
template <class T>
TWebMethodBaseInputDataClass Key() {
  return TWebMethodBaseInputDataClass::Of<T>();
}

// The keys in the order of registration.
std::vector<TWebMethodBaseInputDataClass> AllKeys() {
  // The list is compared with the factory's own as a whole, order included. A newly registered
  // class must be added here at the same place, and the counts checked below must follow.
  return {Key<TWebMethodInputData>(),
          Key<TWebLoginInputData>(),
          Key<TGetListInputData>(),
          Key<TGetListItemInputData>(),
          Key<TGetTemplatesListInputData>(),
          Key<TGetTemplateFileInputData>(),
          Key<TGetEmployeesInputData>(),
          Key<TWebMethodEmpIdInputData>(),
          Key<TWebMethodBaseInputData>(),
          Key<TSaveEmailMessageInputData>(),
          Key<TLeaveRequestInputData>(),
          Key<TLeaveRequestPutInputData>(),
          Key<TLeaveRequestGetDeleteInputData>(),
          Key<TLeaveRequestValidateInputData>(),
          Key<TLeaveRequestStatusInputData>(),
          Key<TGetEmployeeAddFieldsInputData>(),
          Key<TPutEmployeeAddFieldsInputData>(),
          Key<TGetEmployeeManagersInputData>(),
          Key<TGetManagedUnitsInputData>(),
          Key<TGetEmployeeSubstitutesInputData>(),
          Key<TGetEmployeeAbsStatusInputData>(),
          Key<TGetEmployeeCalendarInputData>(),
          Key<TGetGlobalCalendarInputData>(),
          Key<TCRUDMethodGetListInputData>(),
          Key<TCRUDMethodGetDelInputData>(),
          Key<TCRUDMethodPutPostInputData>(),
          Key<TCRUDMethodSubItemGetListInputData>(),
          Key<TCRUDMethodSubItemGetDelInputData>(),
          Key<TCRUDMethodSubItemPutPostInputData>(),
          Key<TChangePasswordInputData>(),
          Key<TGetEmployeesInUnitInputData>(),
          Key<TGetListEmailMessageInputData>(),
          Key<TGetDeleteEmailMessageInputData>(),
          Key<TGetSelectionsListInputData>(),
          Key<TGetSelectionInputData>(),
          Key<TGetEmployeesInSelectionInputData>(),
          Key<TGetUnitManagersInputData>(),
          Key<TCalculateFormScoreInputData>(),
          Key<TCalculateFormScoreCategoryInputData>(),
          Key<TCRUDMethodEmpCampFormIdGetListInputData>(),
          Key<TCRUDMethodReferencesInputData>(),
          Key<TCategoryAnswersInputData>(),
          Key<TGetSubUnitsInputData>(),
          Key<TGetAbsItemsInputData>(),
          Key<TGetAbsSumsInputData>(),
          Key<TSavePortalEventInputData>(),
          Key<TGetEventManagerInputData>(),
          Key<TGetAbsencesInputData>(),
          Key<TIsAbsentInputData>(),
          Key<TGetAddFieldsInputData>(),
          Key<TGetAddFieldItemsInputData>(),
          Key<TGetEmployeeCurrentAbsStatusInputData>(),
          Key<TPostEmployeeAddFieldsInputData>(),
          Key<TDelEmployeeAddFieldsInputData>(),
          Key<TGetIsGDPRCategoryEnabledInputData>(),
          Key<TPostPrintEmpAbsInputData>(),
          Key<TElementWebInputData>(),
          Key<TPostSerialInputData>(),
          Key<TEddosierDocumentGetDeleteInputData>(),
          Key<TEddosierDocumentGetListInputData>(),
          Key<TEddosierDocumentPutInputData>(),
          Key<TGetEddosierLogInputData>(),
          Key<TEddosierLogPostInputData>(),
          Key<TGetUsersByRolesInputData>(),
          Key<TEDocsToSignInputData>(),
          Key<TGetEmployeesAndManagersInputData>(),
          Key<TGetForm76InputData>(),
          Key<TPrintPresentForm76InputData>(),
          Key<TEDossierCloudSigningPutInputData>(),
          Key<TGetEddosierDocumentByRequestInputData>(),
          Key<TPostPerformanceReviewLogInputData>(),
          Key<TEmployeeDocumentGetDeleteInputData>(),
          Key<TEmployeeDocumentGetListInputData>(),
          Key<TEmployeeDocumentPutInputData>(),
          Key<TEddosierMultiSignDocumentPutInputData>(),
          Key<TPostFormsStatusUpdateInputData>(),
          Key<TKavetWebInfoInputData>(),
          Key<TGetUserHasEDossierInputData>(),
          Key<TElementExistInputData>(),
          Key<TGetPerformanceHomeScreenInputData>(),
          Key<TGetEmpHRRequestsInputData>(),
          Key<TGetDelEmpHRRequestInputData>(),
          Key<TPutPostEmpHRRequestInputData>()};
}

// The keys whose parser is not named after the key (for GET).
const std::map<std::string, std::string>& OtherParsers() {
  // The map is static so that every call returns the same one: callers compare an iterator from
  // one call with end() from another. The first two entries spell the name the usual rule would
  // give as well. They are the keys whose parser also depends on the method, and they count among
  // the 20 exceptions.
  static const std::map<std::string, std::string> parsers = {
      {"TGetListItemInputData", "TGetListItemInputDataParser"},
      {"TLeaveRequestInputData", "TLeaveRequestInputDataParser"},
      {"TGetGlobalCalendarInputData", "TGlobalCalendarInputDataParser"},
      {"TGetSelectionsListInputData", "TGetListSelectionsInputDataParser"},
      {"TGetSubUnitsInputData", "TGetEmployeesInUnitInputDataParser"},
      {"TGetAbsItemsInputData", "TWebMethodInputDataParser"},
      {"TGetAbsSumsInputData", "TWebMethodInputDataParser"},
      {"TGetAddFieldsInputData", "TWebMethodInputDataParser"},
      {"TGetAbsencesInputData", "TGetAbsencesParsers"},
      {"TIsAbsentInputData", "TIsAbsentInputDataParsers"},
      {"TGetAddFieldItemsInputData", "TAddFieldItemsInputDataParsers"},
      {"TPostPrintEmpAbsInputData", "TPrintEmpAbsInputDataParser"},
      {"TElementWebInputData", "TCheckElementInputDataParser"},
      {"TPostSerialInputData", "TPostSerialNumberInputDataParser"},
      {"TGetEddosierLogInputData", "TEddosierGetLogInputDataParser"},
      {"TEddosierLogPostInputData", "TEddosierPostLogInputDataParser"},
      {"TEDocsToSignInputData", "TGetEDocsToSignParser"},
      {"TEDossierCloudSigningPutInputData", "TEdossierCloudSigningPutInputDataParser"},
      {"TGetEddosierDocumentByRequestInputData", "TGetEddosierDocumentByRequestIdParser"},
      {"TPostFormsStatusUpdateInputData", "TPostFormsStatusUpdateParser"},
  };
  return parsers;
}

// The expected parser name is the key's name plus "Parser", unless OtherParsers gives another.
// Every key is asked for with GET, which no key refuses.
TEST(ParserFactoryTest, EveryKeyMakesItsParserWithANewInputOfItsClass) {
  TWebMethodInputDataParserFactory& factory = GetWebMethodInputDataParserFactory();
  const std::vector<TWebMethodBaseInputDataClass> keys = AllKeys();
  // Fixes the size by hand, so a key removed both here and in the factory is still noticed.
  ASSERT_EQ(keys.size(), 83u);
  EXPECT_EQ(factory.RegisteredClasses(), keys);

  int named_after_key = 0;
  for (const TWebMethodBaseInputDataClass& key : keys) {
    SCOPED_TRACE(key.ClassName());
    const auto other = OtherParsers().find(key.ClassName());
    const std::string expected_parser =
        other != OtherParsers().end() ? other->second : key.ClassName() + "Parser";
    // Counts the keys that follow the naming rule. An entry in OtherParsers whose key matches no
    // class would leave the total too high.
    named_after_key += other == OtherParsers().end() ? 1 : 0;

    // The parser is kept until the end of the step. While it lives its input cannot be freed, so
    // the address comparison below cannot be misled by reused memory.
    const auto parser = factory.CreateObject(TMethodType::mtGet, key);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->ClassName(), expected_parser);
    // The parser's name alone is not enough: three keys share TWebMethodInputDataParser and differ
    // only in the input they are given.
    EXPECT_EQ(parser->InputData().ClassName(), key.ClassName());
    // A new object each time.
    EXPECT_NE(&factory.CreateObject(TMethodType::mtGet, key)->InputData(), &parser->InputData());
    // Per-employee parsers start without permission to miss the employee id.
    if (auto* employee = dynamic_cast<TWebMethodEmpIdInputDataParser*>(parser.get())) {
      // Checked only for parsers that derive from the per-employee one; for the rest the cast
      // gives null.
      EXPECT_FALSE(employee->AllowNoEmpId());
    }
  }
  // 83 keys less the 20 listed exceptions.
  EXPECT_EQ(named_after_key, 63);

  // This key shares its parser class with TGetEmployeesInUnitInputData, so the test makes sure the
  // input is still the sub-units one, with its starting level of -1. The cast to a reference
  // throws if it is not.
  const auto sub_units = factory.CreateObject(TMethodType::mtGet, Key<TGetSubUnitsInputData>());
  EXPECT_EQ(dynamic_cast<TGetSubUnitsInputData&>(sub_units->InputData()).SubUnitsLevel(), -1);
}

// For a list item, GET and DELETE use the key's own input, while PUT and POST get
// TPutListItemInputData, so a caller cannot assume that the input is of the class it asked with. A
// leave request accepts GET and POST here and refuses PUT and DELETE.
TEST(ParserFactoryTest, TwoKeysChooseTheirParserByMethod) {
  struct TCase {
    TWebMethodBaseInputDataClass key;
    TMethodType method;
    const char* parser;  // nullptr: the method is refused
    const char* input;
  } const cases[] = {
      {Key<TGetListItemInputData>(), TMethodType::mtGet, "TGetListItemInputDataParser",
       "TGetListItemInputData"},
      {Key<TGetListItemInputData>(), TMethodType::mtDelete, "TGetListItemInputDataParser",
       "TGetListItemInputData"},
      {Key<TGetListItemInputData>(), TMethodType::mtPut, "TPutListItemInputDataParser",
       "TPutListItemInputData"},
      {Key<TGetListItemInputData>(), TMethodType::mtPost, "TPutListItemInputDataParser",
       "TPutListItemInputData"},
      {Key<TGetListItemInputData>(), TMethodType::mtPatch, nullptr, nullptr},
      {Key<TGetListItemInputData>(), TMethodType::mtAny, nullptr, nullptr},
      {Key<TLeaveRequestInputData>(), TMethodType::mtGet, "TLeaveRequestInputDataParser",
       "TLeaveRequestInputData"},
      {Key<TLeaveRequestInputData>(), TMethodType::mtPost, "TLeaveRequestPutInputDataParser",
       "TLeaveRequestPutInputData"},
      {Key<TLeaveRequestInputData>(), TMethodType::mtPut, nullptr, nullptr},
      {Key<TLeaveRequestInputData>(), TMethodType::mtDelete, nullptr, nullptr},
  };
  for (const TCase& c : cases) {
    // The method is traced as its number because a scoped enumeration does not convert to text or
    // to an integer by itself.
    SCOPED_TRACE(c.key.ClassName() + " " + std::to_string(static_cast<int>(c.method)));
    // A refused method raises an exception and does not return a null parser. The message is the
    // same for both keys and names neither.
    if (c.parser == nullptr) {
      try {
        GetWebMethodInputDataParserFactory().CreateObject(c.method, c.key);
        ADD_FAILURE() << "no error";
      } catch (const EKavetWebMethodException& e) {
        EXPECT_EQ(e.Message(),
                  "TWebMethodInputDataParserFactory.InitObjectCreators: Unsupported Method Type");
      }
      // A refused case has null for both names, so it must not go on to the comparisons below.
      continue;
    }
    const auto parser = GetWebMethodInputDataParserFactory().CreateObject(c.method, c.key);
    EXPECT_EQ(parser->ClassName(), c.parser);
    EXPECT_EQ(parser->InputData().ClassName(), c.input);
  }
}

// The lookup does not fall back to an ancestor. An unregistered base class, a descendant of a
// registered class and an empty key all fail, and the message gives the class name, or "nil" for
// the empty key.
TEST(ParserFactoryTest, OnlyKeysThemselvesAreFound) {
  // A class description made by hand, with no C++ class behind it. Its parent is the registered
  // TGetListInputData, so a lookup that walked up the ancestors would find a parser and fail the
  // test.
  static const rtl::TClassMeta descendant("TSpecialListInputData",
                                          &rtl::ClassMetaOf<TGetListInputData>());
  struct TCase {
    TWebMethodBaseInputDataClass key;
    const char* message;
  } const cases[] = {
      {Key<TCRUDMethodBaseInputData>(),
       "TWebMethodInputDataParserFactory: cannot create object of type "
       "\"TCRUDMethodBaseInputData\""},
      {TWebMethodBaseInputDataClass::Declared(descendant),
       "TWebMethodInputDataParserFactory: cannot create object of type \"TSpecialListInputData\""},
      {TWebMethodBaseInputDataClass(),
       "TWebMethodInputDataParserFactory: cannot create object of type \"nil\""},
  };
  for (const TCase& c : cases) {
    try {
      GetWebMethodInputDataParserFactory().CreateObject(TMethodType::mtGet, c.key);
      ADD_FAILURE() << "no error for " << c.key.ClassName();
    } catch (const EKavetWebMethodException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace kavet
