// Each employee's rows stay his own, through the real WebGatewayService and
// the simulator: a call that names an employee and a row of another one
// answers as for a row that is not there, or is refused by the gateway
// where the server's call names no employee, and leaves the row as it was; a
// form's answers are that form's only; a signing request belongs to one
// document; and nothing is saved for an employee the server does not know.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_parser.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

// The text with every "{id}" replaced by the id.
std::string WithId(std::string Text, long long Id) {
  for (std::size_t at = Text.find("{id}"); at != std::string::npos; at = Text.find("{id}")) {
    Text.replace(at, 4, std::to_string(Id));
  }
  return Text;
}

// A server error as the processor passes it on, in the Readable form.
std::string Thrown(const std::string& Processor, const std::string& Message) {
  return R"({"result":"error","data":{"code":1,"message":"*Exception in )" + Processor +
         R"(, ThreadId=N: )" + Message + R"("}})";
}

class EmployeeIsolationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(gateway_.Port(), 0); }
  void TearDown() override { EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr(); }

  web::test::TRawResponse Send(const std::string& Method, const std::string& Target,
                               const std::string& Body, const char* DbAlias) {
    return gateway_.Send(Method, Target, Body, {{"dbAlias", DbAlias}});
  }
  // The answer's body in the Readable form.
  std::string Answer(const std::string& Method, const std::string& Target,
                     const std::string& Body = "", const char* DbAlias = "2") {
    return Readable(Send(Method, Target, Body, DbAlias).Body);
  }
  // How many rows of the table name the employee in the column.
  long long RowsOf(const char* Table, const char* Column, long long EmpId) {
    return gateway_.Simulator()
        .Store()
        .Query(std::string("SELECT COUNT(*) FROM ") + Table + " WHERE " + Column + " = ?",
               {appserver_sim::Int(EmpId)})
        .at(0)
        .at(0)
        .Integer;
  }

  TLiveGateway gateway_;
};

// Ivan (17) owns the e-file documents 1 and 2, the document 1, the
// additional fields 1 (field 3) and 2 (field 5) and the absence 301; Maria
// (18) the absence 302. Each call names one employee and another one's
// row, and is sent once more with an id no row has: both answers are the
// same but for the id, and the row reads as before.
TEST_F(EmployeeIsolationTest, ACallOnAnotherEmployeesRowIsNotFoundAndChangesNothing) {
  struct TCase {
    const char* Method;
    std::string Target;  // {id} the row's id
    std::string Body;    // likewise
    long long Id;        // the other employee's row
    std::string Answer;  // Readable; {id} likewise
    std::string Read;    // the row, read under its own employee
  };
  const std::string edoc_missing =
      Thrown("TEddosierDocumentProcessor", "Документ с номер {id} не е намерен");
  const std::string doc_missing =
      Thrown("TEmployeeDocumentProcessor", "Документ с номер {id} не е намерен");
  const std::string leave =
      R"({"id":{id},"itemId":1,"employeeId":17,"fromDate":"2027-04-05T00:00:00.000Z",)"
      R"("toDate":"2027-04-05T00:00:00.000Z","paidTo":"2027-04-05T00:00:00.000Z",)"
      R"("absDaysCount":1,"replEmployeeId":19,"absStatus":7,"notes":"moved"})";
  const TCase cases[] = {
      {"GET", "/employees/18/edocs/{id}?includeDocument=true", "", 1, edoc_missing,
       "/employees/17/edocs/1?includeDocument=true"},
      {"PUT", "/employees/18/edocs/{id}",
       R"({"id":{id},"empId":18,"documentType":2,"document":"QUJD","notes":"moved"})", 1,
       edoc_missing, "/employees/17/edocs/1?includeDocument=true"},
      {"DELETE", "/employees/18/edocs/{id}", "", 2, Success("false"),
       "/employees/17/edocs/2?includeDocument=true"},
      {"GET", "/employees/18/docs/{id}", "", 1, doc_missing, "/employees/17/docs/1"},
      {"DELETE", "/employees/18/docs/{id}", "", 1, Success("false"), "/employees/17/docs/1"},
      {"PUT", "/employees/17/leaverequests/{id}", leave, 302,
       Thrown("TLeaveRequestProcessor", "Заявление с номер {id} не е намерено"),
       "/employees/18/leaverequests/302"},
      {"PUT", "/employees/18/addfields/{id}",
       R"({"id":{id},"employeeId":18,"addFieldId":3,"strValue":"moved"})", 1,
       Thrown("TEmployeeAddFieldsProcessor", "Допълнително поле с номер {id} не е намерено"),
       "/employees/17/addfields?empAddFields=3"},
      // The path's second id is the additional field; Maria has no field 5.
      {"DELETE", "/employees/18/addfields/{id}", "", 5, Success("false"),
       "/employees/17/addfields?empAddFields=5"},
      // An event about Maria's absence in Ivan's name.
      {"POST", "/portalevents",
       R"({"eventType":1,"absenceId":{id},"employeeId":17,"managerId":19,"replEmpId":18,)"
       R"("msgKind":2,"messageId":"msg-78"})",
       302, Thrown("TSavePortalEventProcessor", "Отсъствие с номер {id} не е намерено"),
       "/employees/18/leaverequests/302"},
  };
  constexpr long long kUnknown = 4242;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Method) + " " + WithId(c.Target, c.Id));
    const std::string before = Answer("GET", c.Read);
    ASSERT_NE(before.find(R"("result":"success")"), std::string::npos) << before;
    EXPECT_EQ(Answer(c.Method, WithId(c.Target, kUnknown), WithId(c.Body, kUnknown)),
              WithId(c.Answer, kUnknown));
    EXPECT_EQ(Answer(c.Method, WithId(c.Target, c.Id), WithId(c.Body, c.Id)),
              WithId(c.Answer, c.Id));
    EXPECT_EQ(Answer("GET", c.Read), before);
  }
  EXPECT_EQ(RowsOf("portal_events", "employee_id", 17), 0);
}

// The server reads and deletes a leave request by its id alone, so the
// gateway checks the path's employee: Maria's absence 302 under Ivan (17)
// is refused with the gateway's own text, where an id no request has gets
// the server's not-found error; both are status 400 and code 1, and 302
// reads as before.
TEST_F(EmployeeIsolationTest, AnotherEmployeesLeaveRequestIsNeitherReadNorDeleted) {
  const std::string maria = "/employees/18/leaverequests/302";
  const std::string before = Answer("GET", maria);
  ASSERT_NE(before.find(R"("id":302,)"), std::string::npos) << before;
  const std::string read =
      R"(TKavetServerMethods.GetEmpAbsRequest(json "{"type":"WebPortal.MethodsIO.TGetLeaveRequestInputData","id":1,"fields":{"FLeaveRequestId":{id},"FDbId":2}}"))";
  const std::string remove =
      R"(TKavetServerMethods.DeleteEmpAbsRequest(json "{"type":"WebPortal.MethodsIO.TDeleteLeaveRequestInputData","id":1,"fields":{"FLeaveRequestId":{id},"FDbId":2}}"))";
  struct TCase {
    const char* Name;
    const char* Method;
    std::string Target;
    long long Id;
    int Status;
    std::string Answer;              // Readable
    std::vector<std::string> Calls;  // {id} the request's id
  };
  const std::string refused =
      Thrown("TLeaveRequestProcessor", "Невалиден идентификатор на заявление за отпуск!");
  // Maria's own request, filed for the deletes at the end.
  ASSERT_EQ(Answer("POST", "/employees/18/leaverequests",
                   R"({"id":0,"itemId":1,"employeeId":18,"fromDate":"2027-05-03T00:00:00.000Z",)"
                   R"("toDate":"2027-05-04T00:00:00.000Z","paidTo":"2027-05-04T00:00:00.000Z",)"
                   R"("absDaysCount":2,"replEmployeeId":19,"absStatus":7,"notes":"own"})"),
            Readable(Success("304")));
  const TCase cases[] = {
      {"another's, read", "GET", "/employees/17/leaverequests/302", 302, 400, refused, {read}},
      {"an unknown id, read",
       "GET",
       "/employees/17/leaverequests/4242",
       4242,
       400,
       Thrown("TLeaveRequestProcessor", "Заявление с номер 4242 не е намерено"),
       {read}},
      // Another's request and an id no request has answer the same: the one
      // is not deleted, the other goes to the server's delete.
      {"another's, deleted",
       "DELETE",
       "/employees/17/leaverequests/302",
       302,
       200,
       R"({"result":"success","data":false})",
       {read}},
      {"an unknown id, deleted",
       "DELETE",
       "/employees/17/leaverequests/4242",
       4242,
       200,
       R"({"result":"success","data":false})",
       {read, remove}},
      {"one's own, deleted",
       "DELETE",
       "/employees/18/leaverequests/304",
       304,
       200,
       R"({"result":"success","data":true})",
       {read, remove}},
      {"one's own, deleted again",
       "DELETE",
       "/employees/18/leaverequests/304",
       304,
       200,
       R"({"result":"success","data":false})",
       {read, remove}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    gateway_.MarkCalls();
    const web::test::TRawResponse answer = Send(c.Method, c.Target, "", "2");
    EXPECT_EQ(answer.Status, c.Status);
    EXPECT_EQ(Readable(answer.Body), c.Answer);
    std::vector<std::string> calls;
    for (const std::string& call : c.Calls) calls.push_back(WithId(call, c.Id));
    EXPECT_EQ(gateway_.CallsSinceMark(), calls);
    EXPECT_EQ(Answer("GET", maria), before);
  }
  EXPECT_EQ(Answer("GET", "/employees/18/leaverequests/304"),
            Thrown("TLeaveRequestProcessor", "Заявление с номер 304 не е намерено"));
}

// Ivan's form 9 and Maria's form 10 (made here), each with the answers
// saved under it: an answer or category result of one form named under the
// other is not found, as an unknown one; under its own form it is changed;
// without an id it is new.
TEST_F(EmployeeIsolationTest, AFormsAnswersAreChangedUnderThatFormOnly) {
  EXPECT_EQ(
      Answer("POST", "/empcampaignforms",
             R"({"entityData":{"campaignFormId":8,"empId":18,"targetEmpId":18,"status":1}})", "1"),
      Readable(Success(R"({"id":10,"campaignFormId":8,"empId":18,"targetEmpId":18,)"
                       R"("status":1})")));
  auto answers = [](const std::string& Categories, const std::string& Answers) {
    return R"({"empCampaignCategories":[)" + Categories + R"(],"empFormAnswers":[)" + Answers +
           "]}";
  };
  EXPECT_EQ(Answer("POST", "/empcampaignforms/9/categoryanswers",
                   answers(R"({"categoryId":3,"score":4,"completed":true})",
                           R"({"questionId":4,"numberAnswer":4})"),
                   "1"),
            Readable(Success("1")));
  const std::string ivans_answers = "/empcampaignformid/9/campaignformanswers";
  const std::string ivans_results = "/empcampaignformid/9/empcampaigncategories";
  const std::string answer_12 =
      R"({"id":12,"questionId":4,"numberAnswer":4,"empCampaignFormId":9})";
  const std::string result_11 =
      R"({"id":11,"categoryId":3,"score":4,"completed":true,"empCampaignFormId":9})";
  ASSERT_EQ(Answer("GET", ivans_answers, "", "1"), Readable(Success("[" + answer_12 + "]")));
  ASSERT_EQ(Answer("GET", ivans_results, "", "1"), Readable(Success("[" + result_11 + "]")));

  struct TCase {
    const char* Name;
    std::string Body;  // {id} the entity's id
    long long Id;      // an entity of Ivan's form
  };
  const TCase cases[] = {
      {"an answer", answers("", R"({"id":{id},"questionId":4,"numberAnswer":1})"), 12},
      {"a category result", answers(R"({"id":{id},"categoryId":3,"score":1})", ""), 11},
  };
  const std::string missing =
      R"({"result":"error","data":{"code":1,"message":"*Exception in TCategoryAnswersProcessor, )"
      R"(ThreadId=N: Елементът {id} не е намерен"}})";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Answer("POST", "/empcampaignforms/10/categoryanswers", WithId(c.Body, 4242), "1"),
              WithId(missing, 4242));
    EXPECT_EQ(Answer("POST", "/empcampaignforms/10/categoryanswers", WithId(c.Body, c.Id), "1"),
              WithId(missing, c.Id));
  }
  // The entity routes name no form: a change of the answer's own form in
  // the body moves it no more than the form's road does.
  EXPECT_EQ(Answer("PUT", "/campaignformanswers",
                   R"({"entityData":{"id":12,"questionId":4,"numberAnswer":1,)"
                   R"("empCampaignFormId":10}})",
                   "1"),
            Thrown("TCRUDMethodsProcessor", "Елементът 12 не е намерен"));
  EXPECT_EQ(Answer("GET", ivans_answers, "", "1"), Readable(Success("[" + answer_12 + "]")));
  EXPECT_EQ(Answer("GET", ivans_results, "", "1"), Readable(Success("[" + result_11 + "]")));
  EXPECT_EQ(Answer("GET", "/empcampaignformid/10/campaignformanswers", "", "1"),
            Readable(Success("[]")));

  // Under its own form the answer is changed; Maria's new answer is new.
  EXPECT_EQ(Answer("POST", "/empcampaignforms/9/categoryanswers",
                   answers("", R"({"id":12,"questionId":4,"numberAnswer":5})"), "1"),
            Readable(Success("1")));
  EXPECT_EQ(
      Answer("GET", ivans_answers, "", "1"),
      Readable(Success(R"([{"id":12,"questionId":4,"numberAnswer":5,"empCampaignFormId":9}])")));
  EXPECT_EQ(Answer("POST", "/empcampaignforms/10/categoryanswers",
                   answers("", R"({"questionId":4,"numberAnswer":3})"), "1"),
            Readable(Success("1")));
  EXPECT_EQ(
      Answer("GET", "/empcampaignformid/10/campaignformanswers", "", "1"),
      Readable(Success(R"([{"id":13,"questionId":4,"numberAnswer":3,"empCampaignFormId":10}])")));
}

// A signing request covers several documents, of one employee or of
// several (a signer signs all they sign for at once), each under its file
// name (the last part of its path). A multi-sign gives Ivan's document 1
// and Maria's document 3 one request: both are saved, and the signing
// service's report and the read by request and file name find each one;
// no second document of a file name the request has joins it.
TEST_F(EmployeeIsolationTest, ASigningRequestCoversSeveralDocumentsToldApartByFileName) {
  const std::string ivans = "/employees/17/edocs/1?includeDocument=true";
  const std::string marias = "/employees/18/edocs/3?includeDocument=true";
  auto document = [](const char* Id, const char* EmpId, const char* Path, const char* RequestId) {
    return std::string(R"({"id":)") + Id + R"(,"empId":)" + EmpId +
           R"(,"documentType":2,"document":"QUJD","documentPath":")" + Path +
           R"(","signStatus":1,"requestId":")" + RequestId + R"("})";
  };

  ASSERT_EQ(Send("GET", ivans, "", "2").Status, 200);  // connected and logged in
  gateway_.MarkCalls();
  EXPECT_EQ(
      Answer("PUT", "/edoc",
             R"({"documents":[)" + document("1", "17", "edossier/17/E2-101.pdf", "batch-1") + "," +
                 document("3", "18", "edossier/18/E4-101.pdf", "batch-1") + "]}"),
      Readable(Success(R"([{"documentId":1,"signStatus":1},{"documentId":3,"signStatus":1}])")));
  const std::vector<std::string> calls = gateway_.CallsSinceMark();
  ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
  const char* ids[] = {"1", "3"};
  const char* paths[] = {R"("FDocumentPath":"edossier\/17\/E2-101.pdf")",
                         R"("FDocumentPath":"edossier\/18\/E4-101.pdf")"};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    for (const std::string& field :
         {std::string(R"("FId":)") + ids[i], std::string(R"("FRequestId":"batch-1")"),
          std::string(paths[i])}) {
      EXPECT_NE(calls[i].find(field), std::string::npos) << field << " in " << calls[i];
    }
    EXPECT_TRUE(
        calls[i].starts_with("TKavetServerWebModuleMethods.SaveEddosierDocument(json \"{\"type\":"
                             "\"EddosierDocumentInputDataClasses.TEddosierDocumentPutInputData\""))
        << calls[i];
  }
  // Each document of the request is found by its file name, as its own read
  // gives it.
  auto data_of = [&](const std::string& Target) {
    const std::optional<json::Value> answer = json::TryParse(Send("GET", Target, "", "2").Body);
    return answer && answer->IsObject() && answer->GetValue("data") != nullptr
               ? answer->At("data").ToString()
               : std::string("no data");
  };
  const std::string first = data_of(ivans);
  const std::string second = data_of(marias);
  ASSERT_NE(first.find(R"("requestId":"batch-1")"), std::string::npos) << first;
  ASSERT_NE(second.find(R"("requestId":"batch-1")"), std::string::npos) << second;
  EXPECT_EQ(data_of("/edoc?requestId=batch-1&fileName=E2-101.pdf"), first);
  EXPECT_EQ(data_of("/edoc?requestId=batch-1&fileName=E4-101.pdf"), second);

  // No second document under a file name the request has, whoever's.
  const std::string taken =
      Thrown("TEddosierDocumentProcessor",
             R"(Заявка за подписване \"batch-1\" вече има документ \"E2-101.pdf\")");
  EXPECT_EQ(
      Answer("POST", "/employees/17/edocs", document("0", "17", "archive/E2-101.pdf", "batch-1")),
      taken);
  EXPECT_EQ(
      Answer("POST", "/employees/18/edocs", document("0", "18", "other/E2-101.pdf", "batch-1")),
      taken);

  // The report names its document by the file name: Maria's is signed,
  // Ivan's stays as it was. A report without a file name names none of
  // the two and changes nothing.
  EXPECT_EQ(Answer("PUT", "/signingstatus/batch-1",
                   R"({"status":3,"fileName":"E4-101.pdf","contentBytesB64":"U0lHTkVE"})"),
            Readable(Success("true")));
  EXPECT_EQ(Answer("PUT", "/signingstatus/batch-1", R"({"status":4,"contentBytesB64":"eA=="})"),
            Readable(Success("false")));
  EXPECT_EQ(data_of(ivans), first);
  const std::optional<json::Value> signed_second =
      json::TryParse(Send("GET", "/edoc?requestId=batch-1&fileName=E4-101.pdf", "", "2").Body);
  ASSERT_TRUE(signed_second && signed_second->IsObject());
  EXPECT_EQ(signed_second->At("data").At("id").ToString(), "3");
  EXPECT_EQ(signed_second->At("data").At("empId").ToString(), "18");
  EXPECT_EQ(signed_second->At("data").At("signStatus").ToString(), "3");
  EXPECT_EQ(signed_second->At("data").At("document").ToString(), R"("U0lHTkVE")");

  // A file name the request has not, and the empty request id, find none.
  EXPECT_EQ(Answer("GET", "/edoc?requestId=batch-1&fileName=E9-999.pdf"),
            Thrown("TGetPutEddosierDocumentByRequestProcessor",
                   R"(Документ \"E9-999.pdf\" на заявка за подписване \"batch-1\" не е намерен)"));
  EXPECT_EQ(Answer("GET", "/edoc?requestId=&fileName=E2-101.pdf"),
            Thrown("TGetPutEddosierDocumentByRequestProcessor",
                   R"(Заявка за подписване \"\" не е намерена)"));
  EXPECT_EQ(RowsOf("edossier_documents", "emp_id", 18), 1);
}

// Employee 4242 is no one: each save that would make a row for him is
// refused, as documents always were, and no row names him afterwards.
TEST_F(EmployeeIsolationTest, NothingIsSavedForAnEmployeeTheServerDoesNotKnow) {
  const std::string nobody = "Служител с номер 4242 не е намерен";
  struct TCase {
    const char* Target;
    std::string Body;
    const char* DbAlias;
    std::string Answer;  // Readable
  };
  // A leave request of the employee, with its replacement.
  auto leave = [](const char* Id, const char* EmpId, const char* Replacement) {
    return std::string(R"({"id":)") + Id + R"(,"itemId":1,"employeeId":)" + EmpId +
           R"(,"fromDate":"2027-04-05T00:00:00.000Z","toDate":"2027-04-06T00:00:00.000Z",)"
           R"("paidTo":"2027-04-06T00:00:00.000Z","absDaysCount":2,"replEmployeeId":)" +
           Replacement + R"(,"absStatus":7,"notes":"ghost"})";
  };
  const TCase cases[] = {
      {"/employees/4242/addfields", R"({"addFieldId":7,"strValue":"ghost"})", "2",
       Thrown("TEmployeeAddFieldsProcessor", nobody)},
      {"/employees/4242/leaverequests", leave("0", "4242", "19"), "2",
       Thrown("TLeaveRequestProcessor", nobody)},
      {"/employees/4242/edocs",
       R"({"id":0,"empId":4242,"documentType":2,"document":"QUJD","requestId":"sig-req-4242"})",
       "2", Thrown("TEddosierDocumentProcessor", nobody)},
      {"/employees/4242/docs", R"({"id":0,"empId":4242,"documentType":5,"document":"UEsDBA=="})",
       "2", Thrown("TEmployeeDocumentProcessor", nobody)},
      {"/employees/4242/perflog",
       R"({"eventType":4,"data":{"msgBg":"a","msgEn":"b"},"empId":4242,"campaignFormId":8})", "1",
       Readable(Error(0, ""))},
      {"/empcampaignforms",
       R"({"entityData":{"campaignFormId":8,"empId":4242,"targetEmpId":18,"status":1}})", "1",
       Thrown("TCRUDMethodsProcessor", nobody)},
      {"/empcampaignforms",
       R"({"entityData":{"campaignFormId":8,"empId":18,"targetEmpId":4242,"status":1}})", "1",
       Thrown("TCRUDMethodsProcessor", nobody)},
      // Maria's own request, with a replacement no one is.
      {"/employees/18/leaverequests", leave("0", "18", "4242"), "2",
       Thrown("TLeaveRequestProcessor", nobody)},
      // Events about Maria's absence 302 with a manager or substitute no one is.
      {"/portalevents",
       R"({"eventType":1,"absenceId":302,"employeeId":18,"managerId":4242,"replEmpId":19,)"
       R"("msgKind":2,"messageId":"msg-79"})",
       "2", Thrown("TSavePortalEventProcessor", nobody)},
      {"/portalevents",
       R"({"eventType":1,"absenceId":302,"employeeId":18,"managerId":17,"replEmpId":4242,)"
       R"("msgKind":2,"messageId":"msg-80"})",
       "2", Thrown("TSavePortalEventProcessor", nobody)},
  };
  const std::string marias_request = Answer("GET", "/employees/18/leaverequests/302");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(Answer("POST", c.Target, c.Body, c.DbAlias), c.Answer);
  }
  // A change of Maria's request to a replacement no one is.
  EXPECT_EQ(Answer("PUT", "/employees/18/leaverequests/302", leave("302", "18", "4242")),
            Thrown("TLeaveRequestProcessor", nobody));
  EXPECT_EQ(Answer("GET", "/employees/18/leaverequests/302"), marias_request);
  EXPECT_TRUE(gateway_.Simulator()
                  .Store()
                  .Query("SELECT id FROM review_entities WHERE entity_type = "
                         "'TEmpCampaignFormsEntity' AND (json_extract(data, '$.empId') = 4242 OR "
                         "json_extract(data, '$.targetEmpId') = 4242)")
                  .empty());
  struct TRows {
    const char* Table;
    const char* Column;
  };
  for (const TRows& rows :
       {TRows{"emp_add_fields", "emp_id"}, TRows{"emp_absences", "emp_id"},
        TRows{"edossier_documents", "emp_id"}, TRows{"employee_documents", "emp_id"},
        TRows{"review_log", "emp_id"}, TRows{"emp_absences", "repl_emp_id"},
        TRows{"portal_events", "manager_id"}, TRows{"portal_events", "repl_emp_id"}}) {
    EXPECT_EQ(RowsOf(rows.Table, rows.Column, 4242), 0) << rows.Table;
  }
}

}  // namespace
}  // namespace kavet::e2e
