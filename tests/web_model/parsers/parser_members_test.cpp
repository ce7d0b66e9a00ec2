// For each parser: the members it reads into which fields, the members it
// requires (taking any one away refuses the input) and the defaults that an
// absent optional member leaves.
#include <gtest/gtest.h>

#include <vector>

#include "tests/web_model/parsers/parser_test_support.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {
namespace {

using testing::FieldsOf;
using testing::ParseInput;
using web::TMethodType;

template <class T>
TWebMethodBaseInputDataClass Key() {
  return TWebMethodBaseInputDataClass::Of<T>();
}

struct TMembersCase {
  TWebMethodBaseInputDataClass key;
  TMethodType method;
  const char* input;
  std::vector<const char*> required;
  const char* expected;  // travelling fields with the values they must hold
};

// The application id and the configured database, which most parsers need.
#define APP_DB R"("appId":"A","dbAlias":"1")"

// 2024-01-01, 2024-02-01 and 2024-03-01 as date-time numbers.
#define JAN1 "45292"
#define FEB1 "45323"
#define MAR1 "45352"

const std::vector<TMembersCase>& Cases() {
  static const std::vector<TMembersCase> cases = {
      // The chain of the three roots.
      {Key<TWebMethodBaseInputData>(),
       TMethodType::mtGet,
       R"({"appId":"A"})",
       {"appId"},
       R"({"FAppId":"A"})"},
      {Key<TWebMethodInputData>(),
       TMethodType::mtGet,
       R"({"getRelatedEntities":"true",)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FAppId":"A","FDbConfigId":1,"FGetRelatedEntities":true,"FDbId":0})"},
      {Key<TWebMethodInputData>(),
       TMethodType::mtPost,
       R"({"getRelatedEntities":"true",)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FGetRelatedEntities":false})"},
      {Key<TWebMethodEmpIdInputData>(),
       TMethodType::mtGet,
       R"({"restId":"17",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FEmpId":17})"},
      // General parsers.
      {Key<TGetTemplatesListInputData>(),
       TMethodType::mtGet,
       R"({"appId":"A","docTypeId":"2"})",
       {"appId"},
       R"({"FAppId":"A","FDocTypeId":2})"},
      {Key<TGetTemplateFileInputData>(),
       TMethodType::mtGet,
       R"({"restId":"8",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FAppId":"A","FDocId":8})"},
      {Key<TWebLoginInputData>(),
       TMethodType::mtPost,
       R"({"userName":"u","paswd":"p",)" APP_DB "}",
       {"appId", "dbAlias", "userName", "paswd"},
       R"({"FUserName":"u","FPassword":"p","FWebAppType":"watPortal"})"},
      {Key<TGetListEmailMessageInputData>(),
       TMethodType::mtGet,
       R"({"parameters":"p",)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FParameters":"p"})"},
      {Key<TGetListEmailMessageInputData>(),
       TMethodType::mtGet,
       "{" APP_DB "}",
       {},
       R"({"FParameters":""})"},
      {Key<TSaveEmailMessageInputData>(),
       TMethodType::mtPut,
       R"({"restId":"5","entityData":{"subject":"б"},"sendImmediately":true,)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":5,"FEntityData":"{\"subject\":\"\\u0431\"}","FSendImmediately":true})"},
      {Key<TGetDeleteEmailMessageInputData>(),
       TMethodType::mtDelete,
       R"({"restId":"5",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":5})"},
      {Key<TDelEmployeeAddFieldsInputData>(),
       TMethodType::mtDelete,
       R"({"restId":"3","restId2":"4",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "restId2"},
       R"({"FEmpId":3,"FAddFieldId":4})"},
      {Key<TChangePasswordInputData>(),
       TMethodType::mtPost,
       R"({"userId":9,"empId":3,"currentPassword":"old","newPassword":"new","pwdMode":1,)" APP_DB
       "}",
       {"appId", "dbAlias", "userId", "empId", "currentPassword", "newPassword", "pwdMode"},
       R"({"FUserId":9,"FEmpId":3,"FCurrentPassword":"old","FNewPassword":"new","FPwdMode":1})"},
      {Key<TGetSelectionsListInputData>(),
       TMethodType::mtGet,
       "{" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FDbConfigId":1})"},
      {Key<TGetSelectionInputData>(),
       TMethodType::mtGet,
       R"({"restId":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":6})"},
      {Key<TGetEmployeesInSelectionInputData>(),
       TMethodType::mtGet,
       R"({"restId":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FSelectionId":6})"},
      {Key<TGetUnitManagersInputData>(),
       TMethodType::mtGet,
       R"({"restId":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FUnitId":6,"FManagerType":0,"FEmpId":0})"},
      {Key<TCalculateFormScoreInputData>(),
       TMethodType::mtPost,
       R"({"restId":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FEmpCampaignFormId":6})"},
      {Key<TCalculateFormScoreCategoryInputData>(),
       TMethodType::mtPost,
       R"({"restId":"6","restId2":"2",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "restId2"},
       R"({"FEmpCampaignFormId":6,"FCategoryId":2})"},
      {Key<TCategoryAnswersInputData>(),
       TMethodType::mtPost,
       R"({"restId":"4","empCampaignCategories":[{"id":1}],"empFormAnswers":{"a":2},)" APP_DB "}",
       {"appId", "dbAlias", "restId", "empCampaignCategories", "empFormAnswers"},
       R"({"FEmpCampaignFormId":4,"FEmpCampaignCategoriesEntity":"[{\"id\":1}]",)"
       R"("FEmpFormAnswersEntity":"{\"a\":2}"})"},
      {Key<TSavePortalEventInputData>(),
       TMethodType::mtPost,
       R"({"absenceId":1,"employeeId":2,"managerId":3,"eventType":4,"replEmpId":5,"msgKind":6,)"
       R"("messageId":"m",)" APP_DB "}",
       {"appId", "dbAlias", "absenceId", "employeeId", "managerId", "eventType", "replEmpId",
        "msgKind", "messageId"},
       R"({"FAbsenceId":1,"FEmployeeId":2,"FMessageId":"m","FManagerId":3,"FReplEmpId":5,)"
       R"("FMsgKind":6})"},
      {Key<TGetEventManagerInputData>(),
       TMethodType::mtGet,
       R"({"absid":"7","altmanager":"True",)" APP_DB "}",
       {"appId", "dbAlias", "absid", "altmanager"},
       R"({"FAbsenceId":7,"FAltManager":true})"},
      {Key<TGetAbsencesInputData>(),
       TMethodType::mtGet,
       R"({"empId":"1","unitsFilter":"2","isManager":"1","subUnitLimit":"3","unitId":"4",)"
       R"("fromDate":"2024-01-01","toDate":"2024-02-01","includeStatuses":"5",)" APP_DB "}",
       {"appId", "dbAlias", "empId", "unitsFilter", "isManager", "subUnitLimit", "unitId",
        "fromDate", "toDate", "includeStatuses"},
       R"({"FFromDate":)" JAN1 R"(,"FToDate":)" FEB1
       R"(,"FEmpIdx":1,"FUnitIdx":4,"FUnitsFilter":2,"FIsManager":true,"FSubUnitLimit":3,)"
       R"("FIncludeStatuses":5})"},
      {Key<TGetGlobalCalendarInputData>(),
       TMethodType::mtGet,
       R"({"year":"2024","month":"2",)" APP_DB "}",
       {"appId", "dbAlias", "year", "month"},
       R"({"FYear":2024,"FMonth":2})"},
      {Key<TGetAddFieldItemsInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":3})"},
      {Key<TGetIsGDPRCategoryEnabledInputData>(),
       TMethodType::mtGet,
       R"({"gdprCategory":"2",)" APP_DB "}",
       {"appId", "dbAlias", "gdprCategory"},
       R"({"FGDPRCategory":2})"},
      {Key<TPostSerialInputData>(),
       TMethodType::mtPost,
       R"({"serialId":3,"unitId":4,)" APP_DB "}",
       {"appId", "dbAlias", "serialId", "unitId"},
       R"({"FSerialId":3,"FUnitId":4})"},
      {Key<TGetAbsItemsInputData>(),
       TMethodType::mtGet,
       "{" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FDbConfigId":1})"},
      {Key<TGetAbsSumsInputData>(),
       TMethodType::mtGet,
       "{" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FDbConfigId":1})"},
      {Key<TGetAddFieldsInputData>(),
       TMethodType::mtGet,
       "{" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FDbConfigId":1})"},
      // Entity routes.
      {Key<TCRUDMethodGetListInputData>(),
       TMethodType::mtGet,
       R"({"filterData":"Name = 'x'",)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FFilterData":"Name = 'x'","FEntityType":""})"},
      {Key<TCRUDMethodSubItemGetListInputData>(),
       TMethodType::mtGet,
       R"({"restId":"5","ownForms":"true",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":5,"FOwnForms":true})"},
      {Key<TCRUDMethodSubItemGetListInputData>(),
       TMethodType::mtGet,
       R"({"restId":"5",)" APP_DB "}",
       {},
       R"({"FOwnForms":false})"},
      {Key<TCRUDMethodEmpCampFormIdGetListInputData>(),
       TMethodType::mtGet,
       R"({"restId":"5","getCampaignFormId":"true",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "getCampaignFormId"},
       R"({"FId":5,"FGetCampaignFormId":true})"},
      {Key<TCRUDMethodGetDelInputData>(),
       TMethodType::mtDelete,
       R"({"restId":"5",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":5})"},
      {Key<TCRUDMethodReferencesInputData>(),
       TMethodType::mtGet,
       R"({"restId":"5",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":5})"},
      {Key<TCRUDMethodSubItemGetDelInputData>(),
       TMethodType::mtGet,
       R"({"restId":"5","restId2":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "restId2"},
       R"({"FId":5,"FSubItemId":6})"},
      // The id of a saved entity is never taken from the request.
      {Key<TCRUDMethodPutPostInputData>(),
       TMethodType::mtPut,
       R"({"restId":"5","id":5,"entityData":{"id":5},)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FId":0,"FentityData":"{\"id\":5}"})"},
      {Key<TCRUDMethodSubItemPutPostInputData>(),
       TMethodType::mtPost,
       R"({"restId":"5","restId2":"6",)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FId":0,"FSubItemId":0,"FentityData":""})"},
      // Per-employee parsers.
      {Key<TGetEmployeesInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","quitDateAfter":"2024-01-01","appDateBefore":"2024-02-01","langId":"2",)"
       R"("filter":"f","managerOptions":"5",)" APP_DB "}",
       {},
       R"({"FEmpId":3,"FQuitDateAfter":)" JAN1 R"(,"FAppDateBefore":)" FEB1
       R"(,"FLangId":2,"FFilter":"f","FManagerOptions":5})"},
      {Key<TLeaveRequestGetDeleteInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","restId2":"9",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "restId2"},
       R"({"FEmpId":3,"FLeaveRequestId":9})"},
      {Key<TGetEmployeeAddFieldsInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","empAddFields":"4, 5",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "empAddFields"},
       R"({"FAddFiedsArray":[4,5]})"},
      {Key<TGetManagedUnitsInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FEmpId":3,"FManagerType":0})"},
      {Key<TGetEmployeeAbsStatusInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FEmpId":3})"},
      {Key<TGetEmployeeCalendarInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","year":"2024","month":"12",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "year", "month"},
       R"({"FYear":2024,"FMonth":12})"},
      {Key<TIsAbsentInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","atDate":"2024-03-01",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "atDate"},
       R"({"FAtDate":)" MAR1 "}"},
      {Key<TGetEmployeeCurrentAbsStatusInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","sumIds":"1,2","absId":"7",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "sumIds", "absId"},
       R"({"FSumIds":[1,2],"FAbsId":7})"},
      {Key<TGetForm76InputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","atMonth":"2024-03-01",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "atMonth"},
       R"({"FAtMonth":)" MAR1 "}"},
      {Key<TGetEmployeesAndManagersInputData>(),
       TMethodType::mtGet,
       R"({"restId":"8","includeSubUnits":"false","langId":"1",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "includeSubUnits"},
       R"({"FEmpId":8,"FUnitId":8,"FIncludeSubUnits":false,"FLangId":1,"FManagerType":0})"},
      {Key<TGetPerformanceHomeScreenInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","isManager":"true",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FIsManager":true})"},
      {Key<TGetPerformanceHomeScreenInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3",)" APP_DB "}",
       {},
       R"({"FIsManager":false})"},
      // Documents.
      {Key<TEddosierDocumentGetDeleteInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","restId2":"4","includeDocument":"true",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "restId2"},
       R"({"FEmpId":3,"FEddosierDocumentId":4,"FIncludeDocument":true})"},
      {Key<TEddosierDocumentGetListInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","includeDocument":"1","docTypes":"1,9","fromDate":"2024-01-01",)"
       R"("toDate":"2024-02-01",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FDocTypes":[1,9],"FFromDate":)" JAN1 R"(,"FToDate":)" FEB1
       R"(,"FIncludeDocument":true})"},
      {Key<TEddosierDocumentGetListInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3",)" APP_DB "}",
       {},
       R"({"FDocTypes":[],"FFromDate":0,"FToDate":0,"FIncludeDocument":false})"},
      {Key<TGetEddosierLogInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","fromDate":"2024-01-01","toDate":"2024-02-01","eventType":"12",)"
       R"("documentType":"2","byDocument":"true",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FFromDate":)" JAN1 R"(,"FToDate":)" FEB1
       R"(,"FEventType":12,"FDocumentType":2,"FByDocument":true})"},
      {Key<TEDocsToSignInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","signedDocsFilter":"1","docTypes":"0,2","hasScanningRole":"true",)" APP_DB
       "}",
       {"appId", "dbAlias", "restId", "signedDocsFilter", "docTypes"},
       R"({"FSignedDocsFilter":1,"FDocTypes":[0,2],"FHasScanningRole":true,)"
       R"("FSigningPriority":false,"FFromDate":0})"},
      {Key<TEmployeeDocumentGetDeleteInputData>(),
       TMethodType::mtDelete,
       R"({"restId":"3","restId2":"4",)" APP_DB "}",
       {"appId", "dbAlias", "restId", "restId2"},
       R"({"FEmployeeDocumentId":4,"FIncludeDocument":false})"},
      // Portal types 13 and 5 are the store's contract and payslip.
      {Key<TEmployeeDocumentGetListInputData>(),
       TMethodType::mtGet,
       R"({"restId":"3","docTypes":"13,5",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FDocTypes":[0,1]})"},
      {Key<TGetEddosierDocumentByRequestInputData>(),
       TMethodType::mtGet,
       R"({"requestId":"r-1","fileName":"a.pdf",)" APP_DB "}",
       {"appId", "dbAlias", "requestId", "fileName"},
       R"({"FRequestId":"r-1","FFileName":"a.pdf","FEmpId":0})"},
      {Key<TGetUserHasEDossierInputData>(),
       TMethodType::mtGet,
       R"({"empId":"3","userId":"9",)" APP_DB "}",
       {"appId", "dbAlias", "empId"},
       R"({"FEmpId":3,"FUserId":9})"},
      // Other routes.
      {Key<TElementExistInputData>(),
       TMethodType::mtGet,
       R"({"elementType":"1","elementName":"n","elementId":"2",)" APP_DB "}",
       {"appId", "dbAlias", "elementType", "elementName"},
       R"({"FElementType":1,"FElementName":"n","FElementId":2})"},
      {Key<TElementWebInputData>(),
       TMethodType::mtGet,
       R"({"id":"4","usedElementInCampaign":"3",)" APP_DB "}",
       {"appId", "dbAlias", "id", "usedElementInCampaign"},
       R"({"FUsedElementInCampaign":"uecCategory","FId":4})"},
      {Key<TGetUsersByRolesInputData>(),
       TMethodType::mtGet,
       R"({"roleId":"3,4",)" APP_DB "}",
       {"appId", "dbAlias", "roleId"},
       R"({"FRoles":[3,4]})"},
      {Key<TPostPrintEmpAbsInputData>(),
       TMethodType::mtPost,
       R"({"absId":1,"templateId":2,)" APP_DB "}",
       {"appId", "dbAlias", "absId", "templateId"},
       R"({"FAbsId":1,"FTemplateId":2})"},
      {Key<TGetListInputData>(),
       TMethodType::mtGet,
       R"({"listId":"4","includeDeleted":"true",)" APP_DB "}",
       {"appId", "dbAlias", "listId"},
       R"({"FListId":4,"FIncludeDeleted":true})"},
      {Key<TGetListItemInputData>(),
       TMethodType::mtGet,
       R"({"restId":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":6,"FIncludeDeleted":false})"},
      {Key<TPostFormsStatusUpdateInputData>(),
       TMethodType::mtPost,
       R"({"campaignFormId":12,)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FCampaignFormId":12})"},
      {Key<TGetEmpHRRequestsInputData>(),
       TMethodType::mtGet,
       R"({"empId":"3","hrEmpId":"4",)" APP_DB "}",
       {"appId", "dbAlias"},
       R"({"FEmpId":3,"FHREmpId":4})"},
      {Key<TGetDelEmpHRRequestInputData>(),
       TMethodType::mtDelete,
       R"({"restId":"6",)" APP_DB "}",
       {"appId", "dbAlias", "restId"},
       R"({"FId":6})"},
  };
  return cases;
}

void ExpectFields(const TWebMethodBaseInputData& input, const char* expected_text) {
  const json::Value actual = FieldsOf(input);
  const json::Value expected = json::Parse(expected_text);
  for (const json::Member& member : expected.GetMembers()) {
    const json::Value* value = actual.GetValue(member.name);
    ASSERT_NE(value, nullptr) << "no field " << member.name;
    EXPECT_EQ(value->ToString(), member.value.ToString()) << member.name;
  }
}

TEST(ParserMembersTest, ReadsItsMembersAndRefusesWithoutTheRequiredOnes) {
  for (const TMembersCase& c : Cases()) {
    SCOPED_TRACE(c.key.ClassName() + " " + c.input);
    const testing::TParsed parsed = ParseInput(c.key, c.method, json::Parse(c.input));
    ASSERT_TRUE(parsed.Result);
    ExpectFields(parsed.Parser->InputData(), c.expected);
    for (const char* name : c.required) {
      json::Value without = json::Parse(c.input);
      ASSERT_TRUE(without.RemovePair(name).has_value()) << name;
      EXPECT_FALSE(ParseInput(c.key, c.method, without).Result) << "accepted without " << name;
    }
  }
}

// A required member whose value does not convert counts as missing.
TEST(ParserMembersTest, AMemberThatDoesNotConvertIsNotRead) {
  struct TCase {
    TWebMethodBaseInputDataClass key;
    const char* input;
  } const cases[] = {
      {Key<TWebMethodInputData>(), R"({"appId":"A","dbAlias":"x"})"},
      {Key<TWebMethodInputData>(), R"({"appId":{},"dbAlias":"1"})"},
      {Key<TGetSelectionInputData>(), R"({"restId":"6a",)" APP_DB "}"},
      {Key<TGetEventManagerInputData>(), R"({"absid":"7","altmanager":"yes",)" APP_DB "}"},
      {Key<TIsAbsentInputData>(), R"({"restId":"3","atDate":"01.03.2024",)" APP_DB "}"},
      {Key<TGetTemplateFileInputData>(), R"({"restId":"eight",)" APP_DB "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_FALSE(ParseInput(c.key, TMethodType::mtGet, json::Parse(c.input)).Result);
  }
}

}  // namespace
}  // namespace kavet
