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
  struct TCase {
    const char* Method;
    const char* Target;
    std::string Answer;  // Readable
  };
  const std::string refused =
      Thrown("TLeaveRequestProcessor", "Невалиден идентификатор на заявление за отпуск!");
  const std::string missing =
      Thrown("TLeaveRequestProcessor", "Заявление с номер 4242 не е намерено");
  const TCase cases[] = {
      {"GET", "/employees/17/leaverequests/302", refused},
      {"DELETE", "/employees/17/leaverequests/302", refused},
      {"GET", "/employees/17/leaverequests/4242", missing},
      // The delete reads the request first: an unknown one is not found.
      {"DELETE", "/employees/17/leaverequests/4242", missing},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Method) + " " + c.Target);
    const web::test::TRawResponse answer = Send(c.Method, c.Target, "", "2");
    EXPECT_EQ(answer.Status, 400);
    EXPECT_EQ(Readable(answer.Body), c.Answer);
    EXPECT_EQ(Answer("GET", maria), before);
  }
  EXPECT_TRUE(
      gateway_.Simulator().CallLog().CallsOf("TKavetServerMethods.DeleteEmpAbsRequest").empty());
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

// The demo document 2 (Ivan's) holds the signing request "sig-req-2". No
// other document may take it, Ivan's own included; a document with a
// request of its own is the one its signing report changes and its read
// finds.
TEST_F(EmployeeIsolationTest, ASigningRequestBelongsToOneDocument) {
  const std::string ivans_second = "/employees/17/edocs/2?includeDocument=true";
  const std::string before = Answer("GET", ivans_second);
  ASSERT_NE(before.find(R"("requestId":"sig-req-2")"), std::string::npos) << before;
  auto document = [](const char* EmpId, const char* RequestId) {
    return std::string(R"({"id":{id},"empId":)") + EmpId +
           R"(,"documentType":2,"document":"QUJD","notes":"to sign","requestId":")" + RequestId +
           R"("})";
  };
  const std::string taken = Thrown("TEddosierDocumentProcessor",
                                   R"(Заявка за подписване \"sig-req-2\" е на друг документ)");
  EXPECT_EQ(Answer("POST", "/employees/18/edocs", WithId(document("18", "sig-req-2"), 0)), taken);
  EXPECT_EQ(Answer("PUT", "/employees/17/edocs/1", WithId(document("17", "sig-req-2"), 1)), taken);
  EXPECT_EQ(Answer("GET", ivans_second), before);

  // Maria's document 4 with its own request, signed.
  EXPECT_EQ(Answer("POST", "/employees/18/edocs", WithId(document("18", "sig-req-18"), 0)),
            Readable(Success("4")));
  EXPECT_EQ(Answer("PUT", "/signingstatus/sig-req-18",
                   R"({"status":3,"fileName":"signed.pdf","contentBytesB64":"U0lHTkVE",)"
                   R"("digestTime":"2027-01-07T09:00:00.000Z"})"),
            Readable(Success("true")));
  EXPECT_EQ(Answer("GET", ivans_second), before);
  const std::optional<json::Value> signed_document =
      json::TryParse(Send("GET", "/edoc?requestId=sig-req-18&fileName=signed.pdf", "", "2").Body);
  ASSERT_TRUE(signed_document && signed_document->IsObject());
  const json::Value& data = signed_document->At("data");
  EXPECT_EQ(data.At("id").ToString(), "4");
  EXPECT_EQ(data.At("empId").ToString(), "18");
  EXPECT_EQ(data.At("signStatus").ToString(), "3");
  EXPECT_EQ(data.At("document").ToString(), R"("U0lHTkVE")");
  // The demo documents 1 and 3 have no request: the empty id finds neither.
  EXPECT_EQ(Answer("GET", "/edoc?requestId=&fileName=a.pdf"),
            Thrown("TGetPutEddosierDocumentByRequestProcessor",
                   R"(Заявка за подписване \"\" не е намерена)"));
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
  const TCase cases[] = {
      {"/employees/4242/addfields", R"({"addFieldId":7,"strValue":"ghost"})", "2",
       Thrown("TEmployeeAddFieldsProcessor", nobody)},
      {"/employees/4242/leaverequests",
       R"({"id":0,"itemId":1,"employeeId":4242,"fromDate":"2027-04-05T00:00:00.000Z",)"
       R"("toDate":"2027-04-06T00:00:00.000Z","paidTo":"2027-04-06T00:00:00.000Z",)"
       R"("absDaysCount":2,"replEmployeeId":19,"absStatus":7,"notes":"ghost"})",
       "2", Thrown("TLeaveRequestProcessor", nobody)},
      {"/employees/4242/edocs",
       R"({"id":0,"empId":4242,"documentType":2,"document":"QUJD","requestId":"sig-req-4242"})",
       "2", Thrown("TEddosierDocumentProcessor", nobody)},
      {"/employees/4242/docs", R"({"id":0,"empId":4242,"documentType":5,"document":"UEsDBA=="})",
       "2", Thrown("TEmployeeDocumentProcessor", nobody)},
      {"/employees/4242/perflog",
       R"({"eventType":4,"data":{"msgBg":"a","msgEn":"b"},"empId":4242,"campaignFormId":8})", "1",
       Readable(Error(0, ""))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(Answer("POST", c.Target, c.Body, c.DbAlias), c.Answer);
  }
  struct TRows {
    const char* Table;
    const char* Column;
  };
  for (const TRows& rows : {TRows{"emp_add_fields", "emp_id"}, TRows{"emp_absences", "emp_id"},
                            TRows{"edossier_documents", "emp_id"},
                            TRows{"employee_documents", "emp_id"}, TRows{"review_log", "emp_id"}}) {
    EXPECT_EQ(RowsOf(rows.Table, rows.Column, 4242), 0) << rows.Table;
  }
}

}  // namespace
}  // namespace kavet::e2e
