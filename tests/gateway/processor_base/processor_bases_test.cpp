// The processor bases against the real client object and the simulator on
// loopback: every way a request can fail in the bases (status code, message,
// log line), the initialisation of a portal-mode database on demand, and a
// dataset answer turned into a JSON array.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "appserver_client/client/kavet_server_client.h"
#include "core/config/rest_server_configuration.h"
#include "core/shared/web_app_constants.h"
#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/web/web_module.h"
#include "tests/gateway/processor_base/probe_processors.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;
using testing_support::TProbeEmployeeProcessor;
using testing_support::TProbeProcessor;
using testing_support::TRecordingLog;
using web::TMethodType;

// Full names under which the simulator finds its handlers. A test that replaces a further method
// needs its name here and in the loop of TearDown, or the handler stays set for later tests.
constexpr const char* kOpenDatabase = "TKavetServerMethods.OpenDatabase";
constexpr const char* kServerDate = "TKavetServerMethods.GetKavetServerDate";
constexpr const char* kInitGlobals = "TKavetServerMethods.InitGlobals";
constexpr const char* kGetData = "TKavetServerWebModuleMethods.GetData";

// An application id that the bases accept, for requests meant to get past that check.
std::string PortalAppId() { return GetWebAppConstant(2); }

// The databases of the process-wide configuration: 1 standard mode, 2
// portal mode, 3 with a password the server refuses.
class ProcessorBasesTest : public ::testing::Test {
 protected:
  // One simulator serves the whole suite. The clients of the tests find it through the
  // process-wide configuration, so the host, the port and the databases are entered once, before
  // the first test.
  static void SetUpTestSuite() {
    simulator_ = std::make_unique<appserver_sim::TAppServerSimulator>();
    simulator_->Start();
    auto& configuration = GetRestServerConfiguration();
    configuration.ServerConnectionSettings().Host = "127.0.0.1";
    configuration.ServerConnectionSettings().CommandPort = simulator_->Port();
    AddDatabase(1, TClientMode::etWebModule, "webgateway", "webgateway-demo");
    AddDatabase(2, TClientMode::etWebPortal, "webportal", "webportal-demo");
    AddDatabase(3, TClientMode::etWebModule, "webgateway", "wrong");
  }
  static void TearDownTestSuite() {
    // The configuration is process-wide and outlives the suite, so the databases added here are
    // taken out again.
    GetRestServerConfiguration().ConfigList().clear();
    simulator_->Stop();
    simulator_.reset();
  }
  static void AddDatabase(int Id, TClientMode Mode, const char* User, const char* Password) {
    auto settings = std::make_unique<TDbConnectionSettings>(Id, "db" + std::to_string(Id));
    settings->ClientMode = Mode;
    settings->UserName = User;
    settings->Password = Password;
    // The server's database id differs on purpose from the configuration id: 1 gives 10, 2 gives
    // 20. A test that sees 10 or 20 thus knows that the configuration was looked up.
    settings->DatabaseID = Id * 10;
    GetRestServerConfiguration().AddDbSettings(std::move(settings));
  }

  void SetUp() override {
    TKavetServerClientOptions options;
    options.ClientVersion = "1.0.0";
    // A new client for each test, so a database initialised by one test is uninitialised again in
    // the next.
    client_ = std::make_shared<TKavetServerClient>(options);
    client_->SetOnCommandExecutingProc([](bool) {});
    // The simulator is shared by the suite, and its log would otherwise still hold the calls of
    // earlier tests.
    simulator_->CallLog().Clear();
  }
  void TearDown() override {
    // Handlers may capture the fixture or locals of a test, so they are removed before those could
    // be used after their end.
    for (const char* method : {kOpenDatabase, kServerDate, kInitGlobals, kGetData}) {
      simulator_->SetMethod(method, nullptr);
    }
    client_->CloseConnections();
  }

  template <class T>
  std::unique_ptr<T> New() {
    // Processors made in one test share its client and log. State that must last between two
    // requests can therefore only be seen through the client.
    return TWebRequestProcessorBase::Create<T>({}, client_, log_);
  }

  // The initialisation calls answer as a server would; OpenDatabase fails
  // while `open_fails` is set.
  void AnswerInitialisation() {
    simulator_->SetMethod(kOpenDatabase, [this](dbx::TServerCall& call) {
      // The flag is read at each call, so a test switches between failure and success without
      // setting the handler again.
      if (open_fails_) throw rtl::Exception("База данни 20 е заключена");
      call.Out(1).SetString("");
    });
    simulator_->SetMethod(kServerDate,
                          [](dbx::TServerCall& call) { call.Out(0).SetDateTime(45366.0); });
    simulator_->SetMethod(kInitGlobals,
                          [](dbx::TServerCall& call) { call.Out(2).SetString("Предупреждение"); });
  }

  static std::unique_ptr<appserver_sim::TAppServerSimulator> simulator_;
  std::shared_ptr<TKavetServerClient> client_;
  std::shared_ptr<TRecordingLog> log_ = std::make_shared<TRecordingLog>();
  bool open_fails_ = false;
};

std::unique_ptr<appserver_sim::TAppServerSimulator> ProcessorBasesTest::simulator_;

// The envelope a processor left, read back from the text the client
// receives and written again with its non-ASCII characters as they are.
std::string EnvelopeOf(TWebRequestProcessorBase& Processor) {
  auto envelope = Processor.ExtractJsonResult();
  // A processor that left no envelope gives a text that matches no expected envelope, so the test
  // fails with a readable difference and does not use a null pointer.
  return envelope ? json::Parse(envelope->GetJsonString()).ToString() : "<none>";
}

// Builds the expected text by hand and not with the result classes under test. Code 3 and the
// message DB "99" give data with "code":3 and "message":"DB \"99\"".
std::string ErrorEnvelope(int Code, const std::string& Message) {
  std::string escaped;
  for (char c : Message) {
    // Only quotes and backslashes are escaped, which is enough for the messages used here. UTF-8
    // bytes pass unchanged, but a message with a control character would need more.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return R"({"result":"error","data":{"code":)" + std::to_string(Code) + R"(,"message":")" +
         escaped + R"("}})";
}

// Runs a table of failing requests. For each one ProcessRequest must return false, leave exactly
// the expected error envelope and write either one log line or none.
TEST_F(ProcessorBasesTest, EveryFailureOfTheBasesEndsAsItsErrorEnvelope) {
  // The messages for exceptions carry the thread id. ProcessRequest handles the request on the
  // calling thread, so the id can be read in advance.
  const std::string thread = std::to_string(web::CurrentThreadId());
  struct TCase {
    const char* Name;
    TMethodType Method;
    bool Employee;      // the input is TWebMethodEmpIdInputData
    const char* AppId;  // nullptr: the portal's id
    int DbConfigId;
    int EmpId;
    // POST: what the operation does.
    std::function<bool(TProbeProcessor&, TWebMethodInputData*)> Post;
    int Code;
    std::string Message;
    // The word "same" stands for a log line equal to the envelope's message.
    std::string LogLine;  // "" when nothing is logged
  };
  // Codes 2, 3 and 4 come from the checks of application, database and login, and code 1 is the
  // general error. The two PUT cases differ only in the input: a plain input fails the type check,
  // while an employee input passes it and then meets an operation that the probe does not
  // override.
  const TCase cases[] = {
      {"unknown application id", TMethodType::mtGet, false, "NOT-AN-APP", 1, 0, nullptr, 2,
       "Невалидно приложение!", "Invalid AppId \"NOT-AN-APP\""},
      {"database not configured", TMethodType::mtGet, false, nullptr, 99, 0, nullptr, 3,
       "Невалиден идентификатор на БД \"99\"!", "Invalid DB Id \"99\""},
      {"login refused", TMethodType::mtGet, false, nullptr, 3, 0, nullptr, 4, "<client's reason>",
       ""},
      {"input of another class", TMethodType::mtPut, false, nullptr, 1, 0, nullptr, 1,
       "*EArgumentException in TProbeProcessor, ThreadId=" + thread +
           ": TProbeProcessor: InputData must be of type TWebMethodEmpIdInputData!",
       "same"},
      {"operation not written", TMethodType::mtPut, true, nullptr, 1, 0, nullptr, 1,
       "*EArgumentNilException in TProbeProcessor, ThreadId=" + thread +
           ": TProbeProcessor: ProcessPutRequestMethod not assigned!",
       "same"},
      {"method without operation", TMethodType::mtHead, false, nullptr, 1, 0, nullptr, 1,
       "*EArgumentOutOfRangeException in TProbeProcessor, ThreadId=" + thread +
           ": TProbeProcessor: Unhandled MethodType!",
       "same"},
      {"PATCH", TMethodType::mtPatch, false, nullptr, 1, 0, nullptr, 1,
       "*EArgumentOutOfRangeException in TProbeProcessor, ThreadId=" + thread +
           ": TProbeProcessor: Unhandled MethodType!",
       "same"},
      {"operation raises", TMethodType::mtPost, false, nullptr, 1, 0,
       [](TProbeProcessor&, TWebMethodInputData*) -> bool {
         // No error type was chosen, so the envelope has the general code 1. The message is
         // wrapped with the exception class, the processor class and the thread id.
         throw EKavetWebMethodException("Сървърът не отговаря");
       },
       1,
       "*EKavetWebMethodException in TProbeProcessor, ThreadId=" + thread +
           ": Сървърът не отговаря",
       "same"},
      {"operation raises after choosing its error type", TMethodType::mtPost, false, nullptr, 1, 0,
       [](TProbeProcessor& self, TWebMethodInputData*) -> bool {
         // An error type set before the exception decides the code, so the answer has 5 and not 1.
         self.FErrorType = TWebResponseError::wreGetData;
         throw rtl::EConvertError("bad date");
       },
       5, "*EConvertError in TProbeProcessor, ThreadId=" + thread + ": bad date", "same"},
      {"initialisation not invoked", TMethodType::mtPost, false, nullptr, 1, 0,
       [](TProbeProcessor&, TWebMethodInputData*) -> bool {
         // This exception class has its own code 11, and its message is sent and logged bare,
         // without the exception class and thread id in front.
         throw EInitNotInvokedException("X.GetServerMethodsClient: Client not initialized!");
       },
       11, "X.GetServerMethodsClient: Client not initialized!", "same"},
      {"operation's own error envelope stays", TMethodType::mtPost, false, nullptr, 1, 0,
       [](TProbeProcessor& self, TWebMethodInputData*) {
         // When the operation returns false with an error envelope of its own, that envelope is
         // the answer and nothing is logged.
         self.FJsonResultObject =
             TJsonResultObject::Create("Грешен имейл", TWebResponseError::wreInvalidEmailData);
         return false;
       },
       9, "Грешен имейл", ""},
      {"false with a success envelope", TMethodType::mtPost, false, nullptr, 1, 0,
       [](TProbeProcessor& self, TWebMethodInputData*) {
         self.FErrorMessage = "Няма данни";
         self.FErrorType = TWebResponseError::wreGetData;
         // A success envelope does not survive a false result. The answer is built anew from
         // FErrorMessage and FErrorType, so the half-made data never reaches the caller.
         self.FJsonResultObject = TJsonResultObject::Create(json::Value("полуготово"));
         return false;
       },
       5, "Няма данни", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share the fixture's log, so lines of the case before must go first.
    log_->Clear();
    auto processor = New<TProbeProcessor>();
    // The probe calls OnPost without testing it, so a case with the POST method has to bring an
    // operation. The others leave it empty.
    processor->OnPost = c.Post;
    // The pointer type is the same in both branches, but the class of the object differs, and that
    // is what the type check of PUT looks at.
    std::unique_ptr<TWebMethodInputData> input = c.Employee
                                                     ? std::make_unique<TWebMethodEmpIdInputData>()
                                                     : std::make_unique<TWebMethodInputData>();
    input->FAppId = c.AppId != nullptr ? c.AppId : PortalAppId();
    input->FDbConfigId = c.DbConfigId;
    EXPECT_FALSE(processor->ProcessRequest(input.get(), c.Method, "", ""));
    std::string message = c.Message;
    if (message == "<client's reason>") {
      // The reason for a refused login is known only to the client, and only after the attempt, so
      // the placeholder is replaced here, after ProcessRequest.
      message = client_->ErrorMessage();
      EXPECT_FALSE(message.empty());
    }
    EXPECT_EQ(EnvelopeOf(*processor), ErrorEnvelope(c.Code, message));
    const std::string log_line = c.LogLine == "same" ? message : c.LogLine;
    if (log_line.empty()) {
      // The streamed text is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(log_->Lines().empty()) << log_->Lines().front();
    } else {
      EXPECT_EQ(log_->Lines(), std::vector<std::string>{log_line});
    }
  }
}

// Tries both sides of the limit: -1 is refused with code 1 and a log line, while 0 and 17 reach
// the operation, which returns the id as data.
TEST_F(ProcessorBasesTest, TheEmployeeBaseRefusesANegativeEmployeeIdAndTakesZero) {
  struct TCase {
    int EmpId;
    std::string Envelope;
    std::vector<std::string> Log;
  };
  const TCase cases[] = {
      {-1,
       ErrorEnvelope(1, "Невалиден идентификатор на служител \"-1\"!"),
       {"Invalid EmpId \"-1\""}},
      {0, R"({"result":"success","data":0})", {}},
      {17, R"({"result":"success","data":17})", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.EmpId);
    log_->Clear();
    auto processor = New<TProbeEmployeeProcessor>();
    TWebMethodEmpIdInputData input;
    input.FAppId = PortalAppId();
    input.FDbConfigId = 1;
    input.FEmpId = c.EmpId;
    EXPECT_EQ(processor->ProcessRequest(&input, TMethodType::mtGet, "", ""), c.EmpId >= 0);
    EXPECT_EQ(EnvelopeOf(*processor), c.Envelope);
    EXPECT_EQ(log_->Lines(), c.Log);
    if (c.EmpId >= 0) {
      // Configuration id 1 was given in the input, and the checks filled in the server's id, 1 *
      // 10.
      EXPECT_EQ(input.FDbId, 10) << "the database id comes from the configuration";
    }
  }
}

TEST_F(ProcessorBasesTest, DatabaseIdZeroIsTheFirstConfiguredDatabase) {
  auto processor = New<TProbeProcessor>();
  TWebMethodInputData input;
  input.FAppId = PortalAppId();
  // Zero falls back to the database added first, the one with id 1, hence the 10 below. OnGet is
  // not set, so the probe answers "ok".
  input.FDbConfigId = 0;
  EXPECT_TRUE(processor->ProcessRequest(&input, TMethodType::mtGet, "", ""));
  EXPECT_EQ(input.FDbId, 10);
  EXPECT_EQ(EnvelopeOf(*processor), R"({"result":"success","data":"ok"})");
}

TEST_F(ProcessorBasesTest, MissingInputAndARaisingHookAreProgrammingErrors) {
  const std::string thread = std::to_string(web::CurrentThreadId());
  auto processor = New<TProbeProcessor>();
  // A null input does not escape as an exception. It is turned into an envelope with the general
  // code 1, unlike the exception of the hook below.
  EXPECT_FALSE(processor->ProcessRequest(nullptr, TMethodType::mtGet, "", ""));
  EXPECT_EQ(EnvelopeOf(*processor),
            ErrorEnvelope(1, "*EArgumentNilException in TProbeProcessor, ThreadId=" + thread +
                                 ": TProbeProcessor: InputData not assigned!"));

  // The hook runs outside the handling: the handler answers 500.
  auto hooked = New<TProbeProcessor>();
  hooked->OnBefore = [] { throw rtl::EArgumentException("EntityType is empty"); };
  TWebMethodInputData input;
  input.FAppId = PortalAppId();
  EXPECT_THROW(hooked->ProcessRequest(&input, TMethodType::mtGet, "", ""), rtl::EArgumentException);
}

TEST_F(ProcessorBasesTest, CreateWithoutAServerClientNamesTheConcreteClass) {
  // The message must start with the class asked for and not with the base that raises it. Reaching
  // FAIL means that Create accepted the null client.
  try {
    TWebRequestProcessorBase::Create<TProbeEmployeeProcessor>({}, nullptr, log_);
    FAIL() << "no exception";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message(), "TProbeEmployeeProcessor.Create: ServerClient must be assigned!");
  }
}

TEST_F(ProcessorBasesTest, PortalDatabaseIsInitialisedOnceOnDemandInOrder) {
  AnswerInitialisation();
  // Sends one GET to the portal database with a new processor each time. The operation asks for an
  // initialised client, so the answer shows whether the database was ready or could be made ready.
  auto get = [this](bool Automatic) {
    auto processor = New<TProbeProcessor>();
    // Decides what happens when the database is not initialised yet: true runs the initialisation,
    // false ends in the error with code 11.
    processor->FAutomaticReInit = Automatic;
    processor->OnGet = [](TProbeProcessor& self, TWebMethodInputData* input) {
      self.GetServerMethodsClient(*input, true);
      self.FJsonResultObject = TJsonResultObject::Create(json::Value("ok"));
      return true;
    };
    TWebMethodInputData input;
    input.FAppId = PortalAppId();
    input.FDbConfigId = 2;
    processor->ProcessRequest(&input, TMethodType::mtGet, "", "");
    return EnvelopeOf(*processor);
  };

  // Without automatic initialisation the request is refused.
  EXPECT_EQ(get(false),
            ErrorEnvelope(11, "TProbeProcessor.GetServerMethodsClient: Client not initialized!"));
  // The refusal comes before any initialisation call is sent.
  EXPECT_TRUE(simulator_->CallLog().CallsOf(kOpenDatabase).empty());

  // A failed step leaves the database uninitialised: the next request tries again.
  open_fails_ = true;
  // The comma belongs to the search: "code":1, does not match "code":11, so the general error is
  // told apart from the refusal above.
  EXPECT_NE(get(true).find(R"("code":1,)"), std::string::npos);
  EXPECT_EQ(client_->GetConnectionData(2)->ConnectionState(), TKavetServerClientDefs::ccsDefault);
  open_fails_ = false;

  // Drops the calls of the failed attempt, so the list below holds only those of the two
  // successful requests.
  simulator_->CallLog().Clear();
  EXPECT_EQ(get(true), R"({"result":"success","data":"ok"})");
  EXPECT_EQ(get(true), R"({"result":"success","data":"ok"})");
  std::vector<std::string> calls;
  for (const auto& call : simulator_->CallLog().Calls()) calls.push_back(call.CommandText);
  // Two requests but one run of the three steps, in this order. The second request found the
  // database initialised.
  ASSERT_EQ(calls, (std::vector<std::string>{kOpenDatabase, kServerDate, kInitGlobals}));
  const auto all = simulator_->CallLog().Calls();
  // The first parameter of OpenDatabase is the server's id, 2 * 10, and not the configuration id 2
  // that the request carried.
  EXPECT_EQ(all[0].Text(0), "20") << "the database id of the configuration";
  EXPECT_EQ(all[0].Text(2), "false");
  EXPECT_EQ(all[2].Text(0), "1");
  // The date must travel as a datetime parameter and not as text.
  EXPECT_EQ(all[2].TypeName(1), "datetime");
  EXPECT_EQ(client_->GetConnectionData(2)->ConnectionState(),
            TKavetServerClientDefs::ccsInitialized);

  // A standard-mode database is never initialised.
  auto standard = New<TProbeProcessor>();
  TWebMethodInputData input;
  input.FAppId = PortalAppId();
  input.FDbConfigId = 1;
  // The client is asked for directly, without ProcessRequest, so the checks are run by hand first.
  ASSERT_TRUE(standard->ValidateInputData(&input));
  standard->GetServerMethodsClient(input, true);
  // The single call is the one counted above for the portal database, so the standard one added
  // none.
  EXPECT_EQ(simulator_->CallLog().CallsOf(kOpenDatabase).size(), 1u);
}

TEST_F(ProcessorBasesTest, ReInitializeClientHandsBackTheWarningsAndTheServerDate) {
  AnswerInitialisation();
  auto processor = New<TProbeProcessor>();
  TWebMethodInputData input;
  input.FAppId = PortalAppId();
  input.FDbConfigId = 2;
  ASSERT_TRUE(processor->ValidateInputData(&input));
  // With false the client is handed out although this portal database is not initialised yet.
  auto hub = processor->GetServerMethodsClient(input, false);
  EXPECT_TRUE(simulator_->CallLog().CallsOf(kOpenDatabase).empty()) << "the flag was false";
  std::string warnings;
  rtl::TDateTime date = 0;
  // Two different ids are needed: 20 is the database id on the server, while the connection data
  // is looked up by the configuration id 2. The warnings come from InitGlobals and the date from
  // GetKavetServerDate, both through reference arguments.
  processor->ReInitializeClient(*hub, 20, warnings, date, *client_->GetConnectionData(2));
  EXPECT_EQ(warnings, "Предупреждение");
  EXPECT_EQ(date, 45366.0);
}

// A dataset of the templates list as the server would send it.
std::string TemplatesDataset(bool Truncated) {
  dataset::TMemTable table;
  table.FieldDefs().Add("Idx", dataset::TFieldType::ftInteger, 0);
  table.FieldDefs().Add("DocDescr", dataset::TFieldType::ftWideString, 100);
  table.FieldDefs().Add("DocType", dataset::TFieldType::ftInteger, 0);
  // The fields must be defined before this call, and records can be added only after it.
  table.CreateDataSet();
  table.AppendRecord({7, "Молба за отпуск", 3});
  table.AppendRecord({8, "Заповед", 4});
  std::string bytes = table.SaveToBytes();
  // Half of the bytes stands for an answer that broke off, which the reader must refuse and not
  // turn into a shorter list.
  if (Truncated) bytes.resize(bytes.size() / 2);
  return bytes;
}

TEST_F(ProcessorBasesTest, DatasetAnswerBecomesAnArrayOrAGetDataError) {
  const std::vector<TDatasetToJsonMapper> mappings = {
      {"Idx", "id"}, {"DocDescr", "docDescr"}, {"DocType", "docTypeId"}};
  bool truncated = false;
  // The flag is captured by reference, so setting it to true further down changes the next answer
  // without a new handler.
  simulator_->SetMethod(kGetData, [&truncated](dbx::TServerCall& call) {
    call.Out(1).SetStream(TemplatesDataset(truncated));
  });

  auto processor = New<TProbeProcessor>();
  TWebMethodInputData input;
  input.FAppId = PortalAppId();
  input.FDbConfigId = 1;
  EXPECT_TRUE(processor->ProcessGetDataRequest(&input, mappings));
  EXPECT_EQ(EnvelopeOf(*processor),
            R"({"result":"success","data":[{"id":7,"docDescr":"Молба за отпуск","docTypeId":3},)"
            R"({"id":8,"docDescr":"Заповед","docTypeId":4}]})");

  truncated = true;
  log_->Clear();
  auto failing = New<TProbeProcessor>();
  // Calls the inner step directly, with an input that the first request has already taken through
  // the checks. The caller gets code 5, and the reason for the unreadable dataset is found only in
  // the log line.
  EXPECT_FALSE(failing->DoProcessGetDataRequest(&input, mappings));
  EXPECT_EQ(EnvelopeOf(*failing), ErrorEnvelope(5, ""));
  ASSERT_EQ(log_->Lines().size(), 1u);
  EXPECT_EQ(log_->Lines()[0].rfind("TProbeProcessor.DoProcessGetDataRequest exception: ", 0), 0u)
      << log_->Lines()[0];

  // The checks come first: an unknown database never reaches the server.
  simulator_->CallLog().Clear();
  input.FDbConfigId = 42;
  auto refused = New<TProbeProcessor>();
  EXPECT_FALSE(refused->ProcessGetDataRequest(&input, mappings));
  EXPECT_EQ(EnvelopeOf(*refused), ErrorEnvelope(3, "Невалиден идентификатор на БД \"42\"!"));
  EXPECT_EQ(simulator_->CallLog().Count(), 0u);
}

TEST_F(ProcessorBasesTest, ServerErrorOfGetDataIsAGetDataEnvelopeWithTheMessage) {
  // An exception thrown by the handler reaches the client as an error of the server call.
  simulator_->SetMethod(kGetData,
                        [](dbx::TServerCall&) { throw rtl::Exception("Няма права за четене"); });
  auto processor = New<TProbeProcessor>();
  TWebMethodInputData input;
  input.FAppId = PortalAppId();
  input.FDbConfigId = 1;
  EXPECT_FALSE(processor->ProcessGetDataRequest(&input, {{"Idx", "id"}}));
  const std::string envelope = EnvelopeOf(*processor);
  // Only the start of the envelope and the server's own words are compared, so text between the
  // two may change. Unlike an unreadable dataset, a server error passes its reason on to the
  // caller.
  EXPECT_EQ(envelope.rfind(
                R"({"result":"error","data":{"code":5,"message":"TProbeProcessor exception: )", 0),
            0u)
      << envelope;
  EXPECT_NE(envelope.find("Няма права за четене"), std::string::npos) << envelope;
}

TEST(ProcessorBaseHelpers, RestFormAndEmptyArray) {
  // The REST form: names without F and lower-case first letter.
  TWebMethodEmpIdInputData object;
  object.FAppId = "A";
  object.FDbId = 5;
  object.FEmpId = 9;
  // FAppId becomes appId and FEmpId becomes empId. Fields left at their defaults are written too,
  // and the fields of the base class come before those of the derived one.
  EXPECT_EQ(TWebRequestProcessorBase::ObjectToJsonResult(object)->GetJsonString(),
            R"({"result":"success","data":{"appId":"A","dbId":5,"getRelatedEntities":false,)"
            R"("dbConfigId":0,"empId":9}})");

  std::string empty;
  // An empty text is not valid JSON, so it is replaced in place by an empty array. Text that is
  // already there stays untouched.
  TWebRequestProcessorBase::EmptyToJsonArray(empty);
  EXPECT_EQ(empty, "[]");
  std::string full = R"([{"id":1}])";
  TWebRequestProcessorBase::EmptyToJsonArray(full);
  EXPECT_EQ(full, R"([{"id":1}])");
}

}  // namespace
}  // namespace kavet
