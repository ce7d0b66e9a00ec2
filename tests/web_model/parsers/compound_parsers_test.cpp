// The parsers that build objects of their own: status entries, multi-sign
// documents, list items, HR requests, and the owned objects that the readers
// of documents, log entries and leave requests fill.
#include <gtest/gtest.h>

#include <string>

#include "tests/web_model/parsers/parser_test_support.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {
namespace {

using testing::ParseError;
using testing::ParseInput;
using testing::WithApp;
using web::TMethodType;

TEST(CompoundParsersTest, LeaveRequestStatusEntries) {
  const auto parsed = ParseInput<TLeaveRequestStatusInputData>(
      TMethodType::mtPut,
      WithApp(R"("entityData":[{"id":11,"absStatus":2,"param4":"p","docDate":"2024-03-01"},)"
              R"({"id":"12","absStatus":"15"}])"));
  ASSERT_TRUE(parsed.Result);
  const auto& entries = parsed.Input<TLeaveRequestStatusInputData>().FEntries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->FId, 11);
  EXPECT_EQ(entries[0]->FAbsStatus, asRejected);
  EXPECT_EQ(entries[0]->FParam4, "p");
  EXPECT_EQ(entries[0]->FDocDate, 45352);
  EXPECT_EQ(entries[1]->FAbsStatus, asRefusedByEmployee);

  for (const char* refused : {R"("entityData":[])", R"("entityData":{"id":1})", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(
        ParseInput<TLeaveRequestStatusInputData>(TMethodType::mtPut, WithApp(refused)).Result);
  }

  struct TCase {
    const char* members;
    const char* message;
  } const errors[] = {
      {R"("entityData":[{"id":1,"absStatus":0},5])",
       "TLeaveRequestStatusInputDataParser: \"entityData\" element #1 is not an object"},
      {R"("entityData":[{"absStatus":0}])",
       "TLeaveRequestStatusInputDataParser: \"entityData\" element #0 has no integer \"id\""},
      {R"("entityData":[{"id":1,"absStatus":"x"}])",
       "TLeaveRequestStatusInputDataParser: \"entityData\" element #0 has no integer "
       "\"absStatus\""},
      {R"("entityData":[{"id":1,"absStatus":16}])",
       "TEnumHelper.IntToEnum: value \"16\" is not in range for type \"TEmpAbsStatus\"!"},
  };
  for (const auto& c : errors) {
    SCOPED_TRACE(c.members);
    EXPECT_EQ(ParseError<TLeaveRequestStatusInputData>(TMethodType::mtPut, WithApp(c.members)),
              c.message);
  }
}

TEST(CompoundParsersTest, MultiSignDocuments) {
  const char* document = R"({"id":%d,"empId":%d,"documentType":2,"document":"c"})";
  const auto doc = [&](int id, int emp_id) { return rtl::Format(document, id, emp_id); };

  const auto parsed = ParseInput<TEddosierMultiSignDocumentPutInputData>(
      TMethodType::mtPut, WithApp(R"("documents":[)" + doc(5, 3) + "," + doc(6, 4) + "]"));
  ASSERT_TRUE(parsed.Result);
  const auto& input = parsed.Input<TEddosierMultiSignDocumentPutInputData>();
  ASSERT_EQ(input.FDocuments.size(), 2u);
  const TEddosierDocumentPutInputData& second = *input.FDocuments[1];
  EXPECT_EQ(second.FEddosierDocumentId, 6);
  // The item takes the document's employee id, which a PUT reads when sent.
  EXPECT_EQ(second.FEddosierDocument->FEmpId, 4);
  EXPECT_EQ(second.FEmpId, 4);
  EXPECT_TRUE(second.FIncludeDocument);
  EXPECT_EQ(second.FAppId, "A");
  EXPECT_EQ(second.FDbConfigId, 1);
  EXPECT_EQ(second.FEddosierDocument->FDocument, "c");

  const auto none = ParseInput<TEddosierMultiSignDocumentPutInputData>(
      TMethodType::mtPut, WithApp(R"("documents":[])"));
  EXPECT_TRUE(none.Result);
  EXPECT_TRUE(none.Input<TEddosierMultiSignDocumentPutInputData>().FDocuments.empty());

  // The first document refused refuses the request; the ones before stay
  // with the parser until it is freed.
  const auto failing = ParseInput<TEddosierMultiSignDocumentPutInputData>(
      TMethodType::mtPut,
      WithApp(R"("documents":[)" + doc(5, 3) + R"(,{"id":6},)" + doc(7, 3) + "]"));
  EXPECT_FALSE(failing.Result);
  EXPECT_EQ(failing.Input<TEddosierMultiSignDocumentPutInputData>().FDocuments.size(), 1u);

  for (const char* members : {"", R"("documents":{})"}) {
    EXPECT_EQ(
        ParseError<TEddosierMultiSignDocumentPutInputData>(TMethodType::mtPut, WithApp(members)),
        "TEddosierMultiSignDocumentPutInputDataParser: \"documents\" must be a JSON array");
  }
  // Without the application id "documents" is not looked at.
  EXPECT_FALSE(ParseInput<TEddosierMultiSignDocumentPutInputData>(TMethodType::mtPut, "{}").Result);
}

TEST(CompoundParsersTest, ListItemIdsFollowTheMethod) {
  struct TCase {
    TMethodType method;
    const char* members;
    bool expected;
  } const cases[] = {
      {TMethodType::mtPut, R"("id":7,"restId":"7")", true},
      {TMethodType::mtPut, R"("id":0)", false},
      {TMethodType::mtPut, R"("id":7,"restId":"8")", false},
      {TMethodType::mtPut, R"("id":7)", false},
      {TMethodType::mtPost, R"("id":5,"restId":"5")", false},
      {TMethodType::mtPost, R"("id":0)", true},
      {TMethodType::mtPost, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    EXPECT_EQ(ParseInput<TGetListItemInputData>(
                  c.method, WithApp(std::string(R"("listId":3,"itemName":"n")") +
                                    (*c.members ? "," : "") + c.members))
                  .Result,
              c.expected);
  }
  EXPECT_FALSE(
      ParseInput<TGetListItemInputData>(TMethodType::mtPost, WithApp(R"("listId":3)")).Result);

  const auto parsed = ParseInput<TGetListItemInputData>(
      TMethodType::mtPut, WithApp(R"("id":7,"restId":"7","listId":3,"itemName":"n","value":2.25,)"
                                  R"("intParam":"4","itemName2":"","extId":"E")"));
  ASSERT_TRUE(parsed.Result);
  const TListItem& item = *parsed.Input<TPutListItemInputData>().FItem;
  EXPECT_EQ(item.FId, 7);
  EXPECT_EQ(item.FListId, 3);
  EXPECT_EQ(item.FName, "n");
  EXPECT_EQ(item.FValue, 2.25);
  EXPECT_EQ(item.FIntParam, 4);
  EXPECT_FALSE(item.FName2.has_value());  // an empty second name is no value
  EXPECT_EQ(item.FExtId, "E");
}

TEST(CompoundParsersTest, HRRequests) {
  const std::string required = R"("empId":3,"requestType":1,"status":0)";
  EXPECT_FALSE(ParseInput<TPutPostEmpHRRequestInputData>(TMethodType::mtPut,
                                                         WithApp(required + R"(,"id":0)"))
                   .Result);
  EXPECT_FALSE(ParseInput<TPutPostEmpHRRequestInputData>(TMethodType::mtPost,
                                                         WithApp(required + R"(,"id":4)"))
                   .Result);
  EXPECT_FALSE(ParseInput<TPutPostEmpHRRequestInputData>(TMethodType::mtDelete,
                                                         WithApp(required + R"(,"id":4)"))
                   .Result);
  EXPECT_FALSE(ParseInput<TPutPostEmpHRRequestInputData>(TMethodType::mtPut,
                                                         WithApp(R"("id":4,"empId":3,"status":0)"))
                   .Result);

  struct TCase {
    const char* data;
    const char* text;
  } const cases[] = {
      {"w6kx", "é1"},
      {"w6\\r\\nkx", "é1"},      // line breaks are ignored
      {"/w==", "\xEF\xBF\xBD"},  // a byte that is not UTF-8 becomes U+FFFD
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto parsed = ParseInput<TPutPostEmpHRRequestInputData>(
        TMethodType::mtPut, WithApp(required +
                                    R"(,"id":4,"requestSubType":2,"hrEmpId":5,)"
                                    R"("senderEmpId":6,"data":")" +
                                    c.data + "\""));
    ASSERT_TRUE(parsed.Result);
    const TEmpHRRequest& request = *parsed.Input<TPutPostEmpHRRequestInputData>().FEmpHRRequest;
    EXPECT_EQ(request.FData, c.text);
    EXPECT_EQ(request.FId, 4);
    EXPECT_EQ(request.FRequestSubType, 2);
    EXPECT_EQ(request.FHREmpId, 5);
    EXPECT_EQ(request.FSenderEmpId, 6);
  }
}

TEST(CompoundParsersTest, AdditionalFields) {
  const auto put = ParseInput<TPutEmployeeAddFieldsInputData>(
      TMethodType::mtPut, WithApp(R"("restId":"3","restId2":"4","id":10,"employeeId":3,)"
                                  R"("addFieldId":7,"strValue":"v")"));
  ASSERT_TRUE(put.Result);
  const auto& put_input = put.Input<TPutEmployeeAddFieldsInputData>();
  EXPECT_EQ(put_input.FEmpId, 3);
  EXPECT_EQ(put_input.FId2, 4);
  EXPECT_EQ(put_input.FEmpAddField->FId, 10);
  EXPECT_EQ(put_input.FEmpAddField->FAddFieldIdx, 7);
  EXPECT_EQ(put_input.FEmpAddField->FStrValue, "v");
  EXPECT_FALSE(ParseInput<TPutEmployeeAddFieldsInputData>(
                   TMethodType::mtPut, WithApp(R"("restId":"3","restId2":"x","id":10,)"
                                               R"("employeeId":3,"addFieldId":7,"strValue":"v")"))
                   .Result);

  const auto post = ParseInput<TPostEmployeeAddFieldsInputData>(
      TMethodType::mtPost, WithApp(R"("restId":"3","addFieldId":7,"strValue":"v")"));
  ASSERT_TRUE(post.Result);
  const auto& post_input = post.Input<TPostEmployeeAddFieldsInputData>();
  EXPECT_EQ(post_input.FEmpId, 3);
  EXPECT_EQ(post_input.FOwnEmpId, 0);
  EXPECT_EQ(post_input.FEmpAddField->FId, -1);
  EXPECT_EQ(post_input.FEmpAddField->FEmpId, 3);
}

// The readers of single documents, log entries and leave requests run after
// the employee step; creating (POST) passes without the path ids.
TEST(CompoundParsersTest, OwnedObjectsAndTheEmployeeStep) {
  const std::string document = R"("id":0,"empId":3,"documentType":5,"document":"d")";
  struct TCase {
    TWebMethodBaseInputDataClass key;
    TMethodType method;
    std::string members;
    bool expected;
  } const cases[] = {
      {TWebMethodBaseInputDataClass::Of<TEddosierDocumentPutInputData>(), TMethodType::mtPost,
       document, true},
      {TWebMethodBaseInputDataClass::Of<TEddosierDocumentPutInputData>(), TMethodType::mtPut,
       document, false},
      {TWebMethodBaseInputDataClass::Of<TEddosierDocumentPutInputData>(), TMethodType::mtPut,
       R"("restId":"3",)" + document, true},
      {TWebMethodBaseInputDataClass::Of<TEmployeeDocumentPutInputData>(), TMethodType::mtPost,
       document, true},
      {TWebMethodBaseInputDataClass::Of<TEmployeeDocumentPutInputData>(), TMethodType::mtPut,
       document, false},
      {TWebMethodBaseInputDataClass::Of<TLeaveRequestInputData>(), TMethodType::mtPost,
       R"("restId":"3","id":0,"itemId":1,"employeeId":3,"fromDate":1,"toDate":2,"paidTo":0,)"
       R"("absDaysCount":1,"replEmployeeId":0,"absStatus":7,"notes":"")",
       true},
      {TWebMethodBaseInputDataClass::Of<TLeaveRequestPutInputData>(), TMethodType::mtPut,
       R"("restId":"3","id":9,"itemId":1,"employeeId":3,"fromDate":1,"toDate":2,"paidTo":0,)"
       R"("absDaysCount":1,"replEmployeeId":0,"absStatus":7,"notes":"")",
       false},
      {TWebMethodBaseInputDataClass::Of<TLeaveRequestPutInputData>(), TMethodType::mtPut,
       R"("restId":"3","restId2":"9","id":9,"itemId":1,"employeeId":3,"fromDate":1,"toDate":2,)"
       R"("absDaysCount":1,"replEmployeeId":0,"absStatus":7,"notes":"")",
       false},
      {TWebMethodBaseInputDataClass::Of<TEddosierLogPostInputData>(), TMethodType::mtPost,
       R"("restId":"3","empId":3,"eventType":1,"data":{"msgBg":"a","msgEn":"b"})", true},
      {TWebMethodBaseInputDataClass::Of<TEddosierLogPostInputData>(), TMethodType::mtPost,
       R"("empId":3,"eventType":1,"data":{"msgBg":"a","msgEn":"b"})", false},
      {TWebMethodBaseInputDataClass::Of<TPostPerformanceReviewLogInputData>(), TMethodType::mtPost,
       R"("restId":"3","eventType":1,"data":{"msgBg":"a","msgEn":"b"})", true},
      {TWebMethodBaseInputDataClass::Of<TEDossierCloudSigningPutInputData>(), TMethodType::mtPut,
       R"("restId":"req-1","status":3)", true},
      {TWebMethodBaseInputDataClass::Of<TEDossierCloudSigningPutInputData>(), TMethodType::mtPut,
       R"("status":3)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.ClassName() + " " + c.members);
    EXPECT_EQ(ParseInput(c.key, c.method, json::Parse(WithApp(c.members))).Result, c.expected);
  }

  const auto signing = ParseInput<TEDossierCloudSigningPutInputData>(
      TMethodType::mtPut, WithApp(R"("restId":"req-1","status":3,"requestId":"other")"));
  EXPECT_EQ(signing.Input<TEDossierCloudSigningPutInputData>().FCloudSigningRec->FRequestId,
            "req-1");
  EXPECT_THROW(ParseInput<TEddosierLogPostInputData>(
                   TMethodType::mtPost, WithApp(R"("restId":"3","empId":3,"eventType":1)")),
               EWebInputDataParseException);
}

TEST(CompoundParsersTest, PresentForm76Employees) {
  const std::string rest =
      R"("templateId":1,"atMonth":"2024-03-01","managerName":"m","companyName":"c")";
  const auto parsed = ParseInput<TPrintPresentForm76InputData>(
      TMethodType::mtPost, WithApp(R"("empIds":[1,"2"],)" + rest));
  ASSERT_TRUE(parsed.Result);
  EXPECT_EQ(parsed.Input<TPrintPresentForm76InputData>().FEmpIds, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(parsed.Input<TPrintPresentForm76InputData>().FCompanyName, "c");

  EXPECT_FALSE(ParseInput<TPrintPresentForm76InputData>(TMethodType::mtPost,
                                                        WithApp(R"("empIds":[],)" + rest))
                   .Result);
  EXPECT_FALSE(ParseInput<TPrintPresentForm76InputData>(TMethodType::mtPost,
                                                        WithApp(R"("empIds":"1",)" + rest))
                   .Result);
  EXPECT_EQ(ParseError<TPrintPresentForm76InputData>(TMethodType::mtPost,
                                                     WithApp(R"("empIds":[1,"x"],)" + rest)),
            "TPrintPresentForm76InputDataParser: \"empIds\" element #1 (\"x\") is not an integer");
}

TEST(CompoundParsersTest, WebInfoPassesAPostWithoutDatabase) {
  const std::string urls = R"({"appId":"A","portalUrl":"p","performanceReviewUrl":"r"})";
  EXPECT_TRUE(ParseInput<TKavetWebInfoInputData>(TMethodType::mtPost, urls).Result);
  EXPECT_FALSE(ParseInput<TKavetWebInfoInputData>(TMethodType::mtPut, urls).Result);
  EXPECT_FALSE(
      ParseInput<TKavetWebInfoInputData>(TMethodType::mtPut, WithApp(R"("portalUrl":"p")")).Result);
}

}  // namespace
}  // namespace kavet
