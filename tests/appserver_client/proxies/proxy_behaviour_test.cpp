// The irregular operations over loopback: a worker call with its pending
// name, wait callback and filtered error; copies that outlive the command's
// own object; var objects after a failed call; the hubs' shared clients.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "platform/json/json_parser.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;

// Adds to the base fixture a pointer to the server-methods client as its concrete class. The tests
// read the pending command, reach the command cache and mark the connection lost through it, while
// their typed calls go through hub_, which works on the same client.
class ProxyBehaviourTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base set-up ends this one too, so manager_ is not used before it has
    // been made.
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    server_ = std::dynamic_pointer_cast<TKavetServerMethodsClient>(manager_->ServerMethodsClient());
  }
  void TearDown() override {
    // The fixture gives up its share of the client first, so it holds no reference while the base
    // class takes the connection down.
    server_.reset();
    SimulatorClientTest::TearDown();
  }
  // Arms one failure for the command with this full text. Times is 1 so that the fault is used up
  // by the next call: the calendar test calls again straight afterwards and expects success.
  void Fail(const std::string& CommandText, const std::string& Text,
            std::chrono::milliseconds Delay = 0ms) {
    appserver_sim::TSimFault fault;
    fault.ErrorText = Text;
    fault.Delay = Delay;
    fault.Times = 1;
    simulator_.Faults().Set(CommandText, fault);
  }

  std::shared_ptr<TKavetServerMethodsClient> server_;
};

TEST_F(ProxyBehaviourTest, AWorkerCallWaitsWithTheCallbackAndRaisesOnTheCallingThread) {
  std::string pending_during_call;
  // The handler runs while the client is still waiting for the answer, so the name it reads is the
  // one pending at that moment. It captures a local by reference, so it must not be called after
  // this test ends.
  simulator_.SetMethod("TKavetServerMethods.OpenDatabase", [&](dbx::TServerCall& call) {
    pending_during_call = server_->CurrentCommandName();
    // At one tick every 50 ms, 200 ms gives room for about four ticks. The test asks for three,
    // which leaves one to spare for timing.
    std::this_thread::sleep_for(200ms);
    // Positions count from zero: 0 is the number passed in, 1 is the message.
    call.Out(1).SetString("отворена");
  });
  std::string message = "стар текст";
  const int before = wait_calls_;
  hub_->GetAdministratorDataSnap()->OpenDatabase(3, message, false);
  EXPECT_EQ(pending_during_call, "OpenDatabase(3)");
  EXPECT_GE(wait_calls_ - before, 3) << "the callback ticks every 50 ms";
  EXPECT_EQ(message, "отворена");
  auto sent = simulator_.CallLog().CallsOf("TKavetServerMethods.OpenDatabase").back();
  EXPECT_EQ(sent.Text(1), "") << "the message is sent empty";
  EXPECT_FALSE(server_->IsCommandPending());

  // Takes away the answering handler, so that the second half of the test meets the fault and not
  // the 200 ms success.
  simulator_.SetMethod("TKavetServerMethods.OpenDatabase", nullptr);
  // Of this text only the part between the two markers may reach the caller; the class name in
  // front and the bracketed details behind are dropped. The 100 ms delay means the failure arrives
  // while the caller is already waiting.
  Fail("TKavetServerMethods.OpenDatabase",
       "EDatabaseError: ###VALIDATE###Базата не може да се отвори###VALIDATE### (подробности)",
       100ms);
  message = "непроменен";
  const auto caller = std::this_thread::get_id();
  // A default-made id belongs to no thread. If the call raised nothing, the comparison with caller
  // below would therefore fail, so it also proves that the exception came.
  std::thread::id raised_on;
  try {
    hub_->GetAdministratorDataSnap()->OpenDatabase(4, message, false);
  } catch (const rtl::Exception& e) {
    raised_on = std::this_thread::get_id();
    EXPECT_EQ(e.Message(), "Базата не може да се отвори");
  }
  EXPECT_EQ(raised_on, caller);
  EXPECT_EQ(message, "непроменен") << "a failed call leaves the variables alone";
  EXPECT_FALSE(server_->IsCommandPending()) << "released after the failure";
}

TEST_F(ProxyBehaviourTest, SerialNumberCopiesOutliveTheCommandsOwnObject) {
  int next = 0;
  simulator_.SetMethod("TKavetServerMethods.GetSerial", [&](dbx::TServerCall& call) {
    // Numbering the answers makes the two results differ although the arguments are the same: the
    // first call gets 1 and "№1", the second gets 2. If first merely pointed at an object owned by
    // the command, the second call could change or free it.
    ++next;
    call.Out(4).SetJSONValue(
        json::Parse(R"({"type":"KavetDefs.Types.TSerialNumData","id":1,"fields":{"FValue":)" +
                    std::to_string(next) + R"(,"FStrValue":"№)" + std::to_string(next) + R"("}})"));
  });
  auto others = hub_->GetOthersDataSnap();
  auto first = others->GetSerial(21, 5, true, 0);
  auto second = others->GetSerial(21, 5, true, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FValue, 1);
  EXPECT_EQ(first->FStrValue, "№1");
  EXPECT_EQ(second->FValue, 2);

  // With nothing to copy, the client raises an error instead of handing back a null pointer.
  simulator_.SetMethod("TKavetServerMethods.GetSerial",
                       [](dbx::TServerCall& call) { call.Out(4).SetNull(); });
  EXPECT_EQ(Raised([&] { others->GetSerial(21, 5, true, 0); }),
            "GetSerial: the server sent no serial number");
}

TEST_F(ProxyBehaviourTest, AVarObjectIsGoneAfterAFailedCall) {
  auto calendar = hub_->GetCalendarDataSnap();
  auto days = std::make_unique<TDayCalendarArrayWrapper>();
  Fail("TKavetServerMethods.GetCalendar", "календарът липсва");
  // The variable itself is passed, not just the object, so the call can empty it. The caller's
  // object is given up before the failure is known and is not restored.
  EXPECT_EQ(Raised([&] { calendar->GetCalendar(-1, 5, 2026, 0, days); }), "календарът липсва");
  EXPECT_EQ(days, nullptr);

  simulator_.SetMethod("TKavetServerMethods.GetCalendar", [](dbx::TServerCall& call) {
    call.Out(4).SetJSONValue(json::Parse(
        R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>","id":1,)"
        R"("fields":{"FArray":[[1,true,false,1],[2,true,false,1],[3,false,true,0]]}})"));
  });
  // The failed call left days null, so a new object has to be made before there is anything to
  // send again.
  days = std::make_unique<TDayCalendarArrayWrapper>();
  calendar->GetCalendar(-1, 5, 2026, 0, days);
  ASSERT_NE(days, nullptr);
  ASSERT_EQ(days->Count(), 3u);
  EXPECT_TRUE(days->ToArray()[2].IsHoliday);
  auto sent = simulator_.CallLog().CallsOf("TKavetServerMethods.GetCalendar").back();
  EXPECT_EQ(sent.TypeName(1), "uint16");
  EXPECT_EQ(sent.Text(2), "2026");
  // The call record shows the caller's empty wrapper going out, not the three days that came back
  // into the same variable.
  EXPECT_EQ(sent.Text(4),
            R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>","id":1,)"
            R"("fields":{"FArray":[]}})");

  // An answer with null leaves the variable empty.
  simulator_.SetMethod("TKavetServerMethods.GetCalendar",
                       [](dbx::TServerCall& call) { call.Out(4).SetNull(); });
  days = std::make_unique<TDayCalendarArrayWrapper>();
  calendar->GetCalendar(-1, 5, 2026, 0, days);
  EXPECT_EQ(days, nullptr);

  // An object freed once sent is gone whatever the call's outcome.
  auto roles = std::make_unique<TIntegerArrayWrapper>(std::vector<int32_t>{1, 8});
  Fail("TKavetServerMethods.GetEmployeeByUserRoles", "няма роли");
  EXPECT_EQ(Raised([&] { hub_->GetWebPortalDataSnap()->GetEmployeeByUserRoles(roles); }),
            "няма роли");
  EXPECT_EQ(roles, nullptr);
}

TEST_F(ProxyBehaviourTest, CorrectedItemsComeBackAsAListAndNothingAsAnEmptyOne) {
  simulator_.SetMethod("TKavetServerMethods.GetCorrectedItems", [](dbx::TServerCall& call) {
    call.Out(1).SetJSONValue(json::Parse(
        R"({"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,"fields":{"FArray":[4,-2]}})"));
  });
  EXPECT_EQ(hub_->GetVedomostDataSnap()->GetCorrectedItems(7), (std::vector<int32_t>{4, -2}));
  // Without a handler the simulator gives its own answer, and the client turns it into an empty
  // vector that the caller can use without a null test.
  simulator_.SetMethod("TKavetServerMethods.GetCorrectedItems", nullptr);
  EXPECT_TRUE(hub_->GetVedomostDataSnap()->GetCorrectedItems(7).empty());
}

TEST_F(ProxyBehaviourTest, TheHubsClientsShareOneServerMethodsClient) {
  EXPECT_EQ(hub_->GetCalendarDataSnap(), hub_->GetCalendarDataSnap()) << "made once";
  EXPECT_EQ(hub_->GetServerMethodsClient(), manager_->ServerMethodsClient());

  // Every typed client takes its commands through the same client: a call of
  // one shows as pending on it, and CalculateDueDays of two clients is one
  // cached command.
  bool pending_seen = false;
  // The method has no parameters, so its result sits at position 0.
  simulator_.SetMethod("TKavetServerMethods.GetHonYear", [&](dbx::TServerCall& call) {
    pending_seen = server_->IsCommandPending();
    call.Out(0).SetInt32(2026);
  });
  EXPECT_EQ(hub_->GetCalendarDataSnap()->GetHonYear(), 2026);
  EXPECT_TRUE(pending_seen);
  auto cache = std::dynamic_pointer_cast<TDbxCommandManager>(server_->DbxCommandManager());
  // The count is taken first because the cache may already hold commands. The first
  // CalculateDueDays adds one and the second, from another typed client, finds it by the same
  // command text, so the growth is 1 and not 2.
  const std::size_t before = cache->CommandCount();
  hub_->GetAbsSumsDataSnap()->CalculateDueDays(1, 46000, 2, 1.5);
  hub_->GetCalculationsDataSnap()->CalculateDueDays(1, 46000, 2, 1.5);
  EXPECT_EQ(cache->CommandCount(), before + 1);

  // A lost connection refuses every typed call before anything is sent.
  simulator_.CallLog().Clear();
  server_->SetDisconnected(true);
  EXPECT_EQ(Raised([&] { hub_->GetWebPortalDataSnap()->GetCompanyInfo(); }),
            "CheckCommand: връзката е прекъсната!");
  EXPECT_EQ(Raised([&] { hub_->GetLockManagerDataSnap()->LockUnit(1); }),
            "CheckCommand: връзката е прекъсната!");
  EXPECT_EQ(simulator_.CallLog().Count(), 0u);
}

TEST_F(ProxyBehaviourTest, TheDummyHrRequestListMakesNoCall) {
  simulator_.CallLog().Clear();
  // The null argument is enough, because the expected error comes without a request being sent.
  EXPECT_EQ(Raised([&] { hub_->GetKavetWebMethods()->GetEmpHRRequests(nullptr); }),
            "Dummy method, do not use!");
  EXPECT_EQ(simulator_.CallLog().Count(), 0u);
}

}  // namespace
}  // namespace kavet
