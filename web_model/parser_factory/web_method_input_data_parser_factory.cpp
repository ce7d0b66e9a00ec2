#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

#include "core/shared/shared_types.h"
#include "platform/rtl/format.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/parsers/compound_parsers.h"
#include "web_model/parsers/crud_parsers.h"
#include "web_model/parsers/document_parsers.h"
#include "web_model/parsers/employee_parsers.h"
#include "web_model/parsers/general_parsers.h"
#include "web_model/parsers/portal_parsers.h"

namespace kavet {

using web::TMethodType;

namespace {

constexpr const char* kClassName = "TWebMethodInputDataParserFactory";

template <class TInput, class TParser>
std::unique_ptr<TWebMethodBaseInputDataParser> NewParser() {
  return std::make_unique<TParser>(TWebMethodBaseInputDataClass::Of<TInput>().Create());
}

[[noreturn]] void UnsupportedMethod() {
  throw EKavetWebMethodException(
      rtl::Format("%s.InitObjectCreators: Unsupported Method Type", kClassName));
}

}  // namespace

TWebMethodInputDataParserFactory::TWebMethodInputDataParserFactory() { InitObjectCreators(); }

template <class TInput, class TParser>
void TWebMethodInputDataParserFactory::Add() {
  Add(TWebMethodBaseInputDataClass::Of<TInput>(),
      [](TMethodType) { return NewParser<TInput, TParser>(); });
}

void TWebMethodInputDataParserFactory::Add(const TWebMethodBaseInputDataClass& ObjectClass,
                                           TObjectCreator Creator) {
  FObjectCreators.emplace(ObjectClass, std::move(Creator));
  FRegistrationOrder.push_back(ObjectClass);
}

void TWebMethodInputDataParserFactory::InitObjectCreators() {
  Add<TWebMethodInputData, TWebMethodInputDataParser>();
  Add<TWebLoginInputData, TWebLoginInputDataParser>();
  Add<TGetListInputData, TGetListInputDataParser>();
  // The list routes save items through their own input class.
  Add(TWebMethodBaseInputDataClass::Of<TGetListItemInputData>(), [](TMethodType method) {
    switch (method) {
      case TMethodType::mtGet:
      case TMethodType::mtDelete:
        return NewParser<TGetListItemInputData, TGetListItemInputDataParser>();
      case TMethodType::mtPut:
      case TMethodType::mtPost:
        return NewParser<TPutListItemInputData, TPutListItemInputDataParser>();
      default:
        UnsupportedMethod();
    }
  });
  Add<TGetTemplatesListInputData, TGetTemplatesListInputDataParser>();
  Add<TGetTemplateFileInputData, TGetTemplateFileInputDataParser>();
  Add<TGetEmployeesInputData, TGetEmployeesInputDataParser>();
  Add<TWebMethodEmpIdInputData, TWebMethodEmpIdInputDataParser>();
  Add<TWebMethodBaseInputData, TWebMethodBaseInputDataParser>();
  Add<TSaveEmailMessageInputData, TSaveEmailMessageInputDataParser>();
  // The leave-request list route creates leave requests with POST.
  Add(TWebMethodBaseInputDataClass::Of<TLeaveRequestInputData>(), [](TMethodType method) {
    switch (method) {
      case TMethodType::mtGet:
        return NewParser<TLeaveRequestInputData, TLeaveRequestInputDataParser>();
      case TMethodType::mtPost:
        return NewParser<TLeaveRequestPutInputData, TLeaveRequestPutInputDataParser>();
      default:
        UnsupportedMethod();
    }
  });
  Add<TLeaveRequestPutInputData, TLeaveRequestPutInputDataParser>();
  Add<TLeaveRequestGetDeleteInputData, TLeaveRequestGetDeleteInputDataParser>();
  Add<TLeaveRequestValidateInputData, TLeaveRequestValidateInputDataParser>();
  Add<TLeaveRequestStatusInputData, TLeaveRequestStatusInputDataParser>();
  Add<TGetEmployeeAddFieldsInputData, TGetEmployeeAddFieldsInputDataParser>();
  Add<TPutEmployeeAddFieldsInputData, TPutEmployeeAddFieldsInputDataParser>();
  Add<TGetEmployeeManagersInputData, TGetEmployeeManagersInputDataParser>();
  Add<TGetManagedUnitsInputData, TGetManagedUnitsInputDataParser>();
  Add<TGetEmployeeSubstitutesInputData, TGetEmployeeSubstitutesInputDataParser>();
  Add<TGetEmployeeAbsStatusInputData, TGetEmployeeAbsStatusInputDataParser>();
  Add<TGetEmployeeCalendarInputData, TGetEmployeeCalendarInputDataParser>();
  Add<TGetGlobalCalendarInputData, TGlobalCalendarInputDataParser>();
  Add<TCRUDMethodGetListInputData, TCRUDMethodGetListInputDataParser>();
  Add<TCRUDMethodGetDelInputData, TCRUDMethodGetDelInputDataParser>();
  Add<TCRUDMethodPutPostInputData, TCRUDMethodPutPostInputDataParser>();
  Add<TCRUDMethodSubItemGetListInputData, TCRUDMethodSubItemGetListInputDataParser>();
  Add<TCRUDMethodSubItemGetDelInputData, TCRUDMethodSubItemGetDelInputDataParser>();
  Add<TCRUDMethodSubItemPutPostInputData, TCRUDMethodSubItemPutPostInputDataParser>();
  Add<TChangePasswordInputData, TChangePasswordInputDataParser>();
  Add<TGetEmployeesInUnitInputData, TGetEmployeesInUnitInputDataParser>();
  Add<TGetListEmailMessageInputData, TGetListEmailMessageInputDataParser>();
  Add<TGetDeleteEmailMessageInputData, TGetDeleteEmailMessageInputDataParser>();
  Add<TGetSelectionsListInputData, TGetListSelectionsInputDataParser>();
  Add<TGetSelectionInputData, TGetSelectionInputDataParser>();
  Add<TGetEmployeesInSelectionInputData, TGetEmployeesInSelectionInputDataParser>();
  Add<TGetUnitManagersInputData, TGetUnitManagersInputDataParser>();
  Add<TCalculateFormScoreInputData, TCalculateFormScoreInputDataParser>();
  Add<TCalculateFormScoreCategoryInputData, TCalculateFormScoreCategoryInputDataParser>();
  Add<TCRUDMethodEmpCampFormIdGetListInputData, TCRUDMethodEmpCampFormIdGetListInputDataParser>();
  Add<TCRUDMethodReferencesInputData, TCRUDMethodReferencesInputDataParser>();
  Add<TCategoryAnswersInputData, TCategoryAnswersInputDataParser>();
  Add<TGetSubUnitsInputData, TGetEmployeesInUnitInputDataParser>();
  Add<TGetAbsItemsInputData, TWebMethodInputDataParser>();
  Add<TGetAbsSumsInputData, TWebMethodInputDataParser>();
  Add<TSavePortalEventInputData, TSavePortalEventInputDataParser>();
  Add<TGetEventManagerInputData, TGetEventManagerInputDataParser>();
  Add<TGetAbsencesInputData, TGetAbsencesParsers>();
  Add<TIsAbsentInputData, TIsAbsentInputDataParsers>();
  Add<TGetAddFieldsInputData, TWebMethodInputDataParser>();
  Add<TGetAddFieldItemsInputData, TAddFieldItemsInputDataParsers>();
  Add<TGetEmployeeCurrentAbsStatusInputData, TGetEmployeeCurrentAbsStatusInputDataParser>();
  Add<TPostEmployeeAddFieldsInputData, TPostEmployeeAddFieldsInputDataParser>();
  Add<TDelEmployeeAddFieldsInputData, TDelEmployeeAddFieldsInputDataParser>();
  Add<TGetIsGDPRCategoryEnabledInputData, TGetIsGDPRCategoryEnabledInputDataParser>();
  Add<TPostPrintEmpAbsInputData, TPrintEmpAbsInputDataParser>();
  Add<TElementWebInputData, TCheckElementInputDataParser>();
  Add<TPostSerialInputData, TPostSerialNumberInputDataParser>();
  Add<TEddosierDocumentGetDeleteInputData, TEddosierDocumentGetDeleteInputDataParser>();
  Add<TEddosierDocumentGetListInputData, TEddosierDocumentGetListInputDataParser>();
  Add<TEddosierDocumentPutInputData, TEddosierDocumentPutInputDataParser>();
  Add<TGetEddosierLogInputData, TEddosierGetLogInputDataParser>();
  Add<TEddosierLogPostInputData, TEddosierPostLogInputDataParser>();
  Add<TGetUsersByRolesInputData, TGetUsersByRolesInputDataParser>();
  Add<TEDocsToSignInputData, TGetEDocsToSignParser>();
  Add<TGetEmployeesAndManagersInputData, TGetEmployeesAndManagersInputDataParser>();
  Add<TGetForm76InputData, TGetForm76InputDataParser>();
  Add<TPrintPresentForm76InputData, TPrintPresentForm76InputDataParser>();
  Add<TEDossierCloudSigningPutInputData, TEdossierCloudSigningPutInputDataParser>();
  Add<TGetEddosierDocumentByRequestInputData, TGetEddosierDocumentByRequestIdParser>();
  Add<TPostPerformanceReviewLogInputData, TPostPerformanceReviewLogInputDataParser>();
  Add<TEmployeeDocumentGetDeleteInputData, TEmployeeDocumentGetDeleteInputDataParser>();
  Add<TEmployeeDocumentGetListInputData, TEmployeeDocumentGetListInputDataParser>();
  Add<TEmployeeDocumentPutInputData, TEmployeeDocumentPutInputDataParser>();
  Add<TEddosierMultiSignDocumentPutInputData, TEddosierMultiSignDocumentPutInputDataParser>();
  Add<TPostFormsStatusUpdateInputData, TPostFormsStatusUpdateParser>();
  Add<TKavetWebInfoInputData, TKavetWebInfoInputDataParser>();
  Add<TGetUserHasEDossierInputData, TGetUserHasEDossierInputDataParser>();
  Add<TElementExistInputData, TElementExistInputDataParser>();
  Add<TGetPerformanceHomeScreenInputData, TGetPerformanceHomeScreenInputDataParser>();
  Add<TGetEmpHRRequestsInputData, TGetEmpHRRequestsInputDataParser>();
  Add<TGetDelEmpHRRequestInputData, TGetDelEmpHRRequestInputDataParser>();
  Add<TPutPostEmpHRRequestInputData, TPutPostEmpHRRequestInputDataParser>();
}

std::unique_ptr<TWebMethodBaseInputDataParser> TWebMethodInputDataParserFactory::CreateObject(
    TMethodType MethodType, const TWebMethodBaseInputDataClass& ObjectClass) const {
  const auto creator = FObjectCreators.find(ObjectClass);
  if (ObjectClass.IsNil() || creator == FObjectCreators.end()) {
    throw EKavetWebMethodException(rtl::Format("%s: cannot create object of type \"%s\"",
                                               kClassName, ObjectClass.ClassName()));
  }
  return creator->second(MethodType);
}

TWebMethodInputDataParserFactory& GetWebMethodInputDataParserFactory() {
  static TWebMethodInputDataParserFactory factory;
  return factory;
}

}  // namespace kavet
