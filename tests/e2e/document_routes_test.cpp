// The document and e-file routes of the real WebGatewayService over the
// simulator: every route and method with its status, its whole answer and
// the server calls that answered it; a document's life from its number to
// its deletion; and the failures the routes must answer clearly.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

// The dot belongs to the constant, so a method name can be appended directly. The joined name
// serves in the expected call lines and as the key under which a fault or a replacement method is
// set in the simulator.
constexpr const char* kWebModule = "TKavetServerWebModuleMethods.";
// The requests name the standard-mode database.
const THeaderList kDb1 = {{"dbAlias", "1"}};

// The envelope writes every character above 127 as \uXXXX: the Bulgarian
// texts of the answers are written here as they read and escaped for the
// comparison (UTF-8 of the Basic Multilingual Plane only).
std::string Escaped(const std::string& Text) {
  // Text must hold whole UTF-8 sequences of one to three bytes, because the continuation bytes are
  // read without a length check and a four-byte lead would be taken for a three-byte one.
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    // Where char is signed, a lead byte such as 0xD0 would be negative, pass the test below 0x80
    // and be copied unescaped; the cast prevents that.
    const auto c = static_cast<unsigned char>(Text[i]);
    // ASCII goes through as it is, quotes and backslashes included, so a text given here must not
    // need any other JSON escaping.
    if (c < 0x80) {
      out += Text[i];
      continue;
    }
    unsigned unit = 0;
    if ((c & 0xE0) == 0xC0) {
      unit = ((c & 0x1F) << 6) | (Text[i + 1] & 0x3F);
      i += 1;
    } else {
      // Three bytes give 4 + 6 + 6 bits: E2 82 AC becomes 0x2000 | 0x80 | 0x2C = 0x20AC. The
      // largest result is 0xFFFF, so four hexadecimal digits are enough for any of them.
      unit = ((c & 0x0F) << 12) | ((Text[i + 1] & 0x3F) << 6) | (Text[i + 2] & 0x3F);
      i += 2;
    }
    // The escape takes six characters and the terminating zero, seven bytes of the eight. Padding
    // to four digits and upper case both matter, since the answers are compared as exact strings.
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\u%04X", unit);
    out += hex;
  }
  return out;
}

// The thread id of an error message changes from run to run.
std::string WithoutThreadId(const std::string& Body) {
  // Only the digits are replaced, by the same # that Refused writes into its expected message. A
  // body without a thread id comes back unchanged, so Check can pass every answer through here.
  return std::regex_replace(Body, std::regex("ThreadId=[0-9]+"), "ThreadId=#");
}

// Builds the whole error envelope in the exact field order and spacing of the answer, with the
// code as a bare number: Error(0, "") is {"result":"error","data":{"code":0,"message":""}}. The
// message is escaped here, so callers pass it as readable text.
std::string Error(int Code, const std::string& Message) {
  return R"({"result":"error","data":{"code":)" + std::to_string(Code) + R"(,"message":")" +
         Escaped(Message) + R"("}})";
}

// The base's message of a refused request.
std::string Refused(const char* Processor, const std::string& Message,
                    const std::string& ExceptionClass = "Exception") {
  // The code is 1 for each of these refusals. With the default class, a message m from
  // TEddosierLogProcessor reads "*Exception in TEddosierLogProcessor, ThreadId=#: m". Error
  // escapes the finished text, so Message must not be escaped beforehand.
  return Error(1, "*" + ExceptionClass + " in " + Processor + ", ThreadId=#: " + Message);
}

// One server call: its whole line, or (for the marshalled objects, whose
// every field travels) its start and the fields that matter here.
struct TCall {
  // Compared with the entire call line when Whole is set, otherwise only with its beginning.
  std::string Start;
  // Looked for anywhere in the line and in any order, and only when Whole is false: with Whole
  // set, Check goes on to the next call before it reaches them.
  std::vector<std::string> Fields = {};
  bool Whole = false;
};

// For calls with plain parameters, where each argument can be written out. A changed, added or
// missing argument fails the comparison.
TCall Exactly(std::string Line) { return {std::move(Line), {}, true}; }
TCall Object(const std::string& Method, std::vector<std::string> Fields,
             const std::string& Class = kWebModule) {
  // The start stops just after the quote that opens the JSON argument, so it fixes the class, the
  // method and the kind of parameter but leaves the content to Fields. GetEddosierLog gives:
  // TKavetServerWebModuleMethods.GetEddosierLog(json " and nothing beyond.
  return {Class + Method + "(json \"", std::move(Fields)};
}
// The same loose match for methods of the other server class, which also take a marshalled object.
TCall Portal(const std::string& Method, std::vector<std::string> Fields) {
  return Object(Method, std::move(Fields), "TKavetServerMethods.");
}

// One request and all that must follow from it. The rows are filled by position, so the order of
// the fields is part of their use.
struct TRow {
  std::string Method;
  std::string Target;
  std::string Body;
  int Status;
  std::string Answer;
  // The server calls in the order they must be made. An empty list is a claim too: the request
  // must be answered without reaching the server.
  std::vector<TCall> Calls;
};

// Sends one row's request and compares status, body, content type and server calls. Its ASSERT
// leaves only this function, so the caller goes on with its next row or step even after a wrong
// number of calls.
void Check(TLiveGateway& Gateway, const TRow& Row) {
  SCOPED_TRACE(Row.Method + " " + Row.Target + " " + Row.Body);
  // The mark must come before the request: it cuts off the calls of SetUp and of earlier rows, so
  // the count below is this request's alone.
  Gateway.MarkCalls();
  // Each request sent from here names database 1. A test that needs another one has to call Send
  // itself.
  const web::test::TRawResponse answer = Gateway.Send(Row.Method, Row.Target, Row.Body, kDb1);
  EXPECT_EQ(answer.Status, Row.Status);
  EXPECT_EQ(WithoutThreadId(answer.Body), Row.Answer);
  // A processor's envelope is JSON; the answer to a missing path id comes
  // before any processor and carries none.
  if (Row.Status == 404) {
    EXPECT_FALSE(answer.HasHeader("Content-Type"));
  } else {
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
  }
  const std::vector<std::string> calls = Gateway.CallsSinceMark();
  // This has to be an ASSERT: the loop below uses the same index for both lists, and a longer list
  // of actual calls would read past the end of the expected ones.
  ASSERT_EQ(calls.size(), Row.Calls.size()) << ::testing::PrintToString(calls);
  for (size_t i = 0; i < calls.size(); ++i) {
    const TCall& expected = Row.Calls[i];
    if (expected.Whole) {
      EXPECT_EQ(calls[i], expected.Start);
      continue;
    }
    EXPECT_TRUE(calls[i].starts_with(expected.Start)) << calls[i];
    for (const std::string& field : expected.Fields) {
      EXPECT_NE(calls[i].find(field), std::string::npos) << field << " in " << calls[i];
    }
  }
}

// GoogleTest builds a new fixture for each test, so each has its own gateway and simulator. That
// is why two tests can both expect the first new document to get id 4, and why faults set in one
// do not reach another.
class DocumentRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test sends its requests to
    // a gateway that did not start.
    ASSERT_GT(gateway_.Port(), 0);
    // The first request connects and logs in.
    const auto first = gateway_.Send("GET", "/userHasEDossier?empId=17", "", kDb1);
    ASSERT_EQ(first.Status, 200) << first.Body << gateway_.GatewayStderr();
  }
  // Runs after each test, failed or not, and makes a nonzero exit status of the gateway a failure
  // of that test, with its error output shown.
  void TearDown() override { EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr(); }

  TLiveGateway gateway_;
};

// The demo data's document 3 of employee 18, as the list gives it again.
const std::string kDocument3 =
    R"({"id":3,"empId":18,"documentType":1,"document":"","signDate":"2025-12-09T00:00:00.000Z",)"
    R"("documentPath":"","absenceId":0,"lbrRelDocId":4,"isScanned":true,"notes":"",)"
    R"("cts":"2025-12-09T00:00:00.000Z","mts":"2025-12-09T00:00:00.000Z","preservets":"",)"
    R"("cu":"","mu":"","signings":[],"firstName":"","secondName":"","thirdName":"",)"
    R"("firstName2":"","secondName2":"","thirdName2":"","signerId":0,"signType":0,)"
    R"("signStatus":1,"requestId":"","statusTime":null,"employerTotalSignings":0,)"
    R"("employerSignCount":0,"employeeTotalSignings":0,"employeeSignCount":0,)"
    R"("employerSignStatus":0,"employeeSignStatus":0,"isAbsenceDeleted":false,)"
    R"("isSignable":false,"documentNo":"E4-101"})";

// Document 2 of employee 17 as the server writes it (the route passes it on).
const std::string kServerDocument2 =
    R"({"id":2,"empId":17,"documentType":2,"document":"","signDate":"1899-12-30T00:00:00.000Z",)"
    R"("absenceId":5,"lbrRelDocId":0,"documentPath":"edossier/17/E2-102.pdf","isScanned":false,)"
    R"("notes":"Молба за отпуск","cTS":"2025-12-19T00:00:00.000Z",)"
    R"("mTS":"2025-12-19T00:00:00.000Z","signings":[],"signStatus":0,"requestId":"sig-req-2",)"
    R"("isSignable":true,"documentNo":"E2-102"})";

// The rows form one sequence on one gateway, and several depend on those before them: the POST
// creates document 4, the PUT saves it again, the first DELETE answers true and the second,
// finding it gone, false. Moving or removing a row can change the ids and answers that later rows
// expect.
TEST_F(DocumentRoutesTest, EveryRouteAndMethod) {
  // The envelope is left open on purpose: each row appends its data and the closing brace.
  const std::string ok = R"({"result":"success","data":)";
  // For a new document the unit from GetUnit goes into GetSerial, and the number is built from the
  // unit and the serial: unit 2 gives 2-000001. In the docs rows the type is translated on its way
  // to the server, 5 to 1 and 6 to 2. Texts from lists that the gateway rewrites are expected
  // escaped, while kServerDocument2 is expected with its Cyrillic letters as they are, because it
  // is passed on.
  const std::vector<TRow> rows = {
      {"GET",
       "/employees/18/edocs",
       "",
       200,
       ok + "[" + kDocument3 + "]}",
       {Object("GetEddosierDocumentsList", {R"("FEmpId":18)"})}},
      {"GET",
       "/employees/17/edocs/2",
       "",
       200,
       ok + kServerDocument2 + "}",
       {Object("GetEddosierDocument", {R"("FEmpId":17)", R"("FEddosierDocumentId":2)"})}},
      {"POST",
       "/employees/17/edocs",
       R"({"id":0,"empId":17,"documentType":2,"document":"QUJD"})",
       200,
       ok + "4}",
       {Exactly("TKavetServerMethods.GetUnit(int32 17, boolean false)"),
        Exactly("TKavetServerMethods.GetSerial(int32 21, int32 2, boolean true, int32 0)"),
        Object("SaveEddosierDocument",
               {R"("FEmpId":17)", R"("FId":0)", R"("FDocumentNo":"2-000001")"})}},
      // The path's document id is not read: the document's own id is saved.
      {"PUT",
       "/employees/17/edocs/999",
       R"({"id":4,"empId":17,"documentType":2,"document":"QUJE","documentNo":"2-000001"})",
       201,
       ok + "4}",
       {Object("SaveEddosierDocument", {R"("FId":4)", R"("FDocument":"QUJE")"})}},
      {"DELETE",
       "/employees/17/edocs/4",
       "",
       200,
       ok + "true}",
       {Object("DeleteEddosierDocument", {R"("FEddosierDocumentId":4)"})}},
      {"DELETE",
       "/employees/17/edocs/4",
       "",
       200,
       ok + "false}",
       {Object("DeleteEddosierDocument", {R"("FEddosierDocumentId":4)"})}},
      {"GET",
       "/employees/17/docs",
       "",
       200,
       ok + R"([{"id":1,"empId":17,"documentType":5,"document":"UEsDBA==","notes":")" +
           Escaped("Фиш за заплата") +
           R"(","docDate":"2025-12-09T00:00:00.000Z","forMonth":"2025-11-30T00:00:00.000Z",)"
           R"("originalFileName":"fish-11.pdf","originalFileDateTime":"2025-12-09T00:00:00.000Z",)"
           R"("fromDate":null,"toDate":null,"isUserUploaded":false}]})",
       {Object("GetEmployeeDocumentsList", {R"("FEmpId":17)"})}},
      {"GET",
       "/employees/18/docs/2",
       "",
       200,
       ok + R"({"id":2,"empId":18,"documentType":1,"document":"UEsDBB==","notes":"",)"
            R"("docDate":"2025-12-09T00:00:00.000Z","forMonth":"2025-11-30T00:00:00.000Z",)"
            R"("originalFileName":"fish-18.pdf","originalFileDateTime":"2025-12-09T00:00:00.000Z",)"
            R"("fromDate":"1899-12-30T00:00:00.000Z","toDate":"1899-12-30T00:00:00.000Z",)"
            R"("isUserUploaded":false}})",
       {Object("GetEmployeeDocument", {R"("FEmployeeDocumentId":2)", R"("FEmpId":18)"})}},
      {"PUT",
       "/employees/17/docs",
       R"({"id":0,"empId":17,"documentType":5,"document":"QQ=="})",
       201,
       ok + "3}",
       {Object("SaveEmployeeDocument", {R"("FEmpId":17)", R"("FDocumentType":1)"})}},
      {"POST",
       "/employees/17/docs",
       R"({"id":0,"empId":17,"documentType":6,"document":"Qg=="})",
       200,
       ok + "4}",
       {Object("SaveEmployeeDocument", {R"("FEmpId":17)", R"("FDocumentType":2)"})}},
      {"DELETE",
       "/employees/17/docs/3",
       "",
       200,
       ok + "true}",
       {Object("DeleteEmployeeDocument", {R"("FEmployeeDocumentId":3)"})}},
      {"GET",
       "/employees/17/edlog",
       "",
       200,
       ok + R"([{"id":1,"requestId":null,"empId":17,"data":{"msgBg":")" +
           Escaped("Документът е подписан") +
           R"(","msgEn":"The document was signed"},"lbrRelDocId":3,"absenceId":0,"eventType":3,)"
           R"("documentType":1,"cts":"2025-12-09T00:00:00.000Z","mts":"2025-12-09T00:00:00.000Z",)"
           R"("preservets":"","cu":"ivan.petrov","mu":"ivan.petrov"}]})",
       {Object("GetEddosierLog", {R"("FEmpId":17)"})}},
      {"POST",
       "/employees/17/edlog",
       R"({"empId":17,"eventType":4,"documentId":2,"data":{"msgBg":"x","msgEn":"Viewed"}})",
       200,
       ok + "1}",
       {Object("SaveEddosierLog", {R"("FEventType":4)", R"("FDocumentId":2)"})}},
      {"GET",
       "/employees/17/edocstosign?signedDocsFilter=0&docTypes=2",
       "",
       200,
       ok + "[" + kServerDocument2 + "]}",
       {Object("GetEDocsToSign", {R"("FEmpId":17)", R"("FDocTypes":[2])"})}},
      {"GET",
       "/edoc?requestId=sig-req-2&fileName=E2-102.pdf",
       "",
       200,
       ok + R"({"id":2,"empId":17,"documentType":2,"document":"JVBERi0xLjU=",)" +
           kServerDocument2.substr(kServerDocument2.find("\"signDate\"")) + "}",
       {Object("GetEddosierDocumentByRequestId",
               {R"("FRequestId":"sig-req-2")", R"("FFileName":"E2-102.pdf")"})}},
      {"PUT",
       "/edoc",
       R"({"documents":[{"id":2,"empId":17,"documentType":2,"document":"U0lHTg==",)"
       R"("signStatus":1,"signerId":501,"requestId":"sig-req-2","documentNo":"E2-102"}]})",
       200,
       ok + R"([{"documentId":2,"signStatus":1}]})",
       {Object("SaveEddosierDocument",
               {R"("FId":2)", R"("FSignStatus":1)", R"("FSignerId":501)"})}},
      {"PUT",
       "/signingstatus/sig-req-2",
       R"({"status":2,"contentBytesB64":"U0lHTkVE"})",
       200,
       ok + "true}",
       {Object("UpdateCloudSigning", {R"("FRequestId":"sig-req-2")", R"("FSignStatus":2)",
                                      R"("FDocument":"U0lHTkVE")"})}},
      {"GET",
       "/userHasEDossier?empId=17",
       "",
       200,
       ok + "true}",
       {Portal("GetUserHasEDossier", {R"("FEmpId":17)"})}},
      {"GET",
       "/userHasEDossier?empId=19",
       "",
       200,
       ok + "false}",
       {Portal("GetUserHasEDossier", {R"("FEmpId":19)"})}},
  };
  // In table order, as the rows build on each other's stored documents.
  for (const TRow& row : rows) Check(gateway_, row);
}

// A new document of employee 18 (unit 4): numbered, saved, listed, signed by
// one signer, then signed again among others with one failing save in the
// middle, read, and deleted.
TEST_F(DocumentRoutesTest, ADocumentsLife) {
  const std::string ok = R"({"result":"success","data":)";
  const std::string doc4 = R"({"id":4,"empId":18,"documentType":2,"document":"QUJD"})";
  // The id and the number are those the first step of the life must yield. The content differs
  // from what was first saved, so this is an update of the same document.
  const std::string signed4 =
      R"({"id":4,"empId":18,"documentType":2,"document":"U0lH","signStatus":1,)"
      R"("signerId":502,"documentNo":"4-000001"})";
  const std::string doc3 =
      R"({"id":3,"empId":18,"documentType":1,"document":"JVBERi0xLjY=","documentNo":"E4-101"})";
  // No document 40 exists in the demo data or is created here, so its save fails without any fault
  // being set.
  const std::string missing = R"({"id":40,"empId":18,"documentType":1,"document":"eA=="})";
  // The document as the list and the read give it again after the signing.
  const std::string listed4 =
      R"({"id":4,"empId":18,"documentType":2,"document":"","signDate":null,"documentPath":"",)"
      R"("absenceId":0,"lbrRelDocId":0,"isScanned":false,"notes":"","cts":null,"mts":null,)"
      R"("preservets":"","cu":"","mu":"","signings":[],"firstName":"","secondName":"",)"
      R"("thirdName":"","firstName2":"","secondName2":"","thirdName2":"","signerId":502,)"
      R"("signType":0,"signStatus":1,"requestId":"","statusTime":null,)"
      R"("employerTotalSignings":0,"employerSignCount":0,"employeeTotalSignings":0,)"
      R"("employeeSignCount":0,"employerSignStatus":0,"employeeSignStatus":0,)"
      R"("isAbsenceDeleted":false,"isSignable":true,"documentNo":"4-000001"})";

  // Employee 18 belongs to unit 4, so GetSerial gets 4 where employee 17's requests give 2, and
  // the number begins with 4. The answered id 4 is the one the following steps use.
  Check(gateway_, {"POST",
                   "/employees/18/edocs",
                   R"({"id":0,"empId":18,"documentType":2,)"
                   R"("document":"QUJD"})",
                   200,
                   ok + "4}",
                   {Exactly("TKavetServerMethods.GetUnit(int32 18, boolean false)"),
                    Exactly("TKavetServerMethods.GetSerial(int32 21, int32 4, boolean true, "
                            "int32 0)"),
                    Object("SaveEddosierDocument", {R"("FDocumentNo":"4-000001")"})}});
  // No GetUnit or GetSerial is expected: the document already carries its number. In the answer
  // signStatus 1 reports a successful save.
  Check(gateway_, {"PUT",
                   "/edoc",
                   R"({"documents":[)" + signed4 + "]}",
                   200,
                   ok + R"([{"documentId":4,"signStatus":1}]})",
                   {Object("SaveEddosierDocument", {R"("FSignerId":502)"})}});
  // The second of three saves fails on the server; a document the server
  // does not know fails as well, with its own id.
  gateway_.Simulator().Faults().Set(std::string(kWebModule) + "SaveEddosierDocument",
                                    {.ErrorText = "Документът е заключен", .Times = 1, .After = 1});
  // After = 1 lets the first save through and Times = 1 fails just the next, counted from when the
  // fault was set and not from the two saves made earlier. The third call must still be made: one
  // failure does not end the batch, the status stays 200, and each document reports 1 or 2 for
  // itself.
  Check(gateway_, {"PUT",
                   "/edoc",
                   R"({"documents":[)" + signed4 + "," + doc3 + "," + missing + "]}",
                   200,
                   ok + R"([{"documentId":4,"signStatus":1},{"documentId":3,"signStatus":2},)"
                        R"({"documentId":40,"signStatus":2}]})",
                   {Object("SaveEddosierDocument", {R"("FId":4)"}),
                    Object("SaveEddosierDocument", {R"("FId":3)"}),
                    Object("SaveEddosierDocument", {R"("FId":40)"})}});
  // Shows what the batch left behind: document 3 reads as in the demo data, document 4 has signer
  // 502 and its number, and the unknown 40 was not created.
  Check(gateway_, {"GET",
                   "/employees/18/edocs",
                   "",
                   200,
                   ok + "[" + kDocument3 + "," + listed4 + "]}",
                   {Object("GetEddosierDocumentsList", {R"("FEmpId":18)"})}});
  Check(gateway_, {"DELETE",
                   "/employees/18/edocs/4",
                   "",
                   200,
                   ok + "true}",
                   {Object("DeleteEddosierDocument", {R"("FEddosierDocumentId":4)"})}});
  // The list is back to the demo data's single document, so the deletion removed document 4 and
  // nothing else.
  Check(gateway_, {"GET",
                   "/employees/18/edocs",
                   "",
                   200,
                   ok + "[" + kDocument3 + "]}",
                   {Object("GetEddosierDocumentsList", {R"("FEmpId":18)"})}});
}

// The signing service's report names a database, but the state always goes
// to the first one: the second database is neither connected nor logged in
// to for it. The input still carries the named database's server id.
TEST_F(DocumentRoutesTest, SigningStatusGoesToTheFirstDatabaseWhateverTheRequestNames) {
  // Check cannot be used here, since it sends the header of database 1 with each request.
  gateway_.MarkCalls();
  const web::test::TRawResponse answer =
      gateway_.Send("PUT", "/signingstatus/sig-req-2",
                    R"({"status":2,"contentBytesB64":"U0lHTkVE"})", {{"dbAlias", "2"}});
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Body, R"({"result":"success","data":true})");
  const std::vector<std::string> calls = gateway_.CallsSinceMark();
  // SetUp logged in to database 1 only. Exactly one call therefore shows that the request for
  // database 2 caused no further call, such as a log-in.
  ASSERT_EQ(calls.size(), 1u) << ::testing::PrintToString(calls);
  EXPECT_TRUE(calls[0].starts_with(std::string(kWebModule) + "UpdateCloudSigning(json \""))
      << calls[0];
  // Both ids come from the dbAlias header of 2, although the call itself goes to the first
  // database.
  for (const char* field : {R"("FDbId":2)", R"("FDbConfigId":2)", R"("FRequestId":"sig-req-2")"}) {
    EXPECT_NE(calls[0].find(field), std::string::npos) << field << " in " << calls[0];
  }
}

// The refusals and failures of the routes: statuses, error codes and what
// reached the server.
TEST_F(DocumentRoutesTest, FailuresAnswerClearlyAndSaveNothing) {
  const std::string ok = R"({"result":"success","data":)";
  auto& simulator = gateway_.Simulator();
  // A POST creates, so a document that already has an id is refused. The empty call list shows
  // that this happens before a number is taken from the server's counter.
  Check(gateway_, {"POST",
                   "/employees/17/edocs",
                   R"({"id":7,"empId":17,"documentType":2,"document":"QUJD"})",
                   400,
                   Refused("TEddosierDocumentProcessor", "Невалиден идентификатор на документ!"),
                   {}});
  // The path says employee 17 and the body 18. The mismatch is refused before any call, so a
  // document cannot be saved under an employee other than the one in the path.
  Check(gateway_, {"PUT",
                   "/employees/17/edocs/2",
                   R"({"id":2,"empId":18,"documentType":2,"document":"QUJD"})",
                   400,
                   Refused("TEddosierDocumentProcessor", "Невалиден идентификатор на служител!"),
                   {}});
  Check(gateway_, {"POST",
                   "/employees/17/docs",
                   R"({"id":0,"empId":18,"documentType":5,"document":"QUJD"})",
                   400,
                   Refused("TEmployeeDocumentProcessor", "Невалиден идентификатор на служител!"),
                   {}});
  Check(gateway_, {"POST",
                   "/employees/17/edlog",
                   R"({"empId":18,"eventType":4,"data":{"msgBg":"x","msgEn":"y"}})",
                   400,
                   Refused("TEddosierLogProcessor", "Невалиден идентификатор на служител!"),
                   {}});
  // A missing document id in the path.
  Check(gateway_, {"GET",
                   "/employees/17/edocs/",
                   "",
                   404,
                   Error(12, "Невалиден идентификатор SecondaryId!"),
                   {}});
  // The server refuses a log entry of an employee it does not know.
  Check(gateway_, {"POST",
                   "/employees/77/edlog",
                   R"({"empId":77,"eventType":4,"data":{"msgBg":"x","msgEn":"y"}})",
                   400,
                   Error(0, ""),
                   {Object("SaveEddosierLog", {R"("FEmpId":77)"})}});
  // The number cannot be had: nothing is saved.
  simulator.Faults().Set("TKavetServerMethods.GetSerial", {.ErrorText = "Броячът е зает"});
  // GetUnit succeeds and GetSerial fails, and the list ends there: SaveEddosierDocument must not
  // follow. The server's own text reaches the client inside the refusal.
  Check(gateway_, {"POST",
                   "/employees/17/edocs",
                   R"({"id":0,"empId":17,"documentType":2,"document":"QUJD"})",
                   400,
                   Refused("TEddosierDocumentProcessor", "Броячът е зает"),
                   {Exactly("TKavetServerMethods.GetUnit(int32 17, boolean false)"),
                    Exactly("TKavetServerMethods.GetSerial(int32 21, int32 2, boolean true, "
                            "int32 0)")}});
  simulator.Faults().ClearAll();
  // A save that answers 0 saved nothing: that document failed.
  simulator.SetMethod(std::string(kWebModule) + "SaveEddosierDocument",
                      [](dbx::TServerCall& Call) { Call.Out(1).SetInt32(0); });
  // The answer carries the 0 that the save returned, not the document's id 2. This differs from a
  // save that raises an error, where the document's own id is reported, as with 3 and 40 in
  // ADocumentsLife.
  Check(gateway_, {"PUT",
                   "/edoc",
                   R"({"documents":[{"id":2,"empId":17,"documentType":2,"document":"eA=="}]})",
                   200,
                   ok + R"([{"documentId":0,"signStatus":2}]})",
                   {Object("SaveEddosierDocument", {R"("FId":2)"})}});
  // An empty batch is a success with an empty list, and makes no call.
  Check(gateway_, {"PUT", "/edoc", R"({"documents":[]})", 200, ok + "[]}", {}});
  // The signing service hears success either way.
  Check(gateway_, {"PUT",
                   "/signingstatus/no-such-request",
                   R"({"status":1})",
                   200,
                   ok + "false}",
                   {Object("UpdateCloudSigning", {R"("FRequestId":"no-such-request")"})}});
  simulator.Faults().Set("TKavetServerMethods.GetUserHasEDossier", {.ErrorText = "Няма връзка"});
  // Unlike the failed GetSerial above, the server's text is not passed on here: the client gets
  // code 0 and an empty message.
  Check(gateway_, {"GET",
                   "/userHasEDossier?empId=17",
                   "",
                   400,
                   Error(0, ""),
                   {Portal("GetUserHasEDossier", {R"("FEmpId":17)"})}});
  simulator.Faults().ClearAll();
  // A nil log list from the server.
  simulator.SetMethod(std::string(kWebModule) + "GetEddosierLog",
                      [](dbx::TServerCall& Call) { Call.Out(1).SetJSONValue(json::Value()); });
  // A null list is answered as an error and not as an empty log. The exception class in the
  // message differs from the other refusals, hence the third argument.
  Check(gateway_, {"GET",
                   "/employees/17/edlog",
                   "",
                   400,
                   Refused("TEddosierLogProcessor", "GetEddosierLog returned null",
                           "EKavetWebMethodException"),
                   {Object("GetEddosierLog", {R"("FEmpId":17)"})}});
}

}  // namespace
}  // namespace kavet::e2e
