// The document and e-file processors against the real client object and the
// simulator on loopback: the checks before a save, the numbering of new
// e-file documents, the multi-sign that survives a failing document, the
// cloud-signing report that always answers success, and the log lines of the
// failures that the answers do not show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/shared/web_app_constants.h"
#include "gateway/processors/documents/eddosier_document_by_request_processor.h"
#include "gateway/processors/documents/eddosier_document_processor.h"
#include "gateway/processors/documents/eddosier_log_processor.h"
#include "gateway/processors/documents/edossier_cloud_signing_processor.h"
#include "gateway/processors/documents/edossier_query_processors.h"
#include "gateway/processors/documents/employee_document_processor.h"
#include "platform/json/json_parser.h"
#include "tests/gateway/processors/processor_test_fixture.h"
#include "tests/support/recording_log.h"

namespace kavet {
namespace {

using testing_support::TRecordingLog;
using web::TMethodType;

constexpr const char* kWebModule = "TKavetServerWebModuleMethods.";

// Each Run clears the simulator's call log first, so Methods() and SavedDocument() describe the
// latest Run alone and must be read before the next one. log_ is not cleared between runs: its
// lines add up over a test, and an exact comparison of them covers every run made so far in that
// test.
class DocumentProcessorsTest : public ProcessorTest {
 protected:
  void SetUp() override {
    ProcessorTest::SetUp();
    // The third argument is the database number the server methods receive. Configuration 3
    // becomes 30, the FDbId which the multi-sign test looks for in the saved documents.
    for (int id : {1, 3}) AddDatabase(id, TClientMode::etWebModule, id * 10);
  }

  // Runs one request on a new processor; the envelope with non-ASCII text
  // as it is. The calls of the simulator start afresh.
  template <class T>
  std::string Run(TWebMethodBaseInputData& Input, TMethodType Method, bool* Result = nullptr,
                  int* ResponseCode = nullptr) {
    // A processor is made for each request, so a response code or result left by an earlier
    // request cannot show up in a later check.
    auto processor = TWebRequestProcessorBase::Create<T>({}, client_, log_);
    Input.FAppId = GetWebAppConstant(2);
    // Zero counts as not set, so a test that put 3 in keeps it. The cast gives null for an input
    // type without a database configuration, and such an input is left as it is.
    if (auto* input = dynamic_cast<TWebMethodInputData*>(&Input); input && input->FDbConfigId == 0)
      input->FDbConfigId = 1;
    simulator_.CallLog().Clear();
    // The return value is kept apart from the envelope because the two can differ in what they
    // tell: a cloud signing that failed still returns true, with false as its data.
    const bool result = processor->ProcessRequest(&Input, Method, "", "");
    if (Result != nullptr) *Result = result;
    if (ResponseCode != nullptr) *ResponseCode = processor->FResponseCode;
    // Parsing and printing again evens out spacing and escapes, so expected texts can be written
    // in plain Cyrillic. It also hides the exact text of the answer and needs a result to be
    // there. Tests about the raw text or about a missing result call the processor themselves.
    return json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
  }

  // The server methods called, without the connection's own calls.
  std::vector<std::string> Methods() {
    // The names come in call order. All web-module methods count except CheckVersion and Login,
    // but of TKavetServerMethods just the three named here do. A test that expects another method
    // of that class has to add it to this condition, or the call goes unnoticed.
    std::vector<std::string> names;
    for (const auto& call : simulator_.CallLog().Calls()) {
      const std::string& text = call.CommandText;
      if ((text.starts_with(kWebModule) && !text.ends_with(".CheckVersion") &&
           !text.ends_with(".Login")) ||
          text == "TKavetServerMethods.GetUnit" || text == "TKavetServerMethods.GetSerial" ||
          text == "TKavetServerMethods.GetUserHasEDossier") {
        // Cuts at the first dot: "TKavetServerMethods.GetUnit" becomes "GetUnit". Expected lists
        // therefore hold bare names, whichever class the method belongs to.
        names.push_back(text.substr(text.find('.') + 1));
      }
    }
    return names;
  }

  // The e-file document the first save of the call log sent, as JSON.
  json::Value SavedDocument() {
    // The first parameter of the save is the whole input object. Its members sit under "fields",
    // and the document inside it has a "fields" level of its own, hence the two steps down.
    const auto calls =
        simulator_.CallLog().CallsOf("TKavetServerWebModuleMethods.SaveEddosierDocument");
    // This check does not stop the function. With no save in the log, at(0) then throws, which
    // ends the test instead of reading past the end.
    EXPECT_FALSE(calls.empty());
    return json::Parse(calls.at(0).Text(0)).At("fields").At("FEddosierDocument").At("fields");
  }

  // The employee is given twice, once for the request and once inside the document, so that a test
  // can make them disagree. A DocId of 0 means a new document, and an empty DocumentNo one that
  // still needs a number.
  static std::unique_ptr<TEddosierDocumentPutInputData> EDoc(int EmpId, int DocEmpId, int DocId,
                                                             std::string DocumentNo = "") {
    auto input = std::make_unique<TEddosierDocumentPutInputData>();
    input->FEmpId = EmpId;
    input->FEddosierDocument->FEmpId = DocEmpId;
    input->FEddosierDocument->FId = DocId;
    input->FEddosierDocument->FDocumentType = 2;
    input->FEddosierDocument->FDocument = "JVBERi0xLjc=";
    input->FEddosierDocument->FDocumentNo = std::move(DocumentNo);
    return input;
  }

  // Shared with the processors that Run creates, so their lines can still be read after the
  // processor is gone.
  std::shared_ptr<TRecordingLog> log_ = std::make_shared<TRecordingLog>();
};

// The rows run in order on one simulator and depend on each other: the second row gets serial
// 000002 because the first took 000001. Adding or moving a successful POST shifts the numbers and
// ids expected after it.
TEST_F(DocumentProcessorsTest, EFileSaveChecksNumbersAndChoosesTheStatus) {
  // Just the start and the end of an error message are compared. The part between them holds a
  // thread id, which differs from run to run.
  const std::string kEmpMismatch =
      R"({"result":"error","data":{"code":1,"message":"*Exception in TEddosierDocumentProcessor, )";
  struct Case {
    const char* Name;
    TMethodType Method;
    int DocEmpId, DocId;
    const char* DocumentNo;
    bool Result;
    // Stays 0 where the processor sets no status of its own, which here is every row but the
    // successful update.
    int ResponseCode;
    std::string Message;  // what the error message ends with; "" for success
    // The exact calls in order. An empty list means the request was refused before any of the
    // methods counted by Methods() was called.
    std::vector<std::string> Calls;
    // Read for successful rows alone, so the refused ones can leave it null.
    const char* SavedNo;
  } cases[] = {
      {"new without number",
       TMethodType::mtPost,
       17,
       0,
       "",
       true,
       0,
       "",
       {"GetUnit", "GetSerial", "SaveEddosierDocument"},
       "2-000001"},
      {"new numbered by the next serial",
       TMethodType::mtPost,
       17,
       0,
       "",
       true,
       0,
       "",
       {"GetUnit", "GetSerial", "SaveEddosierDocument"},
       "2-000002"},
      {"new carries its number",
       TMethodType::mtPost,
       17,
       0,
       "ВХ-9",
       true,
       0,
       "",
       {"SaveEddosierDocument"},
       "ВХ-9"},
      {"new names a document",
       TMethodType::mtPost,
       17,
       7,
       "",
       false,
       0,
       "Невалиден идентификатор на документ!",
       {},
       nullptr},
      {"new of another employee",
       TMethodType::mtPost,
       18,
       0,
       "",
       false,
       0,
       "Невалиден идентификатор на служител!",
       {},
       nullptr},
      {"update answers 201",
       TMethodType::mtPut,
       17,
       2,
       "2-000002",
       true,
       201,
       "",
       {"SaveEddosierDocument"},
       "2-000002"},
      {"update of another employee",
       TMethodType::mtPut,
       18,
       2,
       "",
       false,
       0,
       "Невалиден идентификатор на служител!",
       {},
       nullptr},
  };
  int next_id = 4;  // the demo data holds documents 1 to 3
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The request is for employee 17 in every row, so a DocEmpId of 18 is what makes the employee
    // check fail.
    auto input = EDoc(17, c.DocEmpId, c.DocId, c.DocumentNo);
    bool result = false;
    // Neither outcome expects -1, so a code that Run failed to hand back would be noticed.
    int code = -1;
    const std::string envelope = Run<TEddosierDocumentProcessor>(*input, c.Method, &result, &code);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(code, c.ResponseCode);
    EXPECT_EQ(Methods(), c.Calls);
    if (c.Message.empty()) {
      // The three new documents get ids 4, 5 and 6, and next_id moves on for these alone. The
      // update answers the id it was sent, 2.
      const int id = c.DocId != 0 ? c.DocId : next_id++;
      EXPECT_EQ(envelope, R"({"result":"success","data":)" + std::to_string(id) + "}");
      EXPECT_EQ(SavedDocument().At("FDocumentNo").AsString(), c.SavedNo);
    } else {
      EXPECT_TRUE(envelope.starts_with(kEmpMismatch)) << envelope;
      EXPECT_TRUE(envelope.ends_with(c.Message + "\"}}")) << envelope;
      // Stops the test here, because back() on an empty list is undefined.
      ASSERT_FALSE(log_->Lines().empty());
      // The lines of earlier rows are still in the log, so the newest one is the one that belongs
      // to this row.
      EXPECT_TRUE(log_->Lines().back().ends_with(c.Message));
    }
  }
}

TEST_F(DocumentProcessorsTest, ANumberThatCannotBeHadSavesNothing) {
  // The server answers the serial with a nil object: the document is not
  // saved without its number.
  simulator_.SetMethod("TKavetServerMethods.GetSerial",
                       [](dbx::TServerCall& call) { call.Out(4).SetJSONValue(json::Value()); });
  auto input = EDoc(17, 17, 0);
  // Starts as true, so the false expected below must come from the processor.
  bool result = true;
  std::string envelope = Run<TEddosierDocumentProcessor>(*input, TMethodType::mtPost, &result);
  EXPECT_FALSE(result);
  EXPECT_TRUE(envelope.ends_with(R"(GetSerial: the server sent no serial number"}})")) << envelope;
  // The unit is asked for before the serial, and the failure of the serial ends the request: no
  // save follows.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"GetUnit", "GetSerial"}));

  // An employee the server does not know has no unit.
  simulator_.SetMethod("TKavetServerMethods.GetSerial", nullptr);
  // Both ids are 77, so the employee check passes and the request gets as far as the server, which
  // is where this failure has to come from.
  input = EDoc(77, 77, 0);
  envelope = Run<TEddosierDocumentProcessor>(*input, TMethodType::mtPost, &result);
  EXPECT_FALSE(result);
  EXPECT_TRUE(envelope.ends_with(R"(Служител с номер 77 не е намерен"}})")) << envelope;
  // The failed unit lookup ends the request before GetSerial, so no serial number is used up for a
  // document that is not saved.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"GetUnit"}));
}

TEST_F(DocumentProcessorsTest, EmployeeDocumentSaveChecksTheEmployeeOnly) {
  // The order matters for the ids below. No document id is set, so both methods add a document:
  // PUT comes first and gets 3, POST comes second and gets 4.
  for (TMethodType method : {TMethodType::mtPut, TMethodType::mtPost}) {
    TEmployeeDocumentPutInputData input;
    input.FEmpId = 18;
    input.FEmployeeDocument->FEmpId = 18;
    input.FEmployeeDocument->FDocumentType = 1;
    input.FEmployeeDocument->FOriginalFileName = "'; DROP TABLE employee_documents; --.pdf";
    bool result = false;
    int code = -1;
    const std::string envelope = Run<TEmployeeDocumentProcessor>(input, method, &result, &code);
    EXPECT_TRUE(result);
    // PUT sets 201 itself, while POST leaves the code at 0.
    EXPECT_EQ(code, method == TMethodType::mtPut ? 201 : 0);
    EXPECT_EQ(envelope, method == TMethodType::mtPut ? R"({"result":"success","data":3})"
                                                     : R"({"result":"success","data":4})");
  }
  // The file name went to the server as a value, and the table is still there.
  TEmployeeDocumentGetListInputData list;
  list.FEmpId = 18;
  const std::string envelope = Run<TEmployeeDocumentProcessor>(list, TMethodType::mtGet);
  EXPECT_NE(envelope.find(R"("originalFileName":"'; DROP TABLE employee_documents; --.pdf")"),
            std::string::npos)
      << envelope;

  TEmployeeDocumentPutInputData other;
  other.FEmpId = 18;
  // The request says 18 and the document says 17. In the loop above both were 18, and that was
  // enough for the save to go through.
  other.FEmployeeDocument->FEmpId = 17;
  bool result = true;
  EXPECT_TRUE(Run<TEmployeeDocumentProcessor>(other, TMethodType::mtPut, &result)
                  .ends_with(R"(Невалиден идентификатор на служител!"}})"));
  EXPECT_FALSE(result);
  // The check comes before any server call, so a refused document leaves no trace on the server.
  EXPECT_TRUE(Methods().empty());
}

TEST_F(DocumentProcessorsTest, ListsAreReadAndWrittenAgainWhileOneDocumentPassesAsItCame) {
  // The answer holds one member that the document class does not know. It shows whether the list
  // is loaded into objects and written again or handed on as text.
  simulator_.SetMethod(
      std::string(kWebModule) + "GetEddosierDocumentsList", [](dbx::TServerCall& call) {
        call.Out(1).SetString(R"({"collection":[{"id":9,"empId":17,"documentType":3,)"
                              R"("document":"","signDate":"2025-12-08T10:30:00.000Z",)"
                              R"("notes":"x","signings":[{"signerId":501,"signStatus":1,)"
                              R"("signDate":"2025-12-09T00:00:00.000Z"}],"documentNo":"N1",)"
                              R"("unknownMember":true}]})");
      });
  // The two spaces after the comma and the made-up member would both be lost if this answer were
  // loaded and written again.
  simulator_.SetMethod(std::string(kWebModule) + "GetEddosierDocument", [](dbx::TServerCall& call) {
    call.Out(1).SetString(R"({"id":9,  "whatever":"the server says"})");
  });
  TEddosierDocumentGetListInputData list;
  list.FEmpId = 17;
  const json::Value data =
      json::Parse(Run<TEddosierDocumentProcessor>(list, TMethodType::mtGet)).At("data");
  ASSERT_EQ(data.Count(), 1u);
  EXPECT_EQ(data.Get(0).At("id").AsInt(), 9);
  EXPECT_EQ(data.Get(0).At("documentType").AsInt(), 3);
  EXPECT_EQ(data.Get(0).At("documentNo").AsString(), "N1");
  // GetValue gives null for a member that is absent. The unknown member went missing because the
  // entry was written from the loaded object.
  EXPECT_EQ(data.Get(0).GetValue("unknownMember"), nullptr);
  EXPECT_EQ(data.Get(0).At("signings").Get(0).At("signerId").AsInt(), 501);

  TEddosierDocumentGetDeleteInputData one;
  one.FEmpId = 17;
  one.FEddosierDocumentId = 9;
  // Run is not used here: it parses and prints the answer, which would remove the double space
  // this check depends on. The application and database that Run normally fills in are therefore
  // set by hand below.
  auto processor = TWebRequestProcessorBase::Create<TEddosierDocumentProcessor>({}, client_, log_);
  one.FAppId = GetWebAppConstant(2);
  one.FDbConfigId = 1;
  ASSERT_TRUE(processor->ProcessRequest(&one, TMethodType::mtGet, "", ""));
  EXPECT_EQ(processor->ExtractJsonResult()->GetJsonString(),
            R"({"result":"success","data":{"id":9,  "whatever":"the server says"}})");

  // A list text that is no object is the server's fault, answered as an error.
  simulator_.SetMethod(std::string(kWebModule) + "GetEddosierDocumentsList",
                       [](dbx::TServerCall& call) { call.Out(1).SetString("[1,2]"); });
  // "[1,2]" is valid JSON, so the error comes from the shape of the answer and not from its
  // parsing.
  bool result = true;
  EXPECT_TRUE(Run<TEddosierDocumentProcessor>(list, TMethodType::mtGet, &result)
                  .starts_with(R"({"result":"error","data":{"code":1,)"));
  EXPECT_FALSE(result);
}

TEST_F(DocumentProcessorsTest, LogEntriesAndTheirSave) {
  TGetEddosierLogInputData get;
  get.FEmpId = 17;
  EXPECT_EQ(Run<TEddosierLogProcessor>(get, TMethodType::mtGet),
            R"({"result":"success","data":[{"id":1,"requestId":null,"empId":17,)"
            R"("data":{"msgBg":"Документът е подписан","msgEn":"The document was signed"},)"
            R"("lbrRelDocId":3,"absenceId":0,"eventType":3,"documentType":1,)"
            R"("cts":"2025-12-09T00:00:00.000Z","mts":"2025-12-09T00:00:00.000Z",)"
            R"("preservets":"","cu":"ivan.petrov","mu":"ivan.petrov"}]})");

  TEddosierLogPostInputData post;
  post.FEmpId = 18;
  post.FEddosierLog->FEmpId = 18;
  post.FEddosierLog->FEventType = 4;
  bool result = false;
  EXPECT_EQ(Run<TEddosierLogProcessor>(post, TMethodType::mtPost, &result),
            R"({"result":"success","data":1})");
  EXPECT_TRUE(result);

  // The server refuses an employee it does not know: the envelope of the
  // refusal carries no message of its own.
  post.FEmpId = 77;
  // Both ids change together. If just one did, the processor's own employee check would answer and
  // the server would not be asked.
  post.FEddosierLog->FEmpId = 77;
  EXPECT_EQ(Run<TEddosierLogProcessor>(post, TMethodType::mtPost, &result),
            R"({"result":"error","data":{"code":0,"message":""}})");
  EXPECT_FALSE(result);

  // The request still says 77, so the ids now differ. This refusal is the processor's own and does
  // carry a message, unlike the server's refusal above.
  post.FEddosierLog->FEmpId = 17;
  EXPECT_TRUE(Run<TEddosierLogProcessor>(post, TMethodType::mtPost, &result)
                  .ends_with(R"(Невалиден идентификатор на служител!"}})"));
  EXPECT_TRUE(Methods().empty());

  // A nil list from the server is an error, not an empty log.
  simulator_.SetMethod(std::string(kWebModule) + "GetEddosierLog",
                       [](dbx::TServerCall& call) { call.Out(1).SetJSONValue(json::Value()); });
  EXPECT_TRUE(Run<TEddosierLogProcessor>(get, TMethodType::mtGet, &result)
                  .ends_with(R"(: GetEddosierLog returned null"}})"));
  EXPECT_FALSE(result);
}

// Each document is saved on its own and gets its own signStatus: 1 for saved, 2 for failed. The
// request as a whole succeeds either way, so a caller has to look at the single entries to learn
// of a failure.
TEST_F(DocumentProcessorsTest, MultiSignGoesOnPastAFailingDocument) {
  TEddosierMultiSignDocumentPutInputData input;
  input.FDbConfigId = 3;
  for (int id : {1, 2, 3}) {
    // The outer employee is 0 while the documents belong to 17 and 18, and they are saved all the
    // same: the multi-sign does not compare the two. The number is already given, and the calls
    // expected below hold no GetUnit or GetSerial.
    auto document = EDoc(0, id == 3 ? 18 : 17, id, "keep");
    document->FEddosierDocumentId = id;
    document->FDbConfigId = 3;
    document->FDbId = 999;  // the processor puts the checked database in
    input.FDocuments.push_back(std::move(document));
  }
  // The second save fails.
  simulator_.Faults().Set(std::string(kWebModule) + "SaveEddosierDocument",
                          {.ErrorText = "Документът е заключен", .Times = 1, .After = 1});
  bool result = false;
  // After = 1 lets the first save through and Times = 1 fails just the next one, so the statuses
  // are 1, 2, 1. The third document shows that the loop went on.
  EXPECT_EQ(Run<TGetPutEddosierDocumentByRequestProcessor>(input, TMethodType::mtPut, &result),
            R"({"result":"success","data":[{"documentId":1,"signStatus":1},)"
            R"({"documentId":2,"signStatus":2},{"documentId":3,"signStatus":1}]})");
  EXPECT_TRUE(result);
  EXPECT_EQ(Methods(), std::vector<std::string>(3, "SaveEddosierDocument"));
  // The comparison is exact: the failure logs one line and the two documents that were saved log
  // none.
  EXPECT_EQ(log_->Lines(),
            std::vector<std::string>{"SaveEddosierDocument exception: Документът е заключен"});
  for (const auto& call :
       simulator_.CallLog().CallsOf(std::string(kWebModule) + "SaveEddosierDocument")) {
    // 30 is the number of configuration 3, and it has replaced the 999 in each of the three saves,
    // the failed one included.
    EXPECT_EQ(json::Parse(call.Text(0)).At("fields").At("FDbId").AsInt(), 30);
  }

  // A server that saves nothing answers 0: that document failed.
  simulator_.SetMethod(std::string(kWebModule) + "SaveEddosierDocument",
                       [](dbx::TServerCall& call) { call.Out(1).SetInt32(0); });
  // Keeps document 1 and destroys the other two, which the list owns.
  input.FDocuments.resize(1);
  // The documentId is the server's answer, 0, and not the id 1 that was sent. After an exception
  // there is no answer, and the entry above carried the document's own id, 2.
  EXPECT_EQ(Run<TGetPutEddosierDocumentByRequestProcessor>(input, TMethodType::mtPut),
            R"({"result":"success","data":[{"documentId":0,"signStatus":2}]})");

  // An empty list is no error: the answer is an empty array, and the server is not called.
  input.FDocuments.clear();
  EXPECT_EQ(Run<TGetPutEddosierDocumentByRequestProcessor>(input, TMethodType::mtPut),
            R"({"result":"success","data":[]})");
  EXPECT_TRUE(Methods().empty());
}

TEST_F(DocumentProcessorsTest, CloudSigningAnswersSuccessAndLogsAFailure) {
  TEDossierCloudSigningPutInputData input;
  input.FDbConfigId = 3;  // not used: the signing state goes to the first database
  input.FCloudSigningRec->FRequestId = "sig-req-2";
  input.FCloudSigningRec->FSignStatus = 1;
  bool result = false;
  EXPECT_EQ(Run<TEdossierCloudSigningProcessor>(input, TMethodType::mtPut, &result),
            R"({"result":"success","data":true})");
  EXPECT_TRUE(result);
  const auto calls = simulator_.CallLog().CallsOf(std::string(kWebModule) + "UpdateCloudSigning");
  // Stops the test if the count is wrong, because calls[0] is read next.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(json::Parse(calls[0].Text(0)).At("fields").At("FDbId").AsInt(), 30);
  // Checked before the failing request, so that the single line expected further down can belong
  // to that request alone.
  EXPECT_TRUE(log_->Lines().empty());

  input.FCloudSigningRec->FRequestId = "unknown";
  // An unknown request id makes the server call fail, yet the envelope says success and the
  // processor returns true. The failure shows in the false of the data and in the log line.
  EXPECT_EQ(Run<TEdossierCloudSigningProcessor>(input, TMethodType::mtPut, &result),
            R"({"result":"success","data":false})");
  EXPECT_TRUE(result);
  EXPECT_EQ(log_->Lines(), std::vector<std::string>{"UpdateCloudSigning exception: Заявка за "
                                                    "подписване \"unknown\" не е намерена"});

  // Only PUT is served; nothing is done for another method.
  auto processor =
      TWebRequestProcessorBase::Create<TEdossierCloudSigningProcessor>({}, client_, log_);
  // Needed because Run, which normally clears the log, is not used here. Without it the calls of
  // the previous request would still be counted.
  simulator_.CallLog().Clear();
  EXPECT_FALSE(processor->ProcessRequest(&input, TMethodType::mtGet, "", ""));
  // There is no result object at all for a method that is not served. Run would dereference it, so
  // the processor is called directly.
  EXPECT_EQ(processor->ExtractJsonResult(), nullptr);
  EXPECT_TRUE(Methods().empty());
}

TEST_F(DocumentProcessorsTest, UserHasEDossierAndItsFailure) {
  TGetUserHasEDossierInputData input;
  input.FEmpId = 17;
  EXPECT_EQ(Run<TGetUserHasEDossierProcessor>(input, TMethodType::mtGet),
            R"({"result":"success","data":true})");
  input.FEmpId = 19;
  EXPECT_EQ(Run<TGetUserHasEDossierProcessor>(input, TMethodType::mtGet),
            R"({"result":"success","data":false})");

  simulator_.Faults().Set("TKavetServerMethods.GetUserHasEDossier",
                          {.ErrorText = "Няма връзка с базата"});
  bool result = true;
  // The server's error text does not reach the answer: code 0 and an empty message are all the
  // caller gets, and the log line below is where the text can be found.
  EXPECT_EQ(Run<TGetUserHasEDossierProcessor>(input, TMethodType::mtGet, &result),
            R"({"result":"error","data":{"code":0,"message":""}})");
  EXPECT_FALSE(result);
  // One line in all, so the two successful requests before it logged nothing.
  EXPECT_EQ(log_->Lines(),
            std::vector<std::string>{"TGetUserHasEDossierProcessor.ProcessGetRequest "
                                     "exception: Няма връзка с базата"});
}

}  // namespace
}  // namespace kavet
