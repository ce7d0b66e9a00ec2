/*
 * Maps the class of a request's input data to the code that makes its parser. One macro list of
 * key and parser pairs is expanded twice: once to instantiate the class references that other
 * units link to, and once into a constant table of creator functions. The factory's constructor
 * copies that table into a map, and CreateObject looks the key up and calls the creator with the
 * request method. Most of the work is done at compile time; at run time a lookup either yields a
 * new parser over a new input object or raises EKavetWebMethodException.
 */
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

#include <concepts>
#include <iterator>

#include "core/shared/shared_types.h"
#include "platform/rtl/format.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/parser_factory/input_data_class_refs.h"
#include "web_model/parsers/compound_parsers.h"
#include "web_model/parsers/crud_parsers.h"
#include "web_model/parsers/document_parsers.h"
#include "web_model/parsers/employee_parsers.h"
#include "web_model/parsers/general_parsers.h"
#include "web_model/parsers/portal_parsers.h"

// The keys in the order of registration, each with its parser:
// X(input-data class, parser class). Where the parser depends on the request
// method, the second column names a chooser (a class with ForMethod) instead.
// clang-format off
#define KAVET_PARSER_FACTORY_KEYS(X) \
  X(TWebMethodInputData, TWebMethodInputDataParser)                                            \
  X(TWebLoginInputData, TWebLoginInputDataParser)                                              \
  X(TGetListInputData, TGetListInputDataParser)                                                \
  X(TGetListItemInputData, TListItemParsers)                                                   \
  X(TGetTemplatesListInputData, TGetTemplatesListInputDataParser)                              \
  X(TGetTemplateFileInputData, TGetTemplateFileInputDataParser)                                \
  X(TGetEmployeesInputData, TGetEmployeesInputDataParser)                                      \
  X(TWebMethodEmpIdInputData, TWebMethodEmpIdInputDataParser)                                  \
  X(TWebMethodBaseInputData, TWebMethodBaseInputDataParser)                                    \
  X(TSaveEmailMessageInputData, TSaveEmailMessageInputDataParser)                              \
  X(TLeaveRequestInputData, TLeaveRequestListParsers)                                          \
  X(TLeaveRequestPutInputData, TLeaveRequestPutInputDataParser)                                \
  X(TLeaveRequestGetDeleteInputData, TLeaveRequestGetDeleteInputDataParser)                    \
  X(TLeaveRequestValidateInputData, TLeaveRequestValidateInputDataParser)                      \
  X(TLeaveRequestStatusInputData, TLeaveRequestStatusInputDataParser)                          \
  X(TGetEmployeeAddFieldsInputData, TGetEmployeeAddFieldsInputDataParser)                      \
  X(TPutEmployeeAddFieldsInputData, TPutEmployeeAddFieldsInputDataParser)                      \
  X(TGetEmployeeManagersInputData, TGetEmployeeManagersInputDataParser)                        \
  X(TGetManagedUnitsInputData, TGetManagedUnitsInputDataParser)                                \
  X(TGetEmployeeSubstitutesInputData, TGetEmployeeSubstitutesInputDataParser)                  \
  X(TGetEmployeeAbsStatusInputData, TGetEmployeeAbsStatusInputDataParser)                      \
  X(TGetEmployeeCalendarInputData, TGetEmployeeCalendarInputDataParser)                        \
  X(TGetGlobalCalendarInputData, TGlobalCalendarInputDataParser)                               \
  X(TCRUDMethodGetListInputData, TCRUDMethodGetListInputDataParser)                            \
  X(TCRUDMethodGetDelInputData, TCRUDMethodGetDelInputDataParser)                              \
  X(TCRUDMethodPutPostInputData, TCRUDMethodPutPostInputDataParser)                            \
  X(TCRUDMethodSubItemGetListInputData, TCRUDMethodSubItemGetListInputDataParser)              \
  X(TCRUDMethodSubItemGetDelInputData, TCRUDMethodSubItemGetDelInputDataParser)                \
  X(TCRUDMethodSubItemPutPostInputData, TCRUDMethodSubItemPutPostInputDataParser)              \
  X(TChangePasswordInputData, TChangePasswordInputDataParser)                                  \
  X(TGetEmployeesInUnitInputData, TGetEmployeesInUnitInputDataParser)                          \
  X(TGetListEmailMessageInputData, TGetListEmailMessageInputDataParser)                        \
  X(TGetDeleteEmailMessageInputData, TGetDeleteEmailMessageInputDataParser)                    \
  X(TGetSelectionsListInputData, TGetListSelectionsInputDataParser)                            \
  X(TGetSelectionInputData, TGetSelectionInputDataParser)                                      \
  X(TGetEmployeesInSelectionInputData, TGetEmployeesInSelectionInputDataParser)                \
  X(TGetUnitManagersInputData, TGetUnitManagersInputDataParser)                                \
  X(TCalculateFormScoreInputData, TCalculateFormScoreInputDataParser)                          \
  X(TCalculateFormScoreCategoryInputData, TCalculateFormScoreCategoryInputDataParser)          \
  X(TCRUDMethodEmpCampFormIdGetListInputData, TCRUDMethodEmpCampFormIdGetListInputDataParser)  \
  X(TCRUDMethodReferencesInputData, TCRUDMethodReferencesInputDataParser)                      \
  X(TCategoryAnswersInputData, TCategoryAnswersInputDataParser)                                \
  X(TGetSubUnitsInputData, TGetEmployeesInUnitInputDataParser)                                 \
  X(TGetAbsItemsInputData, TWebMethodInputDataParser)                                          \
  X(TGetAbsSumsInputData, TWebMethodInputDataParser)                                           \
  X(TSavePortalEventInputData, TSavePortalEventInputDataParser)                                \
  X(TGetEventManagerInputData, TGetEventManagerInputDataParser)                                \
  X(TGetAbsencesInputData, TGetAbsencesParsers)                                                \
  X(TIsAbsentInputData, TIsAbsentInputDataParsers)                                             \
  X(TGetAddFieldsInputData, TWebMethodInputDataParser)                                         \
  X(TGetAddFieldItemsInputData, TAddFieldItemsInputDataParsers)                                \
  X(TGetEmployeeCurrentAbsStatusInputData, TGetEmployeeCurrentAbsStatusInputDataParser)        \
  X(TPostEmployeeAddFieldsInputData, TPostEmployeeAddFieldsInputDataParser)                    \
  X(TDelEmployeeAddFieldsInputData, TDelEmployeeAddFieldsInputDataParser)                      \
  X(TGetIsGDPRCategoryEnabledInputData, TGetIsGDPRCategoryEnabledInputDataParser)              \
  X(TPostPrintEmpAbsInputData, TPrintEmpAbsInputDataParser)                                    \
  X(TElementWebInputData, TCheckElementInputDataParser)                                        \
  X(TPostSerialInputData, TPostSerialNumberInputDataParser)                                    \
  X(TEddosierDocumentGetDeleteInputData, TEddosierDocumentGetDeleteInputDataParser)            \
  X(TEddosierDocumentGetListInputData, TEddosierDocumentGetListInputDataParser)                \
  X(TEddosierDocumentPutInputData, TEddosierDocumentPutInputDataParser)                        \
  X(TGetEddosierLogInputData, TEddosierGetLogInputDataParser)                                  \
  X(TEddosierLogPostInputData, TEddosierPostLogInputDataParser)                                \
  X(TGetUsersByRolesInputData, TGetUsersByRolesInputDataParser)                                \
  X(TEDocsToSignInputData, TGetEDocsToSignParser)                                              \
  X(TGetEmployeesAndManagersInputData, TGetEmployeesAndManagersInputDataParser)                \
  X(TGetForm76InputData, TGetForm76InputDataParser)                                            \
  X(TPrintPresentForm76InputData, TPrintPresentForm76InputDataParser)                          \
  X(TEDossierCloudSigningPutInputData, TEdossierCloudSigningPutInputDataParser)                \
  X(TGetEddosierDocumentByRequestInputData, TGetEddosierDocumentByRequestIdParser)             \
  X(TPostPerformanceReviewLogInputData, TPostPerformanceReviewLogInputDataParser)              \
  X(TEmployeeDocumentGetDeleteInputData, TEmployeeDocumentGetDeleteInputDataParser)            \
  X(TEmployeeDocumentGetListInputData, TEmployeeDocumentGetListInputDataParser)                \
  X(TEmployeeDocumentPutInputData, TEmployeeDocumentPutInputDataParser)                        \
  X(TEddosierMultiSignDocumentPutInputData, TEddosierMultiSignDocumentPutInputDataParser)      \
  X(TPostFormsStatusUpdateInputData, TPostFormsStatusUpdateParser)                             \
  X(TKavetWebInfoInputData, TKavetWebInfoInputDataParser)                                      \
  X(TGetUserHasEDossierInputData, TGetUserHasEDossierInputDataParser)                          \
  X(TElementExistInputData, TElementExistInputDataParser)                                      \
  X(TGetPerformanceHomeScreenInputData, TGetPerformanceHomeScreenInputDataParser)              \
  X(TGetEmpHRRequestsInputData, TGetEmpHRRequestsInputDataParser)                              \
  X(TGetDelEmpHRRequestInputData, TGetDelEmpHRRequestInputDataParser)                          \
  X(TPutPostEmpHRRequestInputData, TPutPostEmpHRRequestInputDataParser)
// clang-format on

namespace kavet {

using web::TMethodType;

// The function-local static is built on the first call, so the reference is ready even when
// another unit's static initialiser asks for it. Later calls return the same object, which lets
// callers keep the address.
template <class TInputData>
const TWebMethodBaseInputDataClass& InputDataClassRef() {
  static const TWebMethodBaseInputDataClass ref = TWebMethodBaseInputDataClass::Of<TInputData>();
  return ref;
}

#define KAVET_INSTANTIATE_CLASS_REF(Input, Parser) \
  template const TWebMethodBaseInputDataClass& InputDataClassRef<Input>();
// Explicit instantiation emits InputDataClassRef for each key here, as the template's body is not
// in the header. A class may stand in the list only once, because the same explicit instantiation
// can't be repeated. Parsers may repeat: TWebMethodInputDataParser serves four keys.
KAVET_PARSER_FACTORY_KEYS(KAVET_INSTANTIATE_CLASS_REF)
#undef KAVET_INSTANTIATE_CLASS_REF

namespace {

constexpr const char* kClassName = "TWebMethodInputDataParserFactory";

// Marked noreturn so that the switch defaults below can end with this call and need no return
// value. It runs while CreateObject is making a parser for a request, not when the table is
// filled.
[[noreturn]] void UnsupportedMethod() {
  throw EKavetWebMethodException(
      rtl::Format("%s.InitObjectCreators: Unsupported Method Type", kClassName));
}

// A parser of TParser over a new TInput; a chooser picks both by the method.
template <class TInput, class TParser>
std::unique_ptr<TWebMethodBaseInputDataParser> NewParser(TMethodType Method) {
  // Tells a parser from a chooser by its base class. The branch not taken is discarded at compile
  // time, so a parser needs no ForMethod and a chooser needs no constructor that takes input data.
  // Both types must be complete at this point, which is why the parser headers are included above.
  if constexpr (std::derived_from<TParser, TWebMethodBaseInputDataParser>) {
    // Creates the input object through its class reference and builds the parser over it, so each
    // call gives a fresh pair and no request sees values of another. Method plays no part here: a
    // plain parser is returned for any request method.
    return std::make_unique<TParser>(TWebMethodBaseInputDataClass::Of<TInput>().Create());
  } else {
    // TInput is not used on this path. The chooser names the input class itself, so the parser may
    // work on a class other than the key it was found under.
    return TParser::ForMethod(Method);
  }
}

// The list routes save items through their own input class.
struct TListItemParsers {
  static std::unique_ptr<TWebMethodBaseInputDataParser> ForMethod(TMethodType Method) {
    switch (Method) {
      case TMethodType::mtGet:
      case TMethodType::mtDelete:
        // Names a concrete parser, so NewParser takes its first branch and doesn't come back to a
        // chooser.
        return NewParser<TGetListItemInputData, TGetListItemInputDataParser>(Method);
      case TMethodType::mtPut:
      case TMethodType::mtPost:
        return NewParser<TPutListItemInputData, TPutListItemInputDataParser>(Method);
      default:
        UnsupportedMethod();
    }
  }
};

// The leave-request list route creates leave requests with POST.
struct TLeaveRequestListParsers {
  static std::unique_ptr<TWebMethodBaseInputDataParser> ForMethod(TMethodType Method) {
    switch (Method) {
      case TMethodType::mtGet:
        return NewParser<TLeaveRequestInputData, TLeaveRequestInputDataParser>(Method);
      case TMethodType::mtPost:
        return NewParser<TLeaveRequestPutInputData, TLeaveRequestPutInputDataParser>(Method);
      default:
        UnsupportedMethod();
    }
  }
};

// One key of the factory as plain data: the table is constant data made by
// the compiler.
struct TObjectCreatorRow {
  const TWebMethodBaseInputDataClass& (*ObjectClass)();
  TWebMethodInputDataParserFactory::TObjectCreator Creator;
};

// Each X line becomes one row: X(TGetAbsItemsInputData, TWebMethodInputDataParser) turns into the
// class reference function of TGetAbsItemsInputData and NewParser for that pair. The table has to
// follow the choosers, since NewParser is instantiated here and needs their definitions. A new
// route class needs just one new line in the list to get both its reference and its row.
constexpr TObjectCreatorRow kObjectCreators[] = {
#define KAVET_CREATOR_ROW(Input, Parser) {InputDataClassRef<Input>, NewParser<Input, Parser>},
    KAVET_PARSER_FACTORY_KEYS(KAVET_CREATOR_ROW)
#undef KAVET_CREATOR_ROW
};

}  // namespace

// Fills the map completely during construction, so CreateObject can be const and only read it.
TWebMethodInputDataParserFactory::TWebMethodInputDataParserFactory() { InitObjectCreators(); }

// Copies the constant rows into a map for lookup by class and, beside it, a vector that keeps the
// order of the key list. Both must receive the same keys, so a row is added to the two together.
void TWebMethodInputDataParserFactory::InitObjectCreators() {
  FRegistrationOrder.reserve(std::size(kObjectCreators));
  for (const TObjectCreatorRow& row : kObjectCreators) {
    // The call makes the class reference if nothing has asked for it yet.
    const TWebMethodBaseInputDataClass& key = row.ObjectClass();
    FObjectCreators.emplace(key, row.Creator);
    FRegistrationOrder.push_back(key);
  }
}

// Finds the creator by the exact class and returns a new parser that the caller owns. There is no
// fallback to a base class: TPutListItemInputData raises here although its base
// TWebMethodInputData is a key. A nil reference is refused in the same way as an unknown class,
// with the class name in the message.
std::unique_ptr<TWebMethodBaseInputDataParser> TWebMethodInputDataParserFactory::CreateObject(
    TMethodType MethodType, const TWebMethodBaseInputDataClass& ObjectClass) const {
  const auto creator = FObjectCreators.find(ObjectClass);
  if (ObjectClass.IsNil() || creator == FObjectCreators.end()) {
    throw EKavetWebMethodException(rtl::Format("%s: cannot create object of type \"%s\"",
                                               kClassName, ObjectClass.ClassName()));
  }
  // For most keys the method has no effect. A chooser uses it to pick the input class and parser,
  // and may raise for a method it doesn't serve, such as PUT with the key TLeaveRequestInputData.
  return creator->second(MethodType);
}

// Built on the first call and shared by all callers until the process ends. The language makes
// that first construction happen once even when several threads arrive together. The class
// references it needs are function-local statics too, so the start-up order of units doesn't
// matter.
TWebMethodInputDataParserFactory& GetWebMethodInputDataParserFactory() {
  static TWebMethodInputDataParserFactory factory;
  return factory;
}

}  // namespace kavet
